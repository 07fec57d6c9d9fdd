/*
 * Reads and writes scrambled INI tables, in which each line's bytes are XORed with a build-time
 * key. TEncCustomIniFile builds its typed reads and writes on the subclass's ReadString and
 * WriteString. TEncMemIniFile keeps the parsed table in memory, edits it in place and only touches
 * the disk in UpdateFile, which rewrites every line scrambled. OpenSharedEncTable hands out shared
 * read-only copies.
 */
#include "shared/catalogue/EncIniFiles.h"

#include "BuildConfig.h"
#include "platform/AnsiQt.h"
#include "platform/Formats.h"
#include "platform/IniText.h"
#include "shared/catalogue/SharedTable.h"
#include "shared/text/BrixoError.h"
#include "shared/text/CommText.h"

#include <QFile>
#include <QIODevice>

#include <charconv>
#include <cmath>
#include <optional>

// XOR with a key below 0x20 only changes the low five bits, so bytes from 0x20 up stay at 0x20 or
// above, and only control bytes can end up as NUL, CR or LF.
static_assert(buildconfig::kScrambleKey >= 0x10 && buildconfig::kScrambleKey <= 0x1F,
              "the scramble key must not turn a text byte into NUL, CR or LF");

namespace {

// Blanks and control characters at both ends go, as the tables were always read.
QString trimControl(const QString &s)
{
    const QStringView v = TrimBlanks(s);
    // Returns the input itself when nothing was cut.
    return v.size() == s.size() ? s : v.toString();
}

// The value of a date or time key with only blanks and control characters cut
// from its ends; nothing when other spaces (U+3000 and the like) remain there,
// which the program's date reader would cut but the tables never did.
std::optional<QString> dateText(const QString &value)
{
    QString text = trimControl(value);
    // QString::trimmed also removes Unicode spaces, so a length difference means such a space
    // remains; the reader then returns the default.
    if (text.size() != text.trimmed().size())
        return std::nullopt;
    return text;
}

// Only "0x" marks hexadecimal here, at the very start: the tables' own rule,
// narrower than StrToIntDef's "$", "x" and signed forms of the INI files.
bool parseInt(const QString &text, int &out)
{
    // Characters outside Latin-1 become '?' and fail the parse.
    const QByteArray a = text.toLatin1();
    const char *p = a.constData();
    const char *end = p + a.size();
    // The hex form needs at least one digit after "0x"; a bare "0x" falls through to the decimal
    // path and fails there on the 'x'.
    if (a.size() >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        unsigned int u = 0;
        const auto r = std::from_chars(p + 2, end, u, 16);
        if (r.ec != std::errc() || r.ptr != end)
            return false;
        // An unsigned hex value above INT_MAX wraps to a negative int; for example, "0xFFFFFFFF"
        // gives -1.
        out = static_cast<int>(u);
        return true;
    }
    // Leading spaces and one '+' are skipped, but trailing spaces fail the ptr == end test. The
    // check p != end rejects empty, all-space and lone "+" input.
    while (p < end && *p == ' ')
        ++p;
    if (p < end && *p == '+')
        ++p;
    const auto r = std::from_chars(p, end, out, 10);
    return r.ec == std::errc() && r.ptr == end && p != end;
}

bool parseFloat(const QString &text, double &out)
{
    const QByteArray a = trimControl(text).toLatin1();
    const char *p = a.constData();
    const char *end = p + a.size();
    if (p < end && *p == '+')
        ++p;
    // Requiring a digit, '-' or '.' first keeps out "inf" and "nan", and isfinite below rejects
    // "-inf".
    if (p == end || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '-' || *p == '.'))
        return false;
    // from_chars does not take a leading '+', which is why it was skipped above.
    const auto r = std::from_chars(p, end, out, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

QByteArray DecodeScrambledLine(QByteArrayView line, unsigned char key)
{
    const qsizetype nul = line.indexOf('\0');
    // Bytes from the first NUL on are dropped; XOR with the same key restores the rest, as
    // ScrambleLine applies the same step.
    const QByteArrayView kept = nul < 0 ? line : line.first(nul);
    QByteArray out(kept.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < kept.size(); ++i)
        out[i] = static_cast<char>(static_cast<unsigned char>(kept[i]) ^ key);
    return out;
}

QByteArray ScrambleLine(QByteArrayView plain, unsigned char key)
{
    QByteArray out(plain.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < plain.size(); ++i)
        out[i] = static_cast<char>(static_cast<unsigned char>(plain[i]) ^ key);
    return out;
}

// ---------------------------------------------------------------------------

TEncCustomIniFile::TEncCustomIniFile(const QString &fileName) : fileName_(fileName) {}

TEncCustomIniFile::~TEncCustomIniFile() = default;

int TEncCustomIniFile::ReadInteger(const QString &section, const QString &ident, int defaultValue) const
{
    int value = 0;
    // A missing key reads as empty text, which fails the parse and yields the default.
    return parseInt(ReadString(section, ident, QString()), value) ? value : defaultValue;
}

void TEncCustomIniFile::WriteInteger(const QString &section, const QString &ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

bool TEncCustomIniFile::ReadBool(const QString &section, const QString &ident, bool defaultValue) const
{
    // Any nonzero integer reads as true; text that is not an integer gives the default.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TEncCustomIniFile::WriteBool(const QString &section, const QString &ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

int TEncCustomIniFile::ReadBinaryStream(const QString &section, const QString &ident, QIODevice &stream) const
{
    const QString text = ReadString(section, ident, QString());
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    // Pairs are read two characters at a time, so an odd last character is ignored. For example,
    // "0A1Bzz" writes the two bytes 0x0A and 0x1B.
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        const int hi = hexDigit(text.at(i)), lo = hexDigit(text.at(i + 1));
        if (hi < 0 || lo < 0)
            break; // the data ends at the first pair that is not hexadecimal
        bytes.append(static_cast<char>(hi << 4 | lo));
    }
    // Nothing decoded leaves the stream untouched and returns 0; otherwise the return is what the
    // write reports.
    if (bytes.isEmpty())
        return 0;
    return static_cast<int>(stream.write(bytes));
}

QDate TEncCustomIniFile::ReadDate(const QString &section, const QString &ident, const QDate &defaultValue) const
{
    const auto text = dateText(ReadString(section, ident, QString()));
    // Unparsable or blank-padded text gives the default, never an error.
    return text ? platform::TryStrToDate(*text).value_or(defaultValue) : defaultValue;
}

QDateTime TEncCustomIniFile::ReadDateTime(const QString &section, const QString &ident,
                                          const QDateTime &defaultValue) const
{
    const auto text = dateText(ReadString(section, ident, QString()));
    return text ? platform::TryStrToDateTime(*text).value_or(defaultValue) : defaultValue;
}

double TEncCustomIniFile::ReadFloat(const QString &section, const QString &ident, double defaultValue) const
{
    double value = 0;
    return parseFloat(ReadString(section, ident, QString()), value) ? value : defaultValue;
}

QTime TEncCustomIniFile::ReadTime(const QString &section, const QString &ident, const QTime &defaultValue) const
{
    const auto text = dateText(ReadString(section, ident, QString()));
    return text ? platform::TryStrToTime(*text).value_or(defaultValue) : defaultValue;
}

void TEncCustomIniFile::WriteBinaryStream(const QString &section, const QString &ident, QIODevice &stream)
{
    // Takes the rest of the stream from its current position, as upper-case hex that
    // ReadBinaryStream reads back.
    WriteString(section, ident, QString::fromLatin1(stream.readAll().toHex().toUpper()));
}

void TEncCustomIniFile::WriteDate(const QString &section, const QString &ident, const QDate &value)
{
    WriteString(section, ident, platform::initext::formatDate(value));
}

void TEncCustomIniFile::WriteDateTime(const QString &section, const QString &ident, const QDateTime &value)
{
    WriteString(section, ident, platform::initext::formatDateTime(value)); // midnight as the date alone
}

void TEncCustomIniFile::WriteFloat(const QString &section, const QString &ident, double value)
{
    char buf[32];
    // Fifteen significant digits in general form fit the 32-byte buffer; for example, 0.1 is
    // written as "0.1".
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    WriteString(section, ident, QString::fromLatin1(buf, r.ptr - buf));
}

void TEncCustomIniFile::WriteTime(const QString &section, const QString &ident, const QTime &value)
{
    WriteString(section, ident, platform::initext::formatTime(value));
}

// ---------------------------------------------------------------------------

TEncMemIniFile::TEncMemIniFile(const QString &fileName) : TEncCustomIniFile(fileName), key_(buildconfig::kScrambleKey)
{
    // Form and key are set before the early return, so a missing file still gives an empty
    // scrambled table that writes can fill and UpdateFile can save.
    table_.form = platform::IniTable::Form::Scrambled;
    table_.key = key_;
    // A missing file is not an error; only a file that exists but cannot be opened or read raises.
    if (fileName.isEmpty() || !QFile::exists(fileName))
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TBrixoError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TBrixoError(
            QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
    table_.parse(std::move(bytes));
}

TEncMemIniFile::~TEncMemIniFile() = default;

void TEncMemIniFile::ParseScrambledLines(QByteArrayView fileBytes)
{
    table_.parse(fileBytes.toByteArray());
}

QString TEncMemIniFile::ReadString(const QString &section, const QString &ident, const QString &defaultValue) const
{
    const qsizetype s = table_.findSection(section);
    if (s < 0)
        return defaultValue;
    platform::IniTable::Section &sec = table_.sections[size_t(s)];
    const qsizetype i = table_.findLine(sec, ident);
    return i < 0 ? defaultValue : table_.lineValue(sec.lines[size_t(i)]);
}

void TEncMemIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    table_.putPair(table_.sectionForWrite(section), ident, value);
}

void TEncMemIniFile::ReadSection(const QString &section, QStringList &strings) const
{
    // Every line of the section yields one entry, with lines that are not pairs as empty strings,
    // so callers skip empty names.
    strings.clear();
    const qsizetype s = table_.findSection(section);
    if (s < 0)
        return;
    for (const auto &l : table_.sections[size_t(s)].lines)
        strings.append(l.kind == platform::IniTable::Line::Pair ? table_.lineName(l) : QString());
}

void TEncMemIniFile::ReadSections(QStringList &strings) const
{
    strings.clear();
    strings.reserve(qsizetype(table_.sections.size()));
    for (const auto &s : table_.sections)
        strings.append(s.name);
}

void TEncMemIniFile::ReadSectionValues(const QString &section, QStringList &strings) const
{
    strings.clear();
    const qsizetype s = table_.findSection(section);
    if (s < 0)
        return;
    for (const auto &l : table_.sections[size_t(s)].lines)
        strings.append(table_.lineText(l));
}

void TEncMemIniFile::EraseSection(const QString &section)
{
    const qsizetype i = table_.findSection(section);
    if (i < 0)
        return;
    // Erasing shifts the later sections, so the section index is marked stale.
    table_.sections.erase(table_.sections.begin() + i);
    table_.sectionIndexValid = false;
}

void TEncMemIniFile::DeleteKey(const QString &section, const QString &ident)
{
    const qsizetype s = table_.findSection(section);
    if (s < 0)
        return;
    platform::IniTable::Section &sec = table_.sections[size_t(s)];
    const qsizetype i = table_.findLine(sec, ident);
    if (i < 0)
        return;
    sec.lines.erase(sec.lines.begin() + i);
    // The removed line shifts the ones after it, so this section's line index is marked stale.
    sec.indexValid = false;
}

// Rewrites the whole file: each section as its header, then its lines, then an empty line. Text
// goes to the ANSI code page before scrambling, and line ends are written plain.
void TEncMemIniFile::UpdateFile()
{
    QByteArray out;
    const auto put = [&](const QString &text) {
        // The CR LF stays unscrambled, so the reader can split lines before undoing the XOR.
        out += ScrambleLine(platform::ansi::fromUnicode(text), key_);
        out += "\r\n";
    };
    for (const auto &s : table_.sections) {
        put(u'[' + s.name + u']');
        for (const auto &l : s.lines)
            put(table_.lineText(l));
        out += "\r\n";
    }
    QFile file(FileName());
    // A failed open, a short write or a failed flush all raise with the file name.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size() || !file.flush())
        throw TBrixoError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(FileName(), file.errorString()).toStdString());
}

// ---------------------------------------------------------------------------

std::shared_ptr<const TEncMemIniFile> OpenSharedEncTable(const QString &fileName)
{
    // Callers share one parsed copy and may only read it.
    return OpenSharedTable<TEncMemIniFile>(fileName);
}

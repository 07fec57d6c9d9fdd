#include "EncIniFiles.h"

#include "AnsiQt.h"
#include "BrixoError.h"
#include "BuildConfig.h"
#include "CommText.h"
#include "FileStamp.h"
#include "Formats.h"
#include "IniText.h"

#include <QFile>
#include <QIODevice>

#include <charconv>
#include <cmath>
#include <optional>

static_assert(buildconfig::kScrambleKey >= 0x10 && buildconfig::kScrambleKey <= 0x1F,
              "the scramble key must not turn a text byte into NUL, CR or LF");

namespace {

// Blanks and control characters at both ends go, as the tables were always read.
QString trimControl(const QString &s)
{
    const QStringView v = TrimBlanks(s);
    return v.size() == s.size() ? s : v.toString();
}

// The value of a date or time key with only blanks and control characters cut
// from its ends; nothing when other spaces (U+3000 and the like) remain there,
// which the program's date reader would cut but the tables never did.
std::optional<QString> dateText(const QString &value)
{
    QString text = trimControl(value);
    if (text.size() != text.trimmed().size())
        return std::nullopt;
    return text;
}

QString foldCase(const QString &s)
{
    return s.toUpper();
}

// Only "0x" marks hexadecimal here, at the very start: the tables' own rule,
// narrower than StrToIntDef's "$", "x" and signed forms of the INI files.
bool parseInt(const QString &text, int &out)
{
    const QByteArray a = text.toLatin1();
    const char *p = a.constData();
    const char *end = p + a.size();
    if (a.size() >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        unsigned int u = 0;
        const auto r = std::from_chars(p + 2, end, u, 16);
        if (r.ec != std::errc() || r.ptr != end)
            return false;
        out = static_cast<int>(u);
        return true;
    }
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
    if (p == end || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '-' || *p == '.'))
        return false;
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
    return parseInt(ReadString(section, ident, QString()), value) ? value : defaultValue;
}

void TEncCustomIniFile::WriteInteger(const QString &section, const QString &ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

bool TEncCustomIniFile::ReadBool(const QString &section, const QString &ident, bool defaultValue) const
{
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
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        const int hi = hexDigit(text.at(i)), lo = hexDigit(text.at(i + 1));
        if (hi < 0 || lo < 0)
            break; // the data ends at the first pair that is not hexadecimal
        bytes.append(static_cast<char>(hi << 4 | lo));
    }
    if (bytes.isEmpty())
        return 0;
    return static_cast<int>(stream.write(bytes));
}

QDate TEncCustomIniFile::ReadDate(const QString &section, const QString &ident, const QDate &defaultValue) const
{
    const auto text = dateText(ReadString(section, ident, QString()));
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
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    WriteString(section, ident, QString::fromLatin1(buf, r.ptr - buf));
}

void TEncCustomIniFile::WriteTime(const QString &section, const QString &ident, const QTime &value)
{
    WriteString(section, ident, platform::initext::formatTime(value));
}

// ---------------------------------------------------------------------------

qsizetype TEncMemIniFile::Section::indexOf(const QString &ident, const QString &buffer) const
{
    if (!indexed) {
        index.clear();
        index.reserve(qsizetype(lines.size()));
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].eq >= 0)
                index.insert(QStringView(buffer).sliced(lines[i].start, lines[i].eq).toString().toUpper(),
                             qsizetype(i));
        indexed = true;
    }
    return index.value(foldCase(ident), -1);
}

TEncMemIniFile::Line TEncMemIniFile::store(QStringView name, QStringView value)
{
    Line l{text_.size(), name.size() + 1 + value.size(), name.size()};
    text_.append(name).append(u'=').append(value);
    return l;
}

TEncMemIniFile::Line TEncMemIniFile::storeBare(QStringView line)
{
    Line l{text_.size(), line.size(), -1};
    text_.append(line);
    return l;
}

TEncMemIniFile::TEncMemIniFile(const QString &fileName) : TEncCustomIniFile(fileName), key_(buildconfig::kScrambleKey)
{
    if (fileName.isEmpty() || !QFile::exists(fileName))
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TBrixoError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TBrixoError(
            QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
    ParseScrambledLines(bytes);
}

TEncMemIniFile::~TEncMemIniFile() = default;

void TEncMemIniFile::ParseScrambledLines(QByteArrayView fileBytes)
{
    sections_.clear();
    sectionsIndexed_ = false;
    text_.clear();
    text_.reserve(fileBytes.size());
    Section *current = nullptr;
    std::string plain; // reused for every line
    // Decoded lines go into one scratch buffer: a CP932 byte never makes more
    // than one UTF-16 unit.
    QString scratch(fileBytes.size(), Qt::Uninitialized);
    const qsizetype n = fileBytes.size();
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && fileBytes[end] != '\r' && fileBytes[end] != '\n')
            ++end;
        QByteArrayView raw = fileBytes.sliced(pos, end - pos);
        pos = end;
        if (pos < n && fileBytes[pos] == '\r') {
            ++pos;
            if (pos < n && fileBytes[pos] == '\n')
                ++pos;
        } else if (pos < n) {
            ++pos;
        }
        if (const qsizetype nul = raw.indexOf('\0'); nul >= 0)
            raw = raw.first(nul);
        if (raw.isEmpty())
            continue;

        plain.resize(size_t(raw.size()));
        for (qsizetype i = 0; i < raw.size(); ++i)
            plain[size_t(i)] = static_cast<char>(static_cast<unsigned char>(raw[i]) ^ key_);
        const std::size_t units = platform::ansi::decodeUtf16(plain, reinterpret_cast<char16_t *>(scratch.data()));
        const QStringView line = TrimBlanks(QStringView(scratch.constData(), qsizetype(units)));
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.size() >= 2 && line.startsWith(u'[') && line.endsWith(u']')) {
            current = &addSection(TrimBlanks(line.sliced(1, line.size() - 2)).toString());
            continue;
        }
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        const Line stored = eq < 0 ? storeBare(line) : store(TrimBlanks(line.first(eq)), TrimBlanks(line.sliced(eq + 1)));
        current->lines.push_back(stored);
    }
}

qsizetype TEncMemIniFile::sectionIndex(const QString &name) const
{
    if (!sectionsIndexed_) {
        sectionIndex_.clear();
        sectionIndex_.reserve(qsizetype(sections_.size()));
        for (size_t i = 0; i < sections_.size(); ++i)
            sectionIndex_.insert(foldCase(sections_[i]->name), qsizetype(i));
        sectionsIndexed_ = true;
    }
    return sectionIndex_.value(foldCase(name), -1);
}

const TEncMemIniFile::Section *TEncMemIniFile::findSection(const QString &name) const
{
    const qsizetype i = sectionIndex(name);
    return i < 0 ? nullptr : sections_[size_t(i)].get();
}

TEncMemIniFile::Section *TEncMemIniFile::findSection(const QString &name)
{
    const qsizetype i = sectionIndex(name);
    return i < 0 ? nullptr : sections_[size_t(i)].get();
}

TEncMemIniFile::Section &TEncMemIniFile::addSection(const QString &name)
{
    auto s = std::make_unique<Section>();
    s->name = name;
    sections_.push_back(std::move(s));
    sectionsIndexed_ = false;
    return *sections_.back();
}

QString TEncMemIniFile::ReadString(const QString &section, const QString &ident, const QString &defaultValue) const
{
    const Section *s = findSection(section);
    const qsizetype i = s ? s->indexOf(ident, text_) : -1;
    return i < 0 ? defaultValue : lineValue(s->lines[size_t(i)]);
}

void TEncMemIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    Section *s = findSection(section);
    if (!s)
        s = &addSection(section);
    const Line line = store(ident, value);
    const qsizetype i = s->indexOf(ident, text_);
    if (i >= 0) {
        s->lines[size_t(i)] = line;
    } else {
        s->lines.push_back(line);
    }
    s->indexed = false;
}

void TEncMemIniFile::ReadSection(const QString &section, QStringList &strings) const
{
    strings.clear();
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            strings.append(lineName(l));
}

void TEncMemIniFile::ReadSections(QStringList &strings) const
{
    strings.clear();
    for (const auto &s : sections_)
        strings.append(s->name);
}

void TEncMemIniFile::ReadSectionValues(const QString &section, QStringList &strings) const
{
    strings.clear();
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            strings.append(lineText(l));
}

void TEncMemIniFile::EraseSection(const QString &section)
{
    const qsizetype i = sectionIndex(section);
    if (i < 0)
        return;
    sections_.erase(sections_.begin() + i);
    sectionsIndexed_ = false;
}

void TEncMemIniFile::DeleteKey(const QString &section, const QString &ident)
{
    Section *s = findSection(section);
    const qsizetype i = s ? s->indexOf(ident, text_) : -1;
    if (i < 0)
        return;
    s->lines.erase(s->lines.begin() + i);
    s->indexed = false;
}

void TEncMemIniFile::UpdateFile()
{
    QByteArray out;
    const auto put = [&](const QString &text) {
        out += ScrambleLine(platform::ansi::fromUnicode(text), key_);
        out += "\r\n";
    };
    for (const auto &s : sections_) {
        put(u'[' + s->name + u']');
        for (const Line &l : s->lines)
            put(lineText(l));
        out += "\r\n";
    }
    QFile file(FileName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size() || !file.flush())
        throw TBrixoError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(FileName(), file.errorString()).toStdString());
}

// ---------------------------------------------------------------------------

std::shared_ptr<const TEncMemIniFile> OpenSharedEncTable(const QString &fileName)
{
    struct Kept {
        platform::FileStamp stamp;
        std::shared_ptr<const TEncMemIniFile> table;
    };
    // A handful of tables in one catalogue folder; the bound only keeps a run
    // that walks many folders from holding them all.
    constexpr qsizetype kMaxKept = 64;
    static QHash<QString, Kept> kept;

    const platform::FileStamp stamp = platform::stampOf(QFile::encodeName(fileName));
    if (const auto it = kept.constFind(fileName); it != kept.constEnd() && it->stamp == stamp)
        return it->table;
    auto table = std::make_shared<const TEncMemIniFile>(fileName);
    // A file that changed while it was read is not kept: the next open reads it again.
    if (platform::stampOf(QFile::encodeName(fileName)) == stamp) {
        if (kept.size() >= kMaxKept)
            kept.clear();
        kept.insert(fileName, Kept{stamp, table});
    } else {
        kept.remove(fileName);
    }
    return table;
}

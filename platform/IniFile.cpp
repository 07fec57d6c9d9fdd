#include "IniFile.h"

#include "AnsiQt.h"
#include "FileStamp.h"
#include "IniText.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// ---- text at the file boundary -------------------------------------------

bool isAscii(const char *p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

QString decodeBytes(const char *p, qsizetype n)
{
    if (isAscii(p, n))
        return QString::fromLatin1(p, n);
    return QString::fromStdString(ansi::decode(std::string_view(p, std::size_t(n))));
}

QByteArray encodeText(const QString &s)
{
    bool ascii = true;
    for (QChar c : s)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    return ascii ? s.toLatin1() : ansi::fromUnicode(s);
}

QString foldKey(const QString &s)
{
    return s.toCaseFolded();
}

bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

// ---- files -----------------------------------------------------------------

QString errorText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

[[noreturn]] void throwWriteError(const QString &path, int err)
{
    throw IniFileError(QStringLiteral("Unable to write to %1: %2").arg(path, errorText(err)).toStdString());
}

// Reads a whole regular file. A missing file gives false; any other failure throws.
bool readWholeFile(const QString &path, QByteArray &bytes, FileStamp &stamp)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: a FIFO in the file's place must not hang the open.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) {
            stamp = {};
            return false;
        }
        throw IniFileError(QStringLiteral("Unable to read %1: %2").arg(path, errorText(err)).toStdString());
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw IniFileError(QStringLiteral("Unable to read %1: not a regular file").arg(path).toStdString());
    }
    bytes.resize(qsizetype(st.st_size));
    qsizetype got = 0;
    while (true) {
        if (got == bytes.size())
            bytes.resize(bytes.size() + 65536); // the file grew while being read
        const ssize_t n = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            throw IniFileError(QStringLiteral("Unable to read %1: %2").arg(path, errorText(err)).toStdString());
        }
        if (n == 0)
            break;
        got += n;
    }
    bytes.resize(got);
    ::close(fd);
    stamp = FileStamp::of(st);
    return true;
}

bool writeAll(int fd, const char *p, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= std::size_t(w);
    }
    return true;
}

// Replaces the file atomically: a temporary file beside it, fsync, rename.
// The old file stays untouched when any step fails.
FileStamp writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QByteArray target = QFile::encodeName(path);
    struct stat st;
    const bool exists = ::stat(target.constData(), &st) == 0;
    struct stat lst;
    if (exists && ::lstat(target.constData(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        // Write through a link to its target, keeping the link.
        if (char *real = ::realpath(target.constData(), nullptr)) {
            target = real;
            ::free(real);
        }
    }
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray(".") : (slash == 0 ? QByteArray("/") : target.left(slash));
    const QByteArray base = target.mid(slash + 1);

    QByteArray tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = dir + "/." + base + "." + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throwWriteError(path, errno);
    if (exists)
        (void)::fchmod(fd, st.st_mode & 07777);
    int err = 0;
    if (!writeAll(fd, bytes.constData(), std::size_t(bytes.size())) || ::fsync(fd) != 0)
        err = errno ? errno : EIO;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(tmp.constData(), target.constData()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(tmp.constData());
        throwWriteError(path, err);
    }
    // The rename itself reaches the disk with the folder.
    const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
    return stampOf(target);
}

// ---- the table ---------------------------------------------------------------

// One stored line. Loaded lines point into the file's bytes and are decoded
// when read; written lines own their text.
struct Line {
    enum Kind : unsigned char { Pair, Bare, Comment };
    struct Owned {
        QString name, value;
    };
    qsizetype nameOff = 0, nameLen = 0;   // Pair: the name; Bare and Comment: the whole line
    qsizetype valueOff = 0, valueLen = 0; // Pair: the value
    Kind kind = Pair;
    std::unique_ptr<Owned> owned;
};

struct Section {
    QString name;
    QByteArray rawName; // the name's bytes as loaded, written back unchanged
    bool fromFile = false;
    std::vector<Line> lines;
    QHash<QString, qsizetype> index; // folded key name -> last line of that name
    bool indexValid = false;
};

void checkStorable(const QString &section, const QString &ident, const QString &value)
{
    auto breaksLine = [](const QString &s) {
        return s.contains(u'\r') || s.contains(u'\n') || s.contains(QChar(u'\0'));
    };
    if (breaksLine(section) || breaksLine(ident) || breaksLine(value))
        throw IniFileError(QStringLiteral("Cannot store a line break in the INI line [%1] %2")
                               .arg(section.left(80), ident.left(80))
                               .toStdString());
    qsizetype first = 0;
    while (first < ident.size() && ident[first].unicode() <= 0x20)
        ++first;
    if (ident.contains(u'=') || ident.mid(first).startsWith(u'[') || ident.mid(first).startsWith(u';'))
        throw IniFileError(
            QStringLiteral("Cannot store the key name \"%1\" in an INI file").arg(ident.left(80)).toStdString());
}

} // namespace

struct IniFile::Impl {
    QString fileName;
    Mode mode = Mode::InMemory;
    QByteArray raw;
    std::vector<Line> preamble; // lines before the first section, kept for writing
    std::vector<Section> sections;
    QHash<QString, qsizetype> sectionIndex; // folded name -> last section of that name
    bool sectionIndexValid = false;
    FileStamp stamp;
    bool stale = false; // the table no longer matches the file (a failed save)

    QString lineName(const Line &l) const
    {
        if (l.owned)
            return l.owned->name;
        return decodeBytes(raw.constData() + l.nameOff, l.nameLen);
    }
    QString lineValue(const Line &l) const
    {
        if (l.owned)
            return l.owned->value;
        return decodeBytes(raw.constData() + l.valueOff, l.valueLen);
    }
    QString lineText(const Line &l) const
    {
        if (l.kind == Line::Pair)
            return lineName(l) + u'=' + lineValue(l);
        return decodeBytes(raw.constData() + l.nameOff, l.nameLen);
    }

    void parse(QByteArray bytes);
    QByteArray serialize() const;
    void load();
    void save();
    void refresh(bool forWrite);
    void changed();

    qsizetype findSection(const QString &name);
    qsizetype findLine(Section &s, const QString &ident);
    Section &sectionForWrite(const QString &name);
};

void IniFile::Impl::parse(QByteArray bytes)
{
    raw = std::move(bytes);
    preamble.clear();
    sections.clear();
    sectionIndex.clear();
    sectionIndexValid = false;

    const char *const begin = raw.constData();
    const char *const end = begin + raw.size();
    const char *p = begin;
    // Next CR and LF, each searched again only once passed, so that a file
    // with one kind of line end is scanned once.
    const char *nextCr = begin - 1, *nextLf = begin - 1;
    Section *current = nullptr;
    while (p < end) {
        if (nextCr < p) {
            nextCr = static_cast<const char *>(std::memchr(p, '\r', std::size_t(end - p)));
            if (!nextCr)
                nextCr = end;
        }
        if (nextLf < p) {
            nextLf = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)));
            if (!nextLf)
                nextLf = end;
        }
        const char *lineEnd = nextCr < nextLf ? nextCr : nextLf;
        const char *next = lineEnd + 1;
        if (lineEnd == nextCr && next < end && *next == '\n')
            ++next;
        const char *ls = p;
        const char *le = lineEnd;
        p = next;
        if (const void *nul = std::memchr(ls, '\0', std::size_t(le - ls)))
            le = static_cast<const char *>(nul);
        while (ls < le && isBlank(*ls))
            ++ls;
        while (le > ls && isBlank(le[-1]))
            --le;
        if (ls == le)
            continue;

        Line line;
        line.nameOff = ls - begin;
        line.nameLen = le - ls;
        if (*ls == ';') {
            line.kind = Line::Comment;
        } else if (*ls == '[' && le - ls >= 2 && le[-1] == ']') {
            // A "]" that is the second byte of a two-byte character closes nothing.
            const char *q = ls;
            while (q < le - 1)
                q += ansi::isLeadByte(static_cast<unsigned char>(*q)) ? 2 : 1;
            if (q == le - 1) {
                const char *ns = ls + 1, *ne = le - 1;
                while (ns < ne && isBlank(*ns))
                    ++ns;
                while (ne > ns && isBlank(ne[-1]))
                    --ne;
                Section s;
                s.rawName = QByteArray(ns, ne - ns);
                // A name ending in a lone lead byte would swallow the "]" when
                // written back: such a name is written in its decoded form.
                const char *r = ns;
                while (r < ne)
                    r += ansi::isLeadByte(static_cast<unsigned char>(*r)) ? 2 : 1;
                s.fromFile = r == ne;
                s.name = decodeBytes(ns, ne - ns);
                sections.push_back(std::move(s));
                current = &sections.back();
                continue;
            }
            line.kind = Line::Bare;
        } else if (const char *eq = static_cast<const char *>(std::memchr(ls, '=', std::size_t(le - ls)))) {
            const char *ne = eq;
            while (ne > ls && isBlank(ne[-1]))
                --ne;
            const char *vs = eq + 1;
            while (vs < le && isBlank(*vs))
                ++vs;
            line.kind = Line::Pair;
            line.nameLen = ne - ls;
            line.valueOff = vs - begin;
            line.valueLen = le - vs;
        } else {
            line.kind = Line::Bare;
        }
        if (!current) {
            line.kind = Line::Comment; // before the first section: kept, never read
            line.nameLen = le - ls;
            preamble.push_back(std::move(line));
        } else {
            current->lines.push_back(std::move(line));
        }
    }
}

QByteArray IniFile::Impl::serialize() const
{
    QByteArray out;
    out.reserve(raw.size() + qsizetype(sections.size()) * 8 + 64);
    auto appendLine = [&](const Line &l) {
        if (l.owned) {
            out += encodeText(l.owned->name);
            out += '=';
            out += encodeText(l.owned->value);
        } else if (l.kind == Line::Pair) {
            out.append(raw.constData() + l.nameOff, l.nameLen);
            out += '=';
            out.append(raw.constData() + l.valueOff, l.valueLen);
        } else {
            out.append(raw.constData() + l.nameOff, l.nameLen);
        }
        out += "\r\n";
    };
    for (const Line &l : preamble)
        appendLine(l);
    for (const Section &s : sections) {
        out += '[';
        out += s.fromFile ? s.rawName : encodeText(s.name);
        out += "]\r\n";
        for (const Line &l : s.lines)
            appendLine(l);
        out += "\r\n";
    }
    return out;
}

void IniFile::Impl::load()
{
    QByteArray bytes;
    FileStamp st;
    if (!fileName.isEmpty())
        readWholeFile(fileName, bytes, st);
    parse(std::move(bytes));
    stamp = st;
    stale = false;
}

void IniFile::Impl::save()
{
    if (fileName.isEmpty())
        throw IniFileError("The INI table has no file name");
    stamp = writeFileAtomically(fileName, serialize());
    stale = false;
}

void IniFile::Impl::refresh(bool forWrite)
{
    if (mode != Mode::WriteThrough || fileName.isEmpty())
        return;
    if (!stale && stampOf(QFile::encodeName(fileName)) == stamp)
        return;
    try {
        load();
    } catch (const IniFileError &) {
        // Reads go on with what was read last; a write must not replace a
        // file it could not read.
        if (forWrite)
            throw;
    }
}

// After a change: write-through saves at once; a failed save drops the
// change, as the file did not take it.
void IniFile::Impl::changed()
{
    if (mode != Mode::WriteThrough || fileName.isEmpty())
        return;
    try {
        save();
    } catch (...) {
        stale = true;
        throw;
    }
}

qsizetype IniFile::Impl::findSection(const QString &name)
{
    if (!sectionIndexValid) {
        sectionIndex.clear();
        sectionIndex.reserve(qsizetype(sections.size()));
        for (std::size_t i = 0; i < sections.size(); ++i)
            sectionIndex.insert(foldKey(sections[i].name), qsizetype(i));
        sectionIndexValid = true;
    }
    return sectionIndex.value(foldKey(name), -1);
}

qsizetype IniFile::Impl::findLine(Section &s, const QString &ident)
{
    if (!s.indexValid) {
        s.index.clear();
        s.index.reserve(qsizetype(s.lines.size()));
        for (std::size_t i = 0; i < s.lines.size(); ++i)
            if (s.lines[i].kind == Line::Pair)
                s.index.insert(foldKey(lineName(s.lines[i])), qsizetype(i));
        s.indexValid = true;
    }
    return s.index.value(foldKey(ident), -1);
}

Section &IniFile::Impl::sectionForWrite(const QString &name)
{
    const qsizetype i = findSection(name);
    if (i >= 0)
        return sections[std::size_t(i)];
    Section s;
    s.name = name;
    s.indexValid = true;
    sections.push_back(std::move(s));
    sectionIndex.insert(foldKey(name), qsizetype(sections.size() - 1));
    return sections.back();
}

// ---- public interface ---------------------------------------------------------

IniFile::IniFile() : d(std::make_unique<Impl>()) {}

IniFile::IniFile(const QString &fileName, Mode mode) : d(std::make_unique<Impl>())
{
    d->fileName = fileName;
    d->mode = mode;
    d->load();
}

IniFile::~IniFile() = default;
IniFile::IniFile(IniFile &&) noexcept = default;
IniFile &IniFile::operator=(IniFile &&) noexcept = default;

QString IniFile::fileName() const
{
    return d->fileName;
}

IniFile::Mode IniFile::mode() const
{
    return d->mode;
}

QString IniFile::readString(const QString &section, const QString &ident, const QString &defaultValue) const
{
    d->refresh(false);
    const qsizetype s = d->findSection(section);
    if (s < 0)
        return defaultValue;
    Section &sec = d->sections[std::size_t(s)];
    const qsizetype l = d->findLine(sec, ident);
    if (l < 0)
        return defaultValue;
    return d->lineValue(sec.lines[std::size_t(l)]);
}

int IniFile::readInteger(const QString &section, const QString &ident, int defaultValue) const
{
    return initext::parseInteger(readString(section, ident, QString())).value_or(defaultValue);
}

bool IniFile::readBool(const QString &section, const QString &ident, bool defaultValue) const
{
    return readInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString &section, const QString &ident, double defaultValue) const
{
    return initext::parseFloat(readString(section, ident, QString())).value_or(defaultValue);
}

QDate IniFile::readDate(const QString &section, const QString &ident, const QDate &defaultValue) const
{
    return initext::parseDate(readString(section, ident, QString())).value_or(defaultValue);
}

QDateTime IniFile::readDateTime(const QString &section, const QString &ident, const QDateTime &defaultValue) const
{
    return initext::parseDateTime(readString(section, ident, QString())).value_or(defaultValue);
}

QTime IniFile::readTime(const QString &section, const QString &ident, const QTime &defaultValue) const
{
    return initext::parseTime(readString(section, ident, QString())).value_or(defaultValue);
}

QStringList IniFile::readSection(const QString &section) const
{
    d->refresh(false);
    QStringList out;
    const qsizetype s = d->findSection(section);
    if (s < 0)
        return out;
    for (const Line &l : d->sections[std::size_t(s)].lines) {
        if (l.kind == Line::Pair)
            out += d->lineName(l);
        else if (l.kind == Line::Bare)
            out += QString();
    }
    return out;
}

QStringList IniFile::readSections() const
{
    d->refresh(false);
    QStringList out;
    out.reserve(qsizetype(d->sections.size()));
    for (const Section &s : d->sections)
        out += s.name;
    return out;
}

QStringList IniFile::readSectionValues(const QString &section) const
{
    d->refresh(false);
    QStringList out;
    const qsizetype s = d->findSection(section);
    if (s < 0)
        return out;
    for (const Line &l : d->sections[std::size_t(s)].lines)
        if (l.kind != Line::Comment)
            out += d->lineText(l);
    return out;
}

bool IniFile::sectionExists(const QString &section) const
{
    d->refresh(false);
    const qsizetype s = d->findSection(section);
    if (s < 0)
        return false;
    for (const Line &l : d->sections[std::size_t(s)].lines)
        if (l.kind != Line::Comment)
            return true;
    return false;
}

bool IniFile::valueExists(const QString &section, const QString &ident) const
{
    d->refresh(false);
    const qsizetype s = d->findSection(section);
    return s >= 0 && d->findLine(d->sections[std::size_t(s)], ident) >= 0;
}

void IniFile::writeString(const QString &section, const QString &ident, const QString &value)
{
    checkStorable(section, ident, value);
    d->refresh(true);
    Section &sec = d->sectionForWrite(section);
    const qsizetype l = d->findLine(sec, ident);
    auto owned = std::make_unique<Line::Owned>(Line::Owned{ident, value});
    if (l >= 0) {
        sec.lines[std::size_t(l)].owned = std::move(owned);
    } else {
        Line line;
        line.kind = Line::Pair;
        line.owned = std::move(owned);
        sec.lines.push_back(std::move(line));
        sec.index.insert(foldKey(ident), qsizetype(sec.lines.size() - 1));
    }
    d->changed();
}

void IniFile::writeInteger(const QString &section, const QString &ident, int value)
{
    writeString(section, ident, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &ident, bool value)
{
    writeString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeFloat(const QString &section, const QString &ident, double value)
{
    writeString(section, ident, initext::formatFloat(value));
}

void IniFile::writeDate(const QString &section, const QString &ident, const QDate &value)
{
    writeString(section, ident, initext::formatDate(value));
}

void IniFile::writeDateTime(const QString &section, const QString &ident, const QDateTime &value)
{
    writeString(section, ident, initext::formatDateTime(value));
}

void IniFile::writeTime(const QString &section, const QString &ident, const QTime &value)
{
    writeString(section, ident, initext::formatTime(value));
}

void IniFile::addSection(const QString &section)
{
    checkStorable(section, QString(), QString());
    d->refresh(true);
    if (d->findSection(section) >= 0)
        return;
    d->sectionForWrite(section);
    d->changed();
}

void IniFile::eraseSection(const QString &section)
{
    d->refresh(true);
    const qsizetype s = d->findSection(section);
    if (s < 0)
        return;
    d->sections.erase(d->sections.begin() + s);
    d->sectionIndexValid = false;
    d->changed();
}

void IniFile::deleteKey(const QString &section, const QString &ident)
{
    d->refresh(true);
    const qsizetype s = d->findSection(section);
    if (s < 0)
        return;
    Section &sec = d->sections[std::size_t(s)];
    const qsizetype l = d->findLine(sec, ident);
    if (l < 0)
        return;
    sec.lines.erase(sec.lines.begin() + l);
    sec.indexValid = false;
    d->changed();
}

void IniFile::updateFile()
{
    d->save();
}

QByteArray IniFile::text() const
{
    d->refresh(false);
    return d->serialize();
}

void IniFile::setText(const QByteArray &fileBytes)
{
    d->parse(fileBytes);
    d->changed();
}

} // namespace platform

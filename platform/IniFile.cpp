/*
 * Backs IniFile with an IniTable that is parsed from the file's bytes and written back from it.
 * Reads go through refresh, which in write-through mode reloads the table when the file's stamp
 * differs or the last save failed. Writes check the text with checkStorable, refresh for writing,
 * change the table and then call changed, which saves at once in write-through mode. Files are
 * read with POSIX calls and replaced through a temporary file, fsync and rename. serialize
 * rebuilds the bytes line by line, copying untouched lines from raw.
 */
#include "platform/IniFile.h"

#include "platform/AnsiQt.h"
#include "platform/FileStamp.h"
#include "platform/IniTable.h"
#include "platform/IniText.h"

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

QByteArray encodeText(const QString &s)
{
    // All-ASCII text is taken as Latin-1 bytes, which equal the ASCII codes, and skips the ansi
    // encoder; a single character at or above 0x80 sends the whole string through
    // ansi::fromUnicode.
    bool ascii = true;
    for (QChar c : s)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    return ascii ? s.toLatin1() : ansi::fromUnicode(s);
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
        // ENOENT, and ENOTDIR when a path component is no folder, count as a missing file and
        // clear the stamp; every other open error throws.
        if (err == ENOENT || err == ENOTDIR) {
            stamp = {};
            return false;
        }
        throw IniFileError(QStringLiteral("Unable to read %1: %2").arg(path, errorText(err)).toStdString());
    }
    struct stat st;
    // fstat on the open descriptor rather than the path, so the size and stamp belong to the file
    // actually read; a folder, FIFO or device throws here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw IniFileError(QStringLiteral("Unable to read %1: not a regular file").arg(path).toStdString());
    }
    bytes.resize(qsizetype(st.st_size));
    qsizetype got = 0;
    // The buffer is sized from fstat, then read until read returns 0. A file that grew gets 64 KiB
    // more room each time the buffer fills, and one that shrank is cut to the bytes received.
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

// Retries after EINTR and continues after short writes; any other error, or a write of zero bytes,
// returns false and leaves errno for the caller.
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
    // stat follows links, so st holds the target's mode; lstat only tells whether the name itself
    // is a link.
    const bool exists = ::stat(target.constData(), &st) == 0;
    struct stat lst;
    // Renaming onto the link's own name would replace the link with a plain file, so the resolved
    // target is replaced instead; when realpath fails, the link name is used.
    if (exists && ::lstat(target.constData(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        // Write through a link to its target, keeping the link.
        if (char *real = ::realpath(target.constData(), nullptr)) {
            target = real;
            ::free(real);
        }
    }
    const qsizetype slash = target.lastIndexOf('/');
    // For example, "/etc/app.ini" gives dir "/etc" and base "app.ini", and "/app.ini" gives dir
    // "/". A bare "app.ini" gives dir "." and, since mid(0) is the whole name, base "app.ini".
    const QByteArray dir = slash < 0 ? QByteArray(".") : (slash == 0 ? QByteArray("/") : target.left(slash));
    const QByteArray base = target.mid(slash + 1);

    QByteArray tmp;
    int fd = -1;
    // The temporary name is ".<base>.<random base-36>" in the same folder, so the rename stays on
    // one file system. O_EXCL refuses an existing name, and only EEXIST leads to another of at
    // most 100 tries.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = dir + "/." + base + "." + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throwWriteError(path, errno);
    // The new file takes the old one's permission bits, with 07777 masking off the type bits; a
    // new file keeps 0666 less the umask.
    if (exists)
        (void)::fchmod(fd, st.st_mode & 07777);
    // The first error wins: a failed write or fsync is kept even when close fails too, and a
    // failure that left errno at 0 becomes EIO. The rename is tried only when every step before it
    // succeeded.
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
    // A folder that cannot be opened or synced is ignored, since the new file is already in place.
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
    // The stamp is taken from the resolved path after the rename, so the next refresh treats this
    // write as current.
    return stampOf(target);
}

// ---- the table ---------------------------------------------------------------

using Line = IniTable::Line;
using Section = IniTable::Section;

// CR, LF or NUL would split or end the line when it is read back. The key is also tested after
// skipping leading characters up to U+0020, which reading trims: " [x" would read back as a
// header, " ;x" as a comment, and "=" would move the split point.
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

// The table itself plus its file state; stamp records the file as it was last read or written.
struct IniFile::Impl : IniTable {
    QString fileName;
    Mode mode = Mode::InMemory;
    FileStamp stamp;
    bool stale = false; // the table no longer matches the file (a failed save)

    QByteArray serialize() const;
    void load();
    void save();
    void refresh(bool forWrite);
    void changed();
};

// An owned line, written through this object, is encoded afresh from its name and value. A file
// pair is rejoined from its raw name and value slices around "=", and any other line is copied
// from its raw slice. Every line, header and the empty line after a section ends in CR LF.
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
        // A header from the file keeps its raw bytes; a section added here is encoded from its
        // name.
        out += s.fromFile ? s.rawName : encodeText(s.name);
        out += "]\r\n";
        for (const Line &l : s.lines)
            appendLine(l);
        out += "\r\n";
    }
    return out;
}

// An empty file name and a missing file both leave bytes empty and parse to an empty table. A read
// error throws before parse, leaving the table, stamp and stale as they were.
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
    // The stamp changes only when the write succeeded; a throw keeps the old one.
    stamp = writeFileAtomically(fileName, serialize());
    stale = false;
}

void IniFile::Impl::refresh(bool forWrite)
{
    // In-memory mode and fileless tables never reload.
    if (mode != Mode::WriteThrough || fileName.isEmpty())
        return;
    // Reloads when a failed save left the table ahead of the file, or when the file's stamp
    // differs from the one last recorded.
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
        // stale makes the next refresh reload even though the stamp on disk still matches, which
        // discards the unsaved change.
        stale = true;
        throw;
    }
}

// ---- public interface ---------------------------------------------------------

IniFile::IniFile() : d(std::make_unique<Impl>()) {}

IniFile::IniFile(const QString &fileName, Mode mode) : d(std::make_unique<Impl>())
{
    d->fileName = fileName;
    d->mode = mode;
    // Loading at once means that a file which exists but cannot be read throws from the
    // constructor.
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
    // A missing key reads as an empty string and goes through the same parse as a stored text;
    // only a parse that yields nothing falls back to the default.
    return initext::parseInteger(readString(section, ident, QString())).value_or(defaultValue);
}

bool IniFile::readBool(const QString &section, const QString &ident, bool defaultValue) const
{
    // The default becomes 1 or 0, so a missing or non-numeric key returns it unchanged through the
    // != 0 test.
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
    // Comment lines are skipped; a Bare line, one without "=", adds an empty string.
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
    // The check comes before refresh and before any change, so a bad text throws with the table
    // and the file untouched. refresh(true) then throws rather than replace a file it could not
    // read.
    checkStorable(section, ident, value);
    d->refresh(true);
    d->putPair(d->sectionForWrite(section), ident, value);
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
    // Only the section name is checked; the empty key and value pass.
    checkStorable(section, QString(), QString());
    d->refresh(true);
    // An existing section, even one holding only comments, leads to no save in either mode.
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
    // Erasing shifts the positions of later sections, so the lookup index by name no longer holds.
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
    // Erasing shifts the later lines of the section, so its line index no longer holds.
    sec.indexValid = false;
    d->changed();
}

void IniFile::updateFile()
{
    // No refresh comes first, so in write-through mode this overwrites whatever another writer
    // saved since the last read. A failure throws but does not mark the table stale.
    d->save();
}

QByteArray IniFile::text() const
{
    // In write-through mode the bytes follow the file on disk, not an older copy.
    d->refresh(false);
    return d->serialize();
}

void IniFile::setText(const QByteArray &fileBytes)
{
    // The table is replaced without any check of its lines. Write-through mode then writes it to
    // the file at once, and in-memory mode keeps it until updateFile.
    d->parse(fileBytes);
    d->changed();
}

} // namespace platform

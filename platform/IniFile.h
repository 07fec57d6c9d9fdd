#pragma once
// INI files as the Windows program knows them: the in-memory INI class
// (TMemIniFile, changes kept until updateFile) and the API INI class
// (TIniFile / GetPrivateProfileString, every write saved at once).
//
// Reading a file
//  - CP932 text (decoded leniently: a bad byte reads as U+FFFD but is written
//    back unchanged while its line is not rewritten); CR LF, LF or CR line ends;
//    a NUL byte ends its line.
//  - Each line is trimmed of blanks and control characters at both ends.
//    Empty lines are dropped. ";" lines are comments. "[name]" starts a
//    section (name trimmed). "name=value" is split at the first "=", both
//    sides trimmed; a line without "=" is kept as it is but is no key (an
//    unclosed "[" is such a line). Lines before the first section belong to no
//    section and are never read.
//  - Sections and keys ignore letter case (Unicode case folding).
//  - Duplicates, as the in-memory class: a section header seen twice makes a
//    second section of that name; a key seen twice in one section makes two
//    lines. Lookups, writes, deleteKey and eraseSection find the later one;
//    readSections lists the name twice, readSectionValues both lines.
//    Removing the later one makes the earlier one visible again.
//  - Values are read exactly as stored: no escapes, no quotes removed, no
//    comma splitting, backslashes kept.
//
// Writing a file
//  - Each section as "[name]", its lines, an empty line; CR LF; CP932 in the
//    replacing form ("?" for a character without a CP932 form). Comments and
//    the lines before the first section are written back where they stood;
//    untouched lines keep their bytes.
//  - The file is replaced atomically (temporary file in the same folder,
//    fsync, rename): a failed write leaves the old file as it was and throws
//    IniFileError. The folder is not created.
//  - A section, key or value holding CR, LF or NUL, a key holding "=" or
//    starting with "[" or ";", cannot be stored in a line: the write throws
//    IniFileError and nothing changes.
//
// Write-through mode re-reads the file before each operation when it changed
// on disk since it was last read or written (another program or another
// IniFile object wrote it), as the API class reads the file on every call.
// A change is told by the file's inode, size and times: an edit in place that
// keeps the size within one tick of the file system's clock goes unseen.
// A failed write-through save throws and drops the change: the next access
// reads the file again. When the file has become unreadable, reads answer
// from what was read last and writes throw.
//
// Not thread-safe; one object per thread.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <memory>
#include <stdexcept>

namespace platform {

class IniFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IniFile {
public:
    enum class Mode {
        InMemory,     // TMemIniFile: changes kept until updateFile()
        WriteThrough, // TIniFile: every write saved at once
    };

    // No file: an in-memory table (setText / text); updateFile() throws.
    IniFile();
    // Loads the file; a missing file gives an empty table. An existing file
    // that cannot be read throws IniFileError.
    explicit IniFile(const QString &fileName, Mode mode = Mode::InMemory);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;
    IniFile(IniFile &&) noexcept;
    IniFile &operator=(IniFile &&) noexcept;

    QString fileName() const;
    Mode mode() const;

    // The default only when the section or key is missing: "key=" reads "".
    QString readString(const QString &section, const QString &ident, const QString &defaultValue) const;
    // Decimal or hexadecimal ("0x1F", "$1F"); a text that is no number gives the default.
    int readInteger(const QString &section, const QString &ident, int defaultValue) const;
    // readInteger() <> 0; "true" is no number and gives the default, as on Windows.
    bool readBool(const QString &section, const QString &ident, bool defaultValue) const;
    // Always "." as the decimal point.
    double readFloat(const QString &section, const QString &ident, double defaultValue) const;
    // "yyyy/mm/dd", "yyyy/mm/dd hh:nn:ss", "hh:nn:ss"; a bad or empty text gives the default.
    QDate readDate(const QString &section, const QString &ident, const QDate &defaultValue) const;
    QDateTime readDateTime(const QString &section, const QString &ident, const QDateTime &defaultValue) const;
    QTime readTime(const QString &section, const QString &ident, const QTime &defaultValue) const;

    // Names of the section's lines in order ("" for a line without "=").
    QStringList readSection(const QString &section) const;
    // Section names in file order, duplicates included.
    QStringList readSections() const;
    // The section's lines as stored ("name=value", trimmed around "=").
    QStringList readSectionValues(const QString &section) const;
    // True when the section holds at least one line, as on Windows: a bare
    // "[name]" header does not count.
    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &ident) const;

    // Replaces the key's line in place, or appends it (adding the section at
    // the end when missing).
    void writeString(const QString &section, const QString &ident, const QString &value);
    void writeInteger(const QString &section, const QString &ident, int value);
    void writeBool(const QString &section, const QString &ident, bool value); // "1" / "0"
    void writeFloat(const QString &section, const QString &ident, double value);
    void writeDate(const QString &section, const QString &ident, const QDate &value);
    void writeDateTime(const QString &section, const QString &ident, const QDateTime &value);
    void writeTime(const QString &section, const QString &ident, const QTime &value);
    // Adds an empty section at the end when there is none of that name (for
    // stores whose sections stand for keys that may hold no value).
    void addSection(const QString &section);
    void eraseSection(const QString &section);
    void deleteKey(const QString &section, const QString &ident);

    // Writes the table to its file (both modes). Throws IniFileError.
    void updateFile();

    // The table in its file form (CP932, CR LF), and the table replaced by
    // the lines of a file's bytes (no file involved).
    QByteArray text() const;
    void setText(const QByteArray &fileBytes);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform

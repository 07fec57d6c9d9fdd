#pragma once
// The catalogue tables in "brixodb": INI files whose every line is XOR-ed with
// a one-byte key (buildconfig::kScrambleKey). The scrambling only keeps the
// tables from being read at a glance; it is no protection.
#include "platform/IniTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <memory>

class QIODevice;

// The INI operations every table reader offers. The conversions (integers,
// Booleans, dates, times, numbers, binary data) are built on ReadString and
// WriteString; dates and numbers use the program's fixed formats
// ("yyyy/mm/dd", "hh:nn:ss", "." as decimal point), never the locale.
class TEncCustomIniFile {
public:
    explicit TEncCustomIniFile(const QString &fileName);
    virtual ~TEncCustomIniFile();
    TEncCustomIniFile(const TEncCustomIniFile &) = delete;
    TEncCustomIniFile &operator=(const TEncCustomIniFile &) = delete;

    const QString &FileName() const { return fileName_; }

    virtual QString ReadString(const QString &section, const QString &ident, const QString &defaultValue) const = 0;
    virtual void WriteString(const QString &section, const QString &ident, const QString &value) = 0;
    // "0x" followed by hexadecimal digits, or a decimal integer.
    virtual int ReadInteger(const QString &section, const QString &ident, int defaultValue) const;
    virtual void WriteInteger(const QString &section, const QString &ident, int value);
    virtual bool ReadBool(const QString &section, const QString &ident, bool defaultValue) const;
    virtual void WriteBool(const QString &section, const QString &ident, bool value);
    // Pairs of hexadecimal digits written into stream at its position; the
    // number of bytes written.
    virtual int ReadBinaryStream(const QString &section, const QString &ident, QIODevice &stream) const;
    virtual QDate ReadDate(const QString &section, const QString &ident, const QDate &defaultValue) const;
    virtual QDateTime ReadDateTime(const QString &section, const QString &ident, const QDateTime &defaultValue) const;
    virtual double ReadFloat(const QString &section, const QString &ident, double defaultValue) const;
    virtual QTime ReadTime(const QString &section, const QString &ident, const QTime &defaultValue) const;
    // The stream's remaining bytes as upper-case hexadecimal digits.
    virtual void WriteBinaryStream(const QString &section, const QString &ident, QIODevice &stream);
    virtual void WriteDate(const QString &section, const QString &ident, const QDate &value);
    virtual void WriteDateTime(const QString &section, const QString &ident, const QDateTime &value);
    virtual void WriteFloat(const QString &section, const QString &ident, double value);
    virtual void WriteTime(const QString &section, const QString &ident, const QTime &value);
    virtual void ReadSection(const QString &section, QStringList &strings) const = 0;
    virtual void ReadSections(QStringList &strings) const = 0;
    virtual void ReadSectionValues(const QString &section, QStringList &strings) const = 0;
    virtual void EraseSection(const QString &section) = 0;
    virtual void DeleteKey(const QString &section, const QString &ident) = 0;
    virtual void UpdateFile() = 0;

private:
    QString fileName_;
};

// A whole table in memory. Section and key names ignore letter case; when a
// name occurs twice, lookups find the later one, while ReadSections lists
// both. Lines without "=" are kept (ReadSection lists them with an empty name)
// but no key lookup finds them.
class TEncMemIniFile : public TEncCustomIniFile {
public:
    // Loads the file. An empty name or a missing file gives an empty table; a
    // file that exists but cannot be read throws std::runtime_error.
    explicit TEncMemIniFile(const QString &fileName);
    ~TEncMemIniFile() override;

    QString ReadString(const QString &section, const QString &ident, const QString &defaultValue) const override;
    void WriteString(const QString &section, const QString &ident, const QString &value) override;
    void ReadSection(const QString &section, QStringList &strings) const override;
    void ReadSections(QStringList &strings) const override;
    void ReadSectionValues(const QString &section, QStringList &strings) const override;
    void EraseSection(const QString &section) override;
    void DeleteKey(const QString &section, const QString &ident) override;
    // Writes the table scrambled (CP932, CR LF), so that it loads again.
    void UpdateFile() override;

    // Empties the table and loads it from the scrambled bytes of a file.
    void ParseScrambledLines(QByteArrayView fileBytes);

private:
    unsigned char key_;
    // Mutable: lookups build their indexes on first use.
    mutable platform::IniTable table_;
};

// The table of a file, shared by every reader while the file stays as it was:
// a copy is kept per path with the file's stamp (size, modification time and
// the like) and loaded anew when the stamp differs, so that a changed table
// counts from the next open. A missing file gives an empty table; errors as
// the constructor. The copies are read-only; user-interface thread only.
std::shared_ptr<const TEncMemIniFile> OpenSharedEncTable(const QString &fileName);

// One stored line unscrambled: its bytes up to the first NUL, each XOR key.
QByteArray DecodeScrambledLine(QByteArrayView line, unsigned char key);

// The reverse for writing: every byte XOR key. Plain text never holds a byte
// that scrambles to NUL, CR or LF with the project's key.
QByteArray ScrambleLine(QByteArrayView plain, unsigned char key);

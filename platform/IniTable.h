#pragma once
// The table behind both INI readers: a file's bytes kept whole, its lines as
// ranges of them, decoded from CP932 only when read, with lookups indexed per
// section on first use. IniFile reads plain files through it; the catalogue
// tables, whose every line is XOR-ed with a key byte, are unscrambled line by
// line in place while their lines are found.
#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace platform {

// CP932 bytes to text, invalid bytes as U+FFFD.
QString decodeIniBytes(const char *p, qsizetype n);

struct IniTable {
    enum class Form : unsigned char {
        // Sections and keys fold by Unicode case folding; comments, unclosed
        // "[" lines and the lines before the first section are kept for writing.
        Plain,
        // The catalogue tables: line ends and NUL are found in the scrambled
        // bytes; names compare upper-cased; a section header is a line that
        // starts with "[" and ends with "]" as text; comments and lines before
        // the first section are dropped.
        Scrambled,
    };

    // One stored line. Loaded lines point into the file's bytes and are
    // decoded when read; written lines own their text.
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

    Form form = Form::Plain;
    unsigned char key = 0; // Scrambled: the byte every line is XOR-ed with
    QByteArray raw;
    std::vector<Line> preamble; // lines before the first section, kept for writing
    std::vector<Section> sections;
    QHash<QString, qsizetype> sectionIndex; // folded name -> last section of that name
    bool sectionIndexValid = false;

    // Replaces the table by the lines of a file's bytes, in this table's form.
    void parse(QByteArray bytes);

    QString fold(const QString &name) const;
    QString lineName(const Line &l) const;
    QString lineValue(const Line &l) const;
    QString lineText(const Line &l) const;

    // The last section or key line of that name, -1 when there is none.
    qsizetype findSection(const QString &name);
    qsizetype findLine(Section &s, const QString &ident);
    // The last section of that name, appended when there is none.
    Section &sectionForWrite(const QString &name);
    // Replaces the key's last line in place (with this spelling of its name)
    // or appends it; no check that the text fits in a line.
    void putPair(Section &s, const QString &ident, const QString &value);
};

} // namespace platform

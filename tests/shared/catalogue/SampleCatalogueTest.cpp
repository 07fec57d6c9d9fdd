// The sample catalogue the build writes into the run folder: every table of
// the manifest is there and reads back as its readable source says.
#include "BuildConfig.h"
#include "SampleCatalogue.h"
#include "platform/AnsiQt.h"
#include "shared/catalogue/CommKapa1.h"
#include "shared/catalogue/EncIniFiles.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// One manifest entry: the table's file name and whether the build writes it scrambled.
struct Table {
    QString name;
    bool scrambled;
};

// Reads the manifest as UTF-8; a line of exactly two words not starting with '#' is an entry, any
// second word other than "scrambled" means plain, and lines of one or three words are skipped.
QList<Table> manifest()
{
    QList<Table> tables;
    const QString text = QString::fromUtf8(testsupport::readFile(QString::fromUtf8(samplecatalogue::kManifest)));
    for (const QString &line : text.split(u'\n')) {
        const QStringList words = line.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.size() == 2 && !words[0].startsWith(u'#'))
            tables.append({words[0], words[1] == QStringLiteral("scrambled")});
    }
    return tables;
}

// The readable source of a table, in the source folder.
QString source(const QString &name)
{
    return QDir(QString::fromUtf8(samplecatalogue::kSourceDir)).filePath(name);
}

// The table as the build wrote it into the run folder.
QString built(const QString &name)
{
    return QDir(QString::fromUtf8(samplecatalogue::kBuiltDir)).filePath(name);
}

// The same source scrambled here, line by line.
QString scrambledCopy(const QString &name)
{
    // "\x01" in a source stands for that byte.
    const QString text =
        QString::fromUtf8(testsupport::readFile(source(name))).replace(QStringLiteral("\\x01"), QStringLiteral("\x01"));
    // Scrambles each source line with the build's own key through ScrambleLine, giving an expected
    // file the same reader can compare with the built one.
    QByteArray bytes;
    for (const QString &line : text.split(u'\n'))
        bytes += ScrambleLine(platform::ansi::fromUnicode(line), buildconfig::kScrambleKey) + '\n';
    const QString path = testsupport::freshFolder(QStringLiteral("copy")) + u'/' + name;
    testsupport::writeFile(path, bytes);
    return path;
}

TEST(SampleCatalogue, ManifestListsEveryTable)
{
    const QList<Table> tables = manifest();
    // The check runs one way only: every *.ini source must be listed, but this test does not check
    // that a listed name has a source.
    ASSERT_FALSE(tables.isEmpty());
    QStringList listed;
    for (const Table &t : tables)
        listed.append(t.name);
    const QStringList sources = QDir(QString::fromUtf8(samplecatalogue::kSourceDir))
                                    .entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    for (const QString &s : sources)
        EXPECT_TRUE(listed.contains(s)) << s.toStdString() << " is not in the manifest";
}

TEST(SampleCatalogue, ScrambledTablesReadBackAsTheirSources)
{
    for (const Table &t : manifest()) {
        if (!t.scrambled)
            continue;
        SCOPED_TRACE(t.name.toStdString());
        ASSERT_TRUE(QFile::exists(built(t.name)));
        // The source's first line as ANSI bytes, searched for in the built file.
        const QByteArray plainHead =
            platform::ansi::fromUnicode(QString::fromUtf8(testsupport::readFile(source(t.name))).section(u'\n', 0, 0));
        EXPECT_FALSE(testsupport::readFile(built(t.name)).contains(plainHead)); // not left plain
        // Both files go through the same reader, so sections and values are compared rather than
        // bytes.
        const TEncMemIniFile table(built(t.name)), expected(scrambledCopy(t.name));
        QStringList sections, want;
        table.ReadSections(sections);
        expected.ReadSections(want);
        // Without this, two empty tables would compare equal.
        EXPECT_FALSE(sections.isEmpty());
        EXPECT_EQ(sections, want);
        for (const QString &s : want) {
            QStringList lines, wantLines;
            table.ReadSectionValues(s, lines);
            expected.ReadSectionValues(s, wantLines);
            EXPECT_EQ(lines, wantLines) << s.toStdString();
        }
    }
}

TEST(SampleCatalogue, PlainTablesAreTheSourceInShiftJis)
{
    for (const Table &t : manifest()) {
        if (t.scrambled)
            continue;
        SCOPED_TRACE(t.name.toStdString());
        const QByteArray bytes = testsupport::readFile(built(t.name));
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_FALSE(bytes.contains("\n\n")); // CR LF throughout
        QString text = QString::fromUtf8(testsupport::readFile(source(t.name)));
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Decoding the built bytes and turning CR LF into LF on both sides compares text and
        // encoding, whichever line ends the source uses.
        EXPECT_EQ(platform::ansi::toUnicode(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), text);
    }
}

TEST(SampleCatalogue, TypeTableServesTheCatalogue)
{
    const TEncMemIniFile table(built(QStringLiteral("TB_TYPE_INFO.ini")));
    EXPECT_EQ(table.ReadString(QStringLiteral("K1_OPT"), QStringLiteral("kc"), {}), QStringLiteral("キー溝追加工"));
    EXPECT_TRUE(table.ReadString(QStringLiteral("DATA"), QStringLiteral("SFA"), {}).startsWith(u'M'));
    // 18 is the index, counting from 0, at which "KT-KC" begins in the code.
    EXPECT_EQ(
        FindKapa1OptionPos(QStringLiteral("SFA-S45C-D20-L150-KT-KC"), QString::fromUtf8(samplecatalogue::kBuiltDir)),
        18);
}

} // namespace

/*
 * Tests the helpers that turn data into a file name and pick a path that does not yet exist.
 * FileNameFromData replaces slashes and control characters and throws TBrixoError for names it
 * cannot use. FreeFilePath tries the first name, then the optional second name, then adds a
 * counter. A dangling link counts as taken, and names starting with a colon stay inside the
 * folder.
 */
#include "shared/text/NewFileNames.h"

#include "shared/text/BrixoError.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char *name;
    QString text;
    QString fileName; // empty: refused
};

class FileNameFromData : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameFromData, MapsOrRefuses)
{
    const NameCase &c = GetParam();
    if (c.fileName.isEmpty()) {
        EXPECT_THROW(brixo::FileNameFromData(c.text), TBrixoError);
        return;
    }
    EXPECT_EQ(brixo::FileNameFromData(c.text), c.fileName);
}

// Slashes become full-width slashes, so ../ can no longer climb. Each control character becomes _.
// Empty, . and .. are refused. The limit is in UTF-8 bytes: U+8EF8 takes 3 bytes, so 85 of them
// make 255 and are accepted, while 86 make 258 and are refused.
INSTANTIATE_TEST_SUITE_P(
    Table, FileNameFromData,
    ::testing::Values(NameCase{"Plain", QStringLiteral("SFA-S45C.nvf"), QStringLiteral("SFA-S45C.nvf")},
                      NameCase{"Slash", QStringLiteral("A/B/../C"), QString::fromUtf8("A／B／..／C")},
                      NameCase{"Controls", QStringLiteral("a\tb\r\nc"), QStringLiteral("a_b__c")},
                      NameCase{"Japanese", QString::fromUtf8("軸 φ20"), QString::fromUtf8("軸 φ20")},
                      NameCase{"Empty", QString(), QString()}, NameCase{"Dot", QStringLiteral("."), QString()},
                      NameCase{"DotDot", QStringLiteral(".."), QString()},
                      NameCase{"TooLong", QString(86, QChar(0x8EF8)), QString()}, // 258 bytes in UTF-8
                      NameCase{"LongestTaken", QString(85, QChar(0x8EF8)), QString(85, QChar(0x8EF8))}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FreeFilePath, NeverNamesAFileThatExists)
{
    const QString folder = testsupport::freshFolder();
    const QDir dir(folder);
    // Nothing exists yet, so the first name is used; once it exists, the second name is.
    EXPECT_EQ(brixo::FreeFilePath(folder, "A.nvf", "A_0101.nvf"), dir.filePath("A.nvf"));
    testsupport::writeFile(dir.filePath("A.nvf"), "1");
    EXPECT_EQ(brixo::FreeFilePath(folder, "A.nvf", "A_0101.nvf"), dir.filePath("A_0101.nvf"));
    // Without a second name, the counter starts at 2 and goes before the extension.
    EXPECT_EQ(brixo::FreeFilePath(folder, "A.nvf"), dir.filePath("A (2).nvf"));
    // With the second name taken too, the counter goes on the second name.
    testsupport::writeFile(dir.filePath("A_0101.nvf"), "2");
    EXPECT_EQ(brixo::FreeFilePath(folder, "A.nvf", "A_0101.nvf"), dir.filePath("A_0101 (2).nvf"));
    testsupport::writeFile(dir.filePath("A_0101 (2).nvf"), "3");
    EXPECT_EQ(brixo::FreeFilePath(folder, "A.nvf", "A_0101.nvf"), dir.filePath("A_0101 (3).nvf"));
    // No extension, a leading dot, and a dangling link that would write elsewhere.
    testsupport::writeFile(dir.filePath("CNV"), "4");
    // A name without an extension gets the counter at its end. A leading-dot name counts as all
    // stem, so .csv becomes .csv (2).
    EXPECT_EQ(brixo::FreeFilePath(folder, "CNV"), dir.filePath("CNV (2)"));
    testsupport::writeFile(dir.filePath(".csv"), "5");
    EXPECT_EQ(brixo::FreeFilePath(folder, ".csv"), dir.filePath(".csv (2)"));
    ASSERT_TRUE(QFile::link(dir.filePath("gone"), dir.filePath("B.csv")));
    // B.csv is a link to a missing file; it still counts as taken, so the counter is used.
    EXPECT_EQ(brixo::FreeFilePath(folder, "B.csv"), dir.filePath("B (2).csv"));
    // A name that starts with ":" (a resource path to Qt) stays in the folder.
    EXPECT_EQ(brixo::FreeFilePath(folder, ":C.nvf", ":C_0101.nvf"), folder + "/:C.nvf");
    testsupport::writeFile(folder + "/:C.nvf", "6");
    EXPECT_EQ(brixo::FreeFilePath(folder, ":C.nvf", ":C_0101.nvf"), folder + "/:C_0101.nvf");
    EXPECT_EQ(brixo::FreeFilePath(folder, ":C.nvf"), folder + "/:C (2).nvf");
}

} // namespace

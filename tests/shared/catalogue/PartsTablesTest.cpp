// The navigator's tables: keys in file order with the INI reader's lookups,
// the page rows split at their first commas, the runs a page reader stops
// after, and one shared copy while the file is unchanged.
#include "shared/catalogue/PartsTables.h"
#include "platform/AnsiQt.h"
#include "tests/support/TestSupport.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

// Encodes the text with the platform's ANSI codec before writing, so the tables read the same kind
// of bytes the catalogue files hold, and returns the full path for the table's constructor.
QString write(const QString &folder, const char *name, const QString &text)
{
    const QString path = folder + u'/' + QLatin1String(name);
    testsupport::writeFile(path, platform::ansi::fromUnicode(text));
    return path;
}

TEST(PartsTables, NaviRowsKeepFileOrderAndPagesRunUntilAnotherPage)
{
    const QString folder = testsupport::freshFolder(QStringLiteral("parts"));
    // Five rows: B-1 has quoted columns, and a-1 repeats A-1 in another letter case as the last
    // row.
    const partstables::TPartsNaviTable navi(write(folder, partstables::kNaviTable,
        QStringLiteral("[NAVICODE]\r\nB-1=\"0101\",x,\"a b\"\r\nA-1=0101,y\r\nC-1=0201,z\r\nD-1=0101,w\r\n"
                       "a-1=0101,later\r\n")));
    ASSERT_TRUE(navi.Exists);
    QStringList keys;
    for (const auto &row : navi.Navi.Rows)
        keys << row.Key;
    // Rows keeps every line, both A-1 and a-1 included; only Find settles duplicate keys.
    EXPECT_EQ(keys, (QStringList{"B-1", "A-1", "C-1", "D-1", "a-1"}));
    // Value is the raw text after '=', quotes and all.
    EXPECT_EQ(navi.Navi.Rows[0].Value, QStringLiteral("\"0101\",x,\"a b\""));
    // Columns splits at the commas and drops the quotes, keeping the space inside "a b".
    EXPECT_EQ(navi.Navi.Rows[0].Columns, (QStringList{"0101", "x", "a b"}));
    // Letter case is ignored, and the later of two keys counts.
    ASSERT_TRUE(navi.Navi.Find(QStringLiteral("A-1")));
    EXPECT_EQ(navi.Navi.Find(QStringLiteral("A-1"))->Column(1), QStringLiteral("later"));
    // Run gives (first row, count): rows 0 and 1 hold 0101 (B-1's quoted "0101" counts), row 2
    // holds 0201, so the run stops at 2 even though D-1 and a-1 hold 0101 again.
    EXPECT_EQ(navi.Run(QStringLiteral("0101")), std::make_pair(qsizetype(0), qsizetype(2)));
    EXPECT_EQ(navi.Run(QStringLiteral("0201")), std::make_pair(qsizetype(2), qsizetype(1)));
    // An unknown page gives a count of 0; its start is not checked.
    EXPECT_EQ(navi.Run(QStringLiteral("0999")).second, 0);
}

TEST(PartsTables, PageRowsSplitAtTheirFirstCommasWithQuotesKept)
{
    const QString folder = testsupport::freshFolder(QStringLiteral("parts"));
    const partstables::TPartsPageTable pages(write(folder, partstables::kPageTable,
        QStringLiteral("[PAGE_NAME]\r\nCNT=3\r\n1=\"0101\",\"01101-0\",\"軸 一\",,,1,0,SF,x\r\n3=\"0201\"\r\n")));
    // CNT=3 sets the size even though key 2 is absent; the gap becomes an empty entry.
    ASSERT_EQ(pages.Pages.size(), 3u);
    EXPECT_EQ(pages.Pages[0].Page, QStringLiteral("\"0101\""));
    EXPECT_EQ(pages.Pages[0].Category, QStringLiteral("\"01101-0\""));
    EXPECT_EQ(pages.Pages[0].Name, QStringLiteral("\"軸 一\""));
    // Columns count from 0 and empty fields count too: 0101, 01101-0, the name, two empties, 1, 0,
    // then SF at 7.
    EXPECT_EQ(pages.Pages[0].Row.Column(7), QStringLiteral("SF"));
    EXPECT_TRUE(pages.Pages[1].Row.Value.isEmpty());
    // FindPage takes the page without quotes and still matches the quoted Page field; the 0201 row
    // has no third field, so Name is empty.
    ASSERT_TRUE(pages.FindPage(QStringLiteral("0201")));
    EXPECT_TRUE(pages.FindPage(QStringLiteral("0201"))->Name.isEmpty());
    // 201 does not match 0201, so the page must match as a whole.
    EXPECT_FALSE(pages.FindPage(QStringLiteral("201")));
}

TEST(PartsTables, AMissingFileIsEmptyAndAChangedOneIsReadAgain)
{
    const QString folder = testsupport::freshFolder(QStringLiteral("parts"));
    partstables::TPartsTables first = partstables::OpenPartsTables(folder);
    EXPECT_FALSE(first.Navi->Exists);
    EXPECT_FALSE(first.Index->Exists);
    write(folder, partstables::kMatrixTable, QStringLiteral("[MATRIX]\r\nCNT=2\r\n1=M1,0,1,A\r\n2=M1,1縦軸,1,B\r\n"));
    first = partstables::OpenPartsTables(folder);
    ASSERT_TRUE(first.Matrix->Exists);
    EXPECT_EQ(first.Matrix->Run(QStringLiteral("M1")).second, 2);
    // An unchanged file gives back the very same shared object.
    EXPECT_EQ(partstables::OpenPartsTables(folder).Matrix.get(), first.Matrix.get());
    QThread::msleep(20);
    write(folder, partstables::kMatrixTable, QStringLiteral("[MATRIX]\r\nCNT=1\r\n1=M2,0,1,A\r\n"));
    const partstables::TPartsTables second = partstables::OpenPartsTables(folder);
    // The rewritten file yields a new object, while first still holds the old one.
    EXPECT_NE(second.Matrix.get(), first.Matrix.get());
    EXPECT_EQ(second.Matrix->Run(QStringLiteral("M2")).second, 1);
}

} // namespace

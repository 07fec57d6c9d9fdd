// The price sheet and the rough estimate, checked in the written PDF files
// with poppler: the texts, the page count and the embedded fonts.
#include "shared/pdf/BrixoMakePDF.h"

#include "platform/ScriptedUserInterface.h"
#include "tests/support/PdfText.h"
#include "tests/support/SheetReadBack.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brixo;

namespace {

// Runs a tool and waits for it with no time limit. Its standard output comes back as UTF-8. If the
// tool doesn't finish or exits non-zero, the result is the text "<program failed>" instead, so
// checks on that text fail rather than stopping the run.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Extracts text with pdftotext and writes it to standard output through the trailing "-". Page 0
// takes every page. A page above 0 is passed as both -f and -l, so only that page is read.
QString sheetPageText(const QString &file, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return run(QStringLiteral("pdftotext"), args << file << QStringLiteral("-"));
}

// The text without its blanks: the writer draws no glyph for a space, so the
// extracted text holds gaps of its own where a text had spaces. The IPA fonts
// give U+FF5E and U+301C one glyph, read back as the second.
QString squeezed(QString text)
{
    // This runs on both sides of holds, so a wanted text written with either wave dash matches
    // what the sheet reads back.
    text.replace(QChar(0x301C), QChar(0xFF5E));
    text.remove(QRegularExpression(QStringLiteral("[\\s\\x{3000}]")));
    return text;
}

// A substring test after both texts are squeezed. A wanted text therefore passes wherever its
// characters appear in order with only blanks between them.
bool holds(const QString &extracted, const char *want)
{
    return squeezed(extracted).contains(squeezed(QString::fromUtf8(want)));
}

// Page 1 as PNG beside the test program, for a person to look at.
void keepPicture(const QString &file, const QString &name)
{
    // The folder sits beside the test program. pdftoppm renders page 1 at 80 dpi into one file
    // named after name. Its result is ignored, so a missing tool never fails a test.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/pdf-pages");
    QDir().mkpath(dir);
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                     QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                     QStringLiteral("1"), QStringLiteral("-singlefile"), file, dir + '/' + name});
}

// Fills NUMMIN, NUMMAX, URI and NOUKI. The price sheet test shows that 1, 9, 1250, 3 print as
// "1～9個", "1,250" and "3日目出荷".
void setTier(TPriceTier &t, int min, int max, int uri, int nouki)
{
    t.NUMMIN.set(min);
    t.NUMMAX.set(max);
    t.URI.set(uri);
    t.NOUKI.set(nouki);
}

// Each test gets its own temporary folder and a clock that always returns the same time. The
// Random hook records every bound it is asked for and returns nextRandom. The OpenDocument hook
// records the file instead of opening it.
class MakePdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the temporary folder, every path below would point nowhere, so the test stops
        // here.
        ASSERT_TRUE(dir.isValid());
        ctx.PdfFolder = dir.filePath(QStringLiteral("pdfs"));
        ctx.ProgramFolder = dir.filePath(QStringLiteral("prog"));
        ctx.SysVersionNo = 1234;
        ctx.Clock = &clock;
        // The sheet's file name ends with this value. Tests raise nextRandom between sheets that
        // would otherwise share a name.
        ctx.Random = [this](int bound) {
            bounds.push_back(bound);
            return nextRandom;
        };
        // The hook reports a successful start, so Build goes on as if a viewer had opened the
        // file. opened lists what Build handed over.
        ctx.OpenDocument = [this](const QString &file) {
            opened << file;
            return platform::StartResult{true, {}, 1};
        };
    }

    // The tiers stay value-initialised. NBK_FLG '0' makes the sheet use PriceTiers rather than
    // NbkPriceTiers, as the tier-row test below relies on.
    static TOrunParts part(const QString &catalog, const QString &code)
    {
        TOrunParts p{};
        p.catalogcd.setText(catalog);
        p.sinacd.setText(code);
        p.NBK_FLG.setCh('0');
        return p;
    }

    // Each line shares one ERNO, and ERNO names the estimate file (E2612150001_7.pdf). The code is
    // "SFT10-" plus chuno. NOUKI 3 shows as "3日間".
    static TOderParts line(const QString &chuno, qint64 yen, int suryo, const QString &errmes = {})
    {
        TOderParts l;
        l.ERNO = QStringLiteral("E2612150001");
        l.CHUNO = chuno;
        l.SINANM = QStringLiteral("シャフト");
        l.SINACD = QStringLiteral("SFT10-") + chuno;
        l.TANKA = Currency(yen); // the server's whole yen, as the manager reads them
        l.SURYO = suryo;
        l.StokClass = QLatin1Char('B');
        l.NOUKI = 3;
        l.ERRMES = errmes;
        return l;
    }

    // One document per line, each with the same customer, so an estimate of n lines has n
    // documents of one part each.
    static TOrderFILERec documents(const std::vector<TOderParts> &lines)
    {
        TOrderFILERec docs;
        for (const TOderParts &l : lines) {
            TOrderFILE d;
            d.TOKUNAME = QStringLiteral("見本精機株式会社");
            d.CHUBUKA = QStringLiteral("設計部");
            d.CHUNAME = QStringLiteral("山田");
            d.Tel = QStringLiteral("03-1111-2222");
            d.Fax = QStringLiteral("03-1111-3333");
            d.Parts.push_back(l);
            docs.push_back(d);
        }
        return docs;
    }

    QTemporaryDir dir;
    TFixedClock clock{QDateTime(QDate(2026, 12, 15), QTime(20, 30, 5))};
    TMakePdfContext ctx;
    int nextRandom = 7;
    std::vector<int> bounds;
    QStringList opened;
    // scope is declared after ui, so it is built after ui and destroyed before it. The scripted
    // interface collects every message a test's sheets raise.
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope{ui};
};

TEST(MakePdfHelpers, WrapOrderCodeCutsAtTheLastDashWithinTheWidth)
{
    // Despite its name, a40 holds 39 characters, so the '-' is the 40th character.
    const QString a40 = QString(39, QLatin1Char('A'));
    struct Case {
        QString code;
        QStringList lines;
    } cases[] = {
        {QString(68, QLatin1Char('X')), {QString(68, QLatin1Char('X'))}},
        {QStringLiteral("AB-CD"), {QStringLiteral("AB-CD")}},
        // 69 characters, the last '-' within the first 68 at position 40.
        {a40 + QLatin1Char('-') + QString(29, QLatin1Char('B')),
         {a40, QLatin1Char('-') + QString(29, QLatin1Char('B'))}},
        // No '-' at all: cut hard at the width, and it ends.
        {QString(150, QLatin1Char('Z')),
         {QString(68, QLatin1Char('Z')), QString(68, QLatin1Char('Z')), QString(14, QLatin1Char('Z'))}},
        // A rest whose only '-' is its first character is cut at the width.
        {QStringLiteral("A-") + QString(140, QLatin1Char('C')),
         {QStringLiteral("A"), QLatin1Char('-') + QString(67, QLatin1Char('C')), QString(68, QLatin1Char('C')),
          QString(5, QLatin1Char('C'))}},
    };
    // WrapOrderCode returns its lines joined by '\n'. In the last case, "A" ends at the dash. The
    // rest, "-" plus 140 'C', has no usable dash, so it is cut hard: 1+67, then 68, then 140−67−68
    // = 5.
    for (const Case &c : cases)
        EXPECT_EQ(WrapOrderCode(c.code, 68), c.lines.join(QLatin1Char('\n'))) << c.code.toStdString();
}

// The cases fit a pad of (78 − Shift-JIS bytes) / 2 ideographic spaces, rounded down, after
// trimming. "abc" is 3 bytes: (78−3)/2 = 37. "＊＊＊＊" is 8 bytes: 35. Texts of 77 or more bytes get
// no pad, and a blank text becomes empty.
TEST(MakePdfHelpers, CenterTextCountsShiftJisBytes)
{
    const QChar wide(0x3000);
    struct Case {
        QString text;
        QString expected;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("  abc "), QString(37, wide) + QStringLiteral("abc")},
        {QStringLiteral("＊＊＊＊"), QString(35, wide) + QStringLiteral("＊＊＊＊")},
        {QString(78, QLatin1Char('x')), QString(78, QLatin1Char('x'))},
        {QString(90, QLatin1Char('x')), QString(90, QLatin1Char('x'))},
        {QString(77, QLatin1Char('x')), QString(77, QLatin1Char('x'))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CenterText(c.text), c.expected) << c.text.toStdString();
}

TEST(MakePdfHelpers, VersionAndFileNameParts)
{
    // The number is read in thousandths. One trailing zero is dropped, but at least two decimals
    // remain: 1200 gives "1.20", 5 gives "0.005".
    EXPECT_EQ(VersionText(1234), QStringLiteral("1.234"));
    EXPECT_EQ(VersionText(1200), QStringLiteral("1.20"));
    EXPECT_EQ(VersionText(20000), QStringLiteral("20.00"));
    EXPECT_EQ(VersionText(5), QStringLiteral("0.005"));
    // '/' becomes '_'. Dots inside a longer part stay, but ".." on its own becomes "__".
    EXPECT_EQ(SafeFileNamePart(QStringLiteral("../../etc/x")), QStringLiteral(".._.._etc_x"));
    EXPECT_EQ(SafeFileNamePart(QStringLiteral("..")), QStringLiteral("__"));
    EXPECT_EQ(SafeFileNamePart(QStringLiteral("SFT10")), QStringLiteral("SFT10"));
}

// Each product is rounded to whole yen before it is added: two lines of
// 0.4 yen add up to 0, not to 1.
TEST(MakePdfHelpers, EstimateTotalRoundsEachProduct)
{
    // Prices are raw Currency units. The comments below show 12345 raw × 3 as 3.7035 yen, so
    // 10,000 raw units make one yen.
    const auto docsOf = [](const std::vector<std::pair<std::int64_t, int>> &lines) {
        TOrderFILERec docs(lines.size() + 1); // the last document has no line: it adds nothing
        for (std::size_t i = 0; i < lines.size(); ++i) {
            docs[i].Parts.resize(1);
            docs[i].Parts[0].TANKA = Currency::fromRaw(lines[i].first);
            docs[i].Parts[0].SURYO = lines[i].second;
        }
        return docs;
    };
    const struct {
        const char *what;
        std::vector<std::pair<std::int64_t, int>> lines; // raw unit price, quantity
        Currency total;
    } cases[] = {
        {"each product up", {{12345, 3}}, Currency(4)},                 // 3.7035
        {"half away from zero", {{2500, 2}, {1250, 2}}, Currency(1)},   // 0.5 and 0.25
        {"rounded before the sum", {{4000, 1}, {4000, 1}}, Currency(0)}, // 0.4 + 0.4
        {"whole prices stay", {{12345, 3}, {Currency(1500).raw(), 2}}, Currency(3004)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EstimateTotal(docsOf(c.lines)), c.total) << c.what;
    // Here the first line (4) would make the total 3,004. With the extra arguments 1 and 1, only
    // the second line's 1,500 × 2 = 3,000 is counted.
    const TOrderFILERec two = docsOf({{12345, 3}, {Currency(1500).raw(), 2}});
    EXPECT_EQ(EstimateTotal(two, 1, 1), Currency(3000));
}

// The file name is the catalog code up to its first '-', then the clock's time to the second, then
// the random value, drawn once with bound 1000. The remark's "\r\n" splits it into two printed
// texts.
TEST_F(MakePdfTest, PriceSheetHoldsTheTiersTheCodeAndTheNotes)
{
    TOrunParts p = part(QStringLiteral("SFT10-D20-L100"), QStringLiteral("SFT10-D20-L100-M8"));
    setTier(p.PriceTiers[0], 1, 9, 1250, 3);
    setTier(p.PriceTiers[1], 10, 10, 1100, 5);
    setTier(p.PriceTiers[2], 11, 49, 987654, 7);
    TKakakuPDF sheet(p, ctx);
    sheet.PriceRemark = QStringLiteral("特別価格です。\r\n数量限定。");
    ASSERT_TRUE(sheet.Build());
    EXPECT_EQ(sheet.FileName(), QDir(ctx.PdfFolder).filePath(QStringLiteral("SFT10_261215203005_7.pdf")));
    EXPECT_EQ(bounds, std::vector<int>{1000});
    EXPECT_EQ(opened, QStringList{sheet.FileName()});
    const QString text = sheetPageText(sheet.FileName());
    for (const char *want :
         {"発行日：2026年12月15日", "価格計算書", "表示価格に消費税は含まれておりません。", "ノヴァリ発注型式：",
          "SFT10-D20-L100-M8", "単価及び実動出荷日：", "数　量", "単　価", "納期（実動）", "備　考", "1～9個",
          "10個", "11～49個", "1,250", "987,654", "3日目出荷", "7日目出荷", "特別価格です。", "数量限定。",
          "ブリクソ Ver1.234", "株式会社ノヴァリ"})
        EXPECT_TRUE(holds(text, want)) << want << "\n" << text.toStdString();
    // A tier whose minimum equals its maximum prints one number ("10個"), never a range. The check
    // reads the raw text.
    EXPECT_FALSE(text.contains(QStringLiteral("10～10")));
    EXPECT_EQ(testsupport::pdfPageCount(sheet.FileName()), 1);
    EXPECT_TRUE(ui.messages().isEmpty());
    keepPicture(sheet.FileName(), QStringLiteral("price-sheet"));
}

// Any flag but '0', '\0' included, selects NbkPriceTiers. The other table is filled with single
// quantities of 500 and up, which must never print. At most five tiers print, and printing stops
// at the first tier without a quantity.
TEST_F(MakePdfTest, PriceSheetTierRowsFollowTheFlagAndStop)
{
    struct Case {
        const char *name;
        char flag;
        int filled; // tiers with a quantity in the chosen table
        int shown;
    } cases[] = {
        {"list prices", '0', 3, 3}, {"special prices", '1', 3, 3}, {"zero byte", '\0', 2, 2},
        {"seven tiers", '0', 7, 5}, {"first tier empty", '0', 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TOrunParts p = part(QStringLiteral("ABC-1"), QStringLiteral("ABC-1"));
        p.NBK_FLG.setCh(c.flag);
        TPriceTier *chosen = c.flag == '0' ? p.PriceTiers : p.NbkPriceTiers;
        TPriceTier *other = c.flag == '0' ? p.NbkPriceTiers : p.PriceTiers;
        for (int i = 0; i < 7; ++i) {
            setTier(other[i], 500 + i, 500 + i, 1, 1);
            if (i < c.filled)
                setTier(chosen[i], 100 + i, 200 + i, 1, 40 + i);
        }
        // A filled tier behind the first empty one is never printed.
        if (c.filled < 7)
            setTier(chosen[c.filled + 1], 300, 301, 1, 1);
        // The fixed clock gives every sheet the same time, so a new random value keeps the files
        // apart.
        ++nextRandom;
        TKakakuPDF sheet(p, ctx);
        ASSERT_TRUE(sheet.Build());
        const QString text = sheetPageText(sheet.FileName());
        // This shows that the page was read at all, so the absence checks below cannot pass on an
        // empty extraction.
        ASSERT_TRUE(holds(text, "備　考"));
        for (int i = 0; i < 7; ++i) {
            const QString tier = QStringLiteral("%1～%2個").arg(100 + i).arg(200 + i);
            EXPECT_EQ(squeezed(text).contains(tier), i < c.shown) << tier.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("%1個").arg(500 + i)));
        }
        EXPECT_FALSE(squeezed(text).contains(QStringLiteral("300～301個")));
    }
}

TEST_F(MakePdfTest, PriceSheetWrapsALongCodeAndEmbedsItsFonts)
{
    const QString code = QString(39, QLatin1Char('A')) + QLatin1Char('-') + QString(29, QLatin1Char('B'));
    TKakakuPDF sheet(part(QStringLiteral("LONG"), code), ctx);
    ASSERT_TRUE(sheet.Build());
    const QString text = sheetPageText(sheet.FileName());
    EXPECT_TRUE(text.contains(QString(39, QLatin1Char('A')) + QLatin1Char('\n') + QLatin1Char('-') +
                              QString(29, QLatin1Char('B'))))
        << text.toStdString();
    EXPECT_TRUE(sheet.FileName().endsWith(QStringLiteral("/LONG_261215203005_7.pdf")));

    // pdffonts prints two header lines, which mid(2) skips. A failure marker is a single line and
    // would leave listed at 0.
    const QStringList fonts = run(QStringLiteral("pdffonts"), {sheet.FileName()}).split(QLatin1Char('\n'));
    int listed = 0;
    for (const QString &row : fonts.mid(2)) {
        if (row.trimmed().isEmpty())
            continue;
        ++listed;
        EXPECT_TRUE(row.contains(QStringLiteral("IPAP"))) << row.toStdString();
        // The "emb" column: yes.
        EXPECT_TRUE(row.contains(QStringLiteral(" yes "))) << row.toStdString();
    }
    // This makes sure the loop checked at least one font, so the per-row checks cannot pass on an
    // empty list.
    EXPECT_GT(listed, 0);
}

// The logo is read from Doc/novarilogo.jpg under ProgramFolder. pdfimages -list prints two header
// lines plus one per image: 3 lines mean the logo was placed, 2 mean no image.
TEST_F(MakePdfTest, PriceSheetShowsTheLogoWhenThereIsOne)
{
    QDir().mkpath(QDir(ctx.ProgramFolder).filePath(QStringLiteral("Doc")));
    QImage logo(160, 60, QImage::Format_RGB32);
    logo.fill(QColor(0, 80, 160));
    ASSERT_TRUE(logo.save(QDir(ctx.ProgramFolder).filePath(QStringLiteral("Doc/novarilogo.jpg"))));
    TKakakuPDF withLogo(part(QStringLiteral("A"), QStringLiteral("A")), ctx);
    ASSERT_TRUE(withLogo.Build());
    const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), withLogo.FileName()});
    EXPECT_EQ(images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 3) << images.toStdString();

    QFile::remove(QDir(ctx.ProgramFolder).filePath(QStringLiteral("Doc/novarilogo.jpg")));
    // Without a new value, the second sheet would reuse the first one's name.
    ++nextRandom;
    TKakakuPDF without(part(QStringLiteral("A"), QStringLiteral("A")), ctx);
    ASSERT_TRUE(without.Build());
    const QString none = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), without.FileName()});
    EXPECT_EQ(none.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2) << none.toStdString();
}

// a's name must be fixed at construction. nextRandom changes before a.Build(), yet a's name
// differs from b's. "SFT-2" and "SFT-3" both shorten to "SFT", so b and c share one name.
TEST_F(MakePdfTest, SheetsOfTheSameSecondDifferOnlyByTheSuffix)
{
    TKakakuPDF a(part(QStringLiteral("SFT-1"), QStringLiteral("SFT-1")), ctx);
    nextRandom = 8;
    TKakakuPDF b(part(QStringLiteral("SFT-2"), QStringLiteral("SFT-2")), ctx);
    TKakakuPDF c(part(QStringLiteral("SFT-3"), QStringLiteral("SFT-3")), ctx);
    ASSERT_TRUE(a.Build());
    ASSERT_TRUE(b.Build());
    ASSERT_TRUE(c.Build());
    EXPECT_NE(a.FileName(), b.FileName());
    // The same suffix twice: the later sheet replaces the earlier.
    EXPECT_EQ(b.FileName(), c.FileName());
    EXPECT_TRUE(sheetPageText(c.FileName()).contains(QStringLiteral("SFT-3")));
    // The folder holds a's file and the one b and c both wrote.
    EXPECT_EQ(QDir(ctx.PdfFolder).entryList(QDir::Files).size(), 2);
}

// FileName is known even when nothing was written, and the error message quotes it followed by a
// blank line. Build returns false, and nothing reaches OpenDocument.
TEST_F(MakePdfTest, UnwrittenSheetIsReportedAndNotOpened)
{
    // The "pdfs" folder's name is taken by a file: nothing can be written.
    QFile blocker(ctx.PdfFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TKakakuPDF sheet(part(QStringLiteral("A"), QStringLiteral("A")), ctx);
    EXPECT_FALSE(sheet.Build());
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_TRUE(ui.messages()[0].text.startsWith(
        QStringLiteral("PDFファイルが見つかりません。価格計算後のPDF生成に失敗した可能性があります。\r\n") +
        sheet.FileName() + QStringLiteral("\r\n\r\n")));

    TOrderFILERec docs = documents({line(QStringLiteral("C1"), 100, 1)});
    TMitumoriPDF estimate(docs, ctx);
    EXPECT_FALSE(estimate.Build());
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_TRUE(ui.messages()[1].text.contains(estimate.FileName()));
}

TEST_F(MakePdfTest, EstimateOfSevenLinesHasTwoPagesWithTheirSubtotals)
{
    std::vector<TOderParts> lines;
    for (int i = 1; i <= 7; ++i)
        lines.push_back(line(QStringLiteral("PO-%1").arg(i), 1000 * i, i));
    const TOrderFILERec docs = documents(lines);
    TMitumoriPDF estimate(docs, ctx);
    estimate.EstimateMessage = QStringLiteral("年末年始は休業します。\r\nご了承ください。");
    ASSERT_TRUE(estimate.Build());
    EXPECT_EQ(estimate.FileName(), QDir(ctx.PdfFolder).filePath(QStringLiteral("E2612150001_7.pdf")));
    EXPECT_EQ(opened, QStringList{estimate.FileName()});
    EXPECT_EQ(testsupport::pdfPageCount(estimate.FileName()), 2);
    // 1000 x (1 + 4 + ... + 49) = 140,000 in all; page 2 holds 7 x 7000.
    const QString page1 = sheetPageText(estimate.FileName(), 1);
    const QString page2 = sheetPageText(estimate.FileName(), 2);
    for (const QString &page : {page1, page2}) {
        for (const char *want : {"総　計　\\140,000 （外税）", "見積No：E2612150001", "作成日：2026年12月15日",
                                 "「ブリクソ」概算見積書", "見本精機株式会社", "山田 様", "TEL：03-1111-2222",
                                 "小計：", "項番", "ﾌﾞﾘｸｿ V1.234", "年末年始は休業します。", "ご了承ください。",
                                 "※お見積りには各種値引きは含まれておりません。"})
            EXPECT_TRUE(holds(page, want)) << want << "\n" << page.toStdString();
    }
    EXPECT_TRUE(page1.contains(QStringLiteral("1／2")));
    EXPECT_TRUE(page2.contains(QStringLiteral("2／2")));
    // Page 1: 1000+4000+9000+16000+25000+36000 = 91,000.
    EXPECT_TRUE(page1.contains(QStringLiteral("91,000")));
    EXPECT_TRUE(page1.contains(QStringLiteral("006")));
    EXPECT_FALSE(page1.contains(QStringLiteral("PO-7")));
    EXPECT_TRUE(page2.contains(QStringLiteral("49,000")));
    EXPECT_TRUE(page2.contains(QStringLiteral("007")));
    EXPECT_TRUE(page2.contains(QStringLiteral("SFT10-PO-7")));
    EXPECT_FALSE(page2.contains(QStringLiteral("91,000")));
    EXPECT_TRUE(page2.contains(QStringLiteral("3日間")));

    // Cell by cell: line i is i pieces at 1000 x i yen.
    const testsupport::EstimateRead read = testsupport::readRoughEstimate(estimate.FileName());
    ASSERT_EQ(read.lines.size(), 7u);
    for (int i = 1; i <= 7; ++i) {
        const testsupport::EstimateLineRead &l = read.lines[std::size_t(i - 1)];
        EXPECT_EQ(l.page, i < 7 ? 1 : 2);
        EXPECT_EQ(l.code, QStringLiteral("SFT10-PO-%1").arg(i));
        EXPECT_EQ(l.quantity, QString::number(i));
        EXPECT_EQ(l.unitPrice, testsupport::groupedYen(1000 * i)) << i;
        EXPECT_EQ(l.amount, testsupport::groupedYen(1000 * i * i)) << i;
    }
    EXPECT_EQ(read.subtotals, (QStringList{"91,000", "49,000"}));
    EXPECT_EQ(read.totals, (QStringList{"140,000", "140,000"}));
    keepPicture(estimate.FileName(), QStringLiteral("estimate"));
}

// A zero TANKA line adds nothing to the total. In "one unpriced", 250 × 4 = 1,000 is the whole
// sum.
TEST_F(MakePdfTest, UnpricedLinesShowEstimateAskedAndAddNothing)
{
    struct Case {
        const char *name;
        std::vector<TOderParts> lines;
        const char *total;
        int asked; // "お見積" in the cells and the grand total
    } cases[] = {
        {"all unpriced",
         {line(QStringLiteral("A1"), 0, 5, QStringLiteral("価格未設定")), line(QStringLiteral("A2"), 0, 1)},
         "総　計　　お見積",
         7},
        {"one unpriced",
         {line(QStringLiteral("B1"), 250, 4), line(QStringLiteral("B2"), 0, 9, QStringLiteral("要見積"))},
         "総　計　\\1,000 （外税）",
         3},
    };
    // The header's and the footer's own texts, from an estimate fully priced.
    const TOrderFILERec priced = documents({line(QStringLiteral("P1"), 10, 1)});
    TMitumoriPDF reference(priced, ctx);
    ASSERT_TRUE(reference.Build());
    // Fixed texts such as the footer's "※お見積り…" also contain "お見積". Their count, taken from a
    // fully priced estimate, is subtracted below so only the unpriced cells and the total are
    // counted.
    const qsizetype fixedTexts = squeezed(sheetPageText(reference.FileName())).count(QStringLiteral("お見積"));
    EXPECT_GT(fixedTexts, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++nextRandom;
        const TOrderFILERec docs = documents(c.lines);
        TMitumoriPDF estimate(docs, ctx);
        ASSERT_TRUE(estimate.Build());
        const QString text = sheetPageText(estimate.FileName());
        EXPECT_TRUE(holds(text, c.total)) << text.toStdString();
        EXPECT_EQ(squeezed(text).count(QStringLiteral("お見積")) - fixedTexts, c.asked);
        // A line with an ERRMES shows "＊＊＊＊" followed by the message.
        for (const TOderParts &l : c.lines)
            if (!l.ERRMES.isEmpty())
                EXPECT_TRUE(squeezed(text).contains(QStringLiteral("＊＊＊＊") + l.ERRMES));
    }
}

// With no documents, Build fails without writing a file, opening anything or raising a message.
TEST_F(MakePdfTest, EstimateWithoutDocumentsWritesNothing)
{
    const TOrderFILERec none;
    TMitumoriPDF estimate(none, ctx);
    EXPECT_FALSE(estimate.Build());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QDir(ctx.PdfFolder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(ui.messages().isEmpty());
}

} // namespace

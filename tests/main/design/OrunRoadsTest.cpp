// The operations against the stand-ins: the price of the part in hand from
// the maker's server over HTTPS with the real order database manager and a
// real price sheet; the drawing and the DXF from the stand-in drawing
// programs of the run folder.
#include "tests/main/design/OrunOperationsFixture.h"

#include "SampleCatalogue.h"
#include "shared/drawing/QexInterface.h"
#include "shared/sql/RemdbSql.h"
#include "tests/support/MakerStandIn.h"
#include "tests/support/PdfText.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

using namespace opsfixture;

namespace {

using testsupport::pdfText;

TEST(OrunPriceRoad, APriceOfThePartInHandGivesItsPriceSheet)
{
    testsupport::MakerStandIn standIn;
    TRemdbSql session;
    // The session must be open before the operation runs and is closed right after it, so every
    // check below sees only what the operation left behind.
    session.open(standIn.sessionSettings());

    Rig rig;
    rig.context.NewDBMan = nullptr; // the real manager
    rig.context.Sql = &session;
    rig.start();
    rig.described = part(QStringLiteral("SFJ20-100"));
    // This line is planted before the operation; the step list checked further down no longer
    // contains it.
    rig.view.serverLog.lines << QStringLiteral("from before");

    rig.ops->btnCalcPriceClick();
    session.close();

    // On success the price operation neither tells nor asks the user anything.
    EXPECT_TRUE(rig.ui.messages().isEmpty()) << rig.shown().join(" | ").toStdString();
    const brixo::TOrunParts &held = rig.screen->CurrentPart;
    EXPECT_TRUE(held.ERNO.text().startsWith(QStringLiteral("BPM"))) << held.ERNO.text().toStdString();
    EXPECT_EQ(held.sinacd.text(), QStringLiteral("SFJ20-100"));
    ASSERT_EQ(rig.opened.size(), 1);
    const QString sheet = rig.opened[0];
    // The sheet lands in the run's pdfs folder under a name that begins with SFJ20 and an
    // underscore; the rest of the name is not checked.
    EXPECT_TRUE(sheet.startsWith(rig.dir + QStringLiteral("/pdfs/SFJ20_"))) << sheet.toStdString();
    QFile file(sheet);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the PDF signature is read here; the sheet's content is checked through its extracted
    // text below.
    EXPECT_TRUE(file.read(5) == "%PDF-");

    // The sheet shows the server's first tier as the part holds it.
    const QString text = pdfText(sheet);
    EXPECT_TRUE(text.contains(QStringLiteral("SFJ20-100"))) << text.toStdString();
    const auto &tier = held.PriceTiers[0];
    ASSERT_GT(tier.URI.get(), 0);
    // The price is formatted with the English locale, so a tier price of 6820 must appear as
    // 6,820.
    EXPECT_TRUE(text.contains(QLocale(QLocale::English).toString(tier.URI.get()))) << text.toStdString();
    // The delivery day count appears before 日目出荷, so a NOUKI of 3 must appear as 3日目出荷.
    EXPECT_TRUE(text.contains(QStringLiteral("%1日目出荷").arg(tier.NOUKI.get()))) << text.toStdString();

    // The server log starts afresh and holds the operation's steps in order.
    QStringList steps;
    // Each log line is cut at its first ']' and only the text after it is compared.
    for (const QString &line : rig.view.serverLog.lines)
        steps << line.section(u']', 1);
    EXPECT_EQ(steps, (QStringList{
                         u8("btnCalcPriceClick:オンラインチェック開始"),
                         u8("btnCalcPriceClick:Navigate:ＵＲＬコール"),
                         u8("btnCalcPriceClick:オンラインチェック終了"),
                         u8("btnCalcPriceClick:ORUN_GetPartsInfo:開始"),
                         u8("btnCalcPriceClick:ORUN_GetPartsInfo:終了"),
                         u8("KakakuSho:オンラインチェック"),
                         u8("KakakuSho:CalcAndDispKakaku Start"),
                         u8("KakakuSho:CalcAndDispKakaku End"),
                         u8("KakakuSho:オンラインチェック"),
                         u8("KakakuSho:Navigate:ＵＲＬコール"),
                         u8("KakakuSho:処理終了！！"),
                         u8("btnCalcPriceClick:KakakuSho:終了"),
                     }));
    // The calculation browser goes to the control page twice: once when the screen starts and once
    // more before the server is asked.
    EXPECT_EQ(rig.view.calcNavigations, (QStringList{rig.status->Ini.ControlPageUrl, rig.status->Ini.ControlPageUrl}));
}

TEST(OrunDrawingRoad, TheDrawingAndTheDxfComeFromTheDrawingPrograms)
{
    // The drawing programs are run from the sample catalogue's run folder, and each run gets a
    // fresh user folder.
    const QString run = QString::fromUtf8(samplecatalogue::kRunDir);
    TQexContext programs;
    programs.ProgramFolder = run;
    programs.UserFolder = testsupport::freshFolder(QStringLiteral("NOVARI CORP BrixoW"));
    programs.BrixodbDir = QString::fromUtf8(samplecatalogue::kBuiltDir);
    // 20 seconds bounds each wait on a drawing program.
    programs.TimeoutMs = 20000;
    TQexInterMan qex(programs);

    Rig rig;
    rig.context.Qex = &qex;
    rig.context.ProgramFolder = run;
    rig.start();
    const QString code = QStringLiteral("PLA-SS400-W50-L100-T9");
    rig.described = part(code);
    rig.screen->CurrentPart = rig.described;
    // The user's drawing code is typed in lower case, and the sheet must show it upper-cased as
    // DWG-0042.
    rig.view.fields.UserPartCode = QStringLiteral("dwg-0042");

    rig.ops->btnPrintClick();
    ASSERT_EQ(rig.opened.size(), 1) << rig.shown().join(" | ").toStdString();
    const QString text = pdfText(rig.opened[0]);
    EXPECT_TRUE(text.contains(code)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("DWG-0042"))) << text.toStdString();

    const QString target = rig.dir + QStringLiteral("/dxf/copy.dxf");
    rig.dialogs.answer = target;
    rig.ops->btnDXFClick();
    const QByteArray dxf = testsupport::readFile(target);
    // A DXF file begins with group code 0 and SECTION, and the CR LF line ends are checked as
    // well.
    EXPECT_TRUE(dxf.startsWith("0\r\nSECTION\r\n")) << dxf.left(40).toStdString();
    EXPECT_TRUE(dxf.contains(code.toLatin1()));
    ASSERT_EQ(rig.dialogs.saved.size(), 1);
    // Exactly one save dialog is shown, and it proposes the part code followed by .dxf.
    EXPECT_EQ(rig.dialogs.saved[0].proposedName, code + QStringLiteral(".dxf"));
    EXPECT_TRUE(rig.ui.messages().isEmpty()) << rig.shown().join(" | ").toStdString();
}

} // namespace

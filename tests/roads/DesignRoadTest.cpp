// The design roads: a code typed into the toolbar's design pop-up, checked,
// drawn and weighed on the parts page, saved as a part file. The file holds
// the code, the weight and the product name the page shows; with the user's
// short-code digits below the code's length, the stand-in's short code
// names the file. A part priced and then changed on the page is saved
// without the old code's prices, and its drawings are labelled with the
// code drawn. Tabs the user never touched close without a question, and
// the saved part's stored drawing names the program's version.
#include "main/design/UnitDispDraw.h"
#include "main/design/UnitOrun.h"
#include "main/saved/UnitReDesignKapa1.h"
#include "maker/server/PriceRule.h"
#include "platform/Formats.h"
#include "shared/status/WorkStatus.h"
#include "shared/widgets/ElidedLabel.h"
#include "tests/roads/RoadFixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfDocument>
#include <QTableView>
#include <QTest>
#include <QWebEngineView>

namespace roads {
namespace {

const QString kDesignCode = QStringLiteral("SFA-S45C-D20-L150");

struct DesignCase {
    const char *name;
    QByteArray setInfo; // the user's [BrixoSetInfo]
    bool shortCodeNamesTheFile;
};

void PrintTo(const DesignCase &c, std::ostream *os)
{
    *os << c.name;
}

class DesignRoad : public RoadFixture, public ::testing::WithParamInterface<DesignCase> {
protected:
    QByteArray userSetInfo() const override { return GetParam().setInfo; }
};

TEST_P(DesignRoad, ACheckedAndDrawnCodeIsSavedWithItsWeightAndName)
{
    TfrmOrun *screen = nullptr;
    QString shownName, path;
    walk({
        {"「　設　計」, the code, 設計", [&] { ASSERT_TRUE(screen = designCode(kDesignCode)); }},
        {"コードチェック",
         [&] { EXPECT_EQ(checkCode(*screen), QStringLiteral("コードは正しく入力されています。")); }},
        {"図面作成: the drawing window shows the drawing",
         [&] {
             makeDrawing(*screen);
             TfrmDispDraw *drawing = program().DrawingWindow().Window();
             ASSERT_TRUE(drawing && drawing->isVisible());
             EXPECT_EQ(drawing->lbSinacd->text(), kDesignCode);
             ASSERT_TRUE(drawing->Document());
             EXPECT_EQ(drawing->Document()->status(), QPdfDocument::Status::Ready);
             EXPECT_GE(drawing->Document()->pageCount(), 1);
         }},
        {"重量計算 on the page",
         [&] {
             EXPECT_EQ(pageStatusAfter(*screen->OrunBrowser, *screen,
                                       QStringLiteral("document.getElementById('weigh').click()")),
                       QStringLiteral("重量 370 g"));
         }},
        {"the product name the page shows",
         [&] {
             shownName = evaluate(*screen->OrunBrowser, QStringLiteral("document.getElementById('sinaname').textContent"));
             EXPECT_FALSE(shownName.isEmpty());
         }},
        {"部品保存 with the proposed name", [&] { path = savePart(*screen); }},
    });
    if (HasFatalFailure())
        return;

    const brixo::TOrunFILE image = readPartFile(path);
    ASSERT_EQ(image.Parts.size(), 1u);
    const brixo::TOrunParts &part = image.Parts.front();
    EXPECT_EQ(part.sinacd.text(), kDesignCode);
    EXPECT_EQ(part.weight.get(), 370);
    EXPECT_EQ(part.partsname.text(), shownName);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir::cleanPath(partsFolder()));
    if (GetParam().shortCodeNamesTheFile) {
        ASSERT_FALSE(part.NaviTanCode.text().isEmpty());
        EXPECT_EQ(QFileInfo(path).fileName(), part.NaviTanCode.text() + QStringLiteral(".nvf"));
    } else {
        EXPECT_TRUE(part.NaviTanCode.text().isEmpty()) << part.NaviTanCode.text().toStdString();
        EXPECT_EQ(QFileInfo(path).fileName(), kDesignCode + QStringLiteral(".nvf"));
    }
    EXPECT_TRUE(messageTexts().isEmpty()) << messagesText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Digits, DesignRoad,
                         ::testing::Values(DesignCase{"CodeNamesTheFile", {}, false},
                                           DesignCase{"ShortCodeNamesTheFile", "NaviTanKeta=16\r\n", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// A part priced, then changed on the page and saved, and priced again: each
// file holds the prices of its own code only (a file with another code's
// prices reads "済" in the saved-parts list, and no batch prices it again).
// Every drawing the tab shows is labelled with the code drawn, also after a
// part was read into the page.
class PricedDesignRoad : public RoadFixture {
protected:
    // The stand-in's first tier of the code: the file's first tier.
    static void expectPricesOf(const brixo::TOrunParts &part, const QString &code)
    {
        const maker::PriceQuote quote = maker::quotePrice(code.toStdString());
        EXPECT_TRUE(part.ERNO.text().startsWith(QStringLiteral("BPM"))) << part.ERNO.text().toStdString();
        EXPECT_EQ(part.PriceTiers[0].URI.get(), quote.tiers[0].uri) << code.toStdString();
        EXPECT_EQ(part.PriceTiers[0].NUMMIN.get(), quote.tiers[0].numMin) << code.toStdString();
        EXPECT_EQ(part.NBK_FLG.ch(), '0');
    }

    // 図面作成 once the drawing window shows nothing: the label it shows
    // with the new drawing.
    QString drawnLabel(TfrmOrun &screen)
    {
        program().DrawingWindow().Close();
        makeDrawing(screen);
        TfrmDispDraw *drawing = program().DrawingWindow().Window();
        return drawing ? drawing->lbSinacd->FullText() : QStringLiteral("<no drawing window>");
    }

    // 部品保存 under the name typed into the save dialog: the file.
    QString saveAs(TfrmOrun &screen, const QString &name)
    {
        ui.queueDialogAnswer(fileDialogAnswer(name));
        clickButton(screen, QStringLiteral("btnSaveNew"));
        EXPECT_TRUE(testsupport::waitUntil([&] { return !screen.Busy(); }));
        return screen.FilePath();
    }
};

TEST_F(PricedDesignRoad, APartChangedAfterItsPriceIsSavedWithoutIt)
{
    const QString d25 = QStringLiteral("SFA-S45C-D25-L200");
    const QString d30 = QStringLiteral("SFA-S45C-D30-L200");
    TfrmOrun *screen = nullptr;
    QString priced, changed, repriced;
    walk({
        {"「　設　計」 SFA-S45C-D25-L200, checked", [&] {
             ASSERT_TRUE(screen = designCode(d25));
             EXPECT_EQ(checkCode(*screen), QStringLiteral("コードは正しく入力されています。"));
         }},
        {"図面作成: the drawing of D25", [&] { EXPECT_EQ(drawnLabel(*screen), d25); }},
        {"価格を確認: D25's sheet",
         [&] { expectPriceSheetTiers(documentOpenedBy(*screen, QStringLiteral("価格を確認")), d25); }},
        {"部品保存: D25 with its prices", [&] {
             priced = savePart(*screen);
             expectPricesOf(readPartFile(priced).Parts.front(), d25);
         }},
        {"D 30 typed on the page, checked", [&] {
             typeIntoPage(*screen->OrunBrowser, QStringLiteral("#items input[data-index=\"1\"]"), QString());
             QWidget *input = screen->OrunBrowser->focusProxy();
             QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
             typeText(input, QStringLiteral("30"));
             QTest::keyClick(input, Qt::Key_Tab);
             ASSERT_TRUE(pageShows(*screen->OrunBrowser, QStringLiteral("Orun.state.sinacd"), d30))
                 << evaluate(*screen->OrunBrowser, QStringLiteral("Orun.state.sinacd")).toStdString();
             EXPECT_EQ(checkCode(*screen), QStringLiteral("コードは正しく入力されています。"));
         }},
        {"図面作成: the drawing of D30", [&] { EXPECT_EQ(drawnLabel(*screen), d30); }},
        {"部品保存: D30 without D25's prices", [&] {
             changed = savePart(*screen);
             ASSERT_EQ(QFileInfo(changed).fileName(), d30 + QStringLiteral(".nvf"));
             const brixo::TOrunParts part = readPartFile(changed).Parts.front();
             EXPECT_EQ(part.sinacd.text(), d30);
             EXPECT_TRUE(part.ERNO.empty()) << part.ERNO.text().toStdString();
             EXPECT_EQ(part.PriceTiers[0].NUMMIN.get(), 0);
             EXPECT_EQ(part.PriceTiers[0].URI.get(), 0);
             EXPECT_EQ(part.NBK_FLG.get(), 0);
         }},
        {"価格を確認: D30's sheet",
         [&] { expectPriceSheetTiers(documentOpenedBy(*screen, QStringLiteral("価格を確認")), d30); }},
        {"部品保存 as priced.nvf: D30 with its prices", [&] {
             repriced = saveAs(*screen, QStringLiteral("priced.nvf"));
             ASSERT_EQ(QFileInfo(repriced).fileName(), QStringLiteral("priced.nvf")) << messagesText().toStdString();
             expectPricesOf(readPartFile(repriced).Parts.front(), d30);
         }},
        {"部品読込 of the D25 file, 図面作成: the drawing of D25", [&] {
             ui.expectBox(QStringLiteral("設計途中のデータは破棄されます。部品を読込みますか？"), platform::MessageAnswer::Yes);
             ui.queueDialogAnswer(fileDialogAnswer(priced));
             clickButton(*screen, QStringLiteral("sbtnReadParts"));
             ASSERT_TRUE(pageShows(*screen->OrunBrowser, QStringLiteral("Orun.state.sinacd"), d25))
                 << messagesText().toStdString();
             EXPECT_EQ(drawnLabel(*screen), d25);
         }},
    });
    if (HasFatalFailure())
        return;
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("設計途中のデータは破棄されます。部品を読込みますか？")})
        << messagesText().toStdString();
}

// Tabs opened from the design pop-up and from the redesign screen, never
// touched, close without a question; one key typed into a dimension makes
// the tab ask. The saved part's drawing, shown from the redesign screen,
// names the running program's version.
class UntouchedDesignRoad : public RoadFixture {};

TEST_F(UntouchedDesignRoad, AnUntouchedTabClosesWithoutAQuestionAndOneKeyMakesItAsk)
{
    const QString discard = QStringLiteral("現在の操作内容を破棄してよろしいですか？");
    TfrmOrun *screen = nullptr;
    TfrmReDesignKapa1 *redesign = nullptr;
    walk({
        {"「　設　計」 SFA-S45C-D20-L150, the page settled, the tab closed", [&] {
             ASSERT_TRUE(screen = designCode(kDesignCode));
             waitUntilSettled(*screen);
             EXPECT_FALSE(screen->Modified);
             closeActiveTab();
             EXPECT_TRUE(messageTexts().isEmpty()) << messagesText().toStdString();
         }},
        {"again, one key typed into a dimension: closing asks", [&] {
             ASSERT_TRUE(screen = designCode(kDesignCode));
             waitUntilSettled(*screen);
             typeIntoPage(*screen->OrunBrowser, QStringLiteral("#items input[data-index=\"1\"]"), QStringLiteral("5"));
             ASSERT_TRUE(testsupport::waitUntil([&] { return screen->Modified; }));
             ui.expectBox(discard, platform::MessageAnswer::No);
             clickButton(*screen, QStringLiteral("sbtnClose"));
             ASSERT_TRUE(testsupport::waitUntil([&] { return !ui.messages().isEmpty(); }));
             EXPECT_EQ(messageTexts(), QStringList{discard});
             EXPECT_EQ(activeTab<TfrmOrun>(), screen);
             ui.expectBox(discard, platform::MessageAnswer::Yes);
             closeActiveTab();
             EXPECT_EQ(messageTexts(), (QStringList{discard, discard}));
         }},
        {"a saved part", [&] {
             ASSERT_FALSE(designAndSave(kDesignCode).isEmpty());
             closeActiveTab();
         }},
        {"登録部品の再設計, the part selected", [&] {
             toolbarItem("tbtnDesign", QStringLiteral("登録部品の再設計"));
             ASSERT_TRUE(redesign = activeTab<TfrmReDesignKapa1>()) << messagesText().toStdString();
             ASSERT_TRUE(testsupport::waitUntil([&] { return redesign->lvPartsList->model()->rowCount() == 1; }));
             const QRect cell = redesign->lvPartsList->visualRect(redesign->lvPartsList->model()->index(0, 1));
             QTest::mouseClick(redesign->lvPartsList->viewport(), Qt::LeftButton, {}, cell.center());
         }},
        {"図面表示: the drawing's version is the program's", [&] {
             program().DrawingWindow().Close();
             clickButton(*redesign, QStringLiteral("sbtnPreview"));
             ASSERT_TRUE(testsupport::waitUntil([&] { return !redesign->Busy() && program().DrawingWindow().IsOpen(); }))
                 << messagesText().toStdString();
             const QString text = testsupport::pdfText(program().DrawingWindow().Window()->Controller().LastUrl);
             const QString version = platform::FormatFloat(QStringLiteral("0.00#"), WorkStatus->GetSysVersionNo() / 1000.0);
             EXPECT_TRUE(text.contains(QStringLiteral("ブリクソVer") + version)) << text.toStdString();
         }},
        {"設計変更: the tab opened, settled, closed", [&] {
             const int before = tabCount();
             clickButton(*redesign, QStringLiteral("sbtnReDesign"));
             ASSERT_EQ(tabCount(), before + 1) << messagesText().toStdString();
             ASSERT_TRUE(screen = activeTab<TfrmOrun>());
             ASSERT_TRUE(pageShows(*screen->OrunBrowser, QStringLiteral("Orun.state.sinacd"), kDesignCode));
             waitUntilSettled(*screen);
             EXPECT_FALSE(screen->Modified);
             closeActiveTab();
         }},
    });
    if (HasFatalFailure())
        return;
    // Only the changed tab asked, twice.
    EXPECT_EQ(messageTexts(), (QStringList{discard, discard})) << messagesText().toStdString();
}

} // namespace
} // namespace roads

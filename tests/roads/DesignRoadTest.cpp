// The design roads: a code typed into the toolbar's design pop-up, checked,
// drawn and weighed on the parts page, its drawing title filled in, saved
// as a part file. The file holds every field the design set: the code, the
// type's name and page, the page's state, the weight, the title fields the
// user typed and those the set-up gave; with the user's short-code digits
// below the code's length, the stand-in's short code names the file and
// its prices come with it. A part priced and then changed on the page is
// saved without the old code's prices, and its drawings are labelled with
// the code drawn. Tabs the user never touched close without a question, and
// the saved part's stored drawing names the program's version.
#include "main/design/UnitDispDraw.h"
#include "main/design/UnitOrun.h"
#include "main/saved/UnitReDesignKapa1.h"
#include "maker/server/PriceRule.h"
#include "platform/AnsiQt.h"
#include "platform/Formats.h"
#include "shared/status/WorkStatus.h"
#include "shared/widgets/ElidedLabel.h"
#include "tests/roads/RoadFixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/SeededUsers.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QTableView>
#include <QTest>
#include <QWebEngineView>

namespace roads {
namespace {

const QString kDesignCode = QStringLiteral("SFA-S45C-D20-L150");
// The catalogue's name and page of the type SFA (TB_TYPE_INFO.ini,
// PARTS_NAVICODE_TBL.ini) and the weight of the code (BRIXO_CALC_DATA.ini).
const QString kTypeName = QStringLiteral("ストレートシャフト 両端止め輪溝");
const QString kTypePage = QStringLiteral("0101");
const int kWeight = 370;

// The drawing title the user's set-up gives every design.
const QString kCompany = QStringLiteral("見本工業株式会社");
const QString kChecker = QStringLiteral("佐々木");
const QString kDesigner = QStringLiteral("中村");
const QString kDrafter = QStringLiteral("小林");

// What the user types into the title before saving.
struct TitleTyped {
    const char *edit;
    QString text;
};
const QList<TitleTyped> kTyped{{"edtUSinanm", QStringLiteral("試作軸")},
                               {"edtUSinacd", QStringLiteral("DWG-2601-07")},
                               {"edtBuban", QStringLiteral("A12")},
                               {"edtSuryo", QStringLiteral("25")},
                               {"memBikou", QStringLiteral("端面取りC0.5")}};

struct DesignCase {
    const char *name;
    QByteArray digits; // the user's NaviTanKeta line
    bool shortCodeNamesTheFile;
};

void PrintTo(const DesignCase &c, std::ostream *os)
{
    *os << c.name;
}

class DesignRoad : public RoadFixture, public ::testing::WithParamInterface<DesignCase> {
protected:
    QByteArray userSetInfo() const override
    {
        return GetParam().digits +
               platform::ansi::fromUnicode(QStringLiteral("株式会社ノヴァリ=") + kCompany + QStringLiteral("\r\nKenzu=") +
                                           kChecker + QStringLiteral("\r\nSekkei=") + kDesigner +
                                           QStringLiteral("\r\nSeizu=") + kDrafter + QStringLiteral("\r\n"));
    }
    static QString titleText(TfrmOrun &screen, const char *edit)
    {
        auto *e = screen.findChild<QLineEdit *>(QLatin1String(edit));
        EXPECT_TRUE(e) << edit;
        return e ? e->text() : QString();
    }
    // The nine title edits as the user sees them, in their order.
    static QStringList titleShown(TfrmOrun &screen)
    {
        QStringList shown;
        for (QLineEdit *e : screen.TitleEdits())
            shown << e->objectName() + u'=' + e->text();
        return shown;
    }
    static QStringList titleExpected(const QStringList &typed)
    {
        return {u"edtUSinanm="_qs + typed.value(0), u"edtUSinacd="_qs + typed.value(1), u"edtBuban="_qs + typed.value(2),
                u"edtSuryo="_qs + typed.value(3),   u"edtCompany="_qs + kCompany,        u"edtKenzu="_qs + kChecker,
                u"edtSekkei="_qs + kDesigner,       u"edtSeizu="_qs + kDrafter,          u"memBikou="_qs + typed.value(4)};
    }
};

// The title block of a drawing as the drawing window's document holds it:
// each label followed by its value, as the drawing program writes them.
QString drawingText(QPdfDocument &document)
{
    QStringList pages;
    for (int i = 0; i < document.pageCount(); ++i)
        pages << document.getAllText(i).text();
    return pages.join(u'\f');
}

TEST_P(DesignRoad, ACheckedAndDrawnCodeIsSavedWithEveryFieldTheDesignSet)
{
    const bool shortCode = GetParam().shortCodeNamesTheFile;
    const QString started = today(QStringLiteral("yyMMddHHmmss"));
    TfrmOrun *screen = nullptr;
    QString path, inputParts, stackPanel, position;
    walk({
        {"「　設　計」, the code, 設計: the title set up",
         [&] {
             ASSERT_TRUE(screen = designCode(kDesignCode));
             EXPECT_EQ(titleShown(*screen), titleExpected({}));
         }},
        {"コードチェック",
         [&] { EXPECT_EQ(checkCode(*screen), QStringLiteral("コードは正しく入力されています。")); }},
        {"図面作成: the drawing window shows the drawing and its title",
         [&] {
             makeDrawing(*screen);
             TfrmDispDraw *drawing = program().DrawingWindow().Window();
             ASSERT_TRUE(drawing && drawing->isVisible());
             EXPECT_EQ(drawing->lbSinacd->text(), kDesignCode);
             ASSERT_TRUE(drawing->Document());
             EXPECT_EQ(drawing->Document()->status(), QPdfDocument::Status::Ready);
             EXPECT_EQ(drawing->Document()->pageCount(), 1);
             // The title block as the drawing program wrote it from the
             // screen: the type's name, the code, the set-up's names.
             QStringList title;
             for (const QString &line : drawingText(*drawing->Document()).split(u'\n'))
                 title << line.trimmed();
             ASSERT_FALSE(title.isEmpty());
             title.removeFirst(); // the outline's caption
             EXPECT_EQ(title, (QStringList{u"品名 "_qs + kTypeName, u"発注型式 "_qs + kDesignCode,
                                           u"カタログ型式 "_qs + kDesignCode, u"お客様部品名"_qs, u"お客様図番"_qs,
                                           u"会社名 "_qs + kCompany, u"製図 "_qs + kDrafter, u"設計 "_qs + kDesigner,
                                           u"検図 "_qs + kChecker, u"数量"_qs, u"部品番号"_qs, u"材質"_qs,
                                           u"熱処理"_qs, u"表面処理"_qs, QStringLiteral("重量 %1 g").arg(kWeight),
                                           u"備考"_qs, u"桁数 "_qs + kDesignCode, u"版 ブリクソ Ver2.00"_qs}));
         }},
        {"重量計算 on the page",
         [&] {
             EXPECT_EQ(pageStatusAfter(*screen->OrunBrowser, *screen,
                                       QStringLiteral("document.getElementById('weigh').click()")),
                       QStringLiteral("重量 %1 g").arg(kWeight));
         }},
        {"the type's name on the page",
         [&] {
             EXPECT_EQ(evaluate(*screen->OrunBrowser, QStringLiteral("document.getElementById('sinaname').textContent")),
                       kTypeName);
         }},
        {"名称, 図番, 部番, 数量 and 備考 typed",
         [&] {
             QStringList typed;
             for (const TitleTyped &t : kTyped) {
                 auto *edit = screen->findChild<QLineEdit *>(QLatin1String(t.edit));
                 ASSERT_TRUE(edit) << t.edit;
                 ASSERT_FALSE(edit->isReadOnly()) << t.edit;
                 edit->setFocus();
                 typeText(edit, t.text);
                 typed << t.text;
             }
             EXPECT_EQ(titleShown(*screen), titleExpected(typed));
         }},
        {"部品保存 with the proposed name",
         [&] {
             // The page's own state, which the file keeps for the page.
             inputParts = evaluate(*screen->OrunBrowser, QStringLiteral("Orun.stateTexts().inputparts"));
             stackPanel = evaluate(*screen->OrunBrowser, QStringLiteral("Orun.stateTexts().stackpanel"));
             position = evaluate(*screen->OrunBrowser, QStringLiteral("Orun.stateTexts().position"));
             path = savePart(*screen);
             ASSERT_FALSE(path.isEmpty());
             EXPECT_EQ(screen->FilePath(), path);
         }},
    });
    if (HasFatalFailure())
        return;

    const brixo::TOrunFILE image = readPartFile(path);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(image.Magic.b), 4), QByteArray("FNVF"));
    EXPECT_EQ(image.Version.get(), 150);
    EXPECT_EQ(image.PartCount.get(), 1);
    ASSERT_EQ(image.Parts.size(), 1u);
    const brixo::TOrunParts &part = image.Parts.front();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir::cleanPath(partsFolder()));
    // Stamped while the road ran.
    const QString finished = today(QStringLiteral("yyMMddHHmmss"));
    for (const QString &stamp : {part.CreatedStamp.text(), part.UpdatedStamp.text()})
        EXPECT_TRUE(stamp >= started && stamp <= finished) << stamp.toStdString();

    QString shortCodeText, erno, stock, nbk;
    QStringList tiers;
    if (shortCode) {
        // The stand-in's short code of the code and its price, whose five
        // tiers replace those the price calculation gave before the code was
        // issued.
        const QList<QStringList> rows = standIn->makerSideQuery(
            "SELECT SINACD, IFNULL(SIIRECD, ''), KOUSINDAY, SEND_TO_DRAW, IFNULL(NUMMIN1, 0), IFNULL(NUMMAX1, 0), "
            "IFNULL(URI1, 0), IFNULL(SITANKA1, 0), IFNULL(NOUKI1, 0), IFNULL(NUMMIN2, 0), IFNULL(NUMMAX2, 0), "
            "IFNULL(URI2, 0), IFNULL(SITANKA2, 0), IFNULL(NOUKI2, 0), IFNULL(NUMMIN3, 0), IFNULL(NUMMAX3, 0), "
            "IFNULL(URI3, 0), IFNULL(SITANKA3, 0), IFNULL(NOUKI3, 0), IFNULL(NUMMIN4, 0), IFNULL(NUMMAX4, 0), "
            "IFNULL(URI4, 0), IFNULL(SITANKA4, 0), IFNULL(NOUKI4, 0), IFNULL(NUMMIN5, 0), IFNULL(NUMMAX5, 0), "
            "IFNULL(URI5, 0), IFNULL(SITANKA5, 0), IFNULL(NOUKI5, 0) FROM KAPA1DRAW "
            "WHERE SCATALOG = ?1 AND SUBSTR(SINACD, 1, 3) = 'B1-' AND DELFLG = '0'",
            {kDesignCode.toStdString()});
        ASSERT_EQ(rows.size(), 1);
        const QStringList &r = rows.front();
        shortCodeText = r[0];
        // Issuing the short code renewed its row.
        EXPECT_EQ(r[2], today(QStringLiteral("yyyyMMdd")));
        EXPECT_EQ(r[3], QStringLiteral("1"));
        for (int k = 0; k < 5; ++k)
            tiers << QStringLiteral("PriceTiers%1=%2,0,%3,").arg(k + 1).arg(r.mid(4 + 5 * k, 5).join(u','), r[1]);
        const QList<QStringList> prices = standIn->makerSideQuery(
            "SELECT ERNO FROM BRIXO_CALC_PRICE_TBL WHERE SINACD = ?1 AND SURYO IS NULL", {kDesignCode.toStdString()});
        ASSERT_EQ(prices.size(), 1);
        erno = prices.front().value(0);
        stock = QString::fromStdString(maker::quotePrice(kDesignCode.toStdString()).stock);
        nbk = QStringLiteral("0");
        EXPECT_EQ(QFileInfo(path).fileName(), shortCodeText + QStringLiteral(".nvf"));
        // The screen shows it.
        const auto *shown = screen->findChild<QLineEdit *>(QStringLiteral("edtNaviTanCode"));
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->text(), shortCodeText);
    } else {
        EXPECT_EQ(QFileInfo(path).fileName(), kDesignCode + QStringLiteral(".nvf"));
    }
    QStringList expected{u"SysVersionNo=2000"_qs,
                         u"IDX=0"_qs,
                         u"ERNO="_qs + erno,
                         u"navicode=SFA"_qs,
                         u"NaviTanCode="_qs + shortCodeText,
                         u"sinacd="_qs + kDesignCode,
                         u"catalogcd="_qs + kDesignCode,
                         u"partsname="_qs + kTypeName,
                         u"page="_qs + kTypePage,
                         u"USER_SINACD="_qs + kTyped[1].text,
                         u"USER_SINANM="_qs + kTyped[0].text,
                         u"COMPANY_NAME="_qs + kCompany,
                         u"DRAFTING="_qs + kDrafter,
                         u"DESIGN="_qs + kDesigner,
                         u"DRAWING_CHECK="_qs + kChecker,
                         u"AMOUNT="_qs + kTyped[3].text,
                         u"DRAW_PART_NO="_qs + kTyped[2].text,
                         u"MEMO="_qs + kTyped[4].text};
    expected << tiers;
    expected << u"ERRMES="_qs << u"DesignCode="_qs << u"CreatedStamp="_qs + part.CreatedStamp.text()
             << u"UpdatedStamp="_qs + part.UpdatedStamp.text() << u"Kapa1Flag=1"_qs << u"mode=0"_qs
             << u"checkstatus=1"_qs << u"BlobKind="_qs << u"STOK_V3="_qs + stock << u"BlobLength=0"_qs
             << u"inputparts="_qs + inputParts << u"stackpanel="_qs + stackPanel << u"position="_qs + position
             << QStringLiteral("weight=%1").arg(kWeight) << u"NBK_FLG="_qs + nbk << u"Blob=0"_qs;
    EXPECT_EQ(partFields(part), expected);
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
    // The part's price fields as the file holds them: the estimate number,
    // the tiers that hold anything, the stock classes and the priced mark.
    static QStringList priceFields(const brixo::TOrunParts &part)
    {
        QStringList prices;
        for (const QString &f : partFields(part))
            for (const QString &name : {u"ERNO="_qs, u"PriceTiers"_qs, u"NbkPriceTiers"_qs, u"STOK_V3="_qs, u"NBK_FLG="_qs})
                if (f.startsWith(name))
                    prices << f;
        return prices;
    }
    // The stand-in's quote of the code, tier by tier: the file's prices.
    static void expectPricesOf(const brixo::TOrunParts &part, const QString &code)
    {
        const maker::PriceQuote quote = maker::quotePrice(code.toStdString());
        EXPECT_TRUE(part.ERNO.text().startsWith(QStringLiteral("BPM"))) << part.ERNO.text().toStdString();
        QStringList expected{u"ERNO="_qs + part.ERNO.text()};
        for (std::size_t k = 0; k < brixo::kPriceTierCount; ++k) {
            const maker::PriceTier &t = quote.tiers[k];
            if (t.numMin || t.numMax || t.uri || t.sitanka || t.nouki)
                expected << QStringLiteral("PriceTiers%1=%2,%3,%4,%5,%6,0,%7,")
                                .arg(k + 1)
                                .arg(t.numMin)
                                .arg(t.numMax)
                                .arg(t.uri)
                                .arg(t.sitanka)
                                .arg(t.nouki)
                                .arg(QString::fromStdString(quote.supplier));
        }
        expected << u"STOK_V3="_qs + QString::fromStdString(quote.stock) << u"NBK_FLG=0"_qs;
        EXPECT_EQ(priceFields(part), expected) << code.toStdString();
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
             EXPECT_EQ(priceFields(part), (QStringList{u"ERNO="_qs, u"STOK_V3="_qs, u"NBK_FLG="_qs}));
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

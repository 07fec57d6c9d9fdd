// The price and estimate road: a saved part's price sheet from the design
// screen, then the part put on the estimate and order screen's list with an
// order number, a quantity of three and its stock class, its rough estimate
// and the cart. The sheets are read as the associated program got them, the
// rows as the stand-in stored them, the cart as its order page shows it. And
// the price sheet where the PDF program fails only after it took the sheet:
// read in the program's document window.
#include "main/core/BrixoProgram.h"
#include "main/design/PdfPane.h"
#include "main/design/UnitDispDoc.h"
#include "main/design/UnitOrun.h"
#include "main/orders/EsteOrderLines.h"
#include "main/orders/UnitEsteOrder.h"
#include "maker/server/PriceRule.h"
#include "shared/pdf/MakerContacts.h"
#include "tests/roads/RoadFixture.h"
#include "tests/support/SeededUsers.h"
#include "tests/support/SheetReadBack.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPdfDocument>
#include <QStringList>
#include <QTest>
#include <QWebEngineView>

namespace roads {
namespace {

const QString kPricedCode = QStringLiteral("SFA-S45C-D20-L150");
// What the user types into the order line.
const QString kOrderNumber = QStringLiteral("PO-2601");
// The stock class the material table offers for SFA-S45C.
const QString kOfferedStock = QStringLiteral("B");
// The stand-in's note on every estimate it prices.
const QString kEstimateNote = QStringLiteral("本見積の有効期限は発行日より30日間です。");
// SYS_Version 2.00 of the installed copy, as the sheets print it.
const QString kVersion = QStringLiteral("2.00");

class PriceRoad : public RoadFixture {
protected:
    // The rows a query reads that were not there before.
    static QList<QStringList> newRows(const std::string &query, const QList<QStringList> &before)
    {
        QList<QStringList> rows = standIn->makerSideQuery(query);
        for (const QStringList &old : before)
            rows.removeOne(old);
        return rows;
    }
    // The grid's line as the user sees it: number, check, code, order
    // number, quantity, stock class.
    static QStringList shownLine(const TOrderGrid &grid, int row)
    {
        QStringList cells;
        for (int c = esteorder::kNoColumn; c <= esteorder::kStockColumn; ++c) {
            const QTableWidgetItem *item = grid.item(row, c);
            cells << (c == esteorder::kCheckColumn ? (item && item->checkState() == Qt::Checked ? u"☑"_qs : u"☐"_qs)
                                                    : (item ? item->text() : QString()));
        }
        return cells;
    }
    // The editor the grid shows in its current cell, of the type.
    template <class Editor> static Editor *cellEditor(TOrderGrid &grid)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (Editor *e : grid.viewport()->findChildren<Editor *>())
            if (e->isVisible())
                return e;
        QTest::keyClick(&grid, Qt::Key_F2);
        for (Editor *e : grid.viewport()->findChildren<Editor *>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
};

// "20" and the part's updated stamp, or now, to twelve figures.
QString registeredDay(const QString &updatedStamp)
{
    QString day = QStringLiteral("20") + QString(updatedStamp).remove(u' ');
    return day.remove(u'/').remove(u':').left(12);
}

TEST_F(PriceRoad, TheSheetsShowTheStandInsPricesAndTheCartHoldsTheQuantity)
{
    const maker::PriceQuote quote = maker::quotePrice(kPricedCode.toStdString());
    const maker::PriceTier &tier3 = quote.tierFor(3);
    const testsupport::SeededUser &user = testsupport::user1();
    const QString sheetDay = today();
    TfrmOrun *design = nullptr;
    QString part, updatedStamp;
    TfrmEsteOrder *order = nullptr;
    int row = -1;
    // The price rows the program writes, every column it fills.
    const std::string priceRows =
        "SELECT ERNO, IDX, CST_CD, IFNULL(MC, ''), IFNULL(TOKUCD, ''), IFNULL(TOKUNAME, ''), IFNULL(CHUBUKA, ''), "
        "IFNULL(CHUNAME, ''), IFNULL(TEL, ''), IFNULL(FAX, ''), IFNULL(CHUNO, ''), KIND, SINACD, SCATALOG, "
        "IFNULL(SURYO, ''), HAKKOUDAY, TOROKUDAY, BAITAI_KBN, IFNULL(STOK_CD, ''), STATUS "
        "FROM BRIXO_CALC_PRICE_TBL ORDER BY ERNO, IDX";
    walk({
        {"a saved part",
         [&] {
             part = designAndSave(kPricedCode);
             ASSERT_FALSE(part.isEmpty());
             ASSERT_TRUE(design = activeTab<TfrmOrun>());
             updatedStamp = readPartFile(part).Parts.at(0).UpdatedStamp.text();
         }},
        {"価格を確認: the price sheet",
         [&] {
             const QList<QStringList> before = standIn->makerSideQuery(priceRows);
             const QDateTime asked = QDateTime::currentDateTime();
             const QString sheet = documentOpenedBy(*design, QStringLiteral("価格を確認"));
             const QDateTime answered = QDateTime::currentDateTime();
             expectPriceSheetTiers(sheet, kPricedCode);
             const testsupport::PriceSheetRead read = testsupport::readPriceSheet(sheet);
             EXPECT_EQ(read.pages, 1);
             EXPECT_TRUE(read.issued == sheetDay || read.issued == today()) << read.issued.toStdString();
             QStringList head{QStringLiteral("価格計算書")};
             for (const QString &line : contacts::PriceSheetAddress())
                 head << QString(line).replace(u'　', u' ');
             EXPECT_EQ(read.head, head);
             EXPECT_EQ(read.orderCode, QStringList{kPricedCode});
             // The stand-in's price rows carry no remark.
             EXPECT_EQ(read.remark, QStringList());
             EXPECT_EQ(read.footer, QStringLiteral("ブリクソ Ver") + kVersion);
             // The one price row the sheet was made from, as the program wrote it.
             const QList<QStringList> rows = newRows(priceRows, before);
             ASSERT_EQ(rows.size(), 1) << sheet.toStdString();
             const QStringList &r = rows.front();
             EXPECT_TRUE(r[0].startsWith(QStringLiteral("BPM") + today(QStringLiteral("yy")) + u'-')) << r[0].toStdString();
             // Registered under the part's stamp: the saved one, or the one
             // the screen gave the part when it was priced (a minute later
             // on a busy machine).
             QStringList registered{registeredDay(updatedStamp)};
             for (QDateTime t = asked; t <= answered.addSecs(60); t = t.addSecs(60))
                 registered << t.toString(QStringLiteral("yyyyMMddHHmm"));
             ASSERT_GE(r.size(), 17);
             EXPECT_TRUE(registered.contains(r[16])) << r[16].toStdString() << " of " << registered.join(u' ').toStdString();
             QStringList shown = r.mid(1);
             shown[15] = registered.front();
             EXPECT_EQ(shown, (QStringList{QStringLiteral("0"), user.userCode, "", "", "", "", "", "", "", "",
                                           QStringLiteral("1"), kPricedCode, kPricedCode, "",
                                           today(QStringLiteral("yyyyMMdd")), registeredDay(updatedStamp),
                                           QStringLiteral("C"), "", QStringLiteral("2")}));
         }},
        {"見積・発注 → 見積・発注リスト",
         [&] {
             toolbarItem("tbtnOrder", QStringLiteral("見積・発注リスト"));
             ASSERT_TRUE(order = activeTab<TfrmEsteOrder>()) << messagesText().toStdString();
             row = partRow(*order->lvPartsList, QFileInfo(part).fileName());
             ASSERT_GE(row, 0) << listText(*order->lvPartsList).toStdString();
         }},
        {"the part checked, ↑ﾁｪｯｸしてﾘｽﾄに追加↓",
         [&] {
             checkPartRow(*order->lvPartsList, row);
             clickButton(*order, QStringLiteral("↑ﾁｪｯｸしてﾘｽﾄに追加↓"));
             ASSERT_EQ(order->sgOrderList->rowCount(), 1);
             EXPECT_EQ(shownLine(*order->sgOrderList, 0),
                       (QStringList{QStringLiteral("1"), u"☑"_qs, kPricedCode, "", "", ""}));
             EXPECT_EQ(order->lbCount->text(), QStringLiteral("1点"));
         }},
        {"the order number, Tab, 3, Tab, the stock class offered, Enter",
         [&] {
             // The list puts the user in the new line's order number.
             TOrderGrid &grid = *order->sgOrderList;
             ASSERT_EQ(grid.currentColumn(), esteorder::kChuNoColumn);
             QLineEdit *number = cellEditor<QLineEdit>(grid);
             ASSERT_TRUE(number);
             QTest::keyClicks(number, kOrderNumber);
             QTest::keyClick(number, Qt::Key_Tab);
             ASSERT_EQ(grid.currentColumn(), esteorder::kQuantityColumn);
             QLineEdit *quantity = cellEditor<QLineEdit>(grid);
             ASSERT_TRUE(quantity);
             QTest::keyClicks(quantity, QStringLiteral("3"));
             QTest::keyClick(quantity, Qt::Key_Tab);
             ASSERT_EQ(grid.currentColumn(), esteorder::kStockColumn);
             QComboBox *stock = cellEditor<QComboBox>(grid);
             ASSERT_TRUE(stock);
             QStringList offered;
             for (int i = 0; i < stock->count(); ++i)
                 offered << stock->itemText(i);
             EXPECT_EQ(offered, (QStringList{QStringLiteral(" "), kOfferedStock}));
             QTest::keyClick(stock, Qt::Key_Down);
             QTest::keyClick(stock, Qt::Key_Return);
             EXPECT_EQ(shownLine(grid, 0),
                       (QStringList{QStringLiteral("1"), u"☑"_qs, kPricedCode, kOrderNumber, QStringLiteral("3"),
                                    kOfferedStock}));
         }},
        {"お見積書: the rough estimate",
         [&] {
             const QList<QStringList> before = standIn->makerSideQuery(priceRows);
             const QString estimate = documentOpenedBy(*order, QStringLiteral("お見積書"));
             const QList<QStringList> rows = newRows(priceRows, before);
             ASSERT_EQ(rows.size(), 1) << estimate.toStdString();
             // The line as the program sent it: the user's profile, the
             // order number, the quantity and the stock class typed.
             const QStringList &r = rows.front();
             EXPECT_EQ(r.mid(1), (QStringList{QStringLiteral("0"), user.userCode, user.mc, user.customerCode,
                                              user.company, user.department, user.person, user.tel, user.fax,
                                              kOrderNumber, QStringLiteral("1"), kPricedCode, kPricedCode,
                                              QStringLiteral("3"), today(QStringLiteral("yyyyMMdd")), r[16],
                                              QStringLiteral("C"), kOfferedStock, QStringLiteral("2")}));
             EXPECT_TRUE(QRegularExpression(QStringLiteral("^20\\d{10}$")).match(r[16]).hasMatch()) << r[16].toStdString();

             // The sheet: its number, date, the customer's block, the line
             // (the stand-in's price, name and days for three), the totals.
             const std::int64_t unit = tier3.uri;
             const testsupport::EstimateRead read = testsupport::readRoughEstimate(estimate);
             EXPECT_EQ(read.number, r[0]);
             EXPECT_TRUE(read.date == sheetDay || read.date == today()) << read.date.toStdString();
             EXPECT_EQ(read.customer, (QStringList{user.company, user.department, user.person + QStringLiteral(" 様"),
                                                   QStringLiteral("TEL：") + user.tel,
                                                   QStringLiteral("FAX：") + user.fax}));
             QStringList maker;
             for (const QString &line : contacts::EstimateAddress())
                 maker << QString(line).replace(u'　', u' ');
             EXPECT_EQ(read.maker, maker);
             EXPECT_EQ(read.pageNumbers, QStringList{QStringLiteral("1／1")});
             ASSERT_EQ(read.lines.size(), 1u) << estimate.toStdString();
             const testsupport::EstimateLineRead &line = read.lines.front();
             EXPECT_EQ(line.number, QStringLiteral("001"));
             EXPECT_EQ(line.chuNo, kOrderNumber);
             EXPECT_EQ(line.name, QString::fromStdString(quote.productName));
             EXPECT_EQ(line.code, kPricedCode);
             EXPECT_EQ(line.quantity, QStringLiteral("3"));
             EXPECT_EQ(line.unitPrice, testsupport::groupedYen(unit));
             EXPECT_EQ(line.amount, testsupport::groupedYen(unit * 3));
             EXPECT_EQ(line.stock, kOfferedStock);
             EXPECT_EQ(line.days, QString::number(tier3.nouki) + QStringLiteral("日間"));
             EXPECT_EQ(read.subtotals, QStringList{testsupport::groupedYen(unit * 3)});
             EXPECT_EQ(read.totals, QStringList{testsupport::groupedYen(unit * 3)});
             ASSERT_GE(read.footer.size(), 3);
             EXPECT_EQ(read.footer.mid(read.footer.size() - 3),
                       (QStringList{QString(contacts::CustomerServiceLine()).replace(u'　', u' '), kEstimateNote,
                                    QStringLiteral("ﾌﾞﾘｸｿ V") + kVersion}));
         }},
        {"ショッピングカート: the order rows and the order page",
         [&] {
             const std::string query =
                 "SELECT SEQ, IDX, CST_CD, MC, TOKUCD, TOKUNAME, CHUBUKA, CHUNAME, TEL, FAX, CHUNO, SINACD, SURYO, "
                 "TOUROKUDAY, date(KOUSINTIME), IFNULL(STOK_CD, '') FROM BRIXO_ORDER_TBL ORDER BY SEQ, IDX";
             const QList<QStringList> before = standIn->makerSideQuery(query);
             const QString day = today(QStringLiteral("yyyyMMdd"));
             ui.expectBox(QStringLiteral("「お客様注文番号」は、\r\n【ショッピングカート】には引き継がれません"),
                          platform::MessageAnswer::Ok);
             ui.expectBox(QStringLiteral("ZORのショッピングカートへ投入します"), platform::MessageAnswer::Ok);
             ui.expectBox(QStringLiteral("ZORの注文カートへ投入処理が終了しました"));
             clickButton(*order, QStringLiteral("ショッピングカート"));
             ASSERT_TRUE(testsupport::waitUntil([&] { return !order->Busy(); }));
             const QList<QStringList> added = newRows(query, before);
             ASSERT_EQ(added.size(), 1) << messagesText().toStdString();
             const QString seq = added.front().value(0);
             EXPECT_EQ(added.front().mid(1),
                       (QStringList{QStringLiteral("0"), user.userCode, user.mc, user.customerCode, user.company,
                                    user.department, user.person, user.tel, user.fax, kOrderNumber, kPricedCode,
                                    QStringLiteral("3"), day,
                                    QDate::fromString(day, QStringLiteral("yyyyMMdd")).toString(Qt::ISODate),
                                    kOfferedStock}));
             // The order page opens on the order just put in; a browser
             // that has not logged in to the site is asked to first.
             const QString orderTitle = QStringLiteral("ご注文内容の確認");
             QWebEngineView *page = webWindow(QStringLiteral("BrixoOrder"), {orderTitle, QStringLiteral("ZOR ログイン")});
             ASSERT_TRUE(page) << "the order page never showed\n" << messagesText().toStdString();
             if (page->title() != orderTitle) {
                 evaluate(*page, QStringLiteral("document.getElementById('TOKUCD').value = '%1';"
                                                "document.getElementById('PASSWORD').value = '%2'")
                                     .arg(user.login, user.password));
                 ASSERT_TRUE(clickInPage(*page, QStringLiteral("input[type=submit]")));
                 ASSERT_TRUE(webWindow(QStringLiteral("BrixoOrder"), {orderTitle}))
                     << evaluate(*page, QStringLiteral("document.body.innerText")).toStdString();
             }
             EXPECT_EQ(evaluate(*page, QStringLiteral("Array.from(document.querySelectorAll('#orderLines tr')).map("
                                                      "function (r) { return Array.from(r.cells).map("
                                                      "function (c) { return c.textContent; }).join('|'); }).join('\\n')")),
                       QStringLiteral("No.|注文コード|数量|注文番号\n0|") + kPricedCode + QStringLiteral("|3|") +
                           kOrderNumber);
             const QString body = evaluate(*page, QStringLiteral("document.body.innerText"));
             EXPECT_TRUE(body.contains(QStringLiteral("注文番号：") + seq + QStringLiteral("　お客様：") + user.company))
                 << body.toStdString();
             EXPECT_TRUE(body.contains(QStringLiteral("ORDER_MODE=2"))) << body.toStdString();
         }},
    });
}

// The PDF program takes the sheet, and fails once the screen is done with
// it, as xdg-open does on a machine without a desktop after trying one
// browser after another.
class PriceRoadLateOpener : public RoadFixture {
protected:
    void SetUp() override
    {
        RoadFixture::SetUp();
        const QString bin = folder + QStringLiteral("/bin");
        ASSERT_TRUE(QFile::rename(bin + QStringLiteral("/xdg-open"), bin + QStringLiteral("/xdg-open-recorder")));
        gate = folder + QStringLiteral("/opener-fails");
        const QByteArray g = gate.toUtf8();
        testsupport::writeProgram(bin + QStringLiteral("/xdg-open"),
                                  "#!/bin/sh\n\"" + bin.toUtf8() + "/xdg-open-recorder\" \"$@\"\n" + "until [ -s '" +
                                      g + "' ]; do sleep 0.05; done\n" + "exit $(cat '" + g + "')\n");
    }
    // A road that stopped early lets the opener succeed, which shows nothing.
    void TearDown() override
    {
        if (!QFileInfo::exists(gate))
            endOpener("0");
        RoadFixture::TearDown();
    }
    void endOpener(const QByteArray &exitCode) const { testsupport::writeFile(gate, exitCode); }

    QString gate;
};

TEST_F(PriceRoadLateOpener, ThePriceSheetShowsInTheDocumentWindowWhenThePdfProgramFailsLate)
{
    TfrmOrun *design = nullptr;
    walk({
        {"a saved part",
         [&] {
             ASSERT_FALSE(designAndSave(kPricedCode).isEmpty());
             ASSERT_TRUE(design = activeTab<TfrmOrun>());
         }},
        {"価格を確認: the PDF program takes the sheet",
         [&] {
             ASSERT_FALSE(documentOpenedBy(*design, QStringLiteral("価格を確認")).isEmpty());
             EXPECT_TRUE(program().DocumentWindows().Windows().isEmpty());
         }},
        {"the PDF program fails: the sheet in the document window",
         [&] {
             endOpener("3");
             TDocumentWindowHost &documents = program().DocumentWindows();
             ASSERT_TRUE(testsupport::waitUntil([&] { return !documents.Windows().isEmpty(); }))
                 << messagesText().toStdString();
             ASSERT_EQ(documents.Windows().size(), 1);
             const TfrmDispDoc &window = *documents.Windows().front();
             const QFileInfo sheet(window.FilePath());
             EXPECT_EQ(sheet.absoluteFilePath(), QFileInfo(openedDocuments().last().target).absoluteFilePath());
             EXPECT_EQ(window.windowTitle(), sheet.fileName());
             EXPECT_TRUE(window.isVisible());
             EXPECT_EQ(window.PdfView->Document()->pageCount(), 1);
             expectPriceSheetTiers(sheet.absoluteFilePath(), kPricedCode);
             EXPECT_EQ(openedDocuments().size(), 1);
             EXPECT_TRUE(messageTexts().isEmpty()) << messagesText().toStdString();
         }},
    });
}

} // namespace
} // namespace roads

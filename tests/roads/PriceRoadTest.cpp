// The price and estimate road: a saved part's price sheet from the design
// screen, then the part put on the estimate and order screen's list with a
// quantity of three, its rough estimate and the cart. The sheets are read as
// the associated program got them; the cart as the stand-in stored it.
#include "main/design/UnitOrun.h"
#include "main/orders/EsteOrderLines.h"
#include "main/orders/UnitEsteOrder.h"
#include "maker/server/PriceRule.h"
#include "tests/roads/RoadFixture.h"
#include "tests/support/SheetReadBack.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

namespace roads {
namespace {

const QString kPricedCode = QStringLiteral("SFA-S45C-D20-L150");

class PriceRoad : public RoadFixture {};

TEST_F(PriceRoad, TheSheetsShowTheStandInsPricesAndTheCartHoldsTheQuantity)
{
    const maker::PriceQuote quote = maker::quotePrice(kPricedCode.toStdString());
    TfrmOrun *design = nullptr;
    QString part;
    TfrmEsteOrder *order = nullptr;
    int row = -1;
    walk({
        {"a saved part",
         [&] {
             part = designAndSave(kPricedCode);
             ASSERT_FALSE(part.isEmpty());
             ASSERT_TRUE(design = activeTab<TfrmOrun>());
         }},
        {"価格を確認: the price sheet",
         [&] {
             expectPriceSheetTiers(documentOpenedBy(*design, QStringLiteral("価格を確認")), kPricedCode);
         }},
        {"見積・発注 → 見積・発注リスト",
         [&] {
             toolbarItem("tbtnOrder", QStringLiteral("見積・発注リスト"));
             ASSERT_TRUE(order = activeTab<TfrmEsteOrder>()) << messagesText().toStdString();
             row = partRow(*order->lvPartsList, QFileInfo(part).fileName());
             ASSERT_GE(row, 0);
         }},
        {"the part checked, ↑ﾁｪｯｸしてﾘｽﾄに追加↓",
         [&] {
             checkPartRow(*order->lvPartsList, row);
             clickButton(*order, QStringLiteral("↑ﾁｪｯｸしてﾘｽﾄに追加↓"));
             ASSERT_EQ(order->sgOrderList->rowCount(), 1);
             EXPECT_EQ(order->sgOrderList->item(0, esteorder::kCodeColumn)->text(), kPricedCode);
         }},
        {"Tab to the quantity, 3, Enter",
         [&] {
             // The list puts the user in the new line's order number.
             TOrderGrid &grid = *order->sgOrderList;
             ASSERT_EQ(grid.currentColumn(), esteorder::kChuNoColumn);
             QWidget *at = grid.viewport()->findChild<QLineEdit *>();
             QTest::keyClick(at ? at : static_cast<QWidget *>(&grid), Qt::Key_Tab);
             ASSERT_EQ(grid.currentColumn(), esteorder::kQuantityColumn);
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             QLineEdit *edit = nullptr;
             for (QLineEdit *e : grid.viewport()->findChildren<QLineEdit *>())
                 if (e->isVisible())
                     edit = e;
             if (!edit) {
                 QTest::keyClick(&grid, Qt::Key_F2);
                 edit = grid.viewport()->findChild<QLineEdit *>();
             }
             ASSERT_TRUE(edit);
             QTest::keyClicks(edit, QStringLiteral("3"));
             QTest::keyClick(edit, Qt::Key_Return);
             EXPECT_EQ(grid.item(0, esteorder::kQuantityColumn)->text(), QStringLiteral("3"));
         }},
        {"お見積書: the rough estimate",
         [&] {
             const QString estimate = documentOpenedBy(*order, QStringLiteral("お見積書"));
             // The line (item 001, the code, quantity 3, unit price, amount),
             // its page's subtotal and the total: the stand-in's price for three.
             const std::int64_t unit = quote.tierFor(3).uri;
             const testsupport::EstimateRead read = testsupport::readRoughEstimate(estimate);
             ASSERT_EQ(read.lines.size(), 1u) << estimate.toStdString();
             const testsupport::EstimateLineRead &line = read.lines.front();
             EXPECT_EQ(line.number, QStringLiteral("001"));
             EXPECT_EQ(line.code, kPricedCode);
             EXPECT_EQ(line.quantity, QStringLiteral("3"));
             EXPECT_EQ(line.unitPrice, testsupport::groupedYen(unit));
             EXPECT_EQ(line.amount, testsupport::groupedYen(unit * 3));
             EXPECT_EQ(read.subtotals, QStringList{testsupport::groupedYen(unit * 3)});
             EXPECT_EQ(read.totals, QStringList{testsupport::groupedYen(unit * 3)});
         }},
        {"ショッピングカート: the order row",
         [&] {
             const std::string query =
                 "SELECT SEQ, SINACD, SURYO FROM BRIXO_ORDER_TBL WHERE CST_CD = '10001' ORDER BY SEQ, IDX";
             const QList<QStringList> before = standIn->makerSideQuery(query);
             ui.expectBox(QStringLiteral("ZORのショッピングカートへ投入します"), platform::MessageAnswer::Ok);
             ui.expectBox(QStringLiteral("ZORの注文カートへ投入処理が終了しました"));
             clickButton(*order, QStringLiteral("ショッピングカート"));
             ASSERT_TRUE(testsupport::waitUntil([&] { return !order->Busy(); }));
             QList<QStringList> added = standIn->makerSideQuery(query).mid(before.size());
             for (QStringList &r : added)
                 r.removeFirst();
             EXPECT_EQ(added, (QList<QStringList>{{kPricedCode, QStringLiteral("3")}})) << messagesText().toStdString();
         }},
    });
}

} // namespace
} // namespace roads

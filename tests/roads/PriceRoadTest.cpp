// The price and estimate road: a saved part's price sheet from the design
// screen, then the part put on the estimate and order screen's list with a
// quantity of three, its rough estimate and the cart. The sheets are read as
// the associated program got them; the cart as the stand-in stored it. And
// the price sheet where the PDF program fails only after it took the sheet:
// read in the program's document window.
#include "main/core/BrixoProgram.h"
#include "main/design/PdfPane.h"
#include "main/design/UnitDispDoc.h"
#include "main/design/UnitOrun.h"
#include "main/orders/EsteOrderLines.h"
#include "main/orders/UnitEsteOrder.h"
#include "maker/server/PriceRule.h"
#include "tests/roads/RoadFixture.h"
#include "tests/support/SheetReadBack.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPdfDocument>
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

// The estimate and the cart of the estimate and order screen against the
// stand-in server over HTTPS, with the real order database manager.
#include "shared/sql/RemdbSql.h"
#include "tests/main/orders/EsteOrderFixture.h"
#include "tests/support/MakerStandIn.h"
#include "tests/support/PdfText.h"
#include "tests/support/SheetReadBack.h"

namespace esteorderservertest {

class EsteOrderServer : public esteorderfixture::EsteOrderTest {
protected:
    EsteOrderServer() { session.open(standIn.sessionSettings()); }
    ~EsteOrderServer() override
    {
        // The controller is destroyed before the session closes, so nothing built through
        // serverContext's manager factory outlives the open session.
        order.reset();
        session.close();
    }

    // Takes the base context and swaps its NewDBMan factory for one that builds a real manager on
    // this fixture's session, clock and user info. The lambda captures this, so a context must not
    // outlive the fixture.
    TEsteOrderContext serverContext()
    {
        TEsteOrderContext c = orderContext();
        c.NewDBMan = [this] {
            TZorDBManContext z;
            z.Sql = &session;
            z.Clock = &clock;
            z.User = &status().UserInfo;
            z.ProductionHost = QStringLiteral("www.example.jp");
            z.TestWebHost = QStringLiteral("test.example.jp");
            // With debug mode off, the cart test expects the order page under ProductionHost
            // rather than TestWebHost.
            z.DebugMode = false;
            return NewZorDBMan(z);
        };
        return c;
    }

    // Writes code i as part file p<i>.nvf, then builds the controller and runs FormCreate before
    // FormShow. It clears the selection and runs the selection check so every part becomes a line.
    // A failed ASSERT here returns only from this helper, so the calling test goes on.
    void openScreen(const QStringList &codes)
    {
        for (int i = 0; i < codes.size(); ++i)
            savedfixture::writePart(parts + QStringLiteral("/p%1.nvf").arg(i), savedfixture::part(codes[i]));
        order = std::make_unique<TEsteOrderController>(serverContext(), orderView, orderView, work);
        order->FormCreate();
        order->FormShow();
        order->Selection().clearSelection();
        order->sbtnCheckSelClick();
        ASSERT_EQ(order->Lines().size(), std::size_t(codes.size()));
        // Each code's quantity is its place in codes + 2 (the list sorts them).
        for (int i = 0; i < codes.size(); ++i)
            order->SetLineText(rowOf(codes[i]), esteorder::kQuantityColumn, QString::number(i + 2));
    }

    // Linear search by Code over the current lines. It returns -1 when no line matches, and that
    // value is then handed on to SetLineText unchecked.
    int rowOf(const QString &code) const
    {
        for (int row = 0; row < int(order->Lines().size()); ++row)
            if (order->Lines()[std::size_t(row)].Code == code)
                return row;
        return -1;
    }

    // Runs one statement asking for one field and returns the first row's value as text, or an
    // empty string when there are no rows. That is why counts are compared with strings such as
    // "3".
    QString sqlValue(const QString &statement, const QString &field)
    {
        const auto sets = session.execute({statement}, {{field}});
        return sets.at(0).Rows.isEmpty() ? QString() : sets[0].value(0, field);
    }

    testsupport::MakerStandIn standIn;
    TRemdbSql session;
};

TEST_F(EsteOrderServer, AnEstimateOfThreeLinesHasOneNumberAndItsRoughEstimate)
{
    const QString count = "SELECT COUNT(DISTINCT ERNO) N FROM BRIXO_CALC_PRICE_TBL";
    // Counting distinct estimate numbers before and after shows that one click adds exactly one
    // estimate, whatever rows earlier runs left in the table.
    const int before = sqlValue(count, "N").toInt();
    openScreen({"SFJ20-100", "SFJ30-100", "PSFG8-50"});
    // The stock class is set only on PSFG8-50, so seeing it at IDX 0 proves both the sort order
    // and that the column reached the stored row.
    order->SetLineText(rowOf("PSFG8-50"), esteorder::kStockColumn, QStringLiteral("C"));
    order->sbtnMitumoriClick();
    QStringList texts;
    for (const platform::MessageRequest &m : ui.messages())
        texts << m.text;
    // Any message box during the estimate counts as a failure, and the joined texts are printed to
    // show which one appeared.
    EXPECT_TRUE(texts.isEmpty()) << texts.join('\n').toStdString();
    EXPECT_EQ(sqlValue(count, "N").toInt(), before + 1);
    // The third line: PSFG8-50, quantity 4.
    const QString erno =
        sqlValue("SELECT ERNO FROM BRIXO_CALC_PRICE_TBL WHERE SCATALOG = 'PSFG8-50' AND SURYO = 4", "ERNO");
    ASSERT_FALSE(erno.isEmpty());
    // Every row of the new estimate shares one ERNO. Three rows with IDX running 0 to 2 mean one
    // row per grid line, numbered from zero.
    const QString where = " FROM BRIXO_CALC_PRICE_TBL WHERE ERNO = '" + erno + "'";
    EXPECT_EQ(sqlValue("SELECT COUNT(*) N" + where, "N"), "3");
    EXPECT_EQ(sqlValue("SELECT MIN(IDX) I" + where, "I"), "0");
    EXPECT_EQ(sqlValue("SELECT MAX(IDX) I" + where, "I"), "2");
    EXPECT_EQ(sqlValue("SELECT STOK_CD FROM BRIXO_CALC_PRICE_TBL WHERE ERNO = '" + erno + "' AND IDX = 0", "STOK_CD"),
              "C");
    // PSFG8-50 sorts first, SFJ30-100 last.
    EXPECT_EQ(sqlValue("SELECT SCATALOG FROM BRIXO_CALC_PRICE_TBL WHERE ERNO = '" + erno + "' AND IDX = 0", "SCATALOG"),
              "PSFG8-50");
    // IDX 2 is SFJ30-100, the second code passed to openScreen, so its quantity is 1 + 2 = 3.
    EXPECT_EQ(sqlValue("SELECT SURYO FROM BRIXO_CALC_PRICE_TBL WHERE ERNO = '" + erno + "' AND IDX = 2", "SURYO"), "3");
    // Exactly one file is opened: the one-page rough estimate, which carries the new estimate
    // number.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(testsupport::pdfPageCount(opened[0]), 1);
    const QString pdf = testsupport::pdfText(opened[0]);
    EXPECT_TRUE(pdf.contains(erno)) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("PSFG8-50")) << pdf.toStdString();
}

TEST_F(EsteOrderServer, TheCartStoresTheLinesAndOpensTheirOrderPage)
{
    openScreen({"SFJ20-100", "B1-SFJ-24000001"});
    order->SetLineText(rowOf("SFJ20-100"), esteorder::kStockColumn, QStringLiteral("B"));
    // The Ok answer is queued for the completion box that the cart click shows.
    ui.queueAnswer(platform::MessageAnswer::Ok);
    // The order page comes to the front once the done box has closed.
    qsizetype boxesBeforeFront = -1;
    // The callback records how many boxes had been shown when the order page came to the front.
    // The check further down requires that count to equal the final one, so no box may follow the
    // fronting.
    orderView.browser.onFront = [&] { boxesBeforeFront = ui.messages().size(); };
    order->sbtnZOROrderClick();
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().text, QString::fromUtf8("ZORの注文カートへ投入処理が終了しました"));
    EXPECT_EQ(orderView.browser.fronted, QStringList{QStringLiteral("BrixoOrder")});
    EXPECT_EQ(boxesBeforeFront, ui.messages().size());
    // The highest SEQ for the customer code is taken to be the cart just written.
    const QString seq = sqlValue("SELECT MAX(SEQ) S FROM BRIXO_ORDER_TBL WHERE CST_CD = '10001'", "S");
    ASSERT_FALSE(seq.isEmpty());
    const QString where = " FROM BRIXO_ORDER_TBL WHERE SEQ = " + seq;
    EXPECT_EQ(sqlValue("SELECT COUNT(*) N" + where, "N"), "2");
    // The lines in grid order: B1-SFJ-24000001 sorts first.
    EXPECT_EQ(sqlValue("SELECT SINACD" + where + " AND IDX = 0", "SINACD"), "B1-SFJ-24000001");
    EXPECT_EQ(sqlValue("SELECT SINACD" + where + " AND IDX = 1", "SINACD"), "SFJ20-100");
    EXPECT_EQ(sqlValue("SELECT STOK_CD" + where + " AND IDX = 1", "STOK_CD"), "B");
    // B1-SFJ-24000001 was passed second to openScreen, so its quantity is 1 + 2 = 3, even though
    // it sorts to IDX 0.
    EXPECT_EQ(sqlValue("SELECT SURYO" + where + " AND IDX = 0", "SURYO"), "3");
    EXPECT_EQ(sqlValue("SELECT TOKUNAME" + where + " AND IDX = 1", "TOKUNAME"), QString::fromUtf8("株式会社サンプル機械"));
    // Exactly one browser window is opened, and its first value is the order page URL built from
    // the new SEQ with order mode 2.
    ASSERT_EQ(orderView.browser.windows.size(), 1);
    EXPECT_EQ(orderView.browser.windows[0].value(0),
              "https://www.example.jp/kapa1/brixo-login.php?PAGEID=32&SEQ=" + seq + "&ORDER_MODE=2");
}

// The rough estimate says what the stand-in priced: each line's unit price
// and amount, the page's subtotal and the total, read off the paper.
TEST_F(EsteOrderServer, TheRoughEstimatePrintsTheServersPricesTimesTheQuantities)
{
    openScreen({"SFJ20-100", "SFJ30-100", "PSFG8-50"});
    order->sbtnMitumoriClick();
    // On failure the message texts are shown, since a box usually explains why no estimate was
    // opened.
    ASSERT_EQ(opened.size(), 1) << messageTexts().join('\n').toStdString();
    const QString erno =
        sqlValue("SELECT ERNO FROM BRIXO_CALC_PRICE_TBL WHERE SCATALOG = 'PSFG8-50' AND SURYO = 4", "ERNO");
    ASSERT_FALSE(erno.isEmpty());

    const testsupport::EstimateRead sheet = testsupport::readRoughEstimate(opened[0]);
    ASSERT_EQ(sheet.lines.size(), 3u);
    qint64 total = 0;
    // Each printed line is checked against the stored row at the same IDX, so the sheet has to
    // follow the database order and not the order codes were passed in.
    for (int idx = 0; idx < 3; ++idx) {
        const QString where =
            QStringLiteral(" FROM BRIXO_CALC_PRICE_TBL WHERE ERNO = '%1' AND IDX = %2").arg(erno).arg(idx);
        // Prices and quantities are read as qint64 so that price times quantity and the running
        // total are computed wide.
        const qint64 price = sqlValue("SELECT TANKA" + where, "TANKA").toLongLong();
        const qint64 quantity = sqlValue("SELECT SURYO" + where, "SURYO").toLongLong();
        ASSERT_GT(price, 0) << idx;
        const testsupport::EstimateLineRead &line = sheet.lines[std::size_t(idx)];
        SCOPED_TRACE(line.code.toStdString());
        // The line number is the 1-based index padded to three digits, for example idx 0 gives
        // "001".
        EXPECT_EQ(line.number, QStringLiteral("%1").arg(idx + 1, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(line.code, sqlValue("SELECT SinaCD" + where, "SinaCD"));
        EXPECT_EQ(line.quantity, testsupport::groupedYen(quantity));
        EXPECT_EQ(line.unitPrice, testsupport::groupedYen(price));
        EXPECT_EQ(line.amount, testsupport::groupedYen(price * quantity));
        total += price * quantity;
    }
    // All three lines fit on one page, so there is exactly one subtotal, and it equals the total.
    EXPECT_EQ(sheet.subtotals, QStringList{testsupport::groupedYen(total)});
    EXPECT_EQ(sheet.totals, QStringList{testsupport::groupedYen(total)});
}

} // namespace esteorderservertest

// The order history and code check road: the orders of user1's customer
// listed, three of them checked, the list sorted and the checked rows
// written to CSV; and a short code the stand-in knows checked and priced.
#include "main/orders/UnitB1K1Check.h"
#include "main/orders/UnitOrderedGet.h"
#include "shared/text/CsvCodec.h"
#include "tests/roads/RoadFixture.h"
#include "tests/support/TestSupport.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <iterator>

namespace roads {
namespace {

using platform::MessageAnswer;

class OrderHistoryRoad : public RoadFixture {
protected:
    // The list row that shows the order number; -1: none.
    static int orderRow(const QTableView &list, const QString &orderNumber)
    {
        return partRow(list, orderNumber);
    }
    static void clickRow(QTableView &list, int row)
    {
        const QRect rect = list.visualRect(list.model()->index(row, 2));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    }
    // The texts of a row's eight columns after its check column, as shown.
    static QStringList rowTexts(const QTableView &list, int row)
    {
        QStringList texts;
        for (int column = 1; column <= 8; ++column)
            texts << list.model()->index(row, column).data().toString();
        return texts;
    }
    // The row the user should see for an order, from the maker's own rows:
    // status and kind as named for the order, the rest as the server holds
    // it, days as "YYYY/MM/DD".
    static QStringList expectedRow(const QString &orderNumber, const QString &status, const QString &kind)
    {
        const QList<QStringList> rows = standIn->makerSideQuery(
            "SELECT LTRIM(CHUNO), SINACD, SCATALOG, SURYO, NVSDAY, KAKUTEINOUKI FROM CHUMON20 WHERE LTRIM(CHUNO) = ?1 "
            "UNION ALL SELECT LTRIM(CHUNO), SINACD, SCATALOG, SURYO, NVSDAY, KAKUTEINOUKI FROM CHUMON21 "
            "WHERE LTRIM(CHUNO) = ?1",
            {orderNumber.toStdString()});
        if (rows.size() != 1) {
            ADD_FAILURE() << orderNumber.toStdString() << ": " << rows.size() << " rows";
            return {};
        }
        const auto day = [](const QString &ymd) { return ymd.left(4) + u'/' + ymd.mid(4, 2) + u'/' + ymd.mid(6, 2); };
        const QStringList &r = rows.front();
        return {status, kind, r[0], r[1], r[2], r[3], day(r[4]), day(r[5])};
    }
};

// The customer's orders since November 2023 by their order numbers, with
// the status and kind each is shown with.
struct ShownOrder {
    const char *number;
    const char *status;
    const char *kind;
};
const ShownOrder kOrders[] = {
    {"PO-1001", "受注", "規格品"}, {"PO-1002", "", "ナビ短"},       {"PO-0901", "", "規格品"},
    {"PO-3001", "受注", "ナビ短"}, {"PO-3002", "出荷", "ｶﾊﾟﾜﾝ"},
};

TEST_F(OrderHistoryRoad, TheCheckedOrdersAreExportedAfterASortAsShown)
{
    TfrmOrderedGet *history = nullptr;
    // Three of the customer's orders by their order numbers: two of last
    // month (one received, one shipped), one of two years ago.
    const QStringList checked = {QStringLiteral("PO-1002"), QStringLiteral("PO-3001"), QStringLiteral("PO-3002")};
    const QString csv = folder + QStringLiteral("/exports/orders.csv");
    walk({
        {"発注実績から探す, 検索 since 2023 with the login",
         [&] {
             // The screen asks for the login as soon as it shows.
             toolbarItem("tbtnKanri", QStringLiteral("発注実績から探す"), {loginDialogAnswer()});
             ASSERT_TRUE(history = activeTab<TfrmOrderedGet>()) << messagesText().toStdString();
             ASSERT_TRUE(testsupport::waitUntil([&] { return !history->edtTokucd->text().isEmpty(); }))
                 << dialogsText().toStdString();
             // Orders since November 2023, the oldest the customer has.
             history->edtNvsdayFrom->selectAll();
             typeText(history->edtNvsdayFrom, QStringLiteral("2023/11/01"));
             QTest::mouseClick(history->sbtnKensaku, Qt::LeftButton);
             ASSERT_TRUE(testsupport::waitUntil([&] {
                 return history->lblResult->text().endsWith(QStringLiteral("件が一致しました"));
             })) << listText(*history->lvOrderedList).toStdString() << "\n" << messagesText().toStdString();
             // The customer's own orders, and no other customer's.
             EXPECT_EQ(history->lvOrderedList->model()->rowCount(), int(std::size(kOrders)))
                 << listText(*history->lvOrderedList).toStdString();
             EXPECT_LT(orderRow(*history->lvOrderedList, QStringLiteral("PO-2001")), 0);
         }},
        {"three orders checked, and only they",
         [&] {
             QTableView &list = *history->lvOrderedList;
             const auto isChecked = [&](int row) {
                 return list.model()->index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
             };
             for (int row = 0; row < list.model()->rowCount(); ++row) {
                 bool wanted = false;
                 for (const QString &order : checked)
                     wanted = wanted || orderRow(list, order) == row;
                 if (isChecked(row) != wanted)
                     clickRow(list, row);
                 EXPECT_EQ(isChecked(row), wanted) << "row " << row;
             }
         }},
        {"a column's caption clicked",
         [&] {
             QHeaderView *header = history->lvOrderedList->horizontalHeader();
             const int x = header->sectionViewportPosition(2) + header->sectionSize(2) / 2;
             QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
         }},
        {"結果をCSV出力",
         [&] {
             QDir().mkpath(QFileInfo(csv).absolutePath());
             ui.expectBox(QStringLiteral("チェックした検索結果をＣＳＶデータ出力します。"), MessageAnswer::Yes);
             ui.expectBox(QStringLiteral("3件を出力しました。"));
             ui.queueDialogAnswer(fileDialogAnswer(csv));
             QTest::mouseClick(history->sbtnExport, Qt::LeftButton);
             ASSERT_TRUE(testsupport::waitUntil([&] { return QFileInfo(csv).isFile() && !history->Busy(); }))
                 << messagesText().toStdString();
         }},
    });
    if (HasFatalFailure())
        return;
    // The customer the login found, and every row as the list shows it.
    EXPECT_EQ((QStringList{history->edtTokucd->text(), history->edtShamei->text(), history->edtBusho->text(),
                           history->edtTantou->text()}),
              (QStringList{QStringLiteral("C00001"), QStringLiteral("株式会社サンプル機械"), QStringLiteral("設計部"),
                           QStringLiteral("山田 太郎")}));
    EXPECT_EQ(history->lblResult->text(), QStringLiteral("5件が一致しました"));
    const QTableView &list = *history->lvOrderedList;
    for (const ShownOrder &order : kOrders) {
        SCOPED_TRACE(order.number);
        const int row = orderRow(list, QString::fromUtf8(order.number));
        ASSERT_GE(row, 0) << listText(list).toStdString();
        const QStringList expected =
            expectedRow(QString::fromUtf8(order.number), QString::fromUtf8(order.status), QString::fromUtf8(order.kind));
        EXPECT_EQ(rowTexts(list, row), expected);
    }
    // The file as the CSV reader takes it: the header, then exactly the
    // checked orders with every field as the list showed it, in the list's
    // order.
    QList<QStringList> inListOrder;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        if (checked.contains(list.model()->index(row, 3).data().toString()))
            inListOrder << rowTexts(list, row);
    ASSERT_EQ(inListOrder.size(), checked.size()) << listText(list).toStdString();
    const QList<QStringList> rows = brixo::csv::ReadRows(testsupport::readFile(csv));
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.front(), (QStringList{QStringLiteral("状況"), QStringLiteral("種別"), QStringLiteral("お客様注文番号"),
                                         QStringLiteral("発注型式"), QStringLiteral("内部コード"), QStringLiteral("数量"),
                                         QStringLiteral("注文日"), QStringLiteral("出荷日")}));
    EXPECT_EQ(rows.mid(1), inListOrder);
}

TEST_F(OrderHistoryRoad, AKnownShortCodeIsCheckedAndPricedAsTheStandInQuotes)
{
    const QString shortCode = QStringLiteral("B1-SFA-26000001");
    TfrmB1K1Check *check = nullptr;
    walk({
        {"設計済み型式確認",
         [&] {
             toolbarItem("tbtnMente", QStringLiteral("設計済み型式確認\r\n（B1・K1型式確認）"));
             ASSERT_TRUE(check = activeTab<TfrmB1K1Check>()) << messagesText().toStdString();
         }},
        {"the short code, checked",
         [&] {
             QLineEdit *code = check->findChild<QLineEdit *>(QStringLiteral("edtSinacd1"));
             ASSERT_TRUE(code);
             typeText(code, shortCode);
             clickButton(*check, QStringLiteral("btnCheck1"));
             ASSERT_TRUE(testsupport::waitUntil([&] { return !check->Busy(); }));
             EXPECT_EQ(check->findChild<QLineEdit *>(QStringLiteral("edtResult1"))->text(),
                       QStringLiteral("検索完了！！"))
                 << messagesText().toStdString();
             // The code it stands for with its length, and that code's
             // catalogue name.
             const QList<QStringList> saved = standIn->makerSideQuery(
                 "SELECT SCATALOG FROM KAPA1DRAW WHERE SINACD = ?", {shortCode.toStdString()});
             ASSERT_EQ(saved.size(), 1);
             const QString full = saved.front().front();
             EXPECT_EQ(check->findChild<QLineEdit *>(QStringLiteral("edtCatalogCode1"))->text(),
                       full + QStringLiteral("   (") + QString::number(full.size()) + QStringLiteral("桁)"));
             EXPECT_EQ(check->findChild<QLabel *>(QStringLiteral("lbCatalogCode1"))->text(), full);
             EXPECT_TRUE(check->findChild<QLineEdit *>(QStringLiteral("edtSinaName1"))
                             ->text()
                             .startsWith(QStringLiteral("ストレートシャフト 両端止め輪溝  (")))
                 << check->findChild<QLineEdit *>(QStringLiteral("edtSinaName1"))->text().toStdString();
         }},
        {"価格を確認: the price sheet",
         [&] {
             const QString sheet = documentOpenedBy(*check, QStringLiteral("btnKakaku1"));
             // Priced as the code it stands for, shown as "B1短縮前" with its
             // length.
             const QString code =
                 check->findChild<QLineEdit *>(QStringLiteral("edtCatalogCode1"))->text().section(u' ', 0, 0);
             ASSERT_FALSE(code.isEmpty());
             SCOPED_TRACE(code.toStdString());
             expectPriceSheetTiers(sheet, code);
         }},
    });
}

} // namespace
} // namespace roads

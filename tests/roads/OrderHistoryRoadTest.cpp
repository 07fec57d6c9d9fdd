// The order history and code check road: the orders of user1's customer
// listed, two of them checked, the list sorted and the checked rows written
// to CSV; and a short code the stand-in knows checked and priced.
#include "main/orders/UnitB1K1Check.h"
#include "main/orders/UnitOrderedGet.h"
#include "shared/text/CsvCodec.h"
#include "tests/roads/RoadFixture.h"
#include "tests/support/TestSupport.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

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
};

TEST_F(OrderHistoryRoad, TheTwoCheckedOrdersAreExportedAfterASort)
{
    TfrmOrderedGet *history = nullptr;
    // Two of the customer's orders by their order numbers: one of last month,
    // one of two years ago.
    const QStringList checked = {QStringLiteral("PO-1002"), QStringLiteral("PO-3001")};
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
                 return orderRow(*history->lvOrderedList, checked[0]) >= 0 &&
                        orderRow(*history->lvOrderedList, checked[1]) >= 0;
             })) << listText(*history->lvOrderedList).toStdString() << "\n" << messagesText().toStdString();
             // The customer's own orders, and no other customer's.
             EXPECT_EQ(history->lvOrderedList->model()->rowCount(), 5)
                 << listText(*history->lvOrderedList).toStdString();
             EXPECT_LT(orderRow(*history->lvOrderedList, QStringLiteral("PO-2001")), 0);
         }},
        {"two orders checked, and only they",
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
             ui.expectBox(QStringLiteral("2件を出力しました。"));
             ui.queueDialogAnswer(fileDialogAnswer(csv));
             QTest::mouseClick(history->sbtnExport, Qt::LeftButton);
             ASSERT_TRUE(testsupport::waitUntil([&] { return QFileInfo(csv).isFile() && !history->Busy(); }))
                 << messagesText().toStdString();
         }},
    });
    if (HasFatalFailure())
        return;
    // The rows as the CSV reader takes them: the header, then exactly the
    // checked orders.
    const QList<QStringList> rows = brixo::csv::ReadRows(testsupport::readFile(csv));
    ASSERT_FALSE(rows.isEmpty());
    QStringList exported;
    for (const QStringList &row : rows.mid(1))
        for (const QString &field : row)
            if (checked.contains(field.trimmed()))
                exported << field.trimmed();
    exported.sort();
    EXPECT_EQ(rows.size(), 3) << rows.size() - 1 << " rows exported";
    EXPECT_EQ(exported, checked);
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

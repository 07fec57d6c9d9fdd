// The special-order road: a code outside the standard drawn and sent as a
// request from its request dialog (where Enter in a quantity starts
// nothing), answered at the maker's desk of the stand-in, its answer saved
// as a part file from the special-estimate list, and that file read again
// into the design tab, on its special order code.
#include "main/design/UnitOrun.h"
#include "main/special/UnitKikakugaiInput.h"
#include "main/special/UnitKikakugaiList.h"
#include "tests/roads/RoadFixture.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QWebEngineView>

namespace roads {
namespace {

using platform::MessageAnswer;

const QString kSpecialCode = QStringLiteral("SFA-S45C-D20-L1500");

class SpecialOrderRoad : public RoadFixture {
protected:
    // Enter in each shown quantity edit of the request dialog: no button of
    // the dialog is pressed by it and the dialog stays.
    static void enterInEachQuantity(TfrmKikakugaiInput &dialog)
    {
        QStringList pressed;
        QList<QMetaObject::Connection> watches;
        for (QAbstractButton *b : dialog.findChildren<QAbstractButton *>())
            watches << QObject::connect(b, &QAbstractButton::clicked, [&pressed, b] { pressed << b->text(); });
        bool finished = false;
        watches << QObject::connect(&dialog, &QDialog::finished, [&finished] { finished = true; });
        int edits = 0;
        QStringList started; // what Enter in which edit pressed
        for (int i = 0; i < 5; ++i)
            for (QLineEdit *edit : {dialog.edtMin[i], dialog.edtMax[i]}) {
                if (!edit->isVisible() || !edit->isEnabled())
                    continue;
                ++edits;
                edit->setFocus();
                QTest::keyClick(edit, Qt::Key_Return);
                if (!pressed.isEmpty())
                    started << QStringLiteral("range %1: %2").arg(i + 1).arg(pressed.join(u',').replace(u'\n', u' '));
                pressed.clear();
            }
        EXPECT_GT(edits, 0);
        EXPECT_TRUE(started.isEmpty()) << "Enter in a quantity pressed " << started.join(u"; "_qs).toStdString();
        EXPECT_FALSE(finished) << "Enter in a quantity closed the dialog";
        for (const QMetaObject::Connection &c : watches)
            QObject::disconnect(c);
    }

    // The stand-in's requests of user1 for the code.
    static QStringList requestsOfTheCode()
    {
        QStringList numbers;
        for (const QStringList &row : standIn->makerSideQuery(
                 "SELECT l.UKE_NO FROM BRIXO_ER_LIST l JOIN BRIXO_ER_DETAIL d ON d.UKE_NO = l.UKE_NO "
                 "WHERE d.CATALOGCODE = ?1 AND l.LOGINID = 'user1' ORDER BY l.UKE_NO",
                 {kSpecialCode.toStdString()}))
            numbers << row.value(0);
        return numbers;
    }
};

TEST_F(SpecialOrderRoad, AnAnsweredRequestIsSavedAndOpensOnItsSpecialCode)
{
    TfrmOrun *design = nullptr;
    TfrmKikakugaiList *list = nullptr;
    QTableView *requests = nullptr; // the list's rows
    QString number, key, saved; // the request's number and estimate key, the part file
    walk({
        {"the code outside the standard", [&] { ASSERT_TRUE(design = designCode(kSpecialCode)); }},
        {"図面作成", [&] { makeDrawing(*design); }},
        {"特注見積: the login, Enter in each quantity, then 見積依頼実行(ｵﾝﾗｲﾝ)",
         [&] {
             const QStringList before = requestsOfTheCode();
             ui.queueDialogAnswer(loginDialogAnswer());
             ui.queueDialogAnswer([&](QDialog &dialog) {
                 auto *request = qobject_cast<TfrmKikakugaiInput *>(&dialog);
                 ASSERT_TRUE(request) << dialog.metaObject()->className();
                 enterInEachQuantity(*request);
                 request->rbtnOnline->click();
                 ui.expectBox(QStringLiteral("見積依頼実行(ｵﾝﾗｲﾝ)を行います。よろしいですか？"), MessageAnswer::Ok);
                 ui.expectBox(QStringLiteral("見積依頼実行(ｵﾝﾗｲﾝ)を送信完了しました。"));
                 request->btnExecute->click();
             });
             clickButton(*design, QStringLiteral("特注見積"));
             ASSERT_TRUE(testsupport::waitUntil([&] { return requestsOfTheCode().size() == before.size() + 1; }))
                 << messagesText().toStdString() << "\n" << dialogsText().toStdString();
             number = requestsOfTheCode().last();
         }},
        {"the maker's desk: under estimate, a range-1 price, registered",
         [&] {
             const std::string n = number.toStdString();
             std::string out;
             ASSERT_EQ(standIn->adminCommand({"status", n, "2"}, &out), 0) << out;
             ASSERT_EQ(standIn->adminCommand({"answer", n, "MUKOU=0", "R1_URI=12000", "R1_NOKI=8"}, &out), 0) << out;
             ASSERT_EQ(standIn->adminCommand({"status", n, "6"}, &out), 0) << out;
         }},
        {"見積・発注 → 規格外品の見積依頼, 表示更新",
         [&] {
             toolbarItem("tbtnOrder", QStringLiteral("規格外品の見積依頼"));
             ASSERT_TRUE(list = activeTab<TfrmKikakugaiList>()) << messagesText().toStdString();
             ASSERT_TRUE(requests = list->findChild<QTableView *>(QStringLiteral("lvERList")));
             clickButton(*list, QStringLiteral("sbtnKensaku"));
             key = standIn->makerSideQuery("SELECT ERKANRI_KEY FROM BRIXO_ER_LIST WHERE UKE_NO = ?1",
                                           {number.toStdString()})
                       .value(0)
                       .value(0);
             ASSERT_FALSE(key.isEmpty());
             ASSERT_TRUE(testsupport::waitUntil([&] { return partRow(*requests, key) >= 0; }))
                 << listText(*requests).toStdString();
         }},
        {"見積結果確認, 見積結果保存 with a name",
         [&] {
             const int row = partRow(*requests, key);
             const QRect rect = requests->visualRect(requests->model()->index(row, 1));
             QTest::mouseClick(requests->viewport(), Qt::LeftButton, {}, rect.center());
             ui.queueDialogAnswer([&](QDialog &dialog) {
                 auto *answer = qobject_cast<TfrmKikakugaiInput *>(&dialog);
                 ASSERT_TRUE(answer) << dialog.metaObject()->className();
                 clickButton(dialog, QStringLiteral("見積結果をファイルとして部品保存する"));
                 clickButton(dialog, QStringLiteral("見積結果保存"));
             });
             ui.queueDialogAnswer([](QDialog &name) {
                 auto *edit = name.findChild<QLineEdit *>(QStringLiteral("edtSinaName"));
                 ASSERT_TRUE(edit);
                 typeText(edit, QStringLiteral("特注シャフト"));
                 clickButton(name, QStringLiteral("部品保存"));
             });
             Proposed proposed;
             ui.queueDialogAnswer(fileDialogAnswer(QString(), &proposed));
             ui.expectBox(QStringLiteral("部品保存しました。処理が完了したので、見積依頼一覧から削除しました。"));
             clickButton(*list, QStringLiteral("見積結果確認"));
             ASSERT_FALSE(proposed.name.isEmpty()) << messagesText().toStdString() << "\n"
                                                    << dialogsText().toStdString();
             saved = proposed.folder + u'/' + proposed.name;
             ASSERT_TRUE(QFileInfo(saved).isFile()) << saved.toStdString() << "\n" << messagesText().toStdString();
         }},
        {"部品読込 on the design tab: the saved part",
         [&] {
             const brixo::TOrunFILE image = readPartFile(saved);
             ASSERT_EQ(image.Parts.size(), 1u);
             const QString special = image.Parts.front().sinacd.text();
             ASSERT_TRUE(special.startsWith(u"T1-"_qs)) << special.toStdString();
             EXPECT_EQ(image.Parts.front().USER_SINANM.text(), QStringLiteral("特注シャフト"));
             EXPECT_EQ(image.Parts.front().PriceTiers[0].URI.get(), 12000);
             activateTab(design);
             ui.expectBox(QStringLiteral("設計途中のデータは破棄されます。部品を読込みますか？"), MessageAnswer::Yes);
             ui.queueDialogAnswer(fileDialogAnswer(saved));
             clickButton(*design, QStringLiteral("sbtnReadParts"));
             ASSERT_TRUE(testsupport::waitUntil([&] { return !design->Busy() && design->FilePath() == saved; }))
                 << messagesText().toStdString() << "\n" << dialogsText().toStdString();
             EXPECT_EQ(design->Controller().CurrentPart.sinacd.text(), special);
             EXPECT_TRUE(pageShows(*design->OrunBrowser, QStringLiteral("Orun.state.sinacd"), kSpecialCode))
                 << evaluate(*design->OrunBrowser, QStringLiteral("Orun.state.sinacd")).toStdString();
         }},
    });
}

} // namespace
} // namespace roads

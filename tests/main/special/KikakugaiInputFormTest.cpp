// The request dialog's form offscreen: the confirmation is read-only, an
// edit counts as a change only after the set-up tick, and a re-estimate
// that changes nothing is refused.
#include "main/special/UnitKikakugaiInput.h"
#include "tests/main/special/KikakugaiInputFixture.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

namespace kikakugaitest {
namespace {

using platform::MessageAnswer;

class KikakugaiInputForm : public InputFixture {
protected:
    std::unique_ptr<TfrmKikakugaiInput> shown(TInputMode mode)
    {
        auto form = std::make_unique<TfrmKikakugaiInput>(nullptr, context());
        TKikakugaiDialogCall call;
        call.Mode = static_cast<TKikakugaiDialogMode>(mode);
        call.Customer = &customer;
        call.Request = &request;
        call.Part = &part;
        call.List = &list;
        form->Open(call);
        form->show();
        return form;
    }
};

TEST_F(KikakugaiInputForm, TheConfirmationShowsTheRequestReadOnly)
{
    answered("2");
    auto form = shown(TInputMode::Confirmation);
    EXPECT_EQ(form->width(), 900);
    EXPECT_EQ(form->windowTitle(), "ブリクソ特注見積依頼　【見積内容確認】");
    EXPECT_EQ(form->pages->currentIndex(), 0);
    EXPECT_EQ(form->edtMax[1]->text(), "9");
    EXPECT_TRUE(form->memTokki->isReadOnly());
    EXPECT_EQ(form->memTokki->toPlainText(), "面取り\nC1");
    EXPECT_FALSE(form->edtMin[0]->isEnabled());
    EXPECT_FALSE(form->rbtnFax->isEnabled());
    EXPECT_TRUE(form->rbtnOnline->isChecked());
    EXPECT_FALSE(form->btnExecute->isVisible());
    QTest::mouseClick(form->btnClose, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

TEST_F(KikakugaiInputForm, AnEditCountsOnlyAfterTheSetUpTick)
{
    answered("5");
    auto form = shown(TInputMode::Confirmation);
    TKikakugaiInputController &c = form->Controller();
    EXPECT_TRUE(c.EditTimer.isActive());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !c.EditTimer.isActive(); }));
    EXPECT_FALSE(c.Changed);
    form->memTokki->setReadOnly(false);
    form->memTokki->setPlainText(QStringLiteral("追記"));
    EXPECT_TRUE(c.Changed);
    EXPECT_EQ(c.Controls.memTokki.Text, "追記");
}

TEST_F(KikakugaiInputForm, AReEstimateThatChangesNothingIsRefused)
{
    answered("5");
    auto form = shown(TInputMode::Answer);
    EXPECT_EQ(form->pages->currentIndex(), 1);
    EXPECT_TRUE(form->rbtnHenkou->isChecked());
    EXPECT_FALSE(form->btnHenkou->isEnabled());
    QTest::mouseClick(form->rbtnHenkou, Qt::LeftButton);
    ASSERT_TRUE(form->btnHenkou->isEnabled());
    ui.queueAnswer(MessageAnswer::Ok);
    QTest::mouseClick(form->btnHenkou, Qt::LeftButton);
    EXPECT_EQ(form->pages->currentIndex(), 0);
    EXPECT_EQ(form->btnExecute->text(), "数量変更再見積実行(ｵﾝﾗｲﾝ)");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !form->Controller().EditTimer.isActive(); }));
    QTest::mouseClick(form->btnExecute, Qt::LeftButton);
    EXPECT_EQ(messageTexts().last(), "データが何も変更されていません。");

    form->edtMax[1]->clear();
    QTest::keyClicks(form->edtMax[1], "19");
    ui.queueAnswer(MessageAnswer::Ok);
    QTest::mouseClick(form->btnExecute, Qt::LeftButton);
    ASSERT_FALSE(sql.requests.empty());
    EXPECT_TRUE(sql.requests.back()[0].contains("R2_MAX = 19"));
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

} // namespace
} // namespace kikakugaitest

// The request dialog's form offscreen: the confirmation is read-only, an
// edit counts as a change only after the set-up tick, a re-estimate that
// changes nothing is refused, the notes take 500 bytes and a longer stored
// note goes back as it was, Enter starts nothing, Escape is the close box,
// the fixed captions stay, the administrator's dialog fits in 800 and the
// discard comment in 100 bytes.
#include "main/special/UnitKikakugaiInput.h"
#include "platform/AnsiQt.h"
#include "tests/main/special/KikakugaiInputFixture.h"
#include "tests/support/EnterButtons.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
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
        form->Open(dialogCall(mode, customer, request, part, list));
        form->show();
        return form;
    }
    // Typed one character at a time, as a keyboard or an input method gives them.
    static void type(QWidget *w, const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void newRequest()
    {
        request.Clear();
        request.CATALOGCODE = QStringLiteral("SFA-S45C-D20-L1500");
        request.SINANM = QStringLiteral("シャフト");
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

// The notes take 320 characters and 500 bytes, whichever comes first, as
// they are typed or pasted: what the user sees is what the request stores.
TEST_F(KikakugaiInputForm, TheNotesTakeWhatTheRequestStores)
{
    newRequest();
    auto form = shown(TInputMode::NewRequest);
    TKikakugaiInputController &c = form->Controller();
    type(form->memTokki, QString(320, u'注'));
    EXPECT_EQ(form->memTokki->toPlainText(), QString(250, u'注'));
    EXPECT_EQ(c.Controls.lbKeta.Text, QStringLiteral("500 桁"));
    c.StoreInput();
    EXPECT_EQ(request.BIKOU.text(), QString(250, u'注'));

    form->memTokki->clear();
    type(form->memTokki, QString(330, u'a'));
    EXPECT_EQ(form->memTokki->toPlainText(), QString(320, u'a'));
    form->memTokki->clear();
    type(form->memTokki, QStringLiteral("一行目"));
    QTest::keyClick(form->memTokki, Qt::Key_Return);
    QApplication::clipboard()->setText(QString(300, u'二'));
    QTest::keyClick(form->memTokki, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->memTokki->toPlainText(), QStringLiteral("一行目\n") + QString(246, u'二')); // 7 + 492 bytes
    c.StoreInput();
    EXPECT_EQ(request.BIKOU.text(), QStringLiteral("一行目\x01") + QString(246, u'二'));
}

// A stored note longer than the edit takes (another program's) shows whole,
// takes no more typing, and goes back as it was with a changed range.
TEST_F(KikakugaiInputForm, ALongerStoredNoteGoesBackAsItWasWithAChangedRange)
{
    answered("5");
    const QString note = QString(290, u'注') + QChar(1) + QStringLiteral("ｶﾀｶﾅ0123456789ABCDE");
    ASSERT_EQ(platform::ansi::ansiLength(note), 600);
    request.BIKOU = note;
    auto form = shown(TInputMode::Answer);
    QTest::mouseClick(form->rbtnHenkou, Qt::LeftButton);
    ui.queueAnswer(MessageAnswer::Ok);
    QTest::mouseClick(form->btnHenkou, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !form->Controller().EditTimer.isActive(); }));
    const QString shown = QString(290, u'注') + QStringLiteral("\nｶﾀｶﾅ0123456789ABCDE");
    EXPECT_EQ(form->memTokki->toPlainText(), shown);
    EXPECT_EQ(form->Controller().Controls.lbKeta.Text, QStringLiteral("600 桁"));
    type(form->memTokki, QStringLiteral("追記"));
    EXPECT_EQ(form->memTokki->toPlainText(), shown);

    form->edtMax[1]->clear();
    QTest::keyClicks(form->edtMax[1], "19");
    ui.queueAnswer(MessageAnswer::Ok);
    QTest::mouseClick(form->btnExecute, Qt::LeftButton);
    ASSERT_FALSE(sql.requests.empty());
    const QString update = sql.requests.back()[0];
    EXPECT_TRUE(update.contains("R2_MAX = 19"));
    EXPECT_TRUE(update.contains("BIKOU = '" + note + "'")) << update.toStdString();
}

// Enter starts nothing in either page: no button is the dialog's default, a
// quantity edit passes the focus on as Tab does, and Enter on the focused
// 閉じる leaves the dialog open (Space presses it).
TEST_F(KikakugaiInputForm, EnterInAnyEditOrRadioButtonStartsNothing)
{
    admin = true; // with the status and customer boxes
    for (const TInputMode mode : {TInputMode::NewRequest, TInputMode::Answer}) {
        SCOPED_TRACE(int(mode));
        if (mode == TInputMode::NewRequest)
            newRequest();
        else
            answered("5");
        auto form = shown(mode);
        QPushButton *close = mode == TInputMode::Answer ? form->findChild<QPushButton *>("btnClose2") : form->btnClose;
        ASSERT_TRUE(close);
        EXPECT_EQ(form->focusWidget(), close);
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(testsupport::waitUntilActive(form.get()));
        ui.clear();
        sql.requests.clear(); // the revision history of the set-up

        QList<QWidget *> pressed;
        for (QWidget *w : form->findChildren<QWidget *>()) {
            const bool field = qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
                               qobject_cast<QRadioButton *>(w) || qobject_cast<QCheckBox *>(w);
            if (!field || !w->isVisible() || !w->isEnabled())
                continue;
            w->setFocus();
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
                QTest::keyClick(w, key);
            pressed << w;
        }
        EXPECT_GE(pressed.size(), mode == TInputMode::NewRequest ? 20 : 8);
        QTest::keyClick(close, Qt::Key_Return);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(drawing.prints.empty());
        EXPECT_EQ(list.drawings, 0);
        EXPECT_TRUE(started.isEmpty() && opened.isEmpty()) << started.size() << opened.join(' ').toStdString();
        EXPECT_TRUE(sql.requests.empty());
        EXPECT_EQ(messageTexts(), QStringList()); // no question of a command either
        EXPECT_TRUE(testsupport::EnterButtons(*form).isEmpty()) << testsupport::EnterButtons(*form).join(' ').toStdString();

        QTest::keyClick(close, Qt::Key_Space);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), QDialog::Rejected);
    }
}

// Escape answers as the close box does: refused while work runs, so the
// dialog cannot go away under a send.
TEST_F(KikakugaiInputForm, EscapeClosesOnlyWhenTheCloseBoxWould)
{
    newRequest();
    auto form = shown(TInputMode::NewRequest);
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(testsupport::waitUntilActive(form.get()));
    TKikakugaiInputController &c = form->Controller();
    c.Controls.btnClose.Enabled = false;
    for (QWidget *w : {static_cast<QWidget *>(form->edtMin[0]), static_cast<QWidget *>(form->btnClose)}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(form->isVisible());
    }
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());

    c.Controls.btnClose.Enabled = true;
    form->edtMin[0]->setFocus();
    QTest::keyClick(form->edtMin[0], Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

TEST_F(KikakugaiInputForm, EnterInAQuantityEditMovesOnAsTab)
{
    newRequest();
    auto form = shown(TInputMode::NewRequest);
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(testsupport::waitUntilActive(form.get()));
    for (int i = 0; i < 5; ++i) {
        form->edtMin[i]->setFocus();
        QTest::keyClick(form->edtMin[i], Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), form->edtMax[i]) << i;
    }
}

// The comment goes into a column of 100 bytes: the edit takes no more, cut
// at a character boundary, and the discard sends what it shows.
TEST_F(KikakugaiInputForm, TheDiscardCommentTakesAHundredBytes)
{
    answered("5");
    auto form = shown(TInputMode::Answer);
    QTest::mouseClick(form->findChild<QRadioButton *>("rbtnMiokuri"), Qt::LeftButton);
    QTest::mouseClick(form->findChild<QRadioButton *>("rbtnA3"), Qt::LeftButton);
    auto *comment = form->findChild<QLineEdit *>("edtComment");
    ASSERT_TRUE(comment->isEnabled());
    type(comment, "理由" + QString(58, u'あ'));
    EXPECT_EQ(comment->text(), "理由" + QString(48, u'あ'));
    type(comment, "x");
    EXPECT_EQ(comment->text(), "理由" + QString(48, u'あ'));
    comment->setCursorPosition(0);
    QTest::keyClick(comment, Qt::Key_Backspace); // nothing before the cursor
    QTest::keyClick(comment, Qt::Key_Delete);
    type(comment, "ab");
    EXPECT_EQ(comment->text(), "ab由" + QString(48, u'あ'));

    ui.queueAnswer(MessageAnswer::Ok);
    QTest::mouseClick(form->findChild<QPushButton *>("btnMiokuri"), Qt::LeftButton);
    ASSERT_FALSE(sql.requests.empty());
    EXPECT_TRUE(sql.requests.back().join(' ').contains("USER_MEMO = 'ab由" + QString(48, u'あ') + "'"))
        << sql.requests.back().join(' ').toStdString();
}

// The administrator's dialog, with its status and customer boxes, is at most
// 800 high in every mode, without squeezing its contents.
TEST_F(KikakugaiInputForm, TheAdministratorsDialogIsAtMost800High)
{
    admin = true;
    for (const TInputMode mode :
         {TInputMode::NewRequest, TInputMode::Change, TInputMode::Answer, TInputMode::Confirmation}) {
        if (mode == TInputMode::NewRequest)
            newRequest();
        else
            answered("5");
        auto form = shown(mode);
        QCoreApplication::processEvents();
        EXPECT_LE(form->height(), 800) << int(mode);
        EXPECT_LE(form->minimumSizeHint().height(), 800) << int(mode);
        EXPECT_GE(form->height(), form->minimumSizeHint().height()) << int(mode);
    }
}

// The fixed captions keep their texts through every set-up and refresh.
TEST_F(KikakugaiInputForm, FixedCaptionsStayAfterTheSetUp)
{
    online = false; // a new request by FAX shows its reference number
    for (const TInputMode mode : {TInputMode::NewRequest, TInputMode::Confirmation, TInputMode::Answer}) {
        if (mode == TInputMode::NewRequest)
            newRequest();
        else
            answered("5");
        auto form = shown(mode);
        const auto caption = [&](const char *name) { return form->findChild<QLabel *>(name)->text(); };
        EXPECT_EQ(caption("lbQueno"), "お問合せ番号：") << int(mode);
        EXPECT_EQ(caption("lbERKanrikey"), "見積管理キー：") << int(mode);
        EXPECT_EQ(caption("lbTax"), "＊単価に消費税は含んでおりません") << int(mode);
    }
}

} // namespace
} // namespace kikakugaitest

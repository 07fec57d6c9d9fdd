// The settings form, the wizard and the notice as the program shows them
// (offscreen): each entry point's page, what the controls call, what the
// user sees.
#include "main/core/BrixoProgramScreens.h"
#include "main/settings/UnitKaiinTouroku.h"
#include "main/settings/UnitNewsBord.h"
#include "main/settings/UnitSetting.h"
#include "tests/main/core/TopWindowFixture.h"
#include "tests/main/settings/SettingsFixture.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

namespace {

using namespace settingstest;
using platform::MessageAnswer;

// Every form here starts with a stored EC member and login ID, set before the data module starts
// so it reads them.
class SettingForms : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        userValues({{"MemberType", "EC"}, {"LoginID", "user1"}});
        start();
    }
    // The form is put on the requested page and the messages raised while building it are cleared.
    std::unique_ptr<TfrmSetting> form(int page)
    {
        auto made = std::make_unique<TfrmSetting>(nullptr, settingContext());
        made->SetPage(page);
        ui.clear();
        return made;
    }
};

// Every page the callers ask for, through the program's screens.
class SettingPages : public SettingForms, public ::testing::WithParamInterface<int> {};

// The dialog answer inspects the modal form while it is shown and then closes it, so ShowModal
// returns Rejected; the reset button is visible only on page 1.
TEST_P(SettingPages, TheProgramShowsTheFormOnTheCallersPage)
{
    TBrixoProgramScreens program;
    RecordingTopLink link;
    program.SetTopLink(&link);
    int shownPage = -1;
    bool resetShown = false;
    ui.queueDialogAnswer([&](QDialog &dialog) {
        auto &settingsForm = dynamic_cast<TfrmSetting &>(dialog);
        shownPage = settingsForm.PageCtl->currentIndex();
        resetShown = settingsForm.btnReset->isVisibleTo(&settingsForm);
        settingsForm.btnClose->click();
    });
    TBrixoDialogArgs args;
    args.Page = GetParam();
    EXPECT_EQ(program.ShowModal(TBrixoScreen::Setting, nullptr, args), QDialog::Rejected);
    ASSERT_EQ(ui.dialogs().size(), 1);
    EXPECT_EQ(ui.dialogs()[0].caption, "環境設定");
    EXPECT_EQ(shownPage, GetParam());
    EXPECT_EQ(resetShown, GetParam() == 1);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingPages, ::testing::Values(0, 1, 2, 3));

// The wizard opens on each requested page with the login ID from the arguments filled in.
TEST_F(SettingForms, TheProgramOpensTheWizardOnItsPageWithTheStoredLogin)
{
    TBrixoProgramScreens program;
    EXPECT_TRUE(program.canShow(TBrixoScreen::Setting));
    EXPECT_TRUE(program.canShow(TBrixoScreen::KaiinTouroku));
    EXPECT_TRUE(program.canShow(TBrixoScreen::NewsBord));
    QList<int> pages;
    QString id;
    for (int page : {0, 3}) {
        ui.queueDialogAnswer([&](QDialog &dialog) {
            auto &wizard = dynamic_cast<TfrmKaiinTouroku &>(dialog);
            pages << wizard.Pages->currentIndex();
            id = wizard.edtLoginID->text();
        });
        TBrixoDialogArgs args;
        args.Page = page;
        args.LoginId = "user1";
        EXPECT_EQ(program.ShowModal(TBrixoScreen::KaiinTouroku, nullptr, args), QDialog::Rejected);
    }
    EXPECT_EQ(pages, (QList<int>{0, 3}));
    EXPECT_EQ(id, "user1");
    EXPECT_EQ(ui.dialogs()[0].caption, "ブリクソクラブ会員登録");
}

// The digit apply is off until an edit; closing with 16 runs the same questions as the close
// button and stays open, and Escape with 20 applies it and closes.
TEST_F(SettingForms, AnEditEnablesItsApplyButtonAndTheCloseBoxAsksAsCloseDoes)
{
    auto f = form(1);
    f->show();
    EXPECT_FALSE(f->sbtnKeta->isEnabled());
    f->sedtKeta->setValue(16);
    EXPECT_TRUE(f->sbtnKeta->isEnabled());
    ui.queueAnswer(MessageAnswer::Yes);
    f->close();
    // The refused value keeps the dialog open on its page.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(messageTexts(),
              (QStringList{"「部品保存時の設定」の更新を保存しますか？", "設定できる桁数は17以上です"}));
    f->sedtKeta->setValue(20);
    ui.queueAnswer(MessageAnswer::Yes);
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(status().SetInfo.NaviTanKeta, 20);
}

// The window must be active before the focus checks can pass; Return in the login field moves the
// focus to the password field.
TEST_F(SettingForms, TheProfileFieldsFollowTheMemberTypeAndEnterMovesOn)
{
    auto f = form(0);
    f->show();
    f->activateWindow();
    ASSERT_TRUE(testsupport::waitUntilActive(f.get()));
    EXPECT_TRUE(f->edtTokuName->isReadOnly());
    EXPECT_FALSE(f->edtTokucd->isReadOnly());
    EXPECT_FALSE(f->btnTouroku->isVisible());
    EXPECT_TRUE(f->plCheck->isVisible());
    EXPECT_EQ(f->edtLoginID->text(), "user1");
    EXPECT_EQ(f->edtPW->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f->edtPW->maxLength(), 15);
    f->edtLoginID->setFocus();
    QTest::keyClick(f->edtLoginID, Qt::Key_Return);
    EXPECT_TRUE(f->edtPW->hasFocus());

    // Typing a code enables the profile's apply; a paste of letters is refused.
    QTest::keyClicks(f->edtTokucd, "12a4b5");
    EXPECT_EQ(f->edtTokucd->text(), "1245");
    EXPECT_TRUE(f->sbtnApply->isEnabled());
    f->edtTokucd->setText("12a456");
    f->sbtnApply->click();
    EXPECT_EQ(messageTexts(), QStringList{"お客様コードは数字6桁です"});
    EXPECT_TRUE(f->edtTokucd->hasFocus());
}

// The offline box disables the two online checks and enables the other-settings apply; on page 2
// the reset button is hidden and the address stays read-only until the manual proxy is ticked.
TEST_F(SettingForms, TheOfflineBoxAndTheManualProxyChangeTheirControls)
{
    auto f = form(1);
    f->show();
    f->cbxOFFLine->click();
    EXPECT_FALSE(f->cbxVerCheck->isEnabled());
    EXPECT_FALSE(f->cbxOnlineCheck->isEnabled());
    EXPECT_TRUE(f->sbtnEtcSet->isEnabled());
    f->PageCtl->setCurrentIndex(2);
    EXPECT_FALSE(f->btnReset->isVisible());
    EXPECT_TRUE(f->edtAddress->isReadOnly());
    f->cbxUseProxy->click();
    EXPECT_FALSE(f->edtAddress->isReadOnly());
    EXPECT_TRUE(f->sbtnProxy->isEnabled());
}

TEST_F(SettingForms, TheRegistrationButtonRunsTheWizardAndTellsTheTopWindow)
{
    // The data module writes its user back when it goes: first it, then the value.
    dm.reset();
    // An unregistered user shows the register button and hides the check panel.
    userValues({{"MemberType", "NOHAVE"}});
    start();
    auto f = form(0);
    f->show();
    EXPECT_TRUE(f->btnTouroku->isVisible());
    EXPECT_FALSE(f->plCheck->isVisible());
    EXPECT_EQ(f->lbStatus->text(), "ブリクソクラブ会員　未登録です。");
    // An Accepted wizard opens on page 0, tells the top window true and closes the settings form;
    // a Rejected one tells it false.
    screens.result = QDialog::Accepted;
    f->btnTouroku->click();
    ASSERT_EQ(screens.shown.size(), 1);
    EXPECT_EQ(screens.shown[0], TBrixoScreen::KaiinTouroku);
    EXPECT_EQ(screens.args[0].Page, 0);
    EXPECT_EQ(top.memberButton, QList<bool>{true});
    EXPECT_FALSE(f->isVisible());

    // Not registered: the button stays red.
    auto again = form(0);
    again->show();
    screens.result = QDialog::Rejected;
    again->btnTouroku->click();
    EXPECT_EQ(top.memberButton, (QList<bool>{true, false}));
}

// The "hp" link opens the maker's root URL.
TEST_F(SettingForms, TheVersionPageShowsTheVersionAndTheDesk)
{
    auto f = form(3);
    EXPECT_EQ(f->lbVersion->text(), "1.90");
    EXPECT_FALSE(f->lbExeVer->text().isEmpty());
    EXPECT_EQ(f->lbDeskTel->text(), "0120-000-000");
    emit f->lbDeskHp->linkActivated("hp");
    EXPECT_EQ(opened, QStringList{settings::makerUrl("/")});
}

// The catalogue notice: the download opens in the user's browser; a tick
// turns the notice off when it closes.
TEST_F(SettingForms, TheNoticesTickIsWrittenWhenItCloses)
{
    // OpenDocument records each target, so the download is checked without starting a browser.
    TNewsBordContext context;
    context.Ui = &ui;
    context.OpenDocument = [this](const QString &target) {
        opened << target;
        return platform::StartResult{true, {}, 0};
    };
    {
        TfrmNewsBord notice(nullptr, context);
        EXPECT_EQ(notice.windowTitle(), "ブリクソ カタログPDF2011_Ver190219のインストールのご案内");
        notice.btnDownload->click();
        EXPECT_EQ(opened, QStringList{settings::makerUrl("/cp/brixo/Setup_CatalogPDF2011_Ver190219.exe")});
        notice.btnClose->click();
        EXPECT_EQ(iniValue("SETTING", "PDF_CATALOG_MES_DISP_VER190219"), "<none>");
    }
    TfrmNewsBord notice(nullptr, context);
    // The tick shows one message at once; the close box then writes "0" under the key.
    notice.cbxNoMore->click();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].text.startsWith("後でダウンロードする場合は"));
    notice.reject(); // the close box
    EXPECT_EQ(iniValue("SETTING", "PDF_CATALOG_MES_DISP_VER190219"), "0");
}

} // namespace

namespace {

using topwindow::TopWindowFixture;

// The top window's entries open the settings form on their pages.
TEST_F(TopWindowFixture, EachSettingsEntryOpensItsPage)
{
    // The version item opens page 3, the member entry page 0, and the design screen's call page 1,
    // in that order.
    screens.offered = {TBrixoScreen::Setting, TBrixoScreen::KaiinTouroku};
    start();
    for (QAction *item : window->HelpMenu()->actions())
        if (item->text() == "バージョン情報(&A)")
            item->trigger();
    window->KaiinTouroku(Qt::NoModifier); // a member: the profile
    EXPECT_TRUE(window->HasSettingsForm());
    EXPECT_FALSE(window->ShowSettingsForm(1)); // the design screen's "初期設定"
    EXPECT_EQ(screens.pagesOf(TBrixoScreen::Setting), (QList<int>{3, 0, 1}));
}

TEST_F(TopWindowFixture, TheCaptionIsBuiltAgainFromTheTitle)
{
    // The offline suffix is added and removed each time the caption is rebuilt from the title.
    start();
    EXPECT_EQ(window->windowTitle(), "アプリ版ブリクソ V1.90");
    dm->OFFLine = true;
    window->RebuildCaption();
    EXPECT_EQ(window->windowTitle(), "アプリ版ブリクソ V1.90 (ネット非接続モード）");
    dm->OFFLine = false;
    window->RebuildCaption();
    EXPECT_EQ(window->windowTitle(), "アプリ版ブリクソ V1.90");
}

} // namespace

// What the parts design form adds to its controller: the title edits' limits
// and typing rules, Enter moving on, what a user sees at the start, which
// buttons stay hidden, and which control reaches which operation.
#include "main/core/BrixoProgramScreens.h"
#include "main/core/BrixowMain.h"
#include "main/special/KikakugaiDialog.h"
#include "tests/main/core/FakeScreens.h"
#include "tests/main/design/OrunScreenFixture.h"
#include "tests/main/design/OrunTabFixture.h"
#include "tests/support/FieldEdits.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

const QStringList kTitleEdits = {u"edtUSinanm"_qs, u"edtUSinacd"_qs, u"edtBuban"_qs,  u"edtSuryo"_qs, u"edtCompany"_qs,
                                 u"edtKenzu"_qs,   u"edtSekkei"_qs,  u"edtSeizu"_qs, u"memBikou"_qs};

// A request dialog that is never shown: with it the special estimate is
// offered.
class OrunFormKikakugaiDialog : public IKikakugaiDialog {
public:
    bool Run(const TKikakugaiDialogCall &) override { return false; }
};

// A parts design tab of a work window that has the special-estimate list
// and the estimate and order screen.
class OrunForm : public OrunTabFixture {
    OrunFormKikakugaiDialog kikakugaiDialog;

protected:
    void TearDown() override
    {
        OrunTabFixture::TearDown();
        SetKikakugaiDialog(nullptr);
    }

    void SetUp() override
    {
        SetKikakugaiDialog(&kikakugaiDialog);
        // They record what they are asked to open with, and make nothing.
        for (TBrixoScreen kind : {TBrixoScreen::KikakugaiList, TBrixoScreen::EsteOrder})
            jobs.Add(kind, [this, kind](const TBrixoOpenRequest &r, QWidget *) -> TBrixoCustomForm * {
                asked << QStringList{QString::number(int(kind)), r.Sender == form ? u"form"_qs : u"?"_qs,
                                     r.CatalogCode, r.PartName, r.Part ? r.Part->sinacd.text() : u"-"_qs,
                                     r.Folder, r.FileName}
                             .join(u'|');
                return nullptr;
            });
        OrunTabFixture::SetUp();
        TBrixoOpenRequest request;
        request.Code = QStringLiteral("SFA-S45C-D20-L150");
        form = open(request);
        ASSERT_NE(form, nullptr);
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(testsupport::waitUntilActive(window));
    }

    TOrunScreenContext context() override
    {
        TOrunScreenContext c = OrunTabFixture::context();
        c.Screen.ProgramFolder = folder;
        c.Operations.AskPdfViewer = [this] { ++pdfViewerAsked; };
        c.Screen.Status = status;
        c.Operations.ControlIni = &controlIni;
        c.Screen.OpenDocument = [this](const QString &file) {
            opened << file;
            platform::StartResult result;
            result.started = true;
            return result;
        };
        return c;
    }

    template <class T = QWidget> T *control(const QString &name) const
    {
        T *w = form->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    template <class T = QWidget> T *control(const char *name) const { return control<T>(QString::fromLatin1(name)); }

    TWorkStatus *status = nullptr; // none: no user, no maintenance tools
    platform::IniFile controlIni;  // Control.ini
    int pdfViewerAsked = 0;
    QStringList opened;
    QStringList asked;
    QPointer<TfrmOrun> form;
};

// Each title text takes what the user types, pastes or commits up to the
// CP932 bytes of the part's field it fills; a longer stored text shows whole.
TEST_F(OrunForm, TitleEditsTakeTheBytesOfTheirFields)
{
    using P = brixo::TOrunParts;
    const struct {
        const char *edit;
        qsizetype bytes;
    } rows[] = {
        {"edtUSinanm", decltype(P::USER_SINANM)::capacity}, {"edtUSinacd", decltype(P::USER_SINACD)::capacity},
        {"edtBuban", decltype(P::DRAW_PART_NO)::capacity},  {"edtCompany", decltype(P::COMPANY_NAME)::capacity},
        {"edtKenzu", decltype(P::DRAWING_CHECK)::capacity}, {"edtSekkei", decltype(P::DESIGN)::capacity},
        {"edtSeizu", decltype(P::DRAFTING)::capacity},      {"memBikou", decltype(P::MEMO)::capacity},
    };
    for (const auto &row : rows)
        testsupport::ExpectEditTakesItsBytes(*form, row.edit, row.bytes);
    // The quantity takes digits only, and 99999 is above its range.
    auto *quantity = control<QLineEdit>("edtSuryo");
    QTest::keyClicks(quantity, QStringLiteral("99999999"));
    EXPECT_EQ(quantity->text(), QStringLiteral("9999"));
}

TEST_F(OrunForm, TypedTextFollowsTheFieldsRules)
{
    const struct {
        const char *edit;
        const char *typed;
        const char *shown;
    } rows[] = {
        {"edtUSinacd", "sfa-s45c-d20", "SFA-S45C-D20"}, // the drawing number is upper case
        {"edtUSinanm", "shaft-a", "shaft-a"},           // names are not
        {"edtSuryo", "65535", "65535"},
        {"edtSuryo", "65536", "6553"}, // the record holds 16 bits
        {"edtSuryo", "7x0", "70"},
    };
    for (const auto &row : rows) {
        auto *edit = control<QLineEdit>(row.edit);
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, QString::fromUtf8(row.typed));
        EXPECT_EQ(edit->text(), QString::fromUtf8(row.shown)) << row.edit << " " << row.typed;
    }

    // Pasted text as well: upper case, and the comment stays one line.
    QApplication::clipboard()->setText(QStringLiteral("ab-cd"));
    auto *code = control<QLineEdit>("edtUSinacd");
    code->clear();
    code->paste();
    EXPECT_EQ(code->text(), QStringLiteral("AB-CD"));
    QApplication::clipboard()->setText(QStringLiteral("一行目\r\n二行目"));
    auto *comment = control<QLineEdit>("memBikou");
    comment->clear();
    comment->paste();
    EXPECT_EQ(comment->text(), QStringLiteral("一行目二行目"));
}

TEST_F(OrunForm, EnterMovesOnThroughTheTitleEdits)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        for (int i = 0; i + 1 < kTitleEdits.size(); ++i) {
            auto *edit = control<QLineEdit>(kTitleEdits[i]);
            edit->setFocus();
            edit->setText(QStringLiteral("7"));
            QTest::keyClick(edit, key);
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), kTitleEdits[i + 1]) << "key " << key;
            EXPECT_EQ(edit->text(), QStringLiteral("7"));
        }
    }
}

TEST_F(OrunForm, AtTheStartOnlyReadingSettingsClearAndCloseCanBeUsed)
{
    for (const char *name : {"btnSaveNew", "btnCalcPrice", "btnPrint", "btnDXF", "btnKikakugai", "btnOpenOrder"}) {
        EXPECT_FALSE(control(name)->isEnabled()) << name;
        EXPECT_TRUE(control(name)->isVisible()) << name;
    }
    for (const char *name : {"btnKapa1", "imgYa2", "plNavitan", "lbSinaName", "btnDebugInput", "sbtnWeightCalc",
                             "sbtnCalcPrice", "sbtnLog"})
        EXPECT_FALSE(control(name)->isVisible()) << name;
    for (const char *name : {"sbtnReadParts", "btnClear", "sbtnErrOrun", "sbtnClose", "LMDButton1"})
        EXPECT_TRUE(control(name)->isVisible() && control(name)->isEnabled()) << name;

    // The page shows alone: the log sheets have no tabs to reach them.
    auto *pages = control<QTabWidget>("PageControl");
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("shtBrowser"));
    EXPECT_FALSE(pages->tabBar()->isVisible());
    EXPECT_EQ(pages->tabText(1), QStringLiteral("ログ"));
    EXPECT_EQ(pages->tabText(2), QStringLiteral("Web連携ログ"));
    pages->setCurrentIndex(1);
    EXPECT_EQ(pages->currentIndex(), 0);

    // The calculation browser is there for its pages, out of the user's sight.
    auto *calc = control<QWebEngineView>("CalcBrowser");
    EXPECT_FALSE(form->rect().intersects(calc->geometry()));
    EXPECT_EQ(calc->size(), QSize(24, 14));
    EXPECT_EQ(calc->page()->profile(), control<QWebEngineView>("OrunBrowser")->page()->profile());
}

TEST_F(OrunForm, ButtonsOfMissingScreensAndProgramsStayHidden)
{
    // A screen on its own: no special-estimate list, no estimate and order
    // screen; no add-on machining manager in its folder; no settings form.
    TOrunScreenContext alone;
    alone.Screen.ProgramFolder = folder;
    alone.Screen.CheckInternet = [] { return false; };
    alone.Screen.DebugMode = [] { return true; };
    TfrmOrun bare(nullptr, QStringLiteral("SFA-S45C-D20-L150"), {}, {}, {}, alone);
    bare.show();
    const struct {
        TOrunButton button;
        const char *widget;
    } rows[] = {{TOrunButton::OpenOrder, "btnOpenOrder"}, {TOrunButton::Kapa1, "btnKapa1"},
                {TOrunButton::Kapa1, "imgYa2"},           {TOrunButton::Settei, "sbtnSettei"},
                {TOrunButton::Kikakugai, "btnKikakugai"}, {TOrunButton::Kikakugai, "plToku"}};
    for (const auto &row : rows) {
        bare.SetButtonVisible(row.button, true);
        EXPECT_FALSE(bare.findChild<QWidget *>(QString::fromLatin1(row.widget))->isVisible()) << row.widget;
    }
    // The price window and the log viewer (in debug mode) are the program's own.
    for (const auto &[button, widget] :
         {std::pair{TOrunButton::DebugPrice, "sbtnCalcPrice"}, std::pair{TOrunButton::Log, "sbtnLog"}}) {
        bare.SetButtonVisible(button, true);
        EXPECT_TRUE(bare.findChild<QWidget *>(QString::fromLatin1(widget))->isVisible()) << widget;
    }
    // Nor does the form show the special estimate of itself, nor its panel:
    // nothing blinks in an empty box.
    TfrmOrun shown(nullptr, QStringLiteral("SFA-S45C-D20-L150"), {}, {}, {}, alone);
    shown.show();
    EXPECT_FALSE(shown.findChild<QWidget *>(QStringLiteral("btnKikakugai"))->isVisible());
    EXPECT_FALSE(shown.findChild<QWidget *>(QStringLiteral("plToku"))->isVisible());
    // With the list the panel is there.
    EXPECT_TRUE(control("plToku")->isVisible());

    // With the manager beside the program, the type information may show it.
    testsupport::writeFile(folder + QStringLiteral("/Kapa1Man"), "#!/bin/sh\n");
    QFile::setPermissions(folder + QStringLiteral("/Kapa1Man"), QFile::ReadOwner | QFile::ExeOwner);
    form->SetButtonVisible(TOrunButton::Kapa1, true);
    EXPECT_TRUE(control("btnKapa1")->isVisible());
    EXPECT_TRUE(control("imgYa2")->isVisible());
}

// The screen's part files ask the user where: without dialogs every save,
// read and DXF copy counted as cancelled, and the save button did nothing.
TEST_F(OrunForm, ThePartFilesHaveTheProgramsDialogs)
{
    EXPECT_NE(form->Controller().PartFiles().dialogs, nullptr);
}

TEST_F(OrunForm, BothCloseButtonsCloseTheTab)
{
    for (const char *name : {"sbtnClose", "LMDButton1"}) {
        TBrixoOpenRequest request;
        window->Open(TBrixoScreen::Orun, request);
        ASSERT_EQ(window->TabSet()->Count(), 2);
        QPointer<TfrmOrun> second = qobject_cast<TfrmOrun *>(window->TabSet()->FormAt(1));
        second->findChild<QAbstractButton *>(QString::fromLatin1(name))->click();
        EXPECT_TRUE(testsupport::waitUntil([&] { return window->TabSet()->Count() == 1; }, 5000)) << name;
        EXPECT_EQ(window->TabSet()->FormAt(0), form.data());
    }
}

TEST_F(OrunForm, TheClearMenuEmptiesItsFields)
{
    const QList<QAction *> items = control<QToolButton>("btnClear")->menu()->actions();
    QList<QAction *> commands;
    for (QAction *action : items)
        if (!action->isSeparator())
            commands << action;
    ASSERT_EQ(commands.size(), 10);
    EXPECT_EQ(commands.first()->text(), QStringLiteral("全て"));
    for (int i = 0; i < commands.size(); ++i) {
        for (const QString &name : kTitleEdits)
            control<QLineEdit>(name)->setText(QStringLiteral("1"));
        commands[i]->trigger();
        for (int e = 0; e < kTitleEdits.size(); ++e) {
            const bool emptied = i == 0 || e == i - 1;
            EXPECT_EQ(control<QLineEdit>(kTitleEdits[e])->text().isEmpty(), emptied)
                << commands[i]->text().toStdString() << " " << kTitleEdits[e].toStdString();
        }
    }
}

TEST_F(OrunForm, OnlyTheUsersTitleEditsMarkTheTabChanged)
{
    auto *name = control<QLineEdit>("edtUSinanm");
    name->setText(QStringLiteral("シャフト")); // as a part read from a file fills it
    EXPECT_FALSE(form->Modified);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("A"));
    EXPECT_TRUE(form->Modified) << "typed";

    form->Modified = false;
    control<QToolButton>("btnClear")->menu()->actions().first()->trigger();
    EXPECT_TRUE(form->Modified) << "cleared";
}

TEST_F(OrunForm, OperationButtonsRunTheirOperations)
{
    // No page answers here: each operation asks the page for the part with
    // its own type id and stops at its first step, in its own words.
    const QString noPart = QStringLiteral("設計情報の取得に失敗しました");
    const struct {
        const char *button;
        const char *asked; // the request to the page; none: not asked
        QString said;
    } rows[] = {
        {"btnCalcPrice", "ORUN_GetPartsInfo(0)", noPart},
        {"btnDXF", "ORUN_GetPartsInfo(3)", noPart},
        {"btnKikakugai", "ORUN_GetPartsInfo(5)", noPart},
        {"btnOpenOrder", "ORUN_GetPartsInfo(4)", QStringLiteral("先に部品保存を行ってください")},
        {"sbtnReadParts", nullptr, QStringLiteral("設計途中のデータは破棄されます。部品を読込みますか？")},
    };
    auto *bridgeLog = control<QPlainTextEdit>("Memo1");
    for (const auto &row : rows) {
        ui.clear();
        bridgeLog->clear();
        ui.queueAnswer(platform::MessageAnswer::No);
        auto *b = control<QAbstractButton>(row.button);
        b->setEnabled(true);
        b->click();
        EXPECT_EQ(messageTexts().value(0), row.said) << row.button;
        EXPECT_EQ(bridgeLog->toPlainText(), row.asked ? u"Req→"_qs + QString::fromLatin1(row.asked) : QString())
            << row.button;
    }

    // The error report offline points to the communication card.
    ui.clear();
    control<QAbstractButton>("sbtnErrOrun")->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().endsWith(u"/pdf/コミュニケーションカード（お問合せ用ＦＡＸフォーム）.pdf"_qs))
        << opened.first().toStdString();
}

TEST_F(OrunForm, TheWorkLinkReachesTheWorkWindow)
{
    TOrunWorkLink &link = form->Controller().Work();
    brixo::TOrunParts part;
    part.sinacd.setText(u"SFA-S45C-D20-L150"_qs);
    link.OpenKikakugaiList(u"SFA-S45C-D20-L150"_qs, u"シャフト"_qs, part);
    link.OpenEsteOrder(QString(), u"/parts/P.nvf"_qs);
    const auto kind = [](TBrixoScreen s) { return QString::number(int(s)); };
    EXPECT_EQ(asked, QStringList({kind(TBrixoScreen::KikakugaiList) + u"|form|SFA-S45C-D20-L150|シャフト|SFA-S45C-D20-L150||"_qs,
                                  kind(TBrixoScreen::EsteOrder) + u"|form|||-||/parts/P.nvf"_qs}));
    // This window has no bracket design screen.
    EXPECT_FALSE(link.CanOpenPelt());

    link.SetSkipConfirm(true);
    EXPECT_TRUE(window->TabSet()->Registry.SkipConfirm);
    link.SetTabCaption(u"部品設計 SFA"_qs);
    EXPECT_EQ(window->TabSet()->TabCaption(0), u"部品設計 SFA"_qs);
}

// The same tab for a user whose customer code is one of the maintenance
// customers.
class OrunFormMaintenance : public OrunForm {
protected:
    void SetUp() override
    {
        controlIni.setText("[SETTING]\r\nMenteCustomers=123456\r\n");
        users.status->UserInfo.ProfileBlock.setText(TProfileBlock::Field::CustomerCode, QStringLiteral("123456"));
        status = users.status.get();
        OrunForm::SetUp();
    }

    orunscreen::StatusFolder users{folder + QStringLiteral("/status")};
};

TEST_F(OrunFormMaintenance, TheChordOnTheInputPanelTogglesTheTools)
{
    auto *panel = control("plInput");
    auto *pages = control<QTabWidget>("PageControl");
    const QPoint empty(panel->width() - 2, panel->height() - 2);
    ASSERT_EQ(panel->childAt(empty), nullptr);
    const Qt::KeyboardModifiers chord = Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;

    QTest::mouseClick(panel, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, empty);
    EXPECT_FALSE(pages->tabBar()->isVisible());

    QTest::mouseClick(panel, Qt::LeftButton, chord, empty);
    EXPECT_TRUE(pages->tabBar()->isVisible());
    for (const char *name : {"btnDebugInput", "sbtnWeightCalc", "btnKikakugai"})
        EXPECT_TRUE(control(name)->isVisible()) << name;
    EXPECT_TRUE(control("btnKikakugai")->isEnabled());
    // The price menu of the maintenance tools.
    EXPECT_TRUE(control("sbtnCalcPrice")->isVisible());
    pages->setCurrentIndex(1);
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("shtLog"));

    QTest::mouseClick(panel, Qt::LeftButton, chord, empty);
    EXPECT_FALSE(pages->tabBar()->isVisible());
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_FALSE(control("btnDebugInput")->isVisible());
}

TEST_F(OrunForm, ClicksReachTheirOperations)
{
    // A double click on "図面情報：" opens the special estimate.
    QTest::mouseDClick(control("Label5"), Qt::LeftButton);
    EXPECT_TRUE(control("btnKikakugai")->isEnabled());
    // "切替" asks how drawings are shown.
    QTest::mouseClick(control("lbChageDisp"), Qt::LeftButton);
    EXPECT_EQ(pdfViewerAsked, 1);

    // The bridge log fills its memo; its button empties it.
    form->Controller().Session().Log().Add(QStringLiteral("←Req:<request/>"));
    EXPECT_EQ(control<QPlainTextEdit>("Memo1")->toPlainText(), QStringLiteral("←Req:<request/>"));
    control<QAbstractButton>("btnClearMemo")->click();
    EXPECT_TRUE(control<QPlainTextEdit>("Memo1")->toPlainText().isEmpty());
    // A long session starts it afresh rather than growing it without end.
    for (int i = 0; i <= TFlashLog::kMaxLines; ++i)
        form->Controller().Session().Log().Add(QString::number(i));
    EXPECT_LE(control<QPlainTextEdit>("Memo1")->blockCount(), TFlashLog::kMaxLines);

    // The file the tab was opened for is a recent file; choosing it asks
    // before the design in hand is dropped.
    const QString path = folder + QStringLiteral("/P.nvf");
    form->ShowPartFile(path);
    EXPECT_EQ(form->FilePath(), path);
    QMenu *recent = control<QToolButton>("sbtnReadParts")->menu();
    emit recent->aboutToShow();
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_EQ(recent->actions().first()->text(), path);
    ui.queueAnswer(platform::MessageAnswer::No);
    recent->actions().first()->trigger();
    EXPECT_EQ(messageTexts(), QStringList{u"設計途中のデータは破棄されます。部品を読込みますか？"_qs});
}

// The add-on machining's member question, answered OK, runs the top
// window's member button, which takes a member to the settings form.
TEST_F(OrunForm, TheMemberQuestionGoesToTheTopWindowsMemberButton)
{
    FakeScreens screens;
    screens.offered = {TBrixoScreen::Setting};
    TBrixoMainContext top;
    top.Screens = &screens;
    top.Ui = &ui;
    TfrmBrixowMain main(top);
    orunscreen::StatusFolder users{folder + QStringLiteral("/status")};
    users.status->UserInfo.MemberType = 0;
    TWorkStatus *const before = WorkStatus;
    WorkStatus = users.status.get();

    form->OpenMemberRegistration();

    WorkStatus = before;
    ASSERT_EQ(screens.modals.size(), 1u);
    EXPECT_EQ(screens.modals[0].screen, TBrixoScreen::Setting);
}

// "初期設定" opens the top window's settings form on its initial page.
TEST_F(OrunForm, TheSettingsButtonOpensTheInitialPage)
{
    EXPECT_FALSE(form->HasSettingsForm()); // no top window yet
    FakeScreens screens;
    screens.offered = {TBrixoScreen::Setting};
    TBrixoMainContext top;
    top.Screens = &screens;
    top.Ui = &ui;
    TfrmBrixowMain main(top);
    EXPECT_TRUE(form->HasSettingsForm());
    form->Operations().sbtnSetteiClick();
    EXPECT_EQ(screens.pagesOf(TBrixoScreen::Setting), QList<int>{1});
}

} // namespace

namespace {

// The program's screens offer the design screen to the toolbar and make it
// for the work window.
TEST(OrunScreens, TheProgramMakesTheDesignScreen)
{
    TBrixoProgramScreens program;
    EXPECT_TRUE(program.canShow(TBrixoScreen::Orun));
    TBrixoOpenRequest request;
    request.Code = QStringLiteral("SFA-S45C-D20-L150");
    std::unique_ptr<TBrixoCustomForm> made(BrixoJobScreens().CreateJobScreen(TBrixoScreen::Orun, request, nullptr));
    auto *screen = qobject_cast<TfrmOrun *>(made.get());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->ClassName(), QStringLiteral("TfrmOrun"));
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("部品設計"));
    EXPECT_EQ(screen->Controller().StartCode(), request.Code);
}

} // namespace

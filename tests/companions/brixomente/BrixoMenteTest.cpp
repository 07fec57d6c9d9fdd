/*
 * Tests the BrixoMente controller and its form on a fresh user's file-type setup. runTool builds a
 * controller over a RecordingView, with a Wait that records milliseconds instead of sleeping, then
 * runs FormCreate and FormActivate. Each parameterized case gives .nvf and .bkt a starting owner,
 * runs /SET_EXT or /DEL_EXT, and checks the status lines, the waits, the single close and the
 * owners afterwards. Other tests cover repeated runs, refused switches, a failed write, the real
 * form's window flags, and its close box during the work.
 */
#include "companions/brixomente/BrixoMenteController.h"
#include "companions/brixomente/BrixoMenteMain.h"
#include "shared/text/CommSystem.h"
#include "tests/companions/brixomente/MenteFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

using mente::FreshUser;

const QString kSetting = "拡張子(.nvf .bkt)を「ブリクソ」に関連付けしています...";
const QString kRemoving = "拡張子(.nvf .bkt)の関連付けを解除しています...";
const QString kSetDone = "関連付けが正常に終了しました";
const QString kFailed = "例外エラーが発生しました";

// Records what the controller shows.
class RecordingView : public TBrixoMenteView {
public:
    void SetStatus(const QString &text) override { statuses << text; }
    void Repaint() override { ++repaints; }
    void EnableClose() override { closeEnabled = true; }
    void CloseForm() override { ++closed; }

    QStringList statuses;
    int repaints = 0;
    bool closeEnabled = false;
    int closed = 0;
};

class Mente : public FreshUser {
protected:
    // Runs the tool's work with the switch as its argument.
    bool runTool(const QString &option)
    {
        // The view and waits are reset on each call, so a test that runs the tool several times
        // checks only the last run.
        view = RecordingView();
        waits.clear();
        TBrixoMenteContext context;
        context.ProgramFolder = programFolder;
        // Waits are recorded, not slept: the test stays fast, and their sequence can be compared.
        context.Wait = [this](int ms) { waits << ms; };
        controller = std::make_unique<TBrixoMenteController>(context, view);
        // The list mirrors the command line: program path, then the switch. False means the tool
        // ends without working.
        if (!controller->FormCreate({programFolder + "/BrixoMente", option}))
            return false;
        controller->FormActivate();
        return true;
    }
    QString ours() const { return programFolder + "/BrixoW"; }

    RecordingView view;
    QList<int> waits;
    std::unique_ptr<TBrixoMenteController> controller;
};

// None is unregistered, Ours is registered to ours(), Other is a program whose name merely holds
// "brixow", and OtherBrixoW is a program named BrixoW in another folder.
enum class Owner { None, Ours, Other, OtherBrixoW };

struct MenteCase {
    const char *label;
    const char *option;
    Owner nvf, bkt;
    QStringList statuses; // after the one of the start
    QList<int> waits;
    Owner nvfAfter, bktAfter;
};

class MenteCases : public Mente, public ::testing::WithParamInterface<MenteCase> {
protected:
    void own(const QString &extension, Owner owner)
    {
        switch (owner) {
        case Owner::None:
            break;
        case Owner::Ours:
            ASSERT_TRUE(RegisterFileType(ours(), extension, "Brixo" + extension.toUpper(), "d"));
            break;
        case Owner::Other:
            // A name holding "brixow" does not make a program ours.
            giveToOther(extension, otherFolder + "/brixow-viewer");
            break;
        case Owner::OtherBrixoW:
            giveToOther(extension, otherFolder + "/BrixoW");
            break;
        }
    }
    QString expected(Owner owner) const
    {
        switch (owner) {
        case Owner::None:
            return {};
        case Owner::Ours:
            return ours();
        case Owner::Other:
            return otherFolder + "/brixow-viewer";
        case Owner::OtherBrixoW:
            return otherFolder + "/BrixoW";
        }
        return {};
    }
    // Each test gets an other folder of its own.
    QString otherFolder = testsupport::freshFolder("other");

    void check(const MenteCase &c);
};

// Two suites, so that each runs in a test of its own.
class SetCases : public MenteCases {};
class RemoveCases : public MenteCases {};

TEST_P(SetCases, AssociateOnlyWhatIsFree)
{
    check(GetParam());
}

TEST_P(RemoveCases, RemoveOnlyWhatIsOurs)
{
    check(GetParam());
}

void MenteCases::check(const MenteCase &c)
{
    own("nvf", c.nvf);
    own("bkt", c.bkt);
    // ASSERT inside own returns only from own, so a failed registration is caught here before the
    // tool runs.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(runTool(c.option));

    // The switch is matched without regard to case; Command holds it upper-cased, e.g. "/set_ext"
    // becomes "/SET_EXT".
    const bool setting = QString(c.option).toUpper() == "/SET_EXT";
    EXPECT_EQ(controller->Command, QString(c.option).toUpper());
    // The first status is always the starting line for the switch.
    EXPECT_EQ(view.statuses, QStringList{setting ? kSetting : kRemoving} + c.statuses);
    EXPECT_EQ(waits, c.waits);
    EXPECT_TRUE(view.closeEnabled);
    EXPECT_EQ(view.closed, 1);
    EXPECT_FALSE(controller->Working);
    EXPECT_EQ(owner(".nvf"), expected(c.nvfAfter));
    EXPECT_EQ(owner(".bkt"), expected(c.bktAfter));
    // GetAssociatedProgram gives "Error" exactly when .nvf ends with no owner.
    EXPECT_EQ(GetAssociatedProgram(".nvf") == "Error", c.nvfAfter == Owner::None);
}

const QString kNvfRemoved = "拡張子.nvfの関連付けを解除しました";
const QString kBktRemoved = "拡張子.bktの関連付けを解除しました";
const QString kNvfNotOurs = "拡張子.nvfは、「ブリクソ」に関連付けされていません！";
const QString kBktNotOurs = "拡張子.bktは、「ブリクソ」に関連付けされていません！";

const auto caseName = [](const auto &info) { return std::string(info.param.label); };

// Setting writes one status and waits 500 ms once. An extension another program owns keeps that
// owner, and one already ours stays ours.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetCases,
    ::testing::Values(
        MenteCase{"SetWhenFree", "/SET_EXT", Owner::None, Owner::None, {kSetDone}, {500}, Owner::Ours, Owner::Ours},
        MenteCase{"SetLowerCase", "/set_ext", Owner::None, Owner::None, {kSetDone}, {500}, Owner::Ours, Owner::Ours},
        MenteCase{"SetKeepsAnotherProgramsNvf", "/SET_EXT", Owner::Other, Owner::None, {kSetDone}, {500},
                  Owner::Other, Owner::Ours},
        MenteCase{"SetKeepsOurs", "/SET_EXT", Owner::Ours, Owner::OtherBrixoW, {kSetDone}, {500}, Owner::Ours,
                  Owner::OtherBrixoW}),
    caseName);

// In removal, each extension of ours adds a status and 500 ms, each foreign one adds a status and
// 1000 ms, and an unowned one adds nothing; a final 500 ms always follows. E.g. Other and Ours
// gives {1000, 500, 500}.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveCases,
    ::testing::Values(
        MenteCase{"RemoveWhenOurs", "/DEL_EXT", Owner::Ours, Owner::Ours, {kNvfRemoved, kBktRemoved},
                  {500, 500, 500}, Owner::None, Owner::None},
        MenteCase{"RemoveLowerCase", "/del_ext", Owner::Ours, Owner::None, {kNvfRemoved}, {500, 500}, Owner::None,
                  Owner::None},
        MenteCase{"RemoveReportsAnotherProgram", "/DEL_EXT", Owner::Other, Owner::Ours, {kNvfNotOurs, kBktRemoved},
                  {1000, 500, 500}, Owner::Other, Owner::None},
        MenteCase{"RemoveReportsBrixoWOfAnotherFolder", "/DEL_EXT", Owner::None, Owner::OtherBrixoW, {kBktNotOurs},
                  {1000, 500}, Owner::None, Owner::OtherBrixoW},
        MenteCase{"RemoveWhenNoneClosesAfterTheLastWait", "/DEL_EXT", Owner::None, Owner::None, {}, {500},
                  Owner::None, Owner::None}),
    caseName);

// After removal, the MIME package still names the type but mimeapps.list drops the desktop file; a
// second set then associates both again.
TEST_F(Mente, SetAfterRemoveRegistersAgain)
{
    ASSERT_TRUE(runTool("/SET_EXT"));
    ASSERT_TRUE(runTool("/DEL_EXT"));
    EXPECT_EQ(owner(".nvf"), QString());
    // The types stay, as the extension keys did.
    EXPECT_TRUE(testsupport::readFile(data + "/mime/packages/brixo.xml").contains("application/x-brixo-nvf"));
    EXPECT_FALSE(testsupport::readFile(config + "/mimeapps.list").contains("brixo-brixonvf.desktop"));

    ASSERT_TRUE(runTool("/SET_EXT"));
    EXPECT_EQ(view.statuses.last(), kSetDone);
    EXPECT_EQ(owner(".nvf"), ours());
    EXPECT_EQ(owner(".bkt"), ours());
}

TEST_F(Mente, AnythingButOneKnownSwitchEndsAtOnce)
{
    // No switch, an unknown one, one without its slash and an empty one are all refused before any
    // status or write; no MIME package is left behind.
    for (const QStringList &arguments : {QStringList{"BrixoMente"}, QStringList{"BrixoMente", "/XYZ"},
                                         QStringList{"BrixoMente", "SET_EXT"}, QStringList{"BrixoMente", ""}}) {
        RecordingView v;
        TBrixoMenteController c({programFolder, [](int) {}}, v);
        EXPECT_FALSE(c.FormCreate(arguments)) << arguments.join(' ').toStdString();
        EXPECT_TRUE(v.statuses.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(data + "/mime/packages/brixo.xml"));
}

TEST_F(Mente, AFailedWriteIsAnExceptionAndTheWindowStaysOpen)
{
    // The types' folder cannot be made.
    testsupport::writeFile(data + "/mime", "not a folder");
    ASSERT_TRUE(runTool("/SET_EXT"));
    // A failure shows the exception line and enables Close, but the window stays open and nothing
    // is associated.
    EXPECT_EQ(view.statuses, (QStringList{kSetting, kFailed}));
    EXPECT_TRUE(view.closeEnabled);
    EXPECT_EQ(view.closed, 0);
    EXPECT_FALSE(controller->Working);
    EXPECT_EQ(GetAssociatedProgram(".nvf"), "Error");
}

TEST_F(Mente, WorkRunsOnce)
{
    ASSERT_TRUE(runTool("/SET_EXT"));
    // A second activation does not rerun the work: still two statuses, one close and one repaint.
    controller->FormActivate();
    EXPECT_EQ(view.statuses.size(), 2);
    EXPECT_EQ(view.closed, 1);
    EXPECT_EQ(view.repaints, 1);
}

TEST_F(Mente, WindowIsAToolOnTopAndClosesWhenDone)
{
    // The form runs its own controller, with a no-op Wait.
    TfrmBrixoMente form({programFolder, [](int) {}});
    ASSERT_TRUE(form.FormCreate({"BrixoMente", "/DEL_EXT"}));
    EXPECT_EQ(form.windowTitle(), "ブリクソ設定");
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    auto *status = form.findChild<QLabel *>("lbStatus");
    auto *close = form.findChild<QPushButton *>("btnClose");
    ASSERT_TRUE(status && close);
    EXPECT_EQ(status->text(), kRemoving);
    EXPECT_FALSE(close->isEnabled());
    EXPECT_EQ(close->text(), "閉じる(&Q)");

    int closed = 0;
    QObject::connect(&form, &TfrmBrixoMente::closed, [&] { ++closed; });
    form.show();
    // The work starts from the event loop once the window is up.
    for (int i = 0; i < 100 && !closed; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(form.Controller().Done);
    EXPECT_TRUE(close->isEnabled());
    EXPECT_FALSE(form.isVisible());
}

} // namespace

namespace {

// The close box while the work waits between its steps changes nothing; the
// window closes once, when the work is done.
TEST_F(Mente, TheCloseBoxDoesNothingWhileTheWorkRuns)
{
    TfrmBrixoMente *shown = nullptr;
    QList<bool> visibleAfterClose;
    // The Wait hook tries to close the form at each wait of the work and records whether the close
    // was refused and the form stayed shown.
    TfrmBrixoMente form({programFolder, [&](int) {
                             if (!shown)
                                 return;
                             // close returns false when the close event is ignored.
                             const bool accepted = shown->close();
                             visibleAfterClose << (!accepted && shown->isVisible());
                         }});
    shown = &form;
    ASSERT_TRUE(form.FormCreate({"BrixoMente", "/DEL_EXT"}));
    int closed = 0;
    QObject::connect(&form, &TfrmBrixoMente::closed, [&] { ++closed; });
    form.show();
    for (int i = 0; i < 100 && !closed; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(visibleAfterClose.isEmpty()); // the work waited at least once
    // Every attempt must have been refused with the form still visible.
    EXPECT_EQ(visibleAfterClose, QList<bool>(visibleAfterClose.size(), true));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(form.isVisible());
}

} // namespace

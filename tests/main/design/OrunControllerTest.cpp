// The parts design screen's rules: the button states that follow the page's
// check, the page requests that change the screen, the title fields, the log
// and the screen's settings.
#include "main/shell/BrixoTabRegistry.h"
#include "platform/AnsiQt.h"
#include "shared/drawing/DrawingWindow.h"
#include "tests/main/design/OrunScreenFixture.h"

#include <algorithm>

using namespace orunscreen;
using platform::MessageAnswer;

namespace {

// The resting colour of both panels. Every panel that is not blinking must come back to it, and a
// blinking Save panel alternates between it and kYellow.
const QColor kLightBlue(202, 231, 255);
// The Save panel's second blink colour. For the Toku panel the rows only require its two colours
// to differ, so its blink colours are not pinned.
const QColor kYellow(255, 255, 0);

// The rows agree with a rule where a code needs a short code once its length is above the smaller
// of keta and 74. For example, 75 characters need one under keta 80 while 74 do not, and an empty
// code never does.
TEST(OrunShortCodeRule, ByLengthAndDigitSetting)
{
    // Each row holds the length of the code, the keta setting and the expected answer.
    const struct {
        int length;
        int keta;
        bool needs;
    } rows[] = {
        {74, 74, false}, {75, 74, true}, {21, 20, true}, {20, 20, false}, {17, 17, false},
        {18, 17, true},  {75, 80, true}, {74, 80, false}, {0, 74, false},
    };
    // Each code is made of that many 'A' characters, so only its length can decide the answer.
    for (const auto &r : rows)
        EXPECT_EQ(TOrunController::NeedsShortCode(QString(r.length, u'A'), r.keta), r.needs)
            << r.length << " digits, setting " << r.keta;
}

// A quantity passes when it is empty or holds plain digits up to 65535. A sign, a space, a letter,
// or a value of 65536 or more is refused.
TEST(OrunTitleRules, QuantityTextAndProposedName)
{
    const struct {
        const char *text;
        bool accepted;
    } quantities[] = {{"", true}, {"0", true}, {"65535", true}, {"65536", false}, {"99999", false},
                      {"123456", false}, {"12a", false}, {"-1", false}, {" 5", false}};
    for (const auto &q : quantities)
        EXPECT_EQ(TOrunController::IsQuantityText(QString::fromUtf8(q.text)), q.accepted) << q.text;

    // Each '/' becomes one full-width slash, so "A//B" keeps two of them, and the extension is
    // appended as given.
    EXPECT_EQ(TOrunController::ProposedFileName(QStringLiteral("SFA-D20/L150"), QStringLiteral(".nvf")),
              QStringLiteral("SFA-D20／L150.nvf"));
    EXPECT_EQ(TOrunController::ProposedFileName(QStringLiteral("A//B"), QStringLiteral(".nvf")),
              QStringLiteral("A／／B.nvf"));
}

// A new screen offers only reading, settings, clear and close until the page
// had a drawing check; the debug switch alone shows the log button.
TEST_F(OrunScreen, StartsWithTheOperationsClosed)
{
    // The controller is built once with the debug switch off and once with it on. Each time, every
    // button from SaveNew to Log is first set enabled and visible, so only FormCreate can close or
    // hide them.
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug" : "no debug");
        for (int b = int(TOrunButton::SaveNew); b <= int(TOrunButton::Log); ++b) {
            view.enabled[TOrunButton(b)] = true;
            view.visible[TOrunButton(b)] = true;
        }
        // This is preset to true so the test shows that FormCreate hides the short code.
        view.shortCodeVisible = true;
        TOrunContext ctx = context();
        // Only this copy of the context gets the debug switch, so the fixture's own controller is
        // not affected.
        ctx.DebugMode = [debug] { return debug; };
        // The new controller, made with "SFA" and three empty strings, replaces the fixture's one
        // before FormCreate runs.
        c = std::make_unique<TOrunController>(ctx, view, work, QStringLiteral("SFA"), QString(), QString(), QString());
        c->FormCreate();
        for (TOrunButton b : {TOrunButton::SaveNew, TOrunButton::CalcPrice, TOrunButton::Print, TOrunButton::DXF,
                              TOrunButton::Kapa1, TOrunButton::Kikakugai, TOrunButton::OpenOrder})
            EXPECT_FALSE(view.on(b)) << int(b);
        for (TOrunButton b : {TOrunButton::ReadParts, TOrunButton::Settei, TOrunButton::Close, TOrunButton::Clear})
            EXPECT_TRUE(view.on(b)) << int(b);
        // These buttons are hidden, which is a different check from the disabled ones above.
        for (TOrunButton b :
             {TOrunButton::Kapa1, TOrunButton::DebugInput, TOrunButton::WeightCalc, TOrunButton::DebugPrice})
            EXPECT_FALSE(view.shown(b)) << int(b);
        // The Log button is shown exactly when the debug switch is on.
        EXPECT_EQ(view.shown(TOrunButton::Log), debug);
        EXPECT_FALSE(view.shortCodeVisible);
        // No blink runs before the page has had a check.
        EXPECT_FALSE(c->Timer1().isActive());
        EXPECT_EQ(view.colors[TOrunPanel::Save], kLightBlue);
        EXPECT_EQ(view.colors[TOrunPanel::Toku], kLightBlue);
    }
}

// After a drawing check of each result, for a part of each check status:
// which operations are open and which panel blinks.
TEST_F(OrunScreen, CheckResultSetsButtonsAndBlink)
{
    // Which panel changes colour between two timer ticks.
    enum class Blink { None, Save, Toku };
    // Result 0 opens the operations for any status and blinks Save. Results 1 to 100 open only
    // Kikakugai and blink Toku. Result -1 and result 101 open neither and blink nothing.
    const struct {
        int result;
        char status;
        bool operations; // save, price, DXF, order, add-on
        bool special;
        Blink blink;
    } rows[] = {
        {0, '1', true, false, Blink::Save},   {0, '2', true, false, Blink::Save},
        {0, '0', true, false, Blink::Save},   {-1, '1', false, false, Blink::None},
        {1, '1', false, true, Blink::Toku},   {1, '2', false, true, Blink::Toku},
        {100, '2', false, true, Blink::Toku}, {101, '2', false, false, Blink::None},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "result " << r.result << ", status " << r.status);
        // Panel colours are reset first, so a blink left by the previous row cannot reach this
        // row's checks.
        c->ResetPanelColors();
        check(r.result, r.status);
        for (TOrunButton b : {TOrunButton::SaveNew, TOrunButton::CalcPrice, TOrunButton::DXF, TOrunButton::OpenOrder,
                              TOrunButton::Kapa1})
            EXPECT_EQ(view.on(b), r.operations) << int(b);
        // Print opens after every result, even -1.
        EXPECT_TRUE(view.on(TOrunButton::Print));
        EXPECT_EQ(view.on(TOrunButton::Kikakugai), r.special);
        // The timer starts for every result, so Blink::None means the colours stay put, not that
        // the timer is idle.
        EXPECT_TRUE(c->Timer1().isActive());
        // The page heard the check's result.
        ASSERT_FALSE(page.answers.isEmpty());
        // The page's last answer must carry the result right after the status tag.
        EXPECT_TRUE(page.answers.last().contains(QStringLiteral("<status>") + QString::number(r.result)));

        // Two ticks are taken so that both phases of a blink can be seen.
        c->Timer1Timer();
        const QColor save1 = view.colors[TOrunPanel::Save], toku1 = view.colors[TOrunPanel::Toku];
        c->Timer1Timer();
        const QColor save2 = view.colors[TOrunPanel::Save], toku2 = view.colors[TOrunPanel::Toku];
        switch (r.blink) {
        case Blink::Save:
            EXPECT_EQ(toku1, kLightBlue);
            EXPECT_EQ(toku2, kLightBlue);
            EXPECT_NE(save1, save2);
            // The starting phase is not fixed, so either order of yellow and light blue passes.
            EXPECT_TRUE((save1 == kYellow && save2 == kLightBlue) || (save1 == kLightBlue && save2 == kYellow));
            break;
        case Blink::Toku:
            EXPECT_EQ(save1, kLightBlue);
            EXPECT_EQ(save2, kLightBlue);
            EXPECT_NE(toku1, toku2);
            break;
        case Blink::None:
            // For rows with no blink, only the second tick's colours are checked.
            EXPECT_EQ(save2, kLightBlue);
            EXPECT_EQ(toku2, kLightBlue);
            break;
        }
        // Once the timer is stopped, a manual tick must still bring both panels back to light
        // blue.
        c->Timer1().stop();
        c->Timer1Timer();
        EXPECT_EQ(view.colors[TOrunPanel::Save], kLightBlue);
        EXPECT_EQ(view.colors[TOrunPanel::Toku], kLightBlue);
    }
}

// After a later operation only a standard part reopens save, price, order
// and add-on; drawing and DXF follow the flag alone.
TEST_F(OrunScreen, ResultButtonsFollowTheCheckStatus)
{
    for (const char status : {'0', '1', '2', '3'}) {
        // The part's check status is set directly, without running a check.
        c->CurrentPart.checkstatus.setCh(status);
        // With the flag on, save, price, order and Kapa1 open only for status '1', while Print and
        // DXF open for every status.
        c->EnableResultButtons(true);
        for (TOrunButton b :
             {TOrunButton::SaveNew, TOrunButton::CalcPrice, TOrunButton::OpenOrder, TOrunButton::Kapa1})
            EXPECT_EQ(view.on(b), status == '1') << status << " button " << int(b);
        EXPECT_TRUE(view.on(TOrunButton::Print));
        EXPECT_TRUE(view.on(TOrunButton::DXF));
        // With the flag off, all six buttons close whatever the status.
        c->EnableResultButtons(false);
        for (TOrunButton b : {TOrunButton::SaveNew, TOrunButton::CalcPrice, TOrunButton::OpenOrder,
                              TOrunButton::Kapa1, TOrunButton::Print, TOrunButton::DXF})
            EXPECT_FALSE(view.on(b)) << status << " button " << int(b);
    }
}

TEST_F(OrunScreen, FirstCheckSkippedOnceAndSaveHintUntilSaved)
{
    // This is a one-shot switch: the next check consumes it.
    c->SkipFirstCheck = true;
    c->CurrentPart.sinacd.setText(QStringLiteral("SFA-S45C-D20-L150"));
    // Result 1 would close SaveNew, as the second check shows, but the skipped check counts as
    // passed instead.
    check(1, '1');
    // The skipped check counts as passed and runs no program.
    EXPECT_TRUE(qex.runs.isEmpty());
    EXPECT_TRUE(view.on(TOrunButton::SaveNew));
    // The skipped check clears the switch, so the next check is a real one.
    EXPECT_FALSE(c->SkipFirstCheck);
    // Exactly one hint is given, and it points at the save button.
    ASSERT_EQ(view.hints.size(), 1);
    EXPECT_EQ(view.hints.first().first, TOrunHintTarget::SaveButton);

    // This time the check program does run, recorded as "check" and the code, and result 1 closes
    // SaveNew.
    check(1, '1');
    EXPECT_EQ(qex.runs, QStringList{QStringLiteral("check SFA-S45C-D20-L150")});
    EXPECT_FALSE(view.on(TOrunButton::SaveNew));

    // With FSaveClick set, a passing check adds no new hint, so the count stays at one.
    c->FSaveClick = true;
    check(0, '1');
    EXPECT_EQ(view.hints.size(), 1);
}

// The code the page had checked becomes the part's order code, passed or
// not; a check without a code leaves the part's code alone.
TEST_F(OrunScreen, CheckedCodeBecomesThePartsOrderCode)
{
    using A = IUserPrompt::Answer;
    // Whether or not a drawing was made: the special estimate compares the
    // page's code with the one checked last.
    const struct {
        // Each row holds the check program's result, the answer to the drawing question, the
        // part's code before the request, the code the page sends, and the code expected
        // afterwards.
        int result;
        A answer;
        const char *before;
        const char *checked;
        const char *after;
    } rows[] = {
        {0, A::No, "", "SFA-S45C-D20-L150", "SFA-S45C-D20-L150"},
        {1, A::No, "SFA-S45C-D20-L150", "SFA-S45C-D20-L151", "SFA-S45C-D20-L151"},
        {0, A::No, "SFA-S45C-D20-L150", "", "SFA-S45C-D20-L150"},
        {0, A::Yes, "", "SFA-S45C-D20-L150", "SFA-S45C-D20-L150"},
        {5, A::SpecialEstimate, "", "SFA-S45C-D20-L1500", "SFA-S45C-D20-L1500"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.checked);
        c->CurrentPart.sinacd.setText(QString::fromLatin1(r.before));
        // This sets the result the fake check program returns.
        qex.checkResult = r.result;
        // One answer is queued for the single question this request raises.
        prompt.answers = {r.answer};
        send(QStringLiteral("ORUN_MakeDrawing"), {{QStringLiteral("sinacd"), QString::fromLatin1(r.checked)}});
        EXPECT_EQ(c->CurrentPart.sinacd.text(), QString::fromLatin1(r.after));
    }
}

// The drawing question is answered Yes, the PDF then goes to the opener, and the title block's job
// takes the screen's fields.
TEST_F(OrunScreen, DrawingOpensWithItsProgramAndTitleBlockIsFilled)
{
    // Ninety two-byte characters are given, so the name has to be cut to 40 characters to fit the
    // title block.
    view.fields.UserPartName = QString(90, u'名');
    view.fields.Company = QStringLiteral("社");
    view.fields.Quantity = QStringLiteral("12");
    view.partName = QStringLiteral("ストレートシャフト");
    prompt.answers = {IUserPrompt::Answer::Yes};
    qex.pdf = root + "/drawing.pdf";
    check(0, '1');
    EXPECT_EQ(opened, QStringList{qex.pdf});
    EXPECT_EQ(qex.job.USER_SINANM, QString(40, u'名')); // the title block's 80 bytes
    EXPECT_EQ(qex.job.TOKUNAME, QStringLiteral("社"));
    EXPECT_EQ(qex.job.SURYO, QStringLiteral("12"));
    EXPECT_EQ(qex.job.SINANAME, QStringLiteral("ストレートシャフト"));
    // The version field only has to be filled; its value is not pinned.
    EXPECT_FALSE(qex.job.VER.isEmpty());
    EXPECT_TRUE(view.editable);
}

TEST_F(OrunScreen, OwnerResetEmptiesTheScreen)
{
    // A passing check opens the operations and starts the blink timer, which the reset then has to
    // undo.
    check(0, '1');
    view.filePath = QStringLiteral("/x/a.nvf");
    c->SavedPart.sinacd.setText(QStringLiteral("X"));
    view.visible[TOrunButton::Kapa1] = true;
    view.shortCodeVisible = true;
    view.shortCode = QStringLiteral("B1-X");
    // After the reset, both the current part and the saved part are emptied, along with the start
    // code and the file path.
    send(QStringLiteral("ORUN_OwnerReset"));
    EXPECT_FALSE(c->Timer1().isActive());
    for (TOrunButton b : {TOrunButton::SaveNew, TOrunButton::CalcPrice, TOrunButton::Print, TOrunButton::DXF,
                          TOrunButton::OpenOrder, TOrunButton::Kapa1})
        EXPECT_FALSE(view.on(b)) << int(b);
    EXPECT_TRUE(view.filePath.isEmpty());
    EXPECT_TRUE(c->CurrentPart.sinacd.empty());
    EXPECT_TRUE(c->SavedPart.sinacd.empty());
    EXPECT_TRUE(c->Code.isEmpty());
    EXPECT_FALSE(view.shown(TOrunButton::Kapa1));
    EXPECT_FALSE(view.shortCodeVisible);
    EXPECT_TRUE(view.shortCode.isEmpty());
    EXPECT_EQ(view.colors[TOrunPanel::Save], kLightBlue);
}

TEST_F(OrunScreen, TypeInfoShowsAddOnAndPartName)
{
    const struct {
        const char *navicd;
        bool addOn;
        const char *name;
    } rows[] = {
        {"SFA", true, "ストレートシャフト 両端止め輪溝"},
        {"BRG", false, "深溝玉軸受"},
    };
    for (const auto &r : rows) {
        // The page asks for type info by navicd. SFA comes with the add-on and BRG does not, which
        // sets Kapa1Flag to 1 or 0 and shows or hides the button to match.
        send(QStringLiteral("ORUN_GetTypeInfo"), {{QStringLiteral("navicd"), QString::fromUtf8(r.navicd)}});
        EXPECT_EQ(view.shown(TOrunButton::Kapa1), r.addOn) << r.navicd;
        EXPECT_EQ(c->CurrentPart.Kapa1Flag.get(), r.addOn ? 1 : 0) << r.navicd;
        EXPECT_EQ(view.partName, QString::fromUtf8(r.name)) << r.navicd;
        // The page asks this by itself: no work of the user's.
        EXPECT_FALSE(view.form->Modified);
    }
}

TEST_F(OrunScreen, AddOnAllowedByTheTypeTable)
{
    // The type table is written through folder.scrambled with the values SFA=1, PLA=2 and BKA=0.
    folder.scrambled(QStringLiteral("QEX_TYPE_CHECK.ini"),
                     {QStringLiteral("[KAPA1]"), QStringLiteral("SFA=1"), QStringLiteral("PLA=2"),
                      QStringLiteral("BKA=0")});
    // The rows show that value 1 is allowed from either start code, while value 2 is allowed only
    // from the PELT-N2FP start. Value 0, a prefix that is not in the table, and an empty order are
    // never allowed.
    const struct {
        const char *start;
        const char *order;
        bool allowed;
    } rows[] = {
        {"SFA-S45C", "SFA-S45C-D20", true},  {"PELT-N2FP", "SFA-S45C-D20", true}, {"SFA-S45C", "PLA-SS400-T5", false},
        {"PELT-N2FP", "PLA-SS400-T5", true}, {"PELT-N2FP", "BKA-A5052", false},  {"SFA-S45C", "GRA-S45C", false},
        {"SFA-S45C", "", false},
    };
    for (const auto &r : rows) {
        // c->Code is the code the screen was opened with.
        c->Code = QString::fromUtf8(r.start);
        EXPECT_EQ(c->IsKapa1Allowed(QString::fromUtf8(r.order)), r.allowed) << r.start << " / " << r.order;
    }
}

// "別の画面で開きますか？" and, replacing the screen (modified: the user's
// click on the page sent the request), the discard question.
TEST_F(OrunScreen, BracketCallByTheAnswers)
{
    // Each row holds the queued answers, whether a bracket screen exists, how many bracket screens
    // are expected to open, whether the design tab closes, and whether the opening succeeds.
    const struct {
        const char *name;
        QList<MessageAnswer> answers;
        bool canOpen;
        int opened;
        bool closes;
        bool opens = true; // false: the work window is at its limit
    } rows[] = {
        {"new tab", {MessageAnswer::Yes}, true, 1, false},
        {"replace, discard", {MessageAnswer::No, MessageAnswer::Yes}, true, 1, true},
        {"replace, keep", {MessageAnswer::No, MessageAnswer::No}, true, 0, false},
        {"replace at the tab limit keeps the design", {MessageAnswer::No, MessageAnswer::Yes}, true, 1, false, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh FakeWork for each row starts every count at zero.
        work = FakeWork();
        work.canOpenPelt = r.canOpen;
        work.peltOpens = r.opens;
        ui.clear();
        // The first answer goes to the "open in another screen" question, and the second, if there
        // is one, goes to the discard question.
        for (MessageAnswer a : r.answers)
            ui.queueAnswer(a);
        // PageInput stands for the user's click on the page, so replacing the screen has modified
        // work to discard.
        c->PageInput();
        send(QStringLiteral("ORUN_CallPELT"), {{QStringLiteral("inputparts"), QStringLiteral("A=1")}});
        // Yes opens a new tab. No then Yes replaces the screen. No then No opens nothing. When
        // opening fails at the limit, the attempt is still counted but the design tab stays.
        EXPECT_EQ(work.peltOpened.size(), r.opened);
        if (r.opened) {
            EXPECT_EQ(work.peltOpened.first(), QStringLiteral("A=1"));
        }
        // Closing goes through closeLater together with skipConfirm, so the discard question is
        // not asked a second time when the tab closes.
        EXPECT_EQ(work.closeLater, r.closes ? 1 : 0);
        EXPECT_EQ(work.skipConfirm, r.closes);
        // Exactly one box appears for each queued answer.
        ASSERT_EQ(ui.messages().size(), r.answers.size());
        EXPECT_EQ(ui.messages().at(0).text, QStringLiteral("別の画面で開きますか？"));
        if (ui.messages().size() == 2) {
            EXPECT_EQ(ui.messages().at(1).text, QStringLiteral("設計中のデータは破棄されます。\r\nよろしいですか？"));
            // The discard question defaults to No.
            EXPECT_EQ(ui.messages().at(1).defaultAnswer, MessageAnswer::No);
        }
    }
}

// Without the bracket screen the user hears so once, and the design stays in
// its tab; the page has its answer all the same.
TEST_F(OrunScreen, BracketCallWithoutABracketScreen)
{
    // With no bracket screen available, no question is asked and only an information box appears.
    work.canOpenPelt = false;
    send(QStringLiteral("ORUN_CallPELT"), {{QStringLiteral("inputparts"), QStringLiteral("A=1")}});
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().at(0).text, QStringLiteral("ブラケット設計はこのバージョンではご利用いただけません。"));
    EXPECT_EQ(ui.messages().at(0).kind, platform::MessageKind::Information);
    EXPECT_TRUE(work.peltOpened.isEmpty());
    EXPECT_EQ(work.closeLater, 0);
    EXPECT_FALSE(work.skipConfirm);
    ASSERT_FALSE(page.answers.isEmpty());
    // The page still gets an answer for its request, with status 0.
    EXPECT_TRUE(page.answers.last().contains(QStringLiteral("<status>0</status>"))) << page.answers.last().toStdString();
}

// The page may split a message into pieces; it is handled once, when the
// last piece came.
// One page request at a time: a second drawing request and a code check the
// page sends while the first drawing's question stands wait for it. The
// first answer (no drawing) is acted on before the second question comes,
// one box at a time, and the page hears each answer in its order.
TEST_F(OrunScreen, RequestsSentWhileTheDrawingAsksWaitForIt)
{
    // Setting qex.pdf means a drawing exists to open once a question is answered Yes.
    qex.pdf = root + QStringLiteral("/drawing.pdf");
    // The first drawing question is answered No and the second is answered Yes.
    prompt.answers = {IUserPrompt::Answer::No, IUserPrompt::Answer::Yes};
    QList<bool> savableWhenAsked, drawnWhenAsked;
    // during runs while each question box is up. It records the screen's state and, on the first
    // question only, sends two more requests.
    prompt.during = [&] {
        savableWhenAsked << view.on(TOrunButton::SaveNew);
        drawnWhenAsked << !opened.isEmpty();
        // Without this guard, the second question would send the extra requests again.
        if (prompt.asked > 1)
            return;
        c->OrunBrowserBeforeNavigate2(address(request(QStringLiteral("ORUN_MakeDrawing"),
                                                      {{QStringLiteral("sinacd"), QStringLiteral("SFA-S45C-D20-L160")}})));
        c->OrunBrowserBeforeNavigate2(address(request(QStringLiteral("ORUN_ValidCheck"),
                                                      {{QStringLiteral("sinacd"), QStringLiteral("SFA-S45C-D20-L160")}})));
        // Even after pending events are processed, both requests stay held while the first
        // question stands.
        drain();
        EXPECT_EQ(c->Session().HeldCount(), 2);
    };
    send(QStringLiteral("ORUN_MakeDrawing"), {{QStringLiteral("sinacd"), QStringLiteral("SFA-S45C-D20-L150")}});
    drain();
    // Two questions were asked but never one inside another, so deepest stays at 1.
    EXPECT_EQ(prompt.asked, 2);
    EXPECT_EQ(prompt.deepest, 1);
    // SaveNew was closed at the first question and open by the second, which shows the No answer
    // was acted on before the second request ran.
    EXPECT_EQ(savableWhenAsked, (QList<bool>{false, true}));
    EXPECT_EQ(drawnWhenAsked, (QList<bool>{false, false}));
    // The programs ran in request order: first the check for L150, then the check and the print
    // for L160 after the Yes answer.
    EXPECT_EQ(qex.runs, (QStringList{QStringLiteral("check SFA-S45C-D20-L150"), QStringLiteral("check SFA-S45C-D20-L160"),
                                     QStringLiteral("print SFA-S45C-D20-L160")}));
    EXPECT_EQ(opened, QStringList{qex.pdf});
    // Each answer's function name is taken from between its fname tags.
    QStringList answered;
    for (const QString &xml : page.answers)
        answered << xml.section(QStringLiteral("<fname>"), 1).section(QStringLiteral("</fname>"), 0, 0);
    EXPECT_EQ(answered, (QStringList{QStringLiteral("ORUN_MakeDrawing"), QStringLiteral("ORUN_MakeDrawing"),
                                     QStringLiteral("ORUN_ValidCheck")}));
    // When everything is done, nothing is left held and the busy count is back to zero.
    EXPECT_EQ(c->Session().HeldCount(), 0);
    EXPECT_EQ(view.form->BusyCount(), 0);
}

TEST_F(OrunScreen, SplitMessageHandledOnceWhole)
{
    // The percent-encoded request is cut into three pieces, and the last piece takes the
    // remainder. For example, 100 characters split as 33, 33 and 34.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(
        request(QStringLiteral("ORUN_GetTypeInfo"), {{QStringLiteral("navicd"), QStringLiteral("SFA")}})));
    const int third = int(encoded.size() / 3);
    const QStringList pieces{encoded.left(third), encoded.mid(third, third), encoded.mid(2 * third)};
    for (int i = 0; i < pieces.size(); ++i) {
        // Each piece carries the prefix "$FLASH", its number and the total of 3. The screen takes
        // over each of these navigations, which is why each call returns true.
        EXPECT_TRUE(c->OrunBrowserBeforeNavigate2(QStringLiteral("file:///run/orun/$FLASH,%1,3:").arg(i + 1) +
                                                  pieces.at(i)));
        drain();
        // The page gets an answer only after the third piece arrives.
        EXPECT_EQ(page.answers.size(), i == 2 ? 1 : 0) << "after piece " << i + 1;
    }
    // The whole message was acted on, since SFA's type info shows Kapa1.
    EXPECT_TRUE(view.shown(TOrunButton::Kapa1));
    // Any other navigation goes ahead.
    EXPECT_FALSE(c->OrunBrowserBeforeNavigate2(QStringLiteral("file:///run/orun/help.html")));
}

// A quantity that is not a number or is above 65535 is stored as 0, and a stored 0 is shown as an
// empty field.
TEST_F(OrunScreen, TitleFieldsStoredAndShown)
{
    const struct {
        const char *quantity;
        int stored;
    } rows[] = {{"12", 12}, {"", 0}, {"abc", 0}, {"65535", 65535}, {"65536", 0}, {"0", 0}};
    for (const auto &r : rows) {
        view.fields = TOrunTitleFields{QStringLiteral("名称"), QStringLiteral("dwg-01"), QStringLiteral("P1"),
                                       QString::fromUtf8(r.quantity), QString(), QStringLiteral("検"),
                                       QStringLiteral("設"), QStringLiteral("製"), QStringLiteral("一行目\r\n二行目")};
        brixo::TOrunParts part;
        // Storing upper-cases USER_SINACD, so "dwg-01" becomes "DWG-01", and drops the CR LF from
        // the memo.
        c->StoreTitleFields(part);
        EXPECT_EQ(part.AMOUNT.get(), r.stored) << r.quantity;
        EXPECT_EQ(part.USER_SINACD.text(), QStringLiteral("DWG-01"));
        EXPECT_EQ(part.MEMO.text(), QStringLiteral("一行目二行目"));
        EXPECT_EQ(part.DRAWING_CHECK.text(), QStringLiteral("検"));
        EXPECT_EQ(part.DRAFTING.text(), QStringLiteral("製"));

        // With true, an empty company field is filled from the set-up; with false, it stays empty.
        c->ShowTitleFields(part, true);
        EXPECT_EQ(view.fields.Quantity, r.stored ? QString::number(r.stored) : QString()) << r.quantity;
        EXPECT_EQ(view.fields.Company, QStringLiteral("株式会社ノヴァリ"));
        c->ShowTitleFields(part, false);
        EXPECT_TRUE(view.fields.Company.isEmpty());
    }
}

// A text another program stored over a whole field, without its
// terminator, is shown whole and saved byte for byte while the user leaves
// it; an edited field takes the edit.
TEST_F(OrunScreen, AnUntouchedStoredTextKeepsItsBytes)
{
    brixo::TOrunParts part;
    // Fifteen two-byte characters plus one ASCII letter fill all 31 bytes of the field, leaving no
    // room for a terminator.
    const QByteArray company = platform::ansi::fromUnicode(QString(15, u'社') + u'A'); // 31 bytes
    ASSERT_EQ(company.size(), qsizetype(sizeof part.COMPANY_NAME.b));
    // The bytes are copied raw into b, without going through setText.
    std::copy(company.begin(), company.end(), part.COMPANY_NAME.b);
    part.DRAWING_CHECK.setText(QStringLiteral("検"));
    c->ShowTitleFields(part, false);
    EXPECT_EQ(view.fields.Company, QString(15, u'社') + u'A');

    // Only the checker field is edited; the company field is left as shown.
    view.fields.Checker = QStringLiteral("検図者");
    c->StoreTitleFields(part);
    // The company field the user did not touch comes back unchanged, byte for byte.
    EXPECT_EQ(QByteArray(part.COMPANY_NAME.b, sizeof part.COMPANY_NAME.b), company);
    EXPECT_EQ(part.DRAWING_CHECK.text(), QStringLiteral("検図者"));
}

TEST_F(OrunScreen, ClearMenuEmptiesOneOrAll)
{
    // Every field starts non-empty so that each clear can be seen.
    const TOrunTitleFields full{"a", "b", "c", "1", "e", "f", "g", "h", "i"};
    const struct {
        const char *item;
        // This points to the one field the menu item should clear.
        QString TOrunTitleFields::*cleared;
    } rows[] = {
        {"名称", &TOrunTitleFields::UserPartName}, {"図番", &TOrunTitleFields::UserPartCode},
        {"部番", &TOrunTitleFields::PartNo},       {"数量", &TOrunTitleFields::Quantity},
        {"社名", &TOrunTitleFields::Company},      {"検図", &TOrunTitleFields::Checker},
        {"設計", &TOrunTitleFields::Designer},     {"製図", &TOrunTitleFields::Drafter},
        {"備考", &TOrunTitleFields::Comment},
    };
    for (const auto &r : rows) {
        view.fields = full;
        // pmClear chooses what to clear by the menu item's caption.
        c->pmClear(QString::fromUtf8(r.item));
        TOrunTitleFields expected = full;
        (expected.*r.cleared).clear();
        EXPECT_EQ(view.fields, expected) << r.item;
    }
    view.fields = full;
    // The "all" item resets every field to its default value.
    c->pmClear(QStringLiteral("全て"));
    EXPECT_EQ(view.fields, TOrunTitleFields());
}

TEST_F(OrunScreen, ServerLogStampsAndStartsAfreshAboveItsLimit)
{
    // A line of text gets the bracketed time stamp in front of it, while an empty line is stored
    // empty with no stamp.
    c->WriteWebLog(QStringLiteral("btnCalcPriceClick:開始"));
    c->WriteWebLog(QString());
    EXPECT_EQ(view.serverLog.lines, QStringList({QStringLiteral("[26/12/15 09:08:07]btnCalcPriceClick:開始"), QString()}));
    // The log is filled to exactly kMaxLogLines lines.
    view.serverLog.lines = QStringList(TOrunController::kMaxLogLines, QStringLiteral("x"));
    // At the limit, one more line is still appended, giving kMaxLogLines + 1 lines.
    c->WriteWebLog(QStringLiteral("a"));
    EXPECT_EQ(view.serverLog.lines.size(), TOrunController::kMaxLogLines + 1);
    // Once the log is above the limit, it is emptied before the next line, so it then holds only
    // "b".
    c->WriteWebLog(QStringLiteral("b"));
    EXPECT_EQ(view.serverLog.lines, QStringList{QStringLiteral("[26/12/15 09:08:07]b")});
}

TEST_F(OrunScreen, ShowReadsThePartFileOrTakesTheDefaults)
{
    // Without a file the defaults of the set-up.
    c->FormShow();
    EXPECT_EQ(view.fields.Company, QStringLiteral("既定社"));
    EXPECT_EQ(view.fields.Checker, QStringLiteral("検"));
    EXPECT_EQ(view.fields.Designer, QStringLiteral("設"));
    EXPECT_EQ(view.fields.Drafter, QStringLiteral("製"));
    // PartLoaded stays false when there is no file.
    EXPECT_FALSE(c->PartLoaded);

    // A saved part: its fields, its short code, and no company default for a
    // company it has.
    brixo::TOrunFILE image;
    // The image holds one part, and PartCount has to agree with that.
    image.Parts.resize(1);
    image.PartCount.set(1);
    brixo::TOrunParts &part = image.Parts.front();
    part.sinacd.setText(QStringLiteral("SFA-S45C-D20-L150"));
    part.NaviTanCode.setText(QStringLiteral("B1-SFA-1"));
    part.USER_SINANM.setText(QStringLiteral("軸"));
    part.COMPANY_NAME.setText(QStringLiteral("自社"));
    const QString path = partFolder + "/saved.nvf";
    // The encoded image is written to a file whose path the view reports, and the controller is
    // rebuilt so FormShow reads that file.
    testsupport::writeFile(path, brixo::encodeNvf(image));
    view.filePath = path;
    make(QStringLiteral("SFA"));
    c->FormShow();
    EXPECT_TRUE(c->PartLoaded);
    EXPECT_EQ(c->CurrentPart.sinacd.text(), QStringLiteral("SFA-S45C-D20-L150"));
    // The short code is loaded into SavedPart as well.
    EXPECT_EQ(c->SavedPart.NaviTanCode.text(), QStringLiteral("B1-SFA-1"));
    EXPECT_EQ(view.fields.UserPartName, QStringLiteral("軸"));
    // A company stored in the file wins over the set-up's default.
    EXPECT_EQ(view.fields.Company, QStringLiteral("自社"));
    // The file has no quantity, so AMOUNT is 0 and the field is shown empty.
    EXPECT_TRUE(view.fields.Quantity.isEmpty());
    EXPECT_TRUE(view.shortCodeVisible);
    EXPECT_EQ(view.shortCode, QStringLiteral("B1-SFA-1"));

    // A file that does not read.
    testsupport::writeFile(path, "not a part");
    make(QStringLiteral("SFA"));
    c->FormShow();
    EXPECT_FALSE(c->PartLoaded);
    ASSERT_FALSE(ui.messages().isEmpty());
    // The error box gives the path on its own line.
    EXPECT_EQ(ui.messages().last().text, QStringLiteral("部品ファイル情報の取得に失敗しました\r\n") + path);
    EXPECT_EQ(ui.messages().last().kind, platform::MessageKind::Error);
}

TEST_F(OrunScreen, SaveClickRememberedAcrossScreens)
{
    EXPECT_FALSE(c->FSaveClick);
    c->FSaveClick = true;
    // Closing is allowed, the view is blanked once, and FSaveClick is written as "1" under frmORUN
    // in the status ini. A new controller then reads it back.
    EXPECT_TRUE(c->FormCloseQuery());
    EXPECT_EQ(view.blanked, 1);
    EXPECT_EQ(statusFolder.ini.readString(QStringLiteral("frmORUN"), QStringLiteral("FSaveClick"), QString()),
              QStringLiteral("1"));
    make(QStringLiteral("SFA"));
    EXPECT_TRUE(c->FSaveClick);
}

TEST_F(OrunScreen, TitleChangeGoesToCaptionAndTab)
{
    // One title change reaches both the window caption and the tab caption.
    c->OrunBrowserTitleChange(QStringLiteral("部品設計 SFA"));
    EXPECT_EQ(view.caption, QStringLiteral("部品設計 SFA"));
    EXPECT_EQ(work.tabCaptions, QStringList{QStringLiteral("部品設計 SFA")});
    c->sbtnCloseClick();
    // The close button asks the work area to close the screen later, once.
    EXPECT_EQ(work.closeLater, 1);
}

TEST_F(OrunScreen, RecentFilesNewestFirstWithoutRepeats)
{
    // Adding a repeated path moves it to the front instead of adding a second copy.
    for (const char *path : {"/p/a.nvf", "/p/b.nvf", "/p/a.nvf"})
        c->AddRecentFile(QString::fromUtf8(path));
    EXPECT_EQ(c->RecentFiles(), QStringList({QStringLiteral("/p/a.nvf"), QStringLiteral("/p/b.nvf")}));
    // After twelve more paths the list keeps only the newest ten, with the last path added at the
    // front.
    for (int i = 0; i < 12; ++i)
        c->AddRecentFile(QStringLiteral("/p/%1.nvf").arg(i));
    const QStringList files = c->RecentFiles();
    EXPECT_EQ(files.size(), 10);
    EXPECT_EQ(files.first(), QStringLiteral("/p/11.nvf"));
}

TEST_F(OrunScreen, LastInstanceIsKnownUntilItGoes)
{
    EXPECT_EQ(LastOrunController(), c.get());
    // Destroying the controller clears the pointer to the last instance.
    c.reset();
    EXPECT_EQ(LastOrunController(), nullptr);
}

} // namespace

namespace {

// A fake drawing window that records each shown drawing as "pdf|code" and counts its blank and
// close calls.
class OrunDrawingWindowFake : public IDrawingWindow {
public:
    QStringList shown;
    int blanked = 0;
    int closed = 0;
    bool ShowDrawing(const QString &pdf, const QString &code) override
    {
        shown << pdf + u'|' + code;
        return true;
    }
    void Blank() override { ++blanked; }
    void Close() override { ++closed; }
    // The window counts as open once something has been shown, and until it is closed.
    bool IsOpen() const override { return !shown.isEmpty() && closed == 0; }
};

} // namespace

// A drawing goes into the one drawing window unless the user chose the
// associated program, under the code drawn (not the code the screen was
// opened with); the page's reset blanks it, closing the screen closes it,
// and the save hint stays away while it covers the screen.
TEST_F(OrunScreen, DrawingsGoToTheDrawingWindowWhichResetAndCloseFollow)
{
    // The fake is installed as the one drawing window; it must be removed at the end, before it
    // goes out of scope.
    OrunDrawingWindowFake window;
    brixo::SetDrawingWindow(&window);
    qex.pdf = root + "/drawing.pdf";
    // One Yes answer is queued for each of the two checks.
    prompt.answers = {IUserPrompt::Answer::Yes, IUserPrompt::Answer::Yes};
    // The screen is opened with "SFA-S45C", but the drawing is shown under the part's full code.
    make(QStringLiteral("SFA-S45C"));
    c->CurrentPart.sinacd.setText(QStringLiteral("SFA-S45C-D20-L150"));
    check(0, '1');
    EXPECT_EQ(window.shown, QStringList{qex.pdf + QStringLiteral("|SFA-S45C-D20-L150")});
    // The window took the drawing, so nothing went to the opener.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(view.hints.size(), 1);
    check(0, '1');
    EXPECT_EQ(window.shown.size(), 2);
    // The hint count stays at one across the second check.
    EXPECT_EQ(view.hints.size(), 1);

    send(QStringLiteral("ORUN_OwnerReset"));
    // The page's reset blanks the window once; FormCloseQuery then closes it once.
    EXPECT_EQ(window.blanked, 1);
    c->FormCloseQuery();
    EXPECT_EQ(window.closed, 1);
    brixo::SetDrawingWindow(nullptr);
}

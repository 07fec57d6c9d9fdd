// The redesign screen's controller: the design code's normal form, the
// command rules, the hand-over to a parts design tab, the add-on machining
// start, the drawing information saved and read back, the product name.
#include "tests/main/saved/SavedPartsFixture.h"

#include "main/saved/ReDesignController.h"
#include "platform/AnsiQt.h"

#include <QFile>

#include <algorithm>

namespace redesigntest {

using namespace savedfixture;
using platform::MessageAnswer;

// --------------------------------------------------------- design codes

struct NormalCase {
    // The raw design code, and the form NormalizeDesignCode must give for it.
    const char *code;
    const char *normal;
};

class RedesignDesignCode : public ::testing::TestWithParam<NormalCase> {};

TEST_P(RedesignDesignCode, LosesItsGroupsMarksAndBracketPrefix)
{
    EXPECT_EQ(NormalizeDesignCode(u8(GetParam().code)), u8(GetParam().normal));
}

// The cases show one leading "PELT-" dropped, every closed "(..)" group removed up to the first
// unclosed one, only the first "[..]" and the first "{..}" group removed, "@" and "$" dropped and
// blanks around the code trimmed; an empty code stays empty.
INSTANTIATE_TEST_SUITE_P(
    Codes, RedesignDesignCode,
    ::testing::Values(NormalCase{"PELT-SFA-(a)-S45C-(b)-[c]-{d}-D@2$0", "SFA-S45C-D20"},
                      NormalCase{"  SFA-S45C-(A)-D20  ", "SFA-S45C-D20"},
                      // An unclosed group stays and ends the removal.
                      NormalCase{"SFA-(OPEN-L150", "SFA-(OPEN-L150"}, NormalCase{"A-(x)-(y-B", "A-(y-B"},
                      // "]" before "-[" removes nothing; one group of each.
                      NormalCase{"SFA-]A-[B]", "SFA-]A-[B]"}, NormalCase{"A-[1]-[2]-{3}-{4}", "A-[2]-{4}"},
                      NormalCase{"PELT-PELT-A", "PELT-A"}, NormalCase{"@$", ""}, NormalCase{"", ""}));

// --------------------------------------------------------------- commands

struct CommandCase {
    // The part's order code; K1-, KAPA1- and T1- prefixes change the expected commands.
    const char *sinacd;
    bool kapa1Flag;
    // The status character, passed both to the part and to StatusCaption.
    char status;
    // The three expected flags in the order the struct declares them.
    TReDesignCommands commands;
};

class RedesignCommands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(RedesignCommands, FollowTheCodeTheAddOnFlagAndTheStatus)
{
    const CommandCase &c = GetParam();
    brixo::TOrunParts p = part(u8(c.sinacd), c.status);
    p.Kapa1Flag.set(c.kapa1Flag ? 1 : 0);
    EXPECT_EQ(ReDesignCommandsOf(p, savedparts::StatusCaption(c.status)), c.commands);
}

// The first flag is off for every K1-, KAPA1- and T1- code, and the third is off only for statuses
// '0' and '9'; the second depends on the add-on flag, the prefix and the status together.
INSTANTIATE_TEST_SUITE_P(Parts, RedesignCommands,
                         ::testing::Values(CommandCase{"K1-SFA-1", false, '1', {false, true, true}},
                                           CommandCase{"KAPA1-SFA-1", false, '2', {false, false, true}},
                                           CommandCase{"SFA-1", true, '1', {true, true, true}},
                                           CommandCase{"SFA-1", true, '3', {true, true, true}},
                                           CommandCase{"T1-SFA-1", false, '4', {false, false, true}},
                                           CommandCase{"T1-SFA-1", true, '4', {true, false, true}},
                                           CommandCase{"SFA-1", false, '1', {true, false, true}},
                                           CommandCase{"SFA-1", false, '2', {true, false, true}},
                                           CommandCase{"SFA-1", true, '0', {true, false, false}},
                                           CommandCase{"K1-SFA-1", false, '9', {false, false, false}}));

// --------------------------------------------------------------- hand-over

struct HandOverCase {
    // The stored design code, which is used first when it is not empty.
    const char *design;
    const char *catalog;
    const char *order;
    char status;
    // The code the hand-over must carry: the design code, else the catalog code, else the order
    // code, as the rows show.
    const char *code;
    // True only when the order code had to be used because both other codes were empty.
    bool isOrderCode;
    // Expected on for the first three rows and off for the PELT- design and for status '2'.
    bool skip;
};

class RedesignHandOver : public ::testing::TestWithParam<HandOverCase> {};

TEST_P(RedesignHandOver, TakesTheFirstCodeThePartHas)
{
    const HandOverCase &c = GetParam();
    brixo::TOrunParts p = part(u8(c.order), c.status);
    p.catalogcd.setText(u8(c.catalog));
    p.DesignCode.setText(u8(c.design));
    // These three texts must pass through to the hand-over unchanged.
    p.inputparts.setText(QStringLiteral("D=20"));
    p.stackpanel.setText(QStringLiteral("s"));
    p.position.setText(QStringLiteral("p"));
    // The path is copied through as given; no file is read here.
    const TOrunHandOver h = ReDesignHandOver(p, QStringLiteral("/parts/a.nvf"));
    EXPECT_EQ(h.Code, u8(c.code));
    EXPECT_EQ(h.IsOrderCode, c.isOrderCode);
    EXPECT_EQ(h.SkipFirstCheck, c.skip);
    EXPECT_EQ(h.PartFilePath, QStringLiteral("/parts/a.nvf"));
    EXPECT_EQ((QStringList{h.InputParts, h.StackPanel, h.Position}), (QStringList{"D=20", "s", "p"}));
}

// Row four has a design code starting with PELT-; it still wins over the catalog code.
INSTANTIATE_TEST_SUITE_P(
    Parts, RedesignHandOver,
    ::testing::Values(HandOverCase{"NAVI-SFA-{D20}", "SFA-S45C", "B1-SFA-1", '1', "NAVI-SFA-{D20}", false, true},
                      HandOverCase{"", "SFA-S45C", "B1-SFA-1", '1', "SFA-S45C", false, true},
                      HandOverCase{"", "", "SFA-S45C-D20", '1', "SFA-S45C-D20", true, true},
                      HandOverCase{"PELT-BKB-1", "BKB-1", "BKB-1", '1', "PELT-BKB-1", false, false},
                      HandOverCase{"", "SFA-S45C", "SFA-S45C", '2', "SFA-S45C", false, false}));

// ------------------------------------------------------------- the screen

class RedesignScreen : public SavedParts {
protected:
    // The part becomes the one file of the folder and the part in hand.
    TReDesignController &with(const brixo::TOrunParts &p, const QString &name = QStringLiteral("p.nvf"))
    {
        // Writes the part as the folder's only file before the controller is built, so the first
        // list shows just this part.
        path = writePart(parts + u'/' + name, p);
        TReDesignController &c = redesign();
        // The add-on's first argument is this id, as the expected "4242" shows.
        c.WindowId = 4242;
        return c;
    }
    // The path of the file the part was written to, which tests read back.
    QString path;
};

TEST_F(RedesignScreen, ASelectedPartIsShownWithItsCommands)
{
    brixo::TOrunParts p = part("SFA-S45C-D20-L150");
    p.NaviTanCode.setText(QStringLiteral("B1-SFA-1"));
    p.Kapa1Flag.set(1);
    p.AMOUNT.set(0);
    p.weight.set(250);
    p.USER_SINANM.setText(QStringLiteral("軸"));
    with(p);
    EXPECT_EQ(view.display.OrderCode, QStringLiteral("SFA-S45C-D20-L150"));
    // The lengths are character counts: 17 for "SFA-S45C-D20-L150" and 8 for "B1-SFA-1".
    EXPECT_EQ(view.display.OrderCodeLength, QStringLiteral("17"));
    EXPECT_EQ(view.display.ShortCode, QStringLiteral("B1-SFA-1"));
    EXPECT_EQ(view.display.ShortCodeLength, QStringLiteral("8"));
    // The part's stored stamps, e.g. created "261201101112", are shown as "2026/12/01 10:11",
    // without the seconds.
    EXPECT_EQ(view.display.Created, QStringLiteral("2026/12/01 10:11"));
    EXPECT_EQ(view.display.Updated, QStringLiteral("2026/12/02 11:12"));
    EXPECT_EQ(view.display.Kapa1, u8("対象"));
    EXPECT_EQ(view.display.FileName, QStringLiteral("p.nvf"));
    EXPECT_EQ(view.display.Material, QStringLiteral("S45C"));
    EXPECT_EQ(view.display.SurfaceLabel, u8("表面処理："));
    EXPECT_EQ(view.fields.UserPartName, u8("軸"));
    EXPECT_EQ(view.fields.Quantity, QString()); // 0 shows empty
    EXPECT_EQ(view.fields.Weight, QStringLiteral("250"));
    EXPECT_TRUE(view.editable);
    EXPECT_FALSE(view.drawInfoRed);
    EXPECT_TRUE(view.on(TReDesignCommand::ReDesign));
    EXPECT_TRUE(view.on(TReDesignCommand::Preview));
    EXPECT_TRUE(view.on(TReDesignCommand::GetName));
    EXPECT_FALSE(view.on(TReDesignCommand::ZuKousin));
    // A normal part gets preview tag 0, while the special part below gets 100.
    EXPECT_EQ(screen->PreviewTag, 0);

    // A special part: red label, read-only fields, its stored drawing.
    with(part("T1-SFA-1", '4'));
    EXPECT_FALSE(view.editable);
    EXPECT_TRUE(view.drawInfoRed);
    EXPECT_EQ(view.drawInfo, u8("図面情報（編集不可）：特注部品は編集できません"));
    EXPECT_FALSE(view.on(TReDesignCommand::ReDesign));
    EXPECT_FALSE(view.on(TReDesignCommand::Kapa1));
    EXPECT_TRUE(view.on(TReDesignCommand::Preview));
    EXPECT_EQ(screen->PreviewTag, 100);
    // An edit of a special part's fields changes nothing.
    screen->FieldEdited();
    // The save command stays off because the fields are read-only.
    EXPECT_FALSE(view.on(TReDesignCommand::ZuKousin));

    // No row: nothing shown, nothing to do.
    screen->Selection().clearSelection();
    EXPECT_EQ(view.display.OrderCode, QString());
    // With no row the labels fall back to their captions, such as the heat label.
    EXPECT_EQ(view.display.HeatLabel, u8("熱処理："));
    EXPECT_FALSE(view.on(TReDesignCommand::Preview));
    EXPECT_FALSE(view.on(TReDesignCommand::GetName));
}

TEST_F(RedesignScreen, TheDrawingInformationIsSavedAndReadsBack)
{
    with(part("SFA-S45C-D20-L150"));
    // Ten fields in view order; the name is 72 characters long and the quantity is the largest
    // value the count holds.
    view.fields = {u8("名称") + QString(70, u'名'), "DWG-9", "P1", "65535", u8("検"),
                   u8("設"), u8("製"), u8("社名"), "one line", "120"};
    screen->FieldEdited();
    // An edit turns the save command on and marks the form modified until a save succeeds.
    EXPECT_TRUE(view.on(TReDesignCommand::ZuKousin));
    EXPECT_TRUE(view.Form().Modified);

    screen->sbtnZuKousinClick();
    EXPECT_TRUE(ui.messages().isEmpty()) << messageTexts().join(" | ").toStdString();
    EXPECT_FALSE(view.on(TReDesignCommand::ZuKousin));
    EXPECT_FALSE(view.Form().Modified);
    const brixo::TOrunParts saved = readPart(path);
    EXPECT_EQ(saved.USER_SINANM.text(), (u8("名称") + QString(70, u'名')).left(30)); // 60 bytes
    EXPECT_EQ(saved.USER_SINACD.text(), QStringLiteral("DWG-9"));
    EXPECT_EQ(saved.DRAW_PART_NO.text(), QStringLiteral("P1"));
    EXPECT_EQ(saved.AMOUNT.get(), 65535);
    EXPECT_EQ(saved.DRAWING_CHECK.text(), u8("検"));
    EXPECT_EQ(saved.DESIGN.text(), u8("設"));
    EXPECT_EQ(saved.DRAFTING.text(), u8("製"));
    EXPECT_EQ(saved.COMPANY_NAME.text(), u8("社名"));
    EXPECT_EQ(saved.MEMO.text(), QStringLiteral("one line"));
    EXPECT_EQ(saved.weight.get(), 120);
    // The update stamp comes from the fixture's clock, while the creation stamp stays as stored.
    EXPECT_EQ(saved.UpdatedStamp.text(), QStringLiteral("261216102030"));
    EXPECT_EQ(saved.CreatedStamp.text(), QStringLiteral("261201101112"));
    EXPECT_EQ(saved.sinacd.text(), QStringLiteral("SFA-S45C-D20-L150"));

    // A count the record cannot hold is no count.
    view.fields.Quantity = QStringLiteral("70000");
    screen->sbtnZuKousinClick();
    // 70000 does not fit where 65535 did, so 0 is saved.
    EXPECT_EQ(readPart(path).AMOUNT.get(), 0);
}

// A text another program stored over a whole field, without its
// terminator, is shown whole and goes back byte for byte while the user
// leaves it; the field the user edited takes the edit.
TEST_F(RedesignScreen, AnUntouchedStoredTextKeepsItsBytes)
{
    brixo::TOrunParts p = part("SFA-S45C-D20-L150");
    // Fifteen two-byte characters and one single-byte character make 31 bytes, filling the whole
    // field without a terminator; the assertion checks that the field is exactly this size.
    const QByteArray company = platform::ansi::fromUnicode(QString(15, u'社') + u'A'); // 31 bytes
    ASSERT_EQ(company.size(), qsizetype(sizeof p.COMPANY_NAME.b));
    std::copy(company.begin(), company.end(), p.COMPANY_NAME.b);
    with(p);
    // The unterminated text is still shown in full.
    EXPECT_EQ(view.fields.Company, QString(15, u'社') + u'A');
    view.fields.Checker = u8("検図者");
    screen->FieldEdited();
    screen->sbtnZuKousinClick();
    const brixo::TOrunParts saved = readPart(path);
    // The company field was not edited, so its stored bytes come back unchanged.
    EXPECT_EQ(QByteArray(saved.COMPANY_NAME.b, sizeof saved.COMPANY_NAME.b), company);
    EXPECT_EQ(saved.DRAWING_CHECK.text(), u8("検図者"));
}

TEST_F(RedesignScreen, AFailedSaveKeepsTheEditsToSaveAgain)
{
    with(part("SFA-S45C-D20-L150"));
    // The file's bytes are kept so the file can be put back after the failing save.
    const QByteArray before = testsupport::readFile(path);
    view.fields.UserPartName = QStringLiteral("X");
    screen->FieldEdited();
    // The part's folder is gone and a file stands in its place.
    QDir(parts).removeRecursively();
    // A plain file where the folder was makes writing the part fail.
    testsupport::writeFile(parts, "in the way");
    screen->sbtnZuKousinClick();
    // One error message, and the edit stays pending: the command stays on and the form stays
    // modified.
    EXPECT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(view.on(TReDesignCommand::ZuKousin));
    EXPECT_TRUE(view.Form().Modified);
    // Restoring the folder and the old file lets the next save write the kept edit "X".
    QFile::remove(parts);
    QDir().mkpath(parts);
    testsupport::writeFile(path, before);
    screen->sbtnZuKousinClick();
    EXPECT_EQ(readPart(path).USER_SINANM.text(), QStringLiteral("X"));
}

TEST_F(RedesignScreen, TheProductNameIsFetchedAndSavedWhenItChanged)
{
    brixo::TOrunParts p = part("SFA-S45C-D20-L150");
    p.partsname.setText(QStringLiteral("古い名前"));
    with(p);
    // The fetched name is written into the file, the display and the list row.
    screen->sbtnGetNameClick();
    const QString name = u8("ストレートシャフト 両端止め輪溝");
    EXPECT_EQ(readPart(path).partsname.text(), name);
    EXPECT_EQ(view.display.PartName, name);
    EXPECT_EQ(screen->Row(0).SubItems[savedparts::kPartName], name);
    const QByteArray after = testsupport::readFile(path);
    // The same name again: nothing written.
    screen->sbtnGetNameClick();
    // The file's bytes stay the same and no message appears when the fetched name matches the
    // stored one.
    EXPECT_EQ(testsupport::readFile(path), after);
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(RedesignScreen, TheRedesignHandsThePartToADesignTab)
{
    brixo::TOrunParts p = part("SFA-S45C-D20-L150");
    p.DesignCode.setText(QStringLiteral("NAVI-SFA-{D20}"));
    p.inputparts.setText(QStringLiteral("D=20"));
    with(p);
    screen->sbtnReDesignClick();
    ASSERT_EQ(work.handOvers.size(), 1);
    // The hand-over equals what ReDesignHandOver gives for the same part and path.
    EXPECT_EQ(work.handOvers[0], ReDesignHandOver(p, path));
    EXPECT_TRUE(view.on(TReDesignCommand::ReDesign));
    // A double click redesigns while it may, else starts the add-on.
    screen->lvPartsListDblClick();
    // With redesign allowed, the double click makes a second hand-over.
    EXPECT_EQ(work.handOvers.size(), 2);
}

TEST_F(RedesignScreen, TheFileOfTheCommandLineIsFoundByItsNameInAnyCase)
{
    const QString other = root + "/other";
    writePart(other + "/a.nvf", part("PLA-1"));
    writePart(other + "/B.NVF", part("PLA-2"));
    redesign();
    // The file sits outside the current folder, so locating it switches to its folder, marks it
    // and shows its part.
    screen->LocateFile(other + "/B.NVF");
    EXPECT_EQ(screen->LocatePath, other + "/B.NVF");
    EXPECT_EQ(screen->CurrentFolder(), other);
    EXPECT_EQ(screen->MarkedPaths(), QStringList{other + "/B.NVF"});
    EXPECT_EQ(view.display.OrderCode, QStringLiteral("PLA-2"));
}

// ---------------------------------------------------------------- add-on

struct AddOnCase {
    const char *name;
    const char *sinacd;
    const char *catalog;
    const char *design;
    // Versions 285 and 286 in the rows show that only the lower one runs the check.
    int sysVersion;
    char status;
    // What the check returns; 3 makes it refuse.
    int checkResult;
    QStringList arguments; // after the window id; empty: no start
    const char *message;   // the one message, or none
    const char *check;     // the check run, or none
};

class RedesignAddOn : public RedesignScreen, public ::testing::WithParamInterface<AddOnCase> {
protected:
    void SetUp() override
    {
        // An executable Kapa1Man in the program folder makes the add-on command available; without
        // it the command is hidden.
        testsupport::writeFile(program + "/Kapa1Man", "#!/bin/sh\n");
        QFile::setPermissions(program + "/Kapa1Man", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        online = true;
    }
};

TEST_P(RedesignAddOn, StartsKapa1ManWithTheCodesOfThePart)
{
    const AddOnCase &c = GetParam();
    brixo::TOrunParts p = part(u8(c.sinacd), c.status);
    p.catalogcd.setText(u8(c.catalog));
    p.DesignCode.setText(u8(c.design));
    p.SysVersionNo.set(c.sysVersion);
    p.Kapa1Flag.set(1);
    // Every case reaches the login before any refusal about the part's data, as the single login
    // checked below shows.
    qex.result = c.checkResult;
    with(p).sbtnKapa1Click();
    EXPECT_EQ(messageTexts(), c.message ? QStringList{u8(c.message)} : QStringList());
    EXPECT_EQ(qex.runs, c.check ? QStringList{QStringLiteral("check ") + u8(c.check)} : QStringList());
    if (c.arguments.isEmpty()) {
        EXPECT_TRUE(started.isEmpty());
    } else {
        ASSERT_EQ(startedArguments.size(), 1);
        EXPECT_EQ(started[0].section(u' ', 0, 0), QStringLiteral("Kapa1Man"));
        // The window id comes first, then the two codes, then "0"; that last argument becomes "1"
        // when HTTPS is in use.
        EXPECT_EQ(startedArguments[0], QStringList{"4242"} + c.arguments + QStringList{"0"});
    }
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(view.on(TReDesignCommand::Kapa1) || c.status == '2');
    // Whatever the outcome, the form must not be left busy.
    EXPECT_FALSE(view.Form().Busy());
}

const char *const kIncomplete = "保存データが不完全のため、カパワンをご利用いただけません。";
const char *const kNotAvailable = "ご指定の寸法ではカパワンをご利用いただけません。\r\nお問い合わせください。";

// The first argument is the catalog code; the second is the design code normalized or, without
// one, the catalog code minus its add-on options. A K1- code whose catalog has no option, a design
// that normalizes to empty, or a blank in the code gives the incomplete-data message. Status '3'
// gives the not-available message. A check runs only for version 285, and a check result of 3
// refuses the start.
INSTANTIATE_TEST_SUITE_P(
    Parts, RedesignAddOn,
    ::testing::Values(
        AddOnCase{"Standard", "SFA-S45C-D20-L150", "SFA-S45C-D20-L150", "", 300, '1', 0,
                  {"SFA-S45C-D20-L150", "SFA-S45C-D20-L150"}, nullptr, nullptr},
        AddOnCase{"AddOnPart", "K1-SFA-00000001", "SFA-S45C-D20-L150-KC10", "SFA-S45C-D20-L150", 300, '1', 0,
                  {"SFA-S45C-D20-L150-KC10", "SFA-S45C-D20-L150"}, nullptr, nullptr},
        AddOnCase{"AddOnPartWithoutDesign", "KAPA1-SFA-1", "SFA-S45C-D20-L150-KT5-KC10", "", 300, '1', 0,
                  {"SFA-S45C-D20-L150-KT5-KC10", "SFA-S45C-D20-L150"}, nullptr, nullptr},
        AddOnCase{"AddOnPartWithoutOption", "K1-SFA-1", "SFA-S45C-D20-L150", "", 300, '1', 0, {}, kIncomplete,
                  nullptr},
        AddOnCase{"DesignType", "BKB-SS400-W40", "BKB-SS400-W40", "PELT-BKB-SS400-(x)-W40@", 286, '1', 0,
                  {"BKB-SS400-W40", "BKB-SS400-W40"}, nullptr, nullptr},
        AddOnCase{"DesignTypeChecked", "BKB-SS400-W40", "BKB-SS400-W40", "PELT-BKB-SS400-W40", 285, '1', 0,
                  {"BKB-SS400-W40", "BKB-SS400-W40"}, nullptr, "BKB-SS400-W40"},
        AddOnCase{"DesignTypeRefused", "BKB-SS400-W40", "BKB-SS400-W40", "PELT-BKB-SS400-W40", 285, '1', 3, {},
                  kNotAvailable, "BKB-SS400-W40"},
        AddOnCase{"DesignTypeWithoutDesign", "BKB-SS400-W40", "BKB-SS400-W40", "@$", 300, '1', 0, {}, kIncomplete,
                  nullptr},
        AddOnCase{"ABlankInTheCode", "SFA-S45C D20", "SFA-S45C D20", "", 300, '1', 0, {}, kIncomplete, nullptr},
        AddOnCase{"NotForItsSize", "SFA-S45C-D20", "SFA-S45C-D20", "", 300, '3', 0, {}, kNotAvailable, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RedesignAddOn, TheDerivedDesignCodeStaysInMemoryOnly)
{
    brixo::TOrunParts p = part("K1-SFA-1");
    p.catalogcd.setText(QStringLiteral("SFA-S45C-D20-L150-KC10"));
    TReDesignController &c = with(p);
    const QByteArray before = testsupport::readFile(path);
    // The design code is derived by dropping "-KC10" from the catalog code; it goes into the
    // arguments, but the file keeps its bytes.
    c.sbtnKapa1Click();
    // The list was read again after the start: the part in hand is the file's.
    EXPECT_EQ(testsupport::readFile(path), before);
    ASSERT_EQ(startedArguments.size(), 1);
    // Index 2 is the second code, after the window id and the catalog code.
    EXPECT_EQ(startedArguments[0][2], QStringLiteral("SFA-S45C-D20-L150"));
}

TEST_F(RedesignAddOn, RefusalsComeBeforeTheLoginAndAFailedStartIsTold)
{
    // Offline: the connection message appears and no login is tried.
    online = false;
    brixo::TOrunParts p = part("SFA-1");
    p.Kapa1Flag.set(1);
    with(p).sbtnKapa1Click();
    EXPECT_EQ(messageTexts(), QStringList{u8("インターネットに接続できませんでした。")});
    online = true;

    ui.clear();
    // Member type 2 is refused, while type 1 is let through.
    status().UserInfo.MemberType = 2;
    screen->sbtnKapa1Click();
    EXPECT_EQ(messageTexts(), QStringList{u8("追加工カパワンは、「ＥＣサービスメンバー」又は、「ＺＯＲ利用登録メンバー」"
                                             "のみご利用可能です。")});
    status().UserInfo.MemberType = 1;

    ui.clear();
    // Without a customer number the registration message appears, its Ok opens member registration
    // once, and still no login has happened.
    status().UserInfo.CST_NO.clear();
    ui.queueAnswer(MessageAnswer::Ok);
    screen->sbtnKapa1Click();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].text.startsWith(u8("お客様の登録情報が不完全です。")));
    EXPECT_EQ(view.memberRegistrations, 1);
    status().UserInfo.CST_NO = QStringLiteral("C0001");
    EXPECT_EQ(logins, 0);

    ui.clear();
    // A failed login stops without any message and nothing is started.
    loginOk = false;
    screen->sbtnKapa1Click();
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(started.isEmpty());

    loginOk = true;
    // A start that fails is told to the user, and the last argument shows HTTPS as "1"; the
    // command stays on so the user can try again.
    startWorks = false;
    status().Ini.UseHttps = true;
    screen->sbtnKapa1Click();
    EXPECT_EQ(messageTexts(), QStringList{u8("カパワン起動に失敗しました")});
    ASSERT_EQ(startedArguments.size(), 1);
    EXPECT_EQ(startedArguments[0].last(), QStringLiteral("1"));
    EXPECT_TRUE(view.on(TReDesignCommand::Kapa1));
}

TEST_F(RedesignScreen, WithoutKapa1ManTheAddOnIsHidden)
{
    with(part("K1-SFA-1"));
    // This fixture writes no Kapa1Man, so the command is hidden; neither the click nor the double
    // click logs in or starts anything.
    EXPECT_FALSE(view.visible[TReDesignCommand::Kapa1]);
    screen->sbtnKapa1Click();
    screen->lvPartsListDblClick();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(logins, 0);
}

} // namespace redesigntest

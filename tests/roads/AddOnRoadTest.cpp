// The add-on road: the design screen's 追加工カパワン starts Kapa1Man with its
// four arguments; the road runs Kapa1Man's window with them, as the same
// user, against the stand-in's designer page; the design saved there lands
// as a part file in the user's part folder with every field the designer
// took, and the saved-parts screen lists it.
#include "kapa1man/Kapa1Designer.h"
#include "kapa1man/Kapa1ManSettings.h"
#include "kapa1man/UnitKapa1ManMain.h"
#include "main/design/UnitOrun.h"
#include "main/saved/UnitReDesignKapa1.h"
#include "shared/sql/RemdbSql.h"
#include "shared/status/CommData.h"
#include "shared/status/WorkStatus.h"
#include "tests/kapa1man/DesignerLoaded.h"
#include "tests/roads/RoadFixture.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWebEnginePage>

#include <map>

namespace roads {
namespace {

// The code is typed on the design screen, expected twice among Kapa1Man's arguments, and used as
// CATALOGCODE in the maker-side query at the end.
const QString kAddOnCode = QStringLiteral("SFA-S45C-D20-L150");
// The designer's fields, each filled with a value no other field holds.
const std::map<QString, QString> kDesignerFields = {
    {QStringLiteral("USER_SINACD"), QStringLiteral("DWG-K1-77")},
    {QStringLiteral("USER_SINANM"), QStringLiteral("キー溝シャフト")},
    {QStringLiteral("DRAW_PART_NO"), QStringLiteral("P7")},
    {QStringLiteral("COMPANY_NAME"), QStringLiteral("株式会社サンプル機械")},
    {QStringLiteral("DRAWING_CHECK"), QStringLiteral("検図 林")},
    {QStringLiteral("DESIGN"), QStringLiteral("設計 森")},
    {QStringLiteral("DRAFTING"), QStringLiteral("製図 谷")},
    {QStringLiteral("MEMO"), QStringLiteral("タップ穴")},
    {QStringLiteral("AMOUNT"), QStringLiteral("12")},
};

class AddOnRoad : public RoadFixture {};

TEST_F(AddOnRoad, ADesignOfTheAddOnManagerArrivesInTheUsersPartFolder)
{
    // These variables carry state from one step of the walk to the next, through the lambdas'
    // by-reference captures. A step that fails early can leave them null or empty, which the
    // HasFatalFailure check guards.
    TfrmOrun *design = nullptr;
    Started start;
    QString partFile;
    TfrmReDesignKapa1 *redesign = nullptr;
    walk({
        {"a checked and drawn code",
         [&] {
             // The assignment sits inside the assertion, so a null screen stops this step before
             // design is used.
             ASSERT_TRUE(design = designCode(kAddOnCode));
             EXPECT_EQ(checkCode(*design), QStringLiteral("コードは正しく入力されています。"));
             makeDrawing(*design);
         }},
        {"追加工カパワン: Kapa1Man started",
         [&] {
             clickButton(*design, QStringLiteral("追加工カパワン"));
             // The step waits for both a started program and the design screen to stop being busy
             // before it reads the start.
             ASSERT_TRUE(testsupport::waitUntil([&] { return !startedPrograms().isEmpty() && !design->Busy(); }))
                 << messagesText().toStdString();
             start = startedPrograms().first();
             EXPECT_EQ(start.program, QStringLiteral("Kapa1Man"));
             ASSERT_EQ(start.arguments.size(), 4);
             // The arguments are this process's id, then the add-on code twice, then "1".
             EXPECT_EQ(start.arguments[0], QString::number(QCoreApplication::applicationPid()));
             EXPECT_EQ(start.arguments[1], kAddOnCode);
             EXPECT_EQ(start.arguments[2], kAddOnCode);
             EXPECT_EQ(start.arguments[3], QStringLiteral("1"));
         }},
        {"Kapa1Man's window with those arguments, the design saved on the site",
         [&] {
             // The add-on manager is the same user's: its settings are the
             // data module's, its session one of its own.
             TRemdbSql session;
             session.open(standIn->sessionSettings());
             TKapa1Designer designer;
             TKapa1ManContext context =
                 Kapa1ManContextOf(*CommDataM, *WorkStatus, session, start.arguments, designer);
             context.Timings = {0, 0, 0, 100, 4000, 0};
             context.Schedule = kapa1test::AfterDesignerLoaded(designer, &designer);
             TfrmKapa1ManMain form(context);
             ASSERT_TRUE(form.created());
             bool closed = false;
             QObject::connect(&form, &TfrmKapa1ManMain::closed, [&] { closed = true; });
             // Both boxes are expected before the window is shown, because they appear while the
             // test waits for the form to close.
             ui.expectBox(QStringLiteral("追加工カパワンの部品保存が完了しました。"));
             ui.expectBox(QStringLiteral("追加工カパワンデータを保存しました:"));
             form.show();
             // The designer page shows its login first. The failure message adds the designer URL
             // to help find a wrong address.
             ASSERT_TRUE(testsupport::waitUntil([&] { return designer.Title().contains(u"ログイン"_qs); }))
                 << designer.Title().toStdString() << "\n" << form.controller().DesignerUrl.toStdString();
             designer.Page()->runJavaScript(QStringLiteral(
                 "document.getElementById('TOKUCD').value = 'user1';"
                 "document.getElementById('PASSWORD').value = 'pass1'; document.forms[0].submit();"));
             // A title with 自由加工 means the login succeeded and the design form is loaded.
             ASSERT_TRUE(testsupport::waitUntil([&] { return designer.Title().contains(u"自由加工"_qs); }))
                 << designer.Title().toStdString();
             // Every field of the designer's form, each with a value of its own.
             QString script = QStringLiteral("document.querySelector('input[name=FACE]').checked = true;");
             // Each value is put as it is inside a single-quoted script string, so none of the
             // values may contain a quote or a backslash.
             for (const auto &[id, value] : kDesignerFields)
                 script += QStringLiteral("document.getElementById('%1').value = '%2';").arg(id, value);
             // Save is clicked in the same script, after every field is set.
             designer.Page()->runJavaScript(script + QStringLiteral("document.getElementById('save').click();"));
             // closed comes from the signal connected above, which fires once the manager has
             // finished saving.
             ASSERT_TRUE(testsupport::waitUntil([&] { return closed; })) << messagesText().toStdString();
             session.close();
             // Exactly one K1-*.nvf file must exist. On failure, the message lists the whole
             // folder.
             const QStringList files = QDir(partsFolder()).entryList({QStringLiteral("K1-*.nvf")}, QDir::Files);
             ASSERT_EQ(files.size(), 1) << QDir(partsFolder()).entryList().join(u',').toStdString();
             partFile = QDir(partsFolder()).filePath(files.front());
             // The manager tells the file it wrote, in its box and its log.
             EXPECT_TRUE(messageTexts().last().startsWith(QStringLiteral("追加工カパワンデータを保存しました:\r\n") +
                                                          partFile + QStringLiteral("\r\n")))
                 << messagesText().toStdString();
             // The log must show both the fetch and the save, the second followed by the same path
             // the box gave.
             const QString log = serverLog(form);
             EXPECT_TRUE(log.contains(QStringLiteral("追加工カパワンデータを取得しました"))) << log.toStdString();
             EXPECT_TRUE(log.contains(QStringLiteral("追加工カパワンデータを保存しました:\n") + partFile)) << log.toStdString();
         }},
        {"登録部品の再設計 lists the part",
         [&] {
             toolbarItem("tbtnDesign", QStringLiteral("登録部品の再設計"));
             redesign = activeTab<TfrmReDesignKapa1>();
             ASSERT_TRUE(redesign) << messagesText().toStdString();
             // The list may fill in later, so the step polls for a row with the file's name.
             ASSERT_TRUE(testsupport::waitUntil(
                 [&] { return partRow(*redesign->lvPartsList, QFileInfo(partFile).fileName()) >= 0; }))
                 << listText(*redesign->lvPartsList).toStdString();
         }},
    });
    // After a fatal failure in any step, partFile or redesign may be unset, so the checks below
    // are skipped.
    if (HasFatalFailure())
        return;
    // The part file holds the design as the site saved it: every field the
    // designer's form took, and the maker's codes and name for it.
    const brixo::TOrunFILE image = readPartFile(partFile);
    ASSERT_EQ(image.Parts.size(), 1u);
    const brixo::TOrunParts &part = image.Parts.front();
    // Columns: 0 parts id, 1 SINACD, 2 registration time as YYMMDDHH24MISS, 3 design name, 4
    // catalog code, joined on SINACD.
    const QList<QStringList> saved = standIn->makerSideQuery(
        "SELECT H.PARTSID, H.SINACD, to_char(H.REGISTRATIONDATE, 'YYMMDDHH24MISS'), D.SINANM, D.SCATALOG "
        "FROM TB_CABINET H JOIN KAPA1DRAW D ON D.SINACD = H.SINACD WHERE H.CATALOGCODE = ?",
        {kAddOnCode.toStdString()});
    ASSERT_EQ(saved.size(), 1);
    const QStringList &row = saved.front();
    // The part file is named after the SINACD, for example DWG-001 gives DWG-001.nvf.
    EXPECT_EQ(QFileInfo(partFile).fileName(), row[1] + QStringLiteral(".nvf"));
    // Kept in the same order as expected below, so EXPECT_EQ compares the lists position by
    // position.
    const QStringList fields = {part.navicode.text(),      part.sinacd.text(),       part.CreatedStamp.text(),
                                part.partsname.text(),     part.catalogcd.text(),    part.DesignCode.text(),
                                part.USER_SINACD.text(),   part.USER_SINANM.text(),  part.DRAW_PART_NO.text(),
                                part.COMPANY_NAME.text(),  part.DRAWING_CHECK.text(), part.DESIGN.text(),
                                part.DRAFTING.text(),      part.MEMO.text(),         QString::number(part.AMOUNT.get()),
                                part.UpdatedStamp.text()};
    // at throws for an id that is not in kDesignerFields, so a mistyped id fails loudly.
    const auto typed = [](const char *id) { return kDesignerFields.at(QLatin1String(id)); };
    // MEMO comes back with 上面 and a space before the typed text. Both CreatedStamp and
    // UpdatedStamp must equal the registration time in row[2].
    const QStringList expected = {row[0],
                                  row[1],
                                  row[2],
                                  row[3],
                                  row[4],
                                  kAddOnCode,
                                  typed("USER_SINACD"),
                                  typed("USER_SINANM"),
                                  typed("DRAW_PART_NO"),
                                  typed("COMPANY_NAME"),
                                  typed("DRAWING_CHECK"),
                                  typed("DESIGN"),
                                  typed("DRAFTING"),
                                  QStringLiteral("上面 ") + typed("MEMO"),
                                  typed("AMOUNT"),
                                  row[2]};
    EXPECT_EQ(fields, expected);
    // Marks the part as an add-on design with check status '1', stamped with this program's system
    // version.
    EXPECT_EQ(part.Kapa1Flag.get(), 1);
    EXPECT_EQ(part.checkstatus.ch(), '1');
    EXPECT_EQ(part.SysVersionNo.get(), WorkStatus->GetSysVersionNo());
    // The redesign screen's row shows it.
    const int listed = partRow(*redesign->lvPartsList, QFileInfo(partFile).fileName());
    // The redesign list shows the same texts that expectedPartRow builds from the part read from
    // the file.
    EXPECT_EQ(partRowTexts(*redesign->lvPartsList, listed), expectedPartRow(part));
}

} // namespace
} // namespace roads

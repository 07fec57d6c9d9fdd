// The add-on road: the design screen's 追加工カパワン starts Kapa1Man with its
// four arguments; the road runs Kapa1Man's window with them, as the same
// user, against the stand-in's designer page; the design saved there lands
// as a part file in the user's part folder, and the saved-parts screen lists
// it.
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

namespace roads {
namespace {

const QString kAddOnCode = QStringLiteral("SFA-S45C-D20-L150");

class AddOnRoad : public RoadFixture {};

TEST_F(AddOnRoad, ADesignOfTheAddOnManagerArrivesInTheUsersPartFolder)
{
    TfrmOrun *design = nullptr;
    Started start;
    QString partFile;
    walk({
        {"a checked and drawn code",
         [&] {
             ASSERT_TRUE(design = designCode(kAddOnCode));
             EXPECT_EQ(checkCode(*design), QStringLiteral("コードは正しく入力されています。"));
             makeDrawing(*design);
         }},
        {"追加工カパワン: Kapa1Man started",
         [&] {
             clickButton(*design, QStringLiteral("追加工カパワン"));
             ASSERT_TRUE(testsupport::waitUntil([&] { return !startedPrograms().isEmpty() && !design->Busy(); }))
                 << messagesText().toStdString();
             start = startedPrograms().first();
             EXPECT_EQ(start.program, QStringLiteral("Kapa1Man"));
             ASSERT_EQ(start.arguments.size(), 4);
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
             ui.expectBox(QStringLiteral("追加工カパワンの部品保存が完了しました。"));
             ui.expectBox(QStringLiteral("追加工カパワンデータを保存しました:"));
             form.show();
             ASSERT_TRUE(testsupport::waitUntil([&] { return designer.Title().contains(u"ログイン"_qs); }))
                 << designer.Title().toStdString() << "\n" << form.controller().DesignerUrl.toStdString();
             designer.Page()->runJavaScript(QStringLiteral(
                 "document.getElementById('TOKUCD').value = 'user1';"
                 "document.getElementById('PASSWORD').value = 'pass1'; document.forms[0].submit();"));
             ASSERT_TRUE(testsupport::waitUntil([&] { return designer.Title().contains(u"自由加工"_qs); }))
                 << designer.Title().toStdString();
             designer.Page()->runJavaScript(QStringLiteral(
                 "document.querySelector('input[name=FACE]').checked = true;"
                 "document.getElementById('MEMO').value = 'タップ穴'; document.getElementById('save').click();"));
             ASSERT_TRUE(testsupport::waitUntil([&] { return closed; })) << messagesText().toStdString();
             session.close();
             const QStringList files = QDir(partsFolder()).entryList({QStringLiteral("K1-*.nvf")}, QDir::Files);
             ASSERT_EQ(files.size(), 1) << QDir(partsFolder()).entryList().join(u',').toStdString();
             partFile = QDir(partsFolder()).filePath(files.front());
         }},
        {"登録部品の再設計 lists the part",
         [&] {
             const brixo::TOrunFILE image = readPartFile(partFile);
             ASSERT_EQ(image.Parts.size(), 1u);
             EXPECT_EQ(image.Parts.front().Kapa1Flag.get(), 1);
             EXPECT_EQ(image.Parts.front().DesignCode.text(), kAddOnCode);
             toolbarItem("tbtnDesign", QStringLiteral("登録部品の再設計"));
             auto *redesign = activeTab<TfrmReDesignKapa1>();
             ASSERT_TRUE(redesign) << messagesText().toStdString();
             EXPECT_TRUE(testsupport::waitUntil(
                 [&] { return partRow(*redesign->lvPartsList, QFileInfo(partFile).fileName()) >= 0; }))
                 << listText(*redesign->lvPartsList).toStdString();
         }},
    });
}

} // namespace
} // namespace roads

// The whole road in one process: the manager's window opens the stand-in
// site's designer in its browser window, the user logs in and saves a
// design there, and the design comes back as a part file.
#include "kapa1man/Kapa1Designer.h"
#include "kapa1man/UnitKapa1ManMain.h"
#include "platform/HttpClient.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/records/BrixoNVF.h"
#include "shared/sql/RemdbSql.h"
#include "shared/status/NowUserInfo.h"
#include "tests/kapa1man/DesignerLoaded.h"
#include "tests/support/MakerStandIn.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTest>
#include <QWebEnginePage>

#include <gtest/gtest.h>

namespace {

// Runs the script without waiting for it to finish, so each caller waits on the page title
// afterwards; the page pointer is null once the designer's window has closed, which is why it is
// checked here.
void runScript(QWebEnginePage *page, const QString &script)
{
    ASSERT_NE(page, nullptr);
    page->runJavaScript(script);
}

TEST(Kapa1ManRoad, ADesignSavedOnTheSiteArrivesAsAPartFile)
{
    testsupport::MakerStandIn standIn;
    platform::setDefaultCaFile(standIn.caFile().toStdString());
    TRemdbSql session;
    TRemoteSessionSettings s;
    s.Host = standIn.host();
    s.CAFile = standIn.caFile();
    session.open(s);
    TNowUserInfo user;
    user.CST_NO = QStringLiteral("10001"); // user1's customer number on the site

    platform::ScriptedUserInterface scripted;
    platform::ScopedUserInterface scope(scripted);
    const QString folder = testsupport::freshFolder("parts");
    TKapa1Designer designer;
    TKapa1ManContext context;
    // The last argument shows up as the stored part's AMOUNT of 1, and the design code comes back
    // as SFJ20-100.
    context.Arguments = {"4242", "SFJ20-100", "SFJ20-100", "1"};
    context.Designer = &designer;
    context.PartFolder = folder;
    context.DesignerHost = standIn.host();
    context.CustomerSite = QStringLiteral("https://") + standIn.host() + "/";
    context.PartFiles.sysVersionNo = 215;
    // A factory rather than a ready manager, so the controller makes its database manager when it
    // needs one; that manager is bound to this session and to customer 10001.
    context.NewDBMan = [&] {
        TZorDBManContext z;
        z.Sql = &session;
        z.User = &user;
        // Set on both the context and the manager, and checked as the stored part's SysVersionNo
        // at the end.
        z.PartFiles.sysVersionNo = 215;
        return NewZorDBMan(z);
    };
    context.Timings = {0, 0, 0, 100, 4000, 0};
    context.Schedule = kapa1test::AfterDesignerLoaded(designer, &designer);
    TfrmKapa1ManMain form(context);
    // A failed build would leave nothing to show, so the test stops here.
    ASSERT_TRUE(form.created());
    bool closed = false;
    // The closed signal is what the later wait ends on.
    QObject::connect(&form, &TfrmKapa1ManMain::closed, [&] { closed = true; });
    form.show();

    // The site asks for the login first, then shows the designer.
    ASSERT_TRUE(testsupport::waitUntil([&] { return designer.Loaded(); }))
        << form.controller().DesignerUrl.toStdString();
    ASSERT_TRUE(testsupport::waitUntil([&] { return designer.Title().contains("ログイン"); }))
        << designer.Title().toStdString();
    runScript(designer.Page(), "document.getElementById('TOKUCD').value = 'user1';"
                               "document.getElementById('PASSWORD').value = 'pass1';"
                               "document.forms[0].submit();");
    ASSERT_TRUE(testsupport::waitUntil([&] { return designer.Title().contains("自由加工"); }))
        << designer.Title().toStdString();
    // While the designer is open with a design under way, the window refuses to close.
    EXPECT_FALSE(form.controller().FormCloseQuery());
    // The checked FACE box puts its label ahead of the memo, separated by a space, which gives the
    // stored MEMO checked below.
    runScript(designer.Page(), "document.querySelector('input[name=FACE]').checked = true;"
                               "document.getElementById('USER_SINACD').value = 'USR-9';"
                               "document.getElementById('MEMO').value = 'タップ穴';"
                               "document.getElementById('save').click();");

    // The saved title closes the designer; the part file is written and the
    // window closes.
    ASSERT_TRUE(testsupport::waitUntil([&] { return closed; })) << designer.Title().toStdString();
    // Closing the designer drops its page.
    EXPECT_EQ(designer.Page(), nullptr) << "the designer's window is closed";
    const QStringList files = QDir(folder).entryList({"*.nvf"}, QDir::Files);
    // Exactly one part file, named after the part's sinacd as checked below, must be in the fresh
    // folder.
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith("K1-WEB-")) << files[0].toStdString();
    brixo::TBrixoNVF nvf(brixo::PartFileEnv{});
    brixo::TOrunFILE stored;
    ASSERT_EQ(nvf.ReadFile(folder + "/" + files[0], stored), brixo::kPartFileRead);
    ASSERT_EQ(stored.Parts.size(), 1u);
    const brixo::TOrunParts &part = stored.Parts.front();
    EXPECT_EQ(part.sinacd.text() + ".nvf", files[0]);
    EXPECT_EQ(part.Kapa1Flag.get(), 1);
    EXPECT_EQ(part.checkstatus.ch(), '1');
    EXPECT_EQ(part.catalogcd.text(), "SFJ20-100-K1");
    EXPECT_EQ(part.DesignCode.text(), "SFJ20-100");
    EXPECT_EQ(part.USER_SINACD.text(), "USR-9");
    EXPECT_EQ(part.MEMO.text(), "上面 タップ穴");
    EXPECT_EQ(part.AMOUNT.get(), 1);
    EXPECT_EQ(part.SysVersionNo.get(), 215);
    // The scripted interface records every message shown, and the second one announces the save
    // with the file's full path.
    ASSERT_EQ(scripted.messages().size(), 2);
    EXPECT_TRUE(
        scripted.messages()[1].text.startsWith("追加工カパワンデータを保存しました:\r\n" + folder + "/" + files[0]));
    // The session opened at the start is closed by hand.
    session.close();
}

} // namespace

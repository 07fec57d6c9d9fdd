// The top window's two association items start the real BrixoMente, which
// sets and removes the associations of a fresh user.
#include "platform/ProgramStarter.h"
#include "shared/text/CommSystem.h"
#include "tests/companions/brixomente/MenteFixture.h"
#include "tests/main/core/TopWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QMenu>

namespace {

// Adds an isolated XDG environment like the one in FreshUser to the top-window fixture, rooted in
// the fixture's root folder, and puts a copy of the real BrixoMente and a do-nothing BrixoW in the
// window's program folder.
class MenteFromTopWindow : public topwindow::TopWindowFixture {
protected:
    void SetUp() override
    {
        // This check runs before TopWindowFixture::SetUp, so a skipped run builds nothing.
        if (!platform::FileAssociations::toolsAvailable())
            GTEST_SKIP() << "xdg-utils, shared-mime-info or desktop-file-utils missing";
        TopWindowFixture::SetUp();
        dataEnv = std::make_unique<testsupport::ScopedEnv>("XDG_DATA_HOME", (root + "/xdg-data").toStdString());
        desktopEnv = std::make_unique<testsupport::ScopedEnv>("XDG_CURRENT_DESKTOP", std::nullopt);
        systemEnv = std::make_unique<testsupport::ScopedEnv>("XDG_DATA_DIRS", (root + "/xdg-system").toStdString());
        // XDG_DATA_DIRS points at this new, empty folder, so the machine's own entries and
        // defaults cannot answer a lookup.
        QDir().mkpath(root + "/xdg-system");
        // The top window's user folders are this test's; the tool's copy
        // stands in the program folder beside a BrixoW.
        configEnv = std::make_unique<testsupport::ScopedEnv>("XDG_CONFIG_HOME", (root + "/xdg-config").toStdString());
        // The window starts its tools from options.ProgramFolder, so the started path is expected
        // to be program + "/BrixoMente".
        program = options.ProgramFolder;
        // QFile::copy does not overwrite, so this fails if the folder already holds a BrixoMente.
        ASSERT_TRUE(QFile::copy(BRIXO_MENTE_PROGRAM, program + "/BrixoMente"));
        // The associations that BrixoMente writes must point at an existing executable, because
        // xdg-mime passes over a default whose program is missing.
        mente::writeProgram(program + "/BrixoW");
    }

    // The window whose program starter runs the program to its end.
    void startWindow()
    {
        TBrixoMainContext context = makeContext<TBrixoMainContext>({}, true);
        context.Screens = &screens;
        // Each start is recorded as "path|arg|…" in started, and the call blocks for up to 120
        // seconds until the tool ends. Only a normal finish with exit code 0 counts as a
        // successful start.
        context.StartProgram = [this](const QString &path, const QStringList &arguments) {
            started << path + "|" + arguments.join('|');
            const platform::WaitResult done = platform::runAndWait(path, arguments, 120000);
            platform::StartResult result;
            result.started = done.status == platform::WaitResult::Finished && done.exitCode == 0;
            result.error = done.error;
            return result;
        };
        window = std::make_unique<TfrmBrixowMain>(std::move(context));
        window->show();
    }

    QAction *associationItem(int index)
    {
        // Finds the Help submenu by its exact caption and its two actions. Index 0 is the set item
        // and index 1 the remove item; the result is nullptr when the submenu is absent.
        for (QAction *a : window->HelpMenu()->actions()) {
            if (a->text() == "ブリクソ関連付けの設定・解除" && a->menu() && a->menu()->actions().size() == 2)
                return a->menu()->actions()[index];
        }
        return nullptr;
    }

    QString program;
    std::unique_ptr<testsupport::ScopedEnv> dataEnv, configEnv, desktopEnv, systemEnv;
};

TEST_F(MenteFromTopWindow, SetsAndRemovesTheAssociationsOfAFreshUser)
{
    startWindow();
    // A fresh user has no association, which the lookup reports as "Error".
    ASSERT_EQ(GetAssociatedProgram(".nvf"), "Error");
    QAction *set = associationItem(0);
    QAction *remove = associationItem(1);
    ASSERT_TRUE(set && remove);
    EXPECT_EQ(set->text(), "拡張子nvf, bktをブリクソに関連付けします");
    EXPECT_EQ(remove->text(), "拡張子nvf, bktのブリクソへの関連付けを解除します");

    // The starter waits for BrixoMente to exit, so the associations are written before the checks
    // below.
    set->trigger();
    EXPECT_EQ(started, QStringList{program + "/BrixoMente|/SET_EXT"});
    // The expected owner is the BrixoW path wrapped in double quotes.
    EXPECT_EQ(GetAssociatedProgram(".nvf"), '"' + program + "/BrixoW\"");
    EXPECT_EQ(GetAssociatedProgram(".bkt"), '"' + program + "/BrixoW\"");

    remove->trigger();
    // After the removal, started holds two entries, and the last one carries /DEL_EXT.
    EXPECT_EQ(started.last(), program + "/BrixoMente|/DEL_EXT");
    EXPECT_EQ(GetAssociatedProgram(".nvf"), "Error");
    EXPECT_EQ(GetAssociatedProgram(".bkt"), "Error");
    // No failed start was told.
    for (const QString &text : messageTexts())
        EXPECT_FALSE(text.startsWith("起動に失敗しました")) << text.toStdString();
}

} // namespace

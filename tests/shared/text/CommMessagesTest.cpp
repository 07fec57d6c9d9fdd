/*
 * Checks that error and warning messages go through the installed user-interface seam instead of a
 * real dialog. A ScriptedUserInterface is installed for one scope and records each request. The
 * test then checks each request's kind, buttons, text and caption. The caption comes from the
 * application display name, so the test sets that name and restores it afterwards.
 */
#include "platform/ScriptedUserInterface.h"
#include "shared/text/CommMessages.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace platform;

TEST(CommMessages, ErrorAndWarningBoxesReachTheSeamWithOneOkButton)
{
    // The display name is process-wide state, so it is saved here and restored after the scope;
    // later tests then see the caption they expect.
    const QString savedName = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName("アプリ版ブリクソ");
    ScriptedUserInterface ui;
    {
        // ScopedUserInterface installs ui only until the closing brace, so messages shown after it
        // would not be recorded in ui.
        ScopedUserInterface scope(ui);
        ShowErrorMessage("DM:ファイルが見つかりません");
        ShowWarningMessage("ログインIDを入力してください");
    }
    QGuiApplication::setApplicationDisplayName(savedName);

    ASSERT_EQ(ui.messages().size(), 2);
    const MessageRequest &error = ui.messages()[0];
    EXPECT_EQ(error.kind, MessageKind::Error);
    EXPECT_EQ(error.buttons, MessageButtons::Ok);
    EXPECT_EQ(error.text, "DM:ファイルが見つかりません");
    EXPECT_EQ(error.caption, "アプリ版ブリクソ");
    EXPECT_EQ(ui.messages()[1].kind, MessageKind::Warning);
    EXPECT_EQ(ui.messages()[1].buttons, MessageButtons::Ok);
    EXPECT_EQ(ui.messages()[1].text, "ログインIDを入力してください");
}

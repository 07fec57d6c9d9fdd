// The program's stop while a job screen is busy under three nested boxes and
// a running drawing program: the boxes close with their close answers, the
// innermost first; the drawing program is ended; and the top window closes
// once the screen is no longer busy, writing its settings. And the program
// as main.cpp builds it, started against the maker's stand-in or against a
// host where nothing listens, then stopped.
#include "SampleCatalogue.h"
#include "main/core/BrixoStop.h"
#include "platform/IniFile.h"
#include "platform/ProgramStarter.h"
#include "platform/StopSignals.h"
#include "platform/WidgetUserInterface.h"
#include "shared/text/CommWait.h"
#include "tests/main/core/TopWindowFixture.h"
#include "tests/support/FreePort.h"
#include "tests/support/InstalledProgram.h"
#include "tests/support/MakerStandIn.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/StopReset.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTimer>

#include <functional>
#include <optional>

namespace topwindow {
namespace {

using platform::MessageButtons;

struct Answered {
    int box;
    MessageAnswer answer;
    bool operator==(const Answered &) const = default;
};

void PrintTo(const Answered &a, std::ostream *os)
{
    *os << "box " << a.box << ": " << int(a.answer);
}

TEST_F(TopWindowFixture, AStopEndsNestedBoxesAndTheDrawingProgramThenClosesTheWindow)
{
    const testsupport::ForgetStopAtEnd forgetStop;
    brixowIni = "VerCheck=0\r\n";
    screens.offered = {TBrixoScreen::WorkWindow};
    start();
    screens.EnsureWorkWindow(window.get());
    screens.work->show();
    const QString sleeper = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    ASSERT_FALSE(sleeper.isEmpty());

    // The real boxes, as the program shows them.
    platform::WidgetUserInterface widgets;
    platform::ScopedUserInterface real(widgets);
    TBrixoStop stopping(*window);

    QList<Answered> answered;
    std::optional<platform::WaitResult> drawing;
    std::function<void(int)> box = [&](int n) {
        const MessageButtons buttons[] = {MessageButtons::YesNo, MessageButtons::OkCancel, MessageButtons::Ok};
        // What runs inside the box, while it stands.
        QTimer::singleShot(0, [&, n] {
            if (n < 3) {
                box(n + 1);
                return;
            }
            QTimer::singleShot(300, &stopping, &TBrixoStop::Request);
            drawing = platform::runAndWait(sleeper, {QStringLiteral("60")}, 120000);
            // A box asked for after the stop never shows.
            answered << Answered{4, platform::UserInterface::current().showMessage(
                                        {platform::MessageKind::Warning, QStringLiteral("後"), QStringLiteral("後の質問"),
                                         MessageButtons::YesNo, std::nullopt})};
        });
        platform::MessageRequest request;
        request.kind = platform::MessageKind::Confirmation;
        request.caption = QStringLiteral("質問");
        request.text = QStringLiteral("箱 %1").arg(n);
        request.buttons = buttons[n - 1];
        answered << Answered{n, platform::UserInterface::current().showMessage(request)};
    };

    // The job screen is busy while the boxes stand, as a page request is.
    screens.work->busy = true;
    qsizetype refused = 0;
    QTimer::singleShot(0, [&] {
        box(1);
        refused = screens.work->calls.count(QStringLiteral("close"));
        screens.work->busy = false;
    });
    QElapsedTimer timer;
    timer.start();
    while (closedCount == 0 && timer.elapsed() < 30000)
        WaitWithMessages(50);

    ASSERT_TRUE(drawing.has_value());
    EXPECT_EQ(drawing->status, platform::WaitResult::Stopped);
    EXPECT_EQ(answered, (QList<Answered>{{4, MessageAnswer::No},
                                         {3, MessageAnswer::Ok},
                                         {2, MessageAnswer::Cancel},
                                         {1, MessageAnswer::No}}));
    EXPECT_EQ(closedCount, 1);
    EXPECT_TRUE(stopping.Closed());
    EXPECT_FALSE(window->isVisible());
    // While the screen was busy the work window refused, and closed after.
    EXPECT_GE(refused, 1);
    window.reset();
    EXPECT_NE(iniValue("frmBrixowMain", "Width"), "<none>");
}

struct ProgramStartCase {
    const char *name;
    bool reachable;     // the stand-in answers; else nothing listens at its address
    const char *online; // the status bar's network panel after the start-up
    QStringList told;   // what the start-up told the user
};

void PrintTo(const ProgramStartCase &c, std::ostream *os)
{
    *os << c.name;
}

class BrixoProgramStart : public ::testing::TestWithParam<ProgramStartCase> {};

TEST_P(BrixoProgramStart, StartsAndAStopClosesItWritingItsSettings)
{
    const ProgramStartCase &c = GetParam();
    const testsupport::ForgetStopAtEnd forgetStop;
    testsupport::MakerStandIn standIn;
    testsupport::ServerAddresses servers = standIn.addresses();
    if (!c.reachable) {
        // A loopback port that nothing listens on.
        const QString closed = QStringLiteral("127.0.0.1:%1").arg(testsupport::freedLoopbackPort());
        servers = {closed, closed, QStringLiteral("https://") + closed + QStringLiteral("/BRIXOW/BRIXOWVerInfoV3.dat"),
                   standIn.caFile()};
    }
    const QString folder = testsupport::freshFolder(QStringLiteral("start"));
    const QString program =
        testsupport::makeInstalledCopy(folder, QString::fromUtf8(samplecatalogue::kRunDir), servers);

    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope(ui);
    const TBrixoProgramOptions options = testsupport::installedProgramOptions(folder, program);
    std::unique_ptr<TBrixoProgram> brixo = TBrixoProgram::Create(options);
    ASSERT_TRUE(brixo);
    brixo->Show();
    // The start-up's last step: the catalogue notice, closed by the user.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return !ui.dialogs().isEmpty() && ui.dialogs().last().name == u"frmNewsBord"_qs;
    }));
    EXPECT_EQ(brixo->MainForm().StatusPanels().value(4), QString::fromUtf8(c.online));
    QStringList told;
    for (const platform::MessageRequest &m : ui.messages())
        told << m.text;
    EXPECT_EQ(told, c.told);

    brixo->RequestStop();
    ASSERT_TRUE(testsupport::waitUntil([&] { return brixo->Closed(); }, 30000));
    brixo.reset();
    const platform::IniFile ini(options.Data.UserFolder + QStringLiteral("/BrixoW.ini"));
    EXPECT_TRUE(ini.readBool(QStringLiteral("SETTING"), QStringLiteral("MOVE_DONE"), false));
    EXPECT_TRUE(ini.valueExists(QStringLiteral("USER"), QStringLiteral("TokuName")));
    EXPECT_TRUE(ini.valueExists(QStringLiteral("frmBrixowMain"), QStringLiteral("Width")));
}

INSTANTIATE_TEST_SUITE_P(StandIn, BrixoProgramStart,
                         ::testing::Values(ProgramStartCase{"Reachable", true, "ON LINE", {}},
                                           ProgramStartCase{"NothingListens", false, "OFF LINE",
                                                     {QStringLiteral("環境設定の読み込みに失敗しました")}}),
                         [](const auto &info) { return std::string(info.param.name); });

// A data module that cannot start: the user is told why, and there is no
// program to run.
TEST(BrixoProgramCreate, ADataModuleThatCannotStartIsToldAndGivesNoProgram)
{
    const QString folder = testsupport::freshFolder(QStringLiteral("nostart"));
    testsupport::writeFile(folder + QStringLiteral("/file"), "not a folder");
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope(ui);
    TBrixoProgramOptions options = testsupport::installedProgramOptions(folder, folder + QStringLiteral("/program"));
    options.Data.UserFolder = folder + QStringLiteral("/file/BrixoW");
    EXPECT_FALSE(TBrixoProgram::Create(options));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].text.startsWith(u"DM:"_qs)) << ui.messages()[0].text.toStdString();
    EXPECT_TRUE(ui.messages()[0].text.contains(options.Data.UserFolder)) << ui.messages()[0].text.toStdString();
}

} // namespace
} // namespace topwindow

/*
 * Tests startProgram, openDocument and runAndWait against a helper program whose path comes from
 * the build. The tests drive the helper through its arguments ("argv", "exit", "sleep") or through
 * environment variables. In the argv case it writes the arguments it received, each ending in a
 * NUL byte, to a file that the test reads back. For openDocument, a symlink named xdg-open that
 * points at the helper is put first in PATH. The opener's exit code then decides which failure, if
 * any, reaches the caller's callback or the installed user interface. A requested stop blocks
 * further starts until it is reset.
 */
#include "platform/ProgramStarter.h"
#include "platform/ScriptedUserInterface.h"
#include "platform/StopSignals.h"
#include "tests/support/StopReset.h"
#include "tests/support/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

namespace {

const QString kHelper = QStringLiteral(BRIXO_PLATFORM_TEST_HELPER);

// Arguments the helper wrote, once its file appears.
QStringList waitForArguments(const QString &path)
{
    // The result of the wait is not checked, so the file is read even if it never appeared.
    testsupport::waitUntil([&] { return QFileInfo::exists(path); }, 10000);
    QStringList args;
    const QByteArray bytes = testsupport::readFile(path);
    // Each argument ends in its own terminator. For example, "x" and "" arrive as "x\0\0", which
    // splits into "x", "", "". Dropping the last piece leaves "x", "", so empty arguments survive.
    for (const QByteArray &a : bytes.split('\0'))
        args << QString::fromUtf8(a);
    if (!args.isEmpty())
        args.removeLast(); // after the last terminator
    return args;
}

// The list covers spaces, quotes, shell variables and globs, an empty string, operators, a
// newline, non-ASCII text and a leading dash. Any shell-style joining or quoting would change at
// least one of them.
const QStringList kAwkwardArguments{"two words", "\"quoted\"", "it's",        "$HOME",           "*.nvf",
                                    "",          "a;b|c&&d",   "line\nbreak", "ファイル 名.nvf", "-x"};

} // namespace

TEST(ProgramStarter, ArgumentsArriveExactlyAsGiven)
{
    const QString out = testsupport::freshFolder("argv") + "/args";
    // "argv" and the output path are meant for the helper. Only the remaining arguments are
    // compared.
    const StartResult r = startProgram(kHelper, QStringList{"argv", out} + kAwkwardArguments);
    ASSERT_TRUE(r.started) << r.error.toStdString();
    EXPECT_GT(r.pid, 0);
    EXPECT_EQ(waitForArguments(out), kAwkwardArguments);
}

struct FailedStart {
    const char *label;
    QString program;
};

class ProgramStarterFailure : public ::testing::TestWithParam<FailedStart> {};

TEST_P(ProgramStarterFailure, IsReportedWithTheReason)
{
    const QString program = GetParam().program;
    // The file starts with a shebang but has no execute bits, so only the missing permission makes
    // the start fail.
    if (program.endsWith(".txt")) // a plain file, no execute bits
        testsupport::writeFile(program, "#!/bin/sh\nexit 0\n");
    const StartResult r = startProgram(program, {});
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramStarterFailure,
                         ::testing::Values(FailedStart{"empty", QString()},
                                           FailedStart{"missing", "/nonexistent/BrixoW"},
                                           FailedStart{"not in PATH", "brixo-no-such-program"},
                                           FailedStart{"folder", QDir::rootPath()},
                                           FailedStart{"not executable", testsupport::runRoot() + "/plain.txt"}),
                         [](const auto &info) {
                             // Spaces are replaced because gtest parameter names allow only
                             // letters, digits and underscores.
                             QString name = QString::fromLatin1(info.param.label);
                             name.replace(' ', '_');
                             return name.toStdString();
                         });

// openDocument with a stand-in opener first in PATH.
class OpenDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString bin = testsupport::freshFolder("bin");
        // Because the link comes first in PATH, openDocument runs the helper instead of a real
        // opener.
        ASSERT_TRUE(QFile::link(kHelper, bin + "/xdg-open"));
        out_ = testsupport::freshFolder("open") + "/args";
        savedPath_ = qgetenv("PATH");
        qputenv("PATH", bin.toLocal8Bit() + ":" + savedPath_);
        // The helper writes its arguments to this path when it runs as the opener.
        qputenv("BRIXO_HELPER_OUT", out_.toLocal8Bit());
    }
    void TearDown() override
    {
        // Restoring PATH and clearing both helper variables keeps one test's opener and exit code
        // out of the next test.
        qputenv("PATH", savedPath_);
        qunsetenv("BRIXO_HELPER_OUT");
        qunsetenv("BRIXO_HELPER_EXIT");
    }
    QString out_;
    QByteArray savedPath_;
};

TEST_F(OpenDocument, HandsTheFileToTheOpenerAsOneArgument)
{
    // The name contains a space, both kinds of quote and non-ASCII text. It must still arrive as
    // exactly one argument.
    const QString file = testsupport::freshFolder("doc") + "/図面 'A' \"1\".pdf";
    testsupport::writeFile(file, "%PDF-1.4\n");
    const StartResult r = openDocument(file);
    ASSERT_TRUE(r.started) << r.error.toStdString();
    EXPECT_EQ(waitForArguments(out_), QStringList{file});
}

TEST_F(OpenDocument, PassesAnAddressUnchanged)
{
    // Unlike a file path, an address is not checked for existence. It is handed over as is, space
    // and query string included.
    const QString url = QStringLiteral("http://127.0.0.1:47380/kapa1/mailform/errform.php?page=a b&CATALOGCODE=X");
    ASSERT_TRUE(openDocument(url).started);
    EXPECT_EQ(waitForArguments(out_), QStringList{url});
}

TEST_F(OpenDocument, MissingFileIsAFailureAndStartsNothing)
{
    const StartResult r = openDocument(testsupport::runRoot() + "/none.pdf");
    EXPECT_FALSE(r.started);
    EXPECT_TRUE(r.error.contains("none.pdf"));
    // The 200 ms pause gives any wrongly started opener time to write its file.
    QTest::qWait(200);
    EXPECT_FALSE(QFileInfo::exists(out_));
}

// The opener's end is seen whenever it comes, never inside the call: a
// failure (no program associated, exit code 3 or 4; any other code; a
// crash) is handed on once with the reason, a success hands on nothing.
struct OpenerEnd {
    const char *name;
    const char *exit; // BRIXO_HELPER_EXIT
    const char *told; // the reason handed on; none: nothing
};

// The fixture's SetUp and TearDown are reused, with the PATH redirect and cleanup, while gtest
// supplies the table row.
class OpenerEnds : public OpenDocument, public ::testing::WithParamInterface<OpenerEnd> {};

TEST_P(OpenerEnds, AreHandedOnOnceAfterTheStart)
{
    const OpenerEnd &c = GetParam();
    const QString file = testsupport::freshFolder("doc") + "/menu.pdf";
    testsupport::writeFile(file, "%PDF-1.4\n");
    qputenv("BRIXO_HELPER_EXIT", c.exit);
    QStringList told;
    const StartResult r = openDocument(file, [&told](const StartResult &failure) {
        EXPECT_FALSE(failure.started);
        told << failure.error;
    });
    ASSERT_TRUE(r.started) << r.error.toStdString();
    // At the moment openDocument returns, no failure has been reported yet.
    EXPECT_TRUE(told.isEmpty());
    ASSERT_TRUE(testsupport::waitUntil([&] { return testsupport::processGone(r.pid); }));
    // Once the opener is gone, the reason appears exactly once for a failure and never for exit
    // code 0.
    EXPECT_EQ(told, c.told ? QStringList{QString::fromUtf8(c.told)} : QStringList{});
}

// Exit codes 3 and 4 share one message, any other code has its number in the text, and "crash"
// makes the helper end abnormally.
INSTANTIATE_TEST_SUITE_P(Table, OpenerEnds,
                         ::testing::Values(OpenerEnd{"Opened", "0", nullptr},
                                           OpenerEnd{"NoProgram3", "3", "関連付けされたプログラムがありません"},
                                           OpenerEnd{"NoProgram4", "4", "関連付けされたプログラムがありません"},
                                           OpenerEnd{"OtherCode", "1",
                                                     "関連付けされたプログラムを起動できませんでした（終了コード 1）"},
                                           OpenerEnd{"Crashed", "crash", "関連付けされたプログラムが異常終了しました"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Whoever asked without saying what to do with a failure: the user is told
// which file did not open and why.
TEST_F(OpenDocument, AFailureNobodyTakesIsToldToTheUser)
{
    const QString file = testsupport::freshFolder("doc") + "/menu.pdf";
    testsupport::writeFile(file, "%PDF-1.4\n");
    qputenv("BRIXO_HELPER_EXIT", "3");
    // ScriptedUserInterface records messages instead of showing them. The scope installs it as the
    // interface until the end of the test.
    platform::ScriptedUserInterface ui;
    const platform::ScopedUserInterface scope(ui);
    const StartResult r = openDocument(file);
    ASSERT_TRUE(r.started);
    ASSERT_TRUE(testsupport::waitUntil([&] { return testsupport::processGone(r.pid); }));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].kind, MessageKind::Error);
    // The message is a prefix, then the file path, then CRLF, then the reason.
    EXPECT_EQ(ui.messages()[0].text,
              QStringLiteral("起動に失敗しました：") + file + "\r\n関連付けされたプログラムがありません");
}

// A failure that ends after the program began to stop is told to no one.
TEST_F(OpenDocument, AFailureAfterTheStopIsNotTold)
{
    // The guard undoes the stop requested below when the test ends, so later tests can still start
    // programs.
    const testsupport::ForgetStopAtEnd forgetStop;
    const QString file = testsupport::freshFolder("doc") + "/menu.pdf";
    testsupport::writeFile(file, "%PDF-1.4\n");
    qputenv("BRIXO_HELPER_EXIT", "3");
    int told = 0;
    const StartResult r = openDocument(file, [&told](const StartResult &) { ++told; });
    ASSERT_TRUE(r.started);
    // The stop is requested after the opener started but before its failing exit is seen, so the
    // failure is dropped.
    platform::requestStop();
    ASSERT_TRUE(testsupport::waitUntil([&] { return testsupport::processGone(r.pid); }));
    EXPECT_EQ(told, 0);
}

TEST(RunAndWait, ReturnsTheExitCode)
{
    const WaitResult r = runAndWait(kHelper, {"exit", "7"}, 10000);
    EXPECT_EQ(r.status, WaitResult::Finished);
    EXPECT_EQ(r.exitCode, 7);
}

TEST(RunAndWait, EventsAreProcessedWhileWaiting)
{
    bool fired = false;
    // The 50 ms timer can only fire during the 400 ms wait if runAndWait processes events while it
    // waits.
    QTimer::singleShot(50, [&] { fired = true; });
    const WaitResult r = runAndWait(kHelper, {"sleep", "400"}, 10000);
    EXPECT_EQ(r.status, WaitResult::Finished);
    EXPECT_TRUE(fired);
}

TEST(RunAndWait, StopsAChildThatOutlivesTheTimeout)
{
    // A 300 ms limit against a 20 s sleep forces the timeout path, which ends the child and sets
    // an error text.
    const WaitResult r = runAndWait(kHelper, {"sleep", "20000"}, 300);
    EXPECT_EQ(r.status, WaitResult::TimedOut);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(RunAndWait, MissingProgramFailsToStart)
{
    const WaitResult r = runAndWait("/nonexistent/qex", {}, 1000);
    EXPECT_EQ(r.status, WaitResult::FailedToStart);
    EXPECT_FALSE(r.error.isEmpty());
}

// The program's stop ends the wait for a child (the child is ended) and starts
// nothing more.
TEST(RunAndWait, TheProgramsStopEndsTheChildAndStartsNoOther)
{
    const testsupport::ForgetStopAtEnd forgetStop;
    // The stop arrives 100 ms into a wait that would otherwise last 20 s.
    QTimer::singleShot(100, [] { platform::requestStop(); });
    const WaitResult waited = runAndWait(kHelper, {"sleep", "20000"}, 60000);
    EXPECT_EQ(waited.status, WaitResult::Stopped);
    EXPECT_FALSE(waited.error.isEmpty());

    const QString out = testsupport::freshFolder("stopped") + "/args";
    // After the stop, all three calls refuse to start. Because the out file never appears, the
    // helper never ran.
    EXPECT_EQ(runAndWait(kHelper, {"argv", out, "x"}, 10000).status, WaitResult::Stopped);
    EXPECT_FALSE(startProgram(kHelper, {"argv", out, "x"}).started);
    EXPECT_FALSE(openDocument(kHelper).started);
    QTest::qWait(300);
    EXPECT_FALSE(QFileInfo::exists(out));
    // Once the stop is reset, a run completes normally again.
    platform::resetStopForTests();
    EXPECT_EQ(runAndWait(kHelper, {"exit", "0"}, 10000).status, WaitResult::Finished);
}

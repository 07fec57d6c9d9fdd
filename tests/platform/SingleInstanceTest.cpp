/*
 * Tests single-instance guarding and the local channel between processes. SingleInstance claims a
 * name through tryAcquire; later claimants are refused and can ask the holder through
 * activateFirst to come to the front. LocalChannel carries an identifier and a text to whoever
 * opened a name. Cross-process cases start the helper at kHelper with a verb such as activate,
 * send or hold, and wait with QSignalSpy, whose wait runs the event loop the receiving side needs.
 * The last fixture clears XDG_RUNTIME_DIR to test where the channel folder is placed and with
 * which rights.
 */
#include "platform/LocalChannel.h"
#include "platform/SingleInstance.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using platform::LocalChannel;
using platform::SingleInstance;

namespace {

// The helper's path comes from the build through a macro.
const QString kHelper = QStringLiteral(BRIXO_PLATFORM_TEST_HELPER);

// A name of its own per test, so that tests never see each other's owners.
QString uniqueName(const char *base)
{
    // The fresh folder's last component differs per call, so it serves as a unique suffix for
    // base.
    return QString::fromUtf8(base) + QFileInfo(testsupport::freshFolder("name")).fileName();
}

// Runs the helper with args and gives its exit code, or -1 if it has not finished within 15
// seconds.
int runHelper(const QStringList &args)
{
    QProcess p;
    p.start(kHelper, args);
    // The helper's request needs our event loop to be answered.
    QSignalSpy finished(&p, &QProcess::finished);
    if (!finished.wait(15000))
        return -1;
    return p.exitCode();
}

} // namespace

TEST(SingleInstance, SecondObjectIsRefusedAndBringsTheFirstToFront)
{
    const QString name = uniqueName("ブリクソ（配布版）");
    SingleInstance first;
    SingleInstance second;
    QSignalSpy activated(&first, &SingleInstance::activationRequested);

    // lastError is printed only when the claim fails, to show why.
    ASSERT_TRUE(first.tryAcquire(name)) << first.lastError().toStdString();
    EXPECT_TRUE(first.isFirst());
    // Two objects in the same process still compete for one name.
    EXPECT_FALSE(second.tryAcquire(name));
    EXPECT_FALSE(second.isFirst());
    // Another name is another program.
    SingleInstance other;
    // The suffix makes a different name, which is free even while name is held.
    EXPECT_TRUE(other.tryAcquire(name + "（別）"));

    ASSERT_TRUE(second.activateFirst()) << second.lastError().toStdString();
    // The request arrives through the event loop, which wait runs for up to 5 seconds.
    ASSERT_TRUE(activated.wait(5000));
    EXPECT_EQ(activated.size(), 1);
}

TEST(SingleInstance, SecondProcessAsksTheFirstToComeToFront)
{
    const QString name = uniqueName("追加工カパワン（CD版）");
    SingleInstance first;
    ASSERT_TRUE(first.tryAcquire(name));
    QSignalSpy activated(&first, &SingleInstance::activationRequested);

    // While runHelper waits, this process's event loop answers the helper's request.
    EXPECT_EQ(runHelper({"activate", name}), 0);
    // The signal may already have come during runHelper's wait; otherwise wait a little longer for
    // it.
    if (activated.isEmpty())
        activated.wait(2000);
    EXPECT_EQ(activated.size(), 1);
}

TEST(SingleInstance, NameIsFreeAgainWhenTheFirstEnds)
{
    const QString name = uniqueName("guard");
    {
        SingleInstance first;
        ASSERT_TRUE(first.tryAcquire(name));
        // isRunning sees the name as held while first is alive.
        EXPECT_TRUE(platform::isRunning(name));
    }
    // Destroying first releases the name.
    EXPECT_FALSE(platform::isRunning(name));
    SingleInstance next;
    EXPECT_TRUE(next.tryAcquire(name));
    EXPECT_TRUE(next.isFirst());
}

TEST(SingleInstance, CrashedFirstInstanceDoesNotBlockANewStart)
{
    const QString name = uniqueName("crash");
    QProcess holder;
    holder.start(kHelper, {"hold", name});
    // The helper writes "held" once it holds the name, so reading waits for the claim rather than
    // for a fixed time.
    ASSERT_TRUE(holder.waitForReadyRead(15000));
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), "held");

    SingleInstance whileRunning;
    EXPECT_FALSE(whileRunning.tryAcquire(name));

    // kill ends the helper without its cleanup, so only the files it left tell of it.
    holder.kill(); // no clean-up runs: lock file and socket stay behind
    ASSERT_TRUE(holder.waitForFinished(5000));
    const QString folder = LocalChannel::channelFolder();
    EXPECT_TRUE(QFileInfo::exists(LocalChannel::socketPath(folder, name)));
    EXPECT_TRUE(QFileInfo::exists(LocalChannel::lockPath(folder, name)));
    // Leftover files alone do not make the name count as running.
    EXPECT_FALSE(platform::isRunning(name));

    SingleInstance next;
    ASSERT_TRUE(next.tryAcquire(name));
    ASSERT_TRUE(next.isFirst()) << next.lastError().toStdString();
    EXPECT_TRUE(platform::isRunning(name));
}

TEST(SingleInstance, LeftoverFilesWithoutOwnerAreTakenOver)
{
    const QString name = uniqueName("leftover");
    const QString folder = LocalChannel::channelFolder();
    // A lock file with some process number in it and a plain file at the socket path; no live
    // owner stands behind either.
    testsupport::writeFile(LocalChannel::lockPath(folder, name), "4242\n");
    testsupport::writeFile(LocalChannel::socketPath(folder, name), "not a socket");

    SingleInstance first;
    ASSERT_TRUE(first.tryAcquire(name));
    // Being first despite the leftovers means they were taken over.
    EXPECT_TRUE(first.isFirst()) << first.lastError().toStdString();
    EXPECT_TRUE(platform::isRunning(name));
}

// A window's class is found while the window holds it, by no other name,
// and no longer once it is gone.
TEST(WindowClassMark, FoundWhileTheWindowExists)
{
    // The class name gets its own suffix like every other name here.
    const QString cls = uniqueName("TfrmClass");
    EXPECT_FALSE(platform::windowClassExists(cls));
    {
        platform::WindowClassMark first(cls);
        platform::WindowClassMark second(cls);
        EXPECT_TRUE(first.isHeld());
        // A second mark of the same class is not held while the first holds it.
        EXPECT_FALSE(second.isHeld());
        EXPECT_TRUE(platform::windowClassExists(cls));
        EXPECT_FALSE(platform::windowClassExists(cls + "2"));
        // A guard of the same text is another name.
        SingleInstance guard;
        // A guard with the same text is free because guards and window classes are separate names.
        EXPECT_TRUE(guard.tryAcquire(cls));
        EXPECT_TRUE(guard.isFirst());
    }
    // Once both marks are gone the class is no longer found.
    EXPECT_FALSE(platform::windowClassExists(cls));
}

TEST(LocalChannel, CarriesIdentifierAndTextFromAnotherProcess)
{
    const QString name = uniqueName("TfrmEbookBMain");
    LocalChannel channel;
    // open must report Opened before messages can arrive.
    ASSERT_EQ(channel.open(name), LocalChannel::OpenResult::Opened);
    QSignalSpy received(&channel, &LocalChannel::textReceived);

    // The arguments are the verb, the name, the identifier and the text to send.
    EXPECT_EQ(runHelper({"send", name, "136", "ブリクソ 電子カタログ"}), 0);
    if (received.isEmpty())
        received.wait(2000);
    ASSERT_EQ(received.size(), 1);
    // The signal's first argument is the identifier, the second the text.
    EXPECT_EQ(received[0][0].toUInt(), 136u);
    EXPECT_EQ(received[0][1].toString(), QStringLiteral("ブリクソ 電子カタログ"));
}

TEST(LocalChannel, TextEndsAtItsFirstZeroAndMessagesKeepTheirOrder)
{
    const QString name = uniqueName("order");
    LocalChannel channel;
    ASSERT_EQ(channel.open(name), LocalChannel::OpenResult::Opened);
    QSignalSpy received(&channel, &LocalChannel::textReceived);

    // Everything after the zero character is to be dropped on arrival.
    ASSERT_TRUE(LocalChannel::sendText(name, 135, QStringLiteral("前半") + QChar(0) + QStringLiteral("後半")));
    // An empty text is a message too and must arrive as an empty string.
    ASSERT_TRUE(LocalChannel::sendText(name, 137, QString()));
    // Keeps waiting until both messages have arrived or five seconds pass without a signal.
    while (received.size() < 2 && received.wait(5000)) {
    }
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0][0].toUInt(), 135u);
    EXPECT_EQ(received[0][1].toString(), QStringLiteral("前半"));
    EXPECT_EQ(received[1][0].toUInt(), 137u);
    EXPECT_EQ(received[1][1].toString(), QString());
}

TEST(LocalChannel, ForeignBytesAreDroppedAndTheChannelStaysUsable)
{
    const QString name = uniqueName("garbage");
    LocalChannel channel;
    ASSERT_EQ(channel.open(name), LocalChannel::OpenResult::Opened);
    QSignalSpy received(&channel, &LocalChannel::textReceived);
    QSignalSpy activated(&channel, &LocalChannel::activationRequested);

    const QString path = LocalChannel::socketPath(LocalChannel::channelFolder(), name);
    const QByteArray oversized = QByteArray("BXC1T", 5) + QByteArray::fromHex("01000000ffffff7f") + "xx";
    // Each foreign message is written over its own raw connection, which is then closed.
    for (const QByteArray &bytes : {QByteArray("GET / HTTP/1.0\r\n\r\n"), oversized}) {
        QLocalSocket raw;
        raw.connectToServer(path);
        ASSERT_TRUE(raw.waitForConnected(2000));
        raw.write(bytes);
        raw.waitForBytesWritten(2000);
        raw.disconnectFromServer();
    }
    // No text may arrive from the foreign bytes; 300 ms is the time allowed for a wrong signal to
    // show.
    EXPECT_FALSE(received.wait(300));
    EXPECT_TRUE(activated.isEmpty());

    // A proper message after the foreign ones must still be delivered.
    ASSERT_TRUE(LocalChannel::sendText(name, 1, "ok"));
    ASSERT_TRUE(received.wait(5000));
    EXPECT_EQ(received[0][1].toString(), QStringLiteral("ok"));
}

TEST(LocalChannel, SendingToNobodyFailsWithAReason)
{
    QString error;
    // No one has opened this name, so the send fails and error must say why.
    EXPECT_FALSE(LocalChannel::sendText(uniqueName("nobody"), 136, "x", &error));
    EXPECT_FALSE(error.isEmpty());
    // A text of kMaxPayload characters is refused as well.
    EXPECT_FALSE(LocalChannel::sendText(uniqueName("big"), 1, QString(int(LocalChannel::kMaxPayload), 'a'), &error));
}

// Without a runtime folder the channel lives in a private folder of this
// user below the temporary folder.
class WithoutRuntimeFolder : public ::testing::Test {
protected:
    // Saves both variables before changing them, unsets XDG_RUNTIME_DIR and points TMPDIR at a
    // fresh folder.
    void SetUp() override
    {
        savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        savedTmp_ = qgetenv("TMPDIR");
        tmp_ = testsupport::freshFolder("tmp");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", tmp_.toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", savedRuntime_);
        qputenv("TMPDIR", savedTmp_);
    }
    // The folder expected below TMPDIR, named with a fixed prefix followed by the effective user
    // id.
    QString expected() const { return tmp_ + QStringLiteral("/brixo-%1").arg(::geteuid()); }

    QByteArray savedRuntime_, savedTmp_;
    QString tmp_;
};

TEST_F(WithoutRuntimeFolder, UsesAPrivateFolderNamedAfterTheUser)
{
    QString error;
    EXPECT_EQ(LocalChannel::channelFolder(&error), expected()) << error.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(expected().toLocal8Bit().constData(), &st), 0);
    // Only the owner may enter or list the folder: 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    SingleInstance first;
    ASSERT_TRUE(first.tryAcquire("tmp guard"));
    EXPECT_TRUE(first.isFirst()) << first.lastError().toStdString();
    // The guard's socket lies in the folder below TMPDIR.
    EXPECT_TRUE(QFileInfo::exists(LocalChannel::socketPath(expected(), "tmp guard")));
}

TEST_F(WithoutRuntimeFolder, RuntimeFolderOpenToOthersIsNotUsedAndOurOwnIsTightened)
{
    const QString open = testsupport::freshFolder("shared-runtime");
    // 0755 lets others read and enter the runtime folder, so it must not be used.
    ASSERT_EQ(::chmod(open.toLocal8Bit().constData(), 0755), 0);
    qputenv("XDG_RUNTIME_DIR", open.toLocal8Bit());
    QDir().mkpath(expected());
    // The folder below TMPDIR is opened to all, 0777, for channelFolder to tighten.
    ASSERT_EQ(::chmod(expected().toLocal8Bit().constData(), 0777), 0);

    EXPECT_EQ(LocalChannel::channelFolder(), expected());
    struct stat st {};
    ASSERT_EQ(::stat(expected().toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(open.toLocal8Bit().constData(), &st), 0);
    // The refused runtime folder keeps its rights as they were.
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST_F(WithoutRuntimeFolder, RefusesAFolderThatBelongsToSomeoneElse)
{
    // Only root can hand a folder to another user.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the folder away";
    QDir().mkpath(expected());
    ASSERT_EQ(::chown(expected().toLocal8Bit().constData(), 65534, 65534), 0);
    QString error;
    // An empty folder and a filled error mark the refusal.
    EXPECT_TRUE(LocalChannel::channelFolder(&error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

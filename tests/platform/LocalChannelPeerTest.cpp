/*
 * Checks that platform::LocalChannel::peerIsThisUser tells a connection made by the test's own
 * effective user from one made by another uid. For each row, a forked child switches to the row's
 * uid and connects to a world-accessible socket, and the parent waits for the child to exit before
 * it accepts the pending connection and checks the answer. The test runs only as root, because
 * only root can make a connection as another user.
 */
#include "platform/LocalChannel.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Connects to the socket as the given user from a child process.
pid_t connectAs(uid_t uid, const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying at most sizeof sun_path - 1 bytes keeps the last byte of the zero-initialised
    // address as the terminator, even for a path that is too long.
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    const pid_t pid = ::fork();
    // The parent gets the child's pid back. A failed fork returns -1, which the caller's ASSERT_GT
    // rejects. Only the child goes on.
    if (pid != 0)
        return pid;
    // Only calls that are safe after fork from here on.
    if (uid != ::geteuid() && (::setgid(uid) != 0 || ::setuid(uid) != 0))
        ::_exit(2);
    // Exit codes 2 and 3 tell the parent which step failed. A connect that succeeds is already
    // queued at the server, so the child can exit before the connection is accepted.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        ::_exit(3);
    ::_exit(0);
}

TEST(LocalChannelPeer, TellsThisUserFromAnother)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a connection of another user needs root to make";
    // Outside the test's private folders, so that the other user reaches it.
    QTemporaryDir dir("/tmp/brixo-peer-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0711);
    QLocalServer server;
    // Without world access on the socket file, the uid 65534 child could not connect.
    server.setSocketOptions(QLocalServer::WorldAccessOption);
    const QString path = dir.path() + "/peer.sock";
    ASSERT_TRUE(server.listen(path)) << server.errorString().toStdString();

    const struct {
        const char *label;
        uid_t uid;
        bool same;
    } rows[] = {{"ThisUser", ::geteuid(), true}, {"Nobody", 65534, false}};
    for (const auto &row : rows) {
        const pid_t child = connectAs(row.uid, QFile::encodeName(path));
        ASSERT_GT(child, 0);
        int status = 0;
        // Reaping the child first makes sure its connect has finished. Exit status 0 means the
        // connect succeeded.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << row.label;
        ASSERT_TRUE(server.waitForNewConnection(10000)) << row.label;
        QLocalSocket *socket = server.nextPendingConnection();
        ASSERT_TRUE(socket) << row.label;
        EXPECT_EQ(platform::LocalChannel::peerIsThisUser(*socket), row.same) << row.label;
        delete socket;
    }
}

} // namespace

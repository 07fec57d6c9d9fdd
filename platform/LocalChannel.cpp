/*
 * Lets one process per name own a local channel, and lets other processes find that owner, ask it
 * to come forward or send it text. open takes an exclusive flock on a lock file in a private
 * per-user folder, and only then listens on a Unix socket beside it; both files are named by a
 * hash of the name. The static senders connect to that socket, write one frame and disconnect.
 * Incoming sockets either go to the connection handler or are kept in pending_ with a byte buffer,
 * from which readFrom cuts whole frames and emits activationRequested or textReceived.
 */
#include "platform/LocalChannel.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Frame: magic, kind, identifier (LE), payload length (LE), payload.
constexpr char kMagic[4] = {'B', 'X', 'C', '1'};
constexpr char kKindActivate = 'A';
constexpr char kKindText = 'T';
// A header is 13 bytes. An activation frame is the header alone, with id 0 and length 0. Text "ab"
// travels as 3 payload bytes ("ab" plus NUL), 16 bytes in all.
constexpr int kHeaderSize = 4 + 1 + 4 + 4;
constexpr int kConnectMs = 2000;
constexpr int kActivationRetryMs = 3000;

QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QByteArray frame(char kind, quint32 id, const QByteArray &payload)
{
    // The header is zero-filled first. The magic sits at bytes 0..3, the kind at 4, the id at 5..8
    // and the length at 9..12; readFrom reads them back at the same offsets.
    QByteArray out(kHeaderSize, '\0');
    std::memcpy(out.data(), kMagic, 4);
    out[4] = kind;
    qToLittleEndian<quint32>(id, out.data() + 5);
    qToLittleEndian<quint32>(quint32(payload.size()), out.data() + 9);
    return out + payload;
}

// True when path is a real folder of ours that nobody else can enter; with
// tighten, a folder of ours that others may enter is made private first.
bool isPrivateFolder(const QString &path, bool tighten, QString *error)
{
    struct stat st {};
    // lstat does not follow a symbolic link, so a link to a folder fails the S_ISDIR check instead
    // of passing on the target's mode.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        setError(error, path + ": " + systemError(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        setError(error, path + ": not a folder of this user");
        return false;
    }
    // Any group or other permission bit (mask 077) counts as open. For example, mode 0755 fails
    // without tighten and is set to 0700 with it.
    if ((st.st_mode & 077) != 0) {
        if (!tighten) {
            setError(error, path + ": open to other users");
            return false;
        }
        if (::chmod(QFile::encodeName(path).constData(), 0700) != 0) {
            setError(error, path + ": " + systemError(errno));
            return false;
        }
    }
    return true;
}

QString hashedName(const QString &name)
{
    // Names are Japanese mutex texts and window classes: the hash keeps the
    // file name short and plain.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
    // The 32 hex characters are the first 16 bytes of the SHA-256 digest. They are the same in
    // every process, so the owner and the senders reach the same files.
    return QString::fromLatin1(digest.toHex().left(32));
}

// The peer of a connected socket, as the kernel knows it: the process that
// connected, or for a connecting socket the one that listens.
bool peerCredentials(const QLocalSocket &socket, struct ucred &cred)
{
    socklen_t size = sizeof cred;
    const int fd = int(socket.socketDescriptor());
    // The option must fill exactly one ucred. A socket without a descriptor gives false.
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && size == sizeof cred;
}

bool deliver(const QString &name, const QByteArray &bytes, QString *error)
{
    const QString folder = LocalChannel::channelFolder(error);
    if (folder.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(LocalChannel::socketPath(folder, name));
    if (!socket.waitForConnected(kConnectMs)) {
        setError(error, QStringLiteral("「%1」は起動していません").arg(name));
        return false;
    }
    socket.write(bytes);
    // The loop is needed because one wait may write only part of the frame. Each wait may take up
    // to two seconds.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kConnectMs)) {
            setError(error, socket.errorString());
            return false;
        }
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectMs);
    return true;
}

} // namespace

LocalChannel::LocalChannel(QObject *parent) : QObject(parent) {}

LocalChannel::~LocalChannel()
{
    close();
}

QString LocalChannel::channelFolder(QString *error)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The runtime folder is checked without tighten, so a runtime folder that others may enter is
    // passed over rather than changed.
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime, false, nullptr))
        return QDir::cleanPath(runtime);
    // No runtime folder: a private one of our own, with the user id in its
    // name, so that another user cannot plant a socket for us.
    const QString folder = QDir::tempPath() + QStringLiteral("/brixo-%1").arg(::geteuid());
    // EEXIST is accepted because the folder may already exist. isPrivateFolder then rejects it if
    // it belongs to another user, and makes it private if it is open.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
        setError(error, folder + ": " + systemError(errno));
        return {};
    }
    return isPrivateFolder(folder, true, error) ? folder : QString();
}

QString LocalChannel::socketPath(const QString &folder, const QString &name)
{
    return folder + "/brixo-" + hashedName(name) + ".sock";
}

QString LocalChannel::lockPath(const QString &folder, const QString &name)
{
    return folder + "/brixo-" + hashedName(name) + ".lock";
}

LocalChannel::OpenResult LocalChannel::open(const QString &name, QString *error)
{
    close();
    const QString folder = channelFolder(error);
    if (folder.isEmpty())
        return OpenResult::Failed;

    const QByteArray lock = QFile::encodeName(lockPath(folder, name));
    // O_NOFOLLOW makes open fail when the lock path is a symbolic link. A missing lock file is
    // created with mode 0600.
    const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        setError(error, QString::fromLocal8Bit(lock) + ": " + systemError(errno));
        return OpenResult::Failed;
    }
    // flock, not fcntl: it also excludes a second owner inside this process.
    // The lock file is never removed, since removing it would let two owners
    // lock two different files.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        // EWOULDBLOCK means another holder has the lock. The result is Taken, and no error text is
        // set.
        if (err == EWOULDBLOCK)
            return OpenResult::Taken;
        setError(error, QString::fromLocal8Bit(lock) + ": " + systemError(err));
        return OpenResult::Failed;
    }
    lockFd_ = fd;

    // We hold the lock, so a socket file left here belongs to a dead owner.
    const QString socket = socketPath(folder, name);
    // removeServer deletes a leftover socket file, without which listen would fail on the existing
    // path.
    QLocalServer::removeServer(socket);
    server_ = new QLocalServer(this);
    // UserAccessOption limits access to the socket file to this user.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &LocalChannel::acceptConnections);
    if (!server_->listen(socket)) {
        setError(error, socket + ": " + server_->errorString());
        // close also releases the lock, so a failed open leaves nothing held.
        close();
        return OpenResult::Failed;
    }
    return OpenResult::Opened;
}

void LocalChannel::close()
{
    // The sockets are the server's children and go with it.
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
        it.key()->disconnect(this);
    pending_.clear();
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
    // The lock is released last, after the server has stopped listening.
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

bool LocalChannel::isOpen() const
{
    return server_ != nullptr;
}

void LocalChannel::setConnectionHandler(std::function<void(QLocalSocket *)> handler)
{
    handler_ = std::move(handler);
}

bool LocalChannel::peerIsThisUser(const QLocalSocket &socket)
{
    struct ucred cred {};
    // The peer's user id from SO_PEERCRED must equal this process's effective user id. Credentials
    // that cannot be read also give false.
    return peerCredentials(socket, cred) && cred.uid == ::geteuid();
}

void LocalChannel::acceptConnections()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        // With a handler set, the socket is handed over at once and not tracked in pending_, so
        // this class parses none of its frames.
        if (handler_) {
            handler_(socket);
            continue;
        }
        // Without a handler, the socket gets an empty buffer. On disconnect its remaining bytes
        // are read before it is dropped. The direct readFrom call takes bytes that arrived before
        // the signals were connected.
        pending_.insert(socket, {});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            readFrom(socket);
            pending_.remove(socket);
            socket->deleteLater();
        });
        readFrom(socket);
    }
}

void LocalChannel::readFrom(QLocalSocket *socket)
{
    auto it = pending_.find(socket);
    if (it == pending_.end())
        return;
    QByteArray &buffer = it.value();
    buffer += socket->readAll();
    while (buffer.size() >= kHeaderSize) {
        const quint32 length = qFromLittleEndian<quint32>(buffer.constData() + 9);
        const char kind = buffer[4];
        // Magic, kind and length are checked before waiting for the payload. A bad frame or an
        // oversized length is therefore rejected at once instead of being buffered.
        if (std::memcmp(buffer.constData(), kMagic, 4) != 0 || (kind != kKindActivate && kind != kKindText) ||
            length > kMaxPayload) {
            // Not one of ours: drop the connection, keep the channel.
            pending_.erase(it);
            socket->abort();
            socket->deleteLater();
            return;
        }
        // An incomplete frame stays in the buffer until the next readyRead.
        if (buffer.size() < kHeaderSize + qsizetype(length))
            return;
        const quint32 id = qFromLittleEndian<quint32>(buffer.constData() + 5);
        QByteArray payload = buffer.mid(kHeaderSize, length);
        buffer.remove(0, kHeaderSize + qsizetype(length));
        if (kind == kKindActivate) {
            emit activationRequested();
        } else {
            // The text ends at its first NUL, so text with an embedded NUL arrives cut off there.
            const qsizetype zero = payload.indexOf('\0');
            if (zero >= 0)
                payload.truncate(zero);
            emit textReceived(id, QString::fromUtf8(payload));
        }
        // A handler may have closed the channel.
        it = pending_.find(socket);
        if (it == pending_.end())
            return;
    }
}

bool LocalChannel::isRunning(const QString &name)
{
    const QString folder = channelFolder();
    if (folder.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath(folder, name));
    // Nothing is written: a connection within two seconds counts as running.
    const bool running = socket.waitForConnected(kConnectMs);
    socket.abort();
    return running;
}

qint64 LocalChannel::ownerProcess(const QString &name)
{
    const QString folder = channelFolder();
    if (folder.isEmpty())
        return 0;
    QLocalSocket socket;
    socket.connectToServer(socketPath(folder, name));
    if (!socket.waitForConnected(kConnectMs))
        return 0;
    struct ucred cred {};
    // The pid is returned only for a peer of this user. Otherwise the result is 0, the same as
    // when nothing listens.
    const bool known = peerCredentials(socket, cred) && cred.uid == ::geteuid();
    socket.abort();
    return known ? qint64(cred.pid) : 0;
}

bool LocalChannel::requestActivation(const QString &name, QString *error)
{
    const QByteArray bytes = frame(kKindActivate, 0, {});
    // Retries every 50 ms until three seconds have passed, for example while an owner holds the
    // lock but is not listening yet. Each attempt can itself wait two seconds to connect, so the
    // call can last longer than three seconds.
    const QDeadlineTimer deadline(kActivationRetryMs);
    while (true) {
        if (deliver(name, bytes, error))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}

bool LocalChannel::sendText(const QString &name, quint32 id, const QString &text, QString *error)
{
    QByteArray payload = text.toUtf8();
    // The NUL counts toward kMaxPayload. The size is checked here, so a text that is too long
    // fails before any connection is made.
    payload.append('\0');
    if (quint32(payload.size()) > kMaxPayload) {
        setError(error, QStringLiteral("送信する文字列が長すぎます"));
        return false;
    }
    return deliver(name, frame(kKindText, id, payload), error);
}

} // namespace platform

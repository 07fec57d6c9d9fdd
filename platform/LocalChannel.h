#pragma once
// A named channel between the programs of one user, in place of the window
// messages the programs sent each other (bring-to-front, WM_COPYDATA) and of
// the search for another program's window.
//
// The owner of a name holds an advisory lock on "<hash>.lock" and listens on
// "<hash>.sock", both in the user's runtime folder ($XDG_RUNTIME_DIR, or a
// private folder with the user id in its name below the temporary folder), so
// that two users never meet. The kernel drops the lock when its owner dies,
// so a crashed owner never blocks the next one; its stale socket is removed
// by whoever takes the lock next.
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

namespace platform {

class LocalChannel : public QObject {
    Q_OBJECT
public:
    enum class OpenResult { Opened, Taken, Failed };

    explicit LocalChannel(QObject *parent = nullptr);
    ~LocalChannel() override;

    // Takes the name. Taken when a live program owns it; Failed (reason in
    // error) when the lock or the socket cannot be set up.
    OpenResult open(const QString &name, QString *error = nullptr);
    void close();
    bool isOpen() const;
    // Hands each new connection to the handler instead of reading the
    // channel's own frames, for a program that speaks another framing over
    // its per-user socket. The socket belongs to the channel's server and
    // goes when the channel closes; the handler deletes it when done.
    void setConnectionHandler(std::function<void(QLocalSocket *)> handler);
    // True when the peer of a connected socket runs as this user.
    static bool peerIsThisUser(const QLocalSocket &socket);

    // True when a program of this user owns the name and answers.
    static bool isRunning(const QString &name);
    // The process id of this user's program that owns the name and answers;
    // 0 when there is none.
    static qint64 ownerProcess(const QString &name);
    // Asks the owner of the name to come to the front. Retries for a moment,
    // since the owner may hold the lock but not listen yet.
    static bool requestActivation(const QString &name, QString *error = nullptr);
    // Sends an identifier and a text (sent with a terminating zero; the
    // receiver reads up to the first zero).
    static bool sendText(const QString &name, quint32 id, const QString &text, QString *error = nullptr);

    // The user's channel folder, created private (0700) when missing; empty
    // with the reason when it is not safe to use.
    static QString channelFolder(QString *error = nullptr);
    static QString socketPath(const QString &folder, const QString &name);
    static QString lockPath(const QString &folder, const QString &name);

    // Largest text a message may carry, in bytes.
    static constexpr quint32 kMaxPayload = 64 * 1024;

signals:
    void activationRequested();
    void textReceived(quint32 id, const QString &text);

private:
    void acceptConnections();
    void readFrom(QLocalSocket *socket);

    QLocalServer *server_ = nullptr;
    int lockFd_ = -1;
    QHash<QLocalSocket *, QByteArray> pending_;
    std::function<void(QLocalSocket *)> handler_;
};

} // namespace platform

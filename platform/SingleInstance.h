#pragma once
// One running copy of a program per user, in place of the named mutex and the
// search for the first copy's window. The first copy owns a channel named
// after the mutex text; a second start asks it to come to the front and ends.
#include "platform/LocalChannel.h"

#include <QObject>
#include <QString>

namespace platform {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject *parent = nullptr);

    // True for the first copy. A guard that cannot be set up (reason in
    // lastError) does not stop the program: it also answers true.
    bool tryAcquire(const QString &mutexText);
    // For a second copy: asks the first copy to come to the front.
    bool activateFirst();

    bool isFirst() const { return channel_.isOpen(); }
    QString lastError() const { return lastError_; }

signals:
    // In the first copy: another start wants it in front.
    void activationRequested();
    // In the first copy: a text sent to the mutex name by another program.
    void textReceived(quint32 id, const QString &text);

private:
    LocalChannel channel_;
    QString name_;
    QString lastError_;
};

// Whether a program owns the channel of the given name.
inline bool isRunning(const QString &name)
{
    return LocalChannel::isRunning(name);
}

// In place of the class of a top-level window that other programs look for
// (the updater waits until the top window is gone): the window holds a
// channel named after its class while it exists. A second window of the
// same class holds nothing; the first one is enough to be found.
class WindowClassMark {
public:
    explicit WindowClassMark(const QString &className);
    bool isHeld() const { return channel_.isOpen(); }

private:
    LocalChannel channel_;
};

// Whether a window of that class exists for this user.
bool windowClassExists(const QString &className);

} // namespace platform

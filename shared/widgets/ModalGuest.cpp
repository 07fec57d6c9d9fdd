#include "shared/widgets/ModalGuest.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// Gives the guest back its own place when the dialog hides or goes.
class TModalStay : public QObject {
public:
    TModalStay(QWidget *dialog, QWindow *guest)
        : QObject(dialog), dialog_(dialog), guest_(guest), owner_(guest->transientParent())
    {
        dialog->installEventFilter(this);
    }
    ~TModalStay() override { release(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == dialog_ && event->type() == QEvent::Hide) {
            release();
            deleteLater();
        }
        return false;
    }

private:
    void release()
    {
        if (guest_ && dialog_ && guest_->transientParent() == dialog_->windowHandle())
            guest_->setTransientParent(owner_);
        guest_ = nullptr;
    }

    QPointer<QWidget> dialog_;
    QPointer<QWindow> guest_;
    QPointer<QWindow> owner_; // the guest's transient parent before admission
};

} // namespace

void AdmitToActiveModal(QWidget &window)
{
    QWidget *dialog = QApplication::activeModalWidget();
    if (!dialog || !window.isWindow() || dialog == &window || window.isAncestorOf(dialog))
        return;
    // An application-modal dialog lets through only the windows that stand
    // on it: the guest becomes one for as long as the dialog shows.
    window.winId();
    QWindow *guest = window.windowHandle();
    QWindow *host = dialog->windowHandle();
    if (!guest || !host || guest->transientParent() == host)
        return;
    new TModalStay(dialog, guest);
    guest->setTransientParent(host);
}

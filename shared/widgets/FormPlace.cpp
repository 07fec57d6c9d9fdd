#include "shared/widgets/FormPlace.h"

#include "platform/IniFile.h"
#include "shared/text/CommMessages.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <exception>

namespace {

const QString kTop = QStringLiteral("TOP");
const QString kLeft = QStringLiteral("Left");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kMaxMized = QStringLiteral("MaxMized");
const QString kKeeperName = QStringLiteral("formPlaceStateKeeper");

// The first web view a shown form takes makes Qt replace the form's native
// window by one for the view's surface; that one would come up normal at
// the maximised size. It gets the form's state again, with the normal place
// underneath for the window manager to restore to.
class TWindowStateKeeper : public QObject {
public:
    explicit TWindowStateKeeper(QWidget &form) : QObject(&form), form_(form)
    {
        setObjectName(kKeeperName);
        form.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only a shown form's native window is replaced; the first one takes
        // the state from the form as it is shown.
        if (watched == &form_ && event->type() == QEvent::WinIdChange && form_.isVisible() && form_.internalWinId())
            keepState();
        return false;
    }

private:
    void keepState()
    {
        QWindow *window = form_.windowHandle();
        const Qt::WindowStates states = form_.windowState() & ~Qt::WindowActive;
        if (!window || window->windowStates() == states)
            return;
        window->setGeometry(form_.normalGeometry());
        window->setWindowStates(states);
    }

    QWidget &form_;
};

} // namespace

TFormPlace FormPlaceOf(const settings::PlaceKey &key)
{
    return {QString::fromUtf8(key.section), QRect(key.left, key.top, key.width, key.height), key.maximized,
            key.clampToOrigin};
}

void ReadFormPlace(QWidget &form, const platform::IniFile *ini, const TFormPlace &place)
{
    QRect rect = place.Default;
    bool maximized = place.Maximized;
    if (ini) {
        const QString &section = place.Section;
        int top = ini->readInteger(section, kTop, rect.top());
        int left = ini->readInteger(section, kLeft, rect.left());
        if (place.ClampToOrigin) {
            top = std::max(0, top);
            left = std::max(0, left);
        }
        const int width = ini->readInteger(section, kWidth, rect.width());
        const int height = ini->readInteger(section, kHeight, rect.height());
        rect = QRect(left, top, width > 0 ? width : rect.width(), height > 0 ? height : rect.height());
        maximized = ini->readBool(section, kMaxMized, maximized);
    }
    form.move(rect.topLeft());
    form.resize(rect.size());
    if (maximized)
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
    if (!form.findChild<QObject *>(kKeeperName, Qt::FindDirectChildrenOnly))
        new TWindowStateKeeper(form);
}

void SaveFormPlace(const QWidget &form, platform::IniFile &ini, const TFormPlace &place)
{
    const QString &section = place.Section;
    try {
        if (form.isMaximized()) {
            ini.writeBool(section, kMaxMized, true);
            return;
        }
        ini.writeInteger(section, kTop, form.y());
        ini.writeInteger(section, kLeft, form.x());
        ini.writeInteger(section, kWidth, form.width());
        ini.writeInteger(section, kHeight, form.height());
        ini.writeBool(section, kMaxMized, false);
    } catch (const std::exception &e) {
        ShowErrorMessage(QString::fromUtf8(e.what()));
    }
}

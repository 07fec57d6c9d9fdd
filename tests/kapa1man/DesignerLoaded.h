#pragma once
// For roads through the add-on manager that are not about its waits: a step
// the manager schedules once the designer's window is open runs only after
// the designer's page has loaded, however long a busy machine takes for it.
// The manager then never counts a look for a window still loading, and the
// give-up after its twenty looks (tested on its own) cannot end the road.
#include "kapa1man/Kapa1Designer.h"

#include <QTimer>
#include <QWebEnginePage>

#include <functional>
#include <memory>

namespace kapa1test {

inline void runOnceLoaded(TKapa1Designer &designer, QObject *context, const std::function<void()> &step)
{
    QWebEnginePage *page = designer.Page();
    if (!page || designer.Loaded()) {
        step();
        return;
    }
    // After the designer's own handler, which marks the page loaded.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(page, &QWebEnginePage::loadFinished, context, [&designer, context, step, once](bool) {
        if (!designer.Loaded())
            return;
        QObject::disconnect(*once);
        runOnceLoaded(designer, context, step);
    });
}

// The context's Schedule: each step after its milliseconds, then held until
// the page has loaded.
inline std::function<void(int, std::function<void()>)> AfterDesignerLoaded(TKapa1Designer &designer, QObject *context)
{
    return [&designer, context](int milliseconds, std::function<void()> step) {
        QTimer::singleShot(milliseconds, context,
                           [&designer, context, step = std::move(step)] { runOnceLoaded(designer, context, step); });
    };
}

} // namespace kapa1test

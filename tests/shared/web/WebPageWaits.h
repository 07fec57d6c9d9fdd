#pragma once
// A script's value in a page of the browser engine, as text.
#include "tests/support/TestSupport.h"

#include <QVariant>
#include <QWebEnginePage>

#include <functional>

namespace webwaits {

// The value of a script run in the page, as text.
inline QString evaluate(QWebEnginePage &page, const QString &script)
{
    QString value;
    bool answered = false;
    page.runJavaScript(script, [&](const QVariant &v) {
        value = v.toString();
        answered = true;
    });
    testsupport::waitUntil([&] { return answered; });
    return value;
}

} // namespace webwaits

#pragma once
// A script's value in a page of the browser engine, as text.
#include "tests/support/TestSupport.h"

#include <QVariant>
#include <QWebEnginePage>
#include <gtest/gtest.h>

#include <memory>

namespace webwaits {

// The value of a script run in the page, as text, once it came (a failure
// and empty after ms). An answer that comes after the wait gave up writes
// into state of its own, never into a finished frame.
inline QString evaluate(QWebEnginePage &page, const QString &script, int ms = 60000)
{
    struct Answer {
        QString value;
        bool done = false;
    };
    const auto answer = std::make_shared<Answer>();
    page.runJavaScript(script, [answer](const QVariant &v) {
        answer->value = v.toString();
        answer->done = true;
    });
    EXPECT_TRUE(testsupport::waitUntil([&] { return answer->done; }, ms)) << script.toStdString();
    return answer->value;
}

} // namespace webwaits

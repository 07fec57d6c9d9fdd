#pragma once
// The program's stop is one flag for the process: a test that stops forgets
// it when it ends, also when it fails early.
#include "platform/StopSignals.h"

namespace testsupport {

struct ForgetStopAtEnd {
    ForgetStopAtEnd() = default;
    ForgetStopAtEnd(const ForgetStopAtEnd &) = delete;
    ForgetStopAtEnd &operator=(const ForgetStopAtEnd &) = delete;
    ~ForgetStopAtEnd() { platform::resetStopForTests(); }
};

} // namespace testsupport

/*
 * Supplies the system clock as one function-local static, created on first call.
 */
#include "shared/text/Clock.h"

namespace {

class SystemClock : public TClock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace

const TClock &TClock::system()
{
    static const SystemClock clock;
    return clock;
}

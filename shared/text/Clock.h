#pragma once
// The program's clock. Code that reads the time asks the clock it was given,
// so that a test can say what time it is; the system's clock is the default.
#include <QDateTime>

class TClock {
public:
    virtual ~TClock() = default;
    // Local date and time.
    virtual QDateTime now() const = 0;

    // The system's clock; lives as long as the program.
    static const TClock &system();
};

// A clock that shows the time it was set to.
class TFixedClock : public TClock {
public:
    explicit TFixedClock(QDateTime at) : at_(std::move(at)) {}
    QDateTime now() const override { return at_; }
    void set(const QDateTime &at) { at_ = at; }

private:
    QDateTime at_;
};

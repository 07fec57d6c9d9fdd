#pragma once
// Base of the program's own exceptions: each carries the message the user
// sees, so a handler shows it without knowing the kind of failure.
#include <stdexcept>
#include <string>

class QString;

class TBrixoError : public std::runtime_error {
public:
    explicit TBrixoError(const QString &message);
    explicit TBrixoError(const std::string &message) : std::runtime_error(message) {}
    explicit TBrixoError(const char *message) : std::runtime_error(message) {}

    // The message as the user sees it.
    QString message() const;
};

// The message of any exception: the text of the program's own, the UTF-8
// text of any other.
QString ErrorMessageOf(const std::exception &e);

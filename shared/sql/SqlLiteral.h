#pragma once
// The one way text and numbers go into an SQL statement. Text becomes a
// string literal with its single quotes doubled and every other character
// kept (byte 1, tab and line breaks included: line breaks are stored as byte
// 1 and drawing-title fields are joined with it). A value holding NUL or the
// statement separator (byte 8) is refused, so no user text can split a
// statement.
#include <QString>

#include "shared/text/BrixoError.h"

class SqlValueError : public TBrixoError {
public:
    using TBrixoError::TBrixoError;
};

// 'text' with quotes doubled; throws SqlValueError for NUL or byte 8.
QString SqlQuoted(const QString &text);

// The digits as they stand (an optional leading "-"); throws SqlValueError
// for anything else, empty text included.
QString SqlNumber(const QString &digits);
QString SqlNumber(qint64 value);

#pragma once
// Values handed to page script. A text goes in only as a script string
// literal (JSON string escaping), so that no quote, backslash or line break
// in it can end the literal and run as script.
#include <QString>

// The text as a double-quoted script string literal.
QString ScriptString(const QString &value);

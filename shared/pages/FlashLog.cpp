/*
 * Appends log lines with signals, emptying the list once it reaches kMaxLines.
 */
#include "shared/pages/FlashLog.h"

void TFlashLog::Add(const QString &line)
{
    if (lines_.size() >= kMaxLines)
        Clear();
    lines_.append(line);
    emit lineAdded(line);
}

void TFlashLog::Clear()
{
    lines_.clear();
    emit cleared();
}

/*
 * Passes the log sink's calls to a plain-text memo; the QPointer turns each call into a no-op once
 * the memo is gone.
 */
#include "shared/widgets/ZorLogMemo.h"

#include <QPlainTextEdit>

TZorLogMemo::TZorLogMemo(QPlainTextEdit *memo) : memo_(memo) {}

int TZorLogMemo::lineCount() const
{
    // An empty document still holds one block, so it counts as 0 lines, not 1.
    if (!memo_ || memo_->document()->isEmpty())
        return 0;
    return memo_->document()->blockCount();
}

void TZorLogMemo::clear()
{
    if (memo_)
        memo_->clear();
}

void TZorLogMemo::appendLine(const QString &line)
{
    if (memo_)
        memo_->appendPlainText(line);
}

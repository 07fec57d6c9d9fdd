#pragma once
// A job screen's log memo as the order database manager writes it.
#include "shared/orders/ZorDBMan.h"

#include <QPointer>

class QPlainTextEdit;

class TZorLogMemo : public ILogSink {
public:
    explicit TZorLogMemo(QPlainTextEdit *memo);
    int lineCount() const override;
    void clear() override;
    void appendLine(const QString &line) override;

private:
    QPointer<QPlainTextEdit> memo_;
};

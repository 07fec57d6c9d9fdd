#pragma once
// The batch print's dialog as a recorder of what the run shows.
#include "pagelens/BatchPrint.h"

#include <QStringList>

struct RecordingDialog : TBatchPrintView {
    QStringList lines;
    QString caption;
    bool closed = false;
    void AddStatusLine(const QString &text) override { lines << text; }
    void setButtonCaption(const QString &text) override { caption = text; }
    void closeDialog() override { closed = true; }
};

#include "pagelens/BatchPrint.h"

#include "platform/IniFile.h"
#include "shared/text/BrixoError.h"
#include "shared/text/CommMessages.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {
const QString kCancelCaption = QStringLiteral("キャンセル");
const QString kCloseCaption = QStringLiteral("閉じる");

// The numbers n up to count of the keys "F" + n in [TIFFILES], in order.
std::vector<int> entryNumbers(const platform::IniFile &ini, int count)
{
    std::vector<int> numbers;
    for (const QString &key : ini.readSection(QStringLiteral("TIFFILES"))) {
        if (!key.startsWith(u'F', Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int n = key.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= count)
            numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}
} // namespace

TBatchPrintRun::TBatchPrintRun(TBatchPrintView &view, std::function<void(const QString &)> printFile,
                               std::function<void()> pump)
    : view_(view), printFile_(std::move(printFile)), pump_(std::move(pump)), caption_(kCancelCaption)
{
}

void TBatchPrintRun::finish()
{
    view_.AddStatusLine(QStringLiteral("*** 印刷終了"));
    caption_ = kCloseCaption;
    view_.setButtonCaption(caption_);
    finished_ = true;
}

void TBatchPrintRun::FormActivate()
{
    if (started_)
        return;
    started_ = true;
    std::unique_ptr<platform::IniFile> ini;
    int count = 0;
    if (!BatchPath.isEmpty()) {
        try {
            // Paths stand in the file as written, backslashes and all.
            ini = std::make_unique<platform::IniFile>(BatchPath);
            count = ini->readInteger(QStringLiteral("TIFFILES"), QStringLiteral("CNT"), 0);
        } catch (const std::exception &e) {
            ShowErrorMessage(ErrorMessageOf(e));
        }
    }
    if (count <= 0) {
        ShowWarningMessage(QStringLiteral("ファイル登録数が０です"));
        finished_ = true;
        view_.closeDialog();
        return;
    }
    // Only the entries the file holds: neither a huge CNT nor one entry with
    // a huge number may keep the run going over keys that are not there.
    for (const int i : entryNumbers(*ini, count)) {
        view_.AddStatusLine(QStringLiteral("*** 印刷開始"));
        const QString key = QStringLiteral("F") + QString::number(i);
        const QString path = ini->readString(QStringLiteral("TIFFILES"), key, QString());
        // Events (the cancel button) are handled for every entry, empty
        // ones too.
        if (pump_)
            pump_();
        if (Cancelled) {
            view_.AddStatusLine((path.isEmpty() ? key : path) + QStringLiteral("：印刷キャンセル"));
            break;
        }
        if (path.isEmpty()) {
            view_.AddStatusLine(key + QStringLiteral("番目のデータは空です"));
            continue;
        }
        view_.AddStatusLine(path + QStringLiteral("：印刷開始"));
        try {
            printFile_(path);
        } catch (const std::exception &e) {
            // The run ends at the entry that failed.
            view_.AddStatusLine(path + QStringLiteral("：") + ErrorMessageOf(e));
            ShowErrorMessage(ErrorMessageOf(e));
            break;
        }
        view_.AddStatusLine(path + QStringLiteral("：印刷終了"));
        if (pump_)
            pump_();
    }
    finish();
}

void TBatchPrintRun::BitBtn1Click()
{
    if (caption_ == kCancelCaption)
        Cancelled = true;
    else
        view_.closeDialog();
}

// Any bytes as the viewer's batch file, started as "/P <file>": the run
// prints only entries the file holds, in their order, at most one per
// counted key, and always ends (a cancel during the first entry stops it
// there; an entry that fails ends it). The input's first lines also go to
// the command line as arguments: the mode follows the first of them.
#include "fuzz/FuzzSupport.h"
#include "pagelens/BatchPrint.h"
#include "pagelens/CommandLine.h"
#include "platform/IniFile.h"
#include "shared/text/BrixoError.h"
#include "tests/pagelens/BatchPrintFakes.h"

#include <QMap>

namespace {

void checkCommandLine(const QStringList &args)
{
    const TCommandLine line = ParseCommandLine(args);
    const QString first = args.value(0).toUpper();
    TStartMode expected = TStartMode::None;
    if (first == u"/P")
        expected = TStartMode::Batch;
    else if (first == u"/ALL")
        expected = TStartMode::PrintAll;
    else if (first == u"/DISP")
        expected = TStartMode::Display;
    else if (first == u"/LIST")
        expected = TStartMode::List;
    if (expected != TStartMode::None && line.mode != expected)
        __builtin_trap();
    if (expected == TStartMode::None && line.mode != TStartMode::None &&
        (line.mode != TStartMode::File || line.file != args.value(0)))
        __builtin_trap();
    if (line.mode == TStartMode::Batch && line.batchFile != args.value(1))
        __builtin_trap();
    if ((line.mode == TStartMode::PrintAll || line.mode == TStartMode::Display) && line.files != args.mid(1))
        __builtin_trap();
}

// Runs the batch; cancelAt: the entry during whose print the user cancels
// (0: never).
void checkRun(const QString &path, int cancelAt)
{
    const platform::IniFile ini(path);
    const int count = ini.readInteger(QStringLiteral("TIFFILES"), QStringLiteral("CNT"), 0);

    RecordingDialog dialog;
    QStringList printed;
    TBatchPrintRun *self = nullptr;
    TBatchPrintRun run(
        dialog,
        [&](const QString &file) {
            printed << file;
            if (printed.size() == cancelAt)
                self->BitBtn1Click();
            if (file.contains(QStringLiteral("bad")))
                throw TBrixoError(QStringLiteral("画像を読み込めません：") + file);
        },
        {});
    self = &run;
    const TCommandLine line = ParseCommandLine({QStringLiteral("/p"), path});
    if (line.mode != TStartMode::Batch)
        __builtin_trap();
    run.BatchPath = line.batchFile;
    run.FormActivate();
    if (!run.finished())
        __builtin_trap();
    if (count <= 0) {
        if (!dialog.closed || !printed.isEmpty() || !dialog.lines.isEmpty())
            __builtin_trap();
        return;
    }
    if (dialog.closed || run.buttonCaption() != QStringLiteral("閉じる") || dialog.lines.last() != QStringLiteral("*** 印刷終了") ||
        dialog.lines.count(QStringLiteral("*** 印刷開始")) > count || (cancelAt > 0 && printed.size() > cancelAt))
        __builtin_trap();
    // Each entry printed is one the file holds under a counted key F1, F2,
    // ..., in the keys' order.
    QMap<int, QString> entries;
    for (const QString &key : ini.readSection(QStringLiteral("TIFFILES"))) {
        bool ok = false;
        const int n = key.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= count)
            entries[n] = ini.readString(QStringLiteral("TIFFILES"), QStringLiteral("F%1").arg(n), QString());
    }
    auto next = entries.cbegin();
    for (const QString &file : printed) {
        while (next != entries.cend() && next.value() != file)
            ++next;
        if (file.isEmpty() || next == entries.cend())
            __builtin_trap();
        ++next;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::quietMessages();
    const QByteArray bytes = fuzzsupport::bytesOf(data, size);
    const QString path = fuzzsupport::runFolder() + QStringLiteral("/batch.ini");
    fuzzsupport::writeFile(path, bytes);
    checkRun(path, 0);
    checkRun(path, 1);
    checkCommandLine(fuzzsupport::linesOf(bytes).mid(0, 4));
    return 0;
}

// Any bytes as a CSV file of the program:
// - read row by row as the import reads it, and whole: every row read
//   cleanly is written and read back field for field, and the whole read
//   refuses exactly the texts with a faulty row;
// - the input's lines as UTF-8 rows of tab-separated fields: what the writer
//   takes it gives back field for field;
// - as a conversion batch of the standard-code screen, both kinds, over the
//   sample catalogue: the batch reads every line and writes one row each
//   that reads back with the line's fields;
// - every field read as a bracket code, converted to its standard code and
//   back: each answer the page gets reads as XML.
#include "SampleCatalogue.h"
#include "fuzz/FuzzSupport.h"
#include "main/catalogue/STDChgController.h"
#include "platform/AnsiQt.h"
#include "shared/catalogue/XConvertPeltStd.h"
#include "shared/pages/FlashMessages.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/CsvCodec.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace {

using brixo::csv::ReadRows;
using brixo::csv::TCsvReader;
using brixo::csv::WriteRows;

const QString kRunDir = QString::fromUtf8(samplecatalogue::kRunDir);

class BatchView : public TSTDChgView {
public:
    QString TypeText() const override { return {}; }
    void SetTypeText(const QString &) override {}
    void SetRecentEntries(const QStringList &) override {}
    void SetBatchVisible(bool) override {}
    void SetStopEnabled(bool) override {}
    void SetCountText(const QString &) override {}
    void SetBusy(bool) override {}
};

class BatchWork : public TSTDChgWork {
public:
    void SetTabCaption(const QString &) override {}
    void CloseTabLater() override {}
    void OpenOrunForm(const QString &) override {}
    void OpenSimilarSearch() override {}
};

class BatchFile : public brixo::IFileDialogs {
public:
    QString openFile(const brixo::FileDialogOptions &) override { return path; }
    QString saveFile(const brixo::FileDialogOptions &) override { return {}; }
    QString chooseFolder(const brixo::FileDialogOptions &) override { return {}; }
    QString path;
};

class Boxes : public platform::ClosingUserInterface {
public:
    platform::MessageAnswer showMessage(const platform::MessageRequest &request) override
    {
        texts << request.text;
        return ClosingUserInterface::showMessage(request);
    }
    QStringList texts;
};

// The run-time status the converters find the catalogue through.
void installSampleStatus()
{
    static TWorkStatus status([] {
        TWorkStatusContext c;
        c.ProgramFolder = kRunDir;
        c.MountFacts = [](const QString &) { return std::optional<TMountFacts>(); };
        return c;
    }());
    WorkStatus = &status;
}

QList<QStringList> readAsImport(const QByteArray &bytes, bool &faulty)
{
    QList<QStringList> rows;
    faulty = false;
    TCsvReader reader(bytes);
    QStringList fields;
    int line = 0;
    while (reader.ReadRow(fields)) {
        if (fields.isEmpty() || reader.RowLine() < line || reader.RowLine() > bytes.count('\n') + 1)
            __builtin_trap();
        line = reader.RowLine();
        if (!reader.RowError().isEmpty())
            faulty = true;
        else
            rows << fields;
    }
    return rows;
}

void checkRoundTrip(const QList<QStringList> &rows)
{
    QByteArray written;
    try {
        written = WriteRows(rows);
    } catch (const TBrixoError &) {
        return;
    }
    if (ReadRows(written) != rows)
        __builtin_trap();
}

void checkWriter(const QByteArray &bytes)
{
    QList<QStringList> rows;
    for (const QString &line : fuzzsupport::linesOf(bytes))
        rows << line.split(u'\t');
    // A row with a character CP932 lacks is refused whole; the rest go.
    QList<QStringList> writable;
    for (const QStringList &row : rows) {
        try {
            (void)brixo::csv::WriteRow(row, 1);
            writable << row;
        } catch (const TBrixoError &) {
        }
    }
    checkRoundTrip(writable);
}

// The lines the batch reads: each up to LF, without its CR and LF.
QStringList batchLines(const QByteArray &bytes)
{
    QList<QByteArray> raw = bytes.split('\n');
    if (raw.back().isEmpty())
        raw.removeLast();
    QStringList lines;
    for (QByteArray &line : raw) {
        while (line.endsWith('\r'))
            line.chop(1);
        lines << platform::ansi::toUnicode(line);
    }
    return lines;
}

void checkBatch(const QByteArray &bytes, bool tenStd)
{
    const QString folder = fuzzsupport::runFolder() + QStringLiteral("/batch");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    BatchFile file;
    file.path = folder + QStringLiteral("/codes.csv");
    fuzzsupport::writeFile(file.path, bytes);

    Boxes boxes;
    std::deque<std::function<void()>> later;
    TSTDChgContext c;
    c.Ui = &boxes;
    c.Dialogs = &file;
    c.Later = [&later](std::function<void()> f) { later.push_back(std::move(f)); };
    BatchView view;
    BatchWork work;
    TSTDChgController screen(std::move(c), view, work);
    screen.FormShow();
    tenStd ? screen.sbtnIkkatuSTDClick() : screen.sbtnIkkatuClick();
    while (!later.empty()) {
        auto step = std::move(later.front());
        later.pop_front();
        step();
    }
    if (screen.BatchRunning() || boxes.texts.size() != 1)
        __builtin_trap();
    QFile out(folder + QStringLiteral("/CNV_codes.csv"));
    if (!out.open(QIODevice::ReadOnly))
        __builtin_trap();
    QList<QStringList> rows;
    try {
        rows = ReadRows(out.readAll());
    } catch (const TBrixoError &) {
        __builtin_trap();
    }
    const QStringList lines = batchLines(bytes);
    // A line whose text CP932 cannot hold stops the batch with its error.
    const bool done = boxes.texts.front() == QString::fromUtf8(TSTDChgController::kDone);
    if (rows.size() > lines.size() || (done && rows.size() != lines.size()))
        __builtin_trap();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString &line = lines[i];
        QStringList expected;
        if (tenStd) {
            expected << line;
        } else {
            const qsizetype comma = line.indexOf(u',');
            expected << QString(comma < 0 ? line : line.left(comma)).remove(u'"')
                     << (comma < 0 ? QString() : line.mid(comma + 1).remove(u'"'));
        }
        if (rows[i].size() != expected.size() + 1 || rows[i].mid(0, expected.size()) != expected)
            __builtin_trap();
    }
}

bool readsAsAnswer(const QString &xml)
{
    return flash::ChildElements(xml, u"response").has_value();
}

void checkBracketCodes(const QList<QStringList> &rows)
{
    const QString brixodb = kRunDir + QStringLiteral("/brixodb");
    int tried = 0;
    for (const QStringList &row : rows) {
        for (const QString &code : row) {
            if (++tried > 16)
                return;
            TXConvertPeltStd there(brixodb);
            if (!there.ConvPeltToStd(code) || !readsAsAnswer(there.Answer))
                __builtin_trap();
            const auto answer = flash::ChildElements(there.Answer, u"response");
            const QString *std = flash::FindValue(*answer, u"peltcode");
            if (!std || std->isEmpty())
                continue;
            TXConvertPeltStd back(brixodb);
            back.ConvStdToPelt(*std, code);
            if (!back.Answer.isEmpty() && !readsAsAnswer(back.Answer))
                __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::quietMessages();
    installSampleStatus();
    const QByteArray bytes = fuzzsupport::bytesOf(data, size);

    bool faulty = false;
    const QList<QStringList> rows = readAsImport(bytes, faulty);
    try {
        if (ReadRows(bytes) != rows || faulty)
            __builtin_trap();
    } catch (const TBrixoError &) {
        if (!faulty)
            __builtin_trap();
    }
    checkRoundTrip(rows);
    checkWriter(bytes);
    checkBatch(bytes, false);
    checkBatch(bytes, true);
    checkBracketCodes(rows);
    return 0;
}

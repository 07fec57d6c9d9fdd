/*
 * Drives the maker's drawing programs through files. Each run fills defaults into the held job
 * record, writes it as an INI job file, starts QexCheck or QexPrint with a switch and the job
 * path, waits a bounded time and turns the exit code into a message. The work folder's result
 * files are deleted before each run and read afterwards, so GetPdfName, GetDxfName and the message
 * of codes 4, 5 and 22 describe only the last run. A module-wide flag allows one run at a time.
 * Clear sets the folders every run needs, and the constructor calls it.
 */
#include "shared/drawing/QexInterface.h"

#include "platform/AnsiQt.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/ProgramStarter.h"
#include "shared/records/CommParts.h"
#include "shared/text/BrixoError.h"
#include "shared/text/CommMessages.h"
#include "shared/text/CommRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

// Registry entry under the local machine whose value is the PDF reader's path; Clear reads it.
const QString kPdfReaderKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\AcroRd32.exe");
// Order codes of this many characters or more get the long-code note in KETAOVER, so 74 characters
// is the longest code sent as it is.
constexpr int kLongCode = 75;

// Runs of the drawing programs share the work folder's result files, and the
// wait lets events run: a second job meanwhile would read the first one's files.
bool gRunning = false;

// Appends one slash unless there is one: "C:/x" becomes "C:/x/", and "C:/x/" is kept.
QString withSlash(const QString &folder)
{
    return folder.endsWith('/') ? folder : folder + '/';
}

// Drops only one trailing slash, so "C:/x//" becomes "C:/x/"; the job file takes its output folder
// without one.
QString withoutSlash(const QString &folder)
{
    return folder.endsWith('/') ? folder.chopped(1) : folder;
}

// A value on one line of the job file, cut to its width in the code page.
QString jobText(const QString &text, qsizetype capacity)
{
    // CR, LF and NUL are taken out so a value cannot end its INI line early or start a new key;
    // the text is then cut to capacity bytes of the code page.
    QString line = text;
    line.remove('\r').remove('\n').remove(QChar(0));
    return platform::ansi::cutToAnsiWidth(line, capacity);
}

// A path the drawing program must find again: every character needs its
// code-page form, and it is never cut.
void checkPath(const QString &path, qsizetype capacity)
{
    // The strict conversion throws for any character without a code-page form instead of replacing
    // it; a capacity of 0 skips the length check, as for the job file's own path.
    try {
        const QByteArray bytes = platform::ansi::fromUnicodeStrict(path);
        if (capacity > 0 && bytes.size() > capacity)
            throw TBrixoError(QStringLiteral("フォルダ名が長すぎるため図面を作成できません：") + path);
    } catch (const platform::ansi::CodecError &) {
        throw TBrixoError(QStringLiteral("フォルダ名にShift-JISで表せない文字があるため図面を作成できません：") + path);
    }
}

// Holds the one-run flag for a scope. Only a guard that found the flag clear owns it and clears it
// on leaving, so a refused nested run leaves the running job's flag set.
class RunGuard {
public:
    RunGuard() : taken_(!gRunning) { gRunning = true; }
    ~RunGuard()
    {
        if (taken_)
            gRunning = false;
    }
    bool taken() const { return taken_; }

private:
    bool taken_;
};

} // namespace

TQexInterMan::TQexInterMan(TQexContext context) : FContext(std::move(context))
{
    Clear();
}

QString TQexInterMan::LongCodeNote()
{
    return QStringLiteral("※注文可能桁数(74桁)を超えているため 部品登録時に発注型式が発行されます");
}

void TQexInterMan::Clear()
{
    FLastMessage.clear();
    FPrintData = TQexPrintData{};
    FLastCatalogCode.clear();
    // Empty context folders fall back to the installed per-user and program folders, and both get
    // a trailing slash so the job and work folder names can be appended.
    const QString user = FContext.UserFolder.isEmpty() ? platform::folders::perUserFolder(platform::Product::BrixoW)
                                                       : FContext.UserFolder;
    FUserFolder = withSlash(user);
    FProgramFolder =
        withSlash(FContext.ProgramFolder.isEmpty() ? platform::folders::programFolder() : FContext.ProgramFolder);
    FJobFolder = FUserFolder + QStringLiteral("Print_Data/");
    FWorkFolder = FUserFolder + QStringLiteral("tmp/");
    // A registry given by the context (as in tests) is read instead of the machine's.
    FPdfReaderPath = FContext.MachineStore ? ReadLocalMachineString(*FContext.MachineStore, kPdfReaderKey, QString())
                                           : ReadLocalMachineString(kPdfReaderKey, QString());
    // No reader registered: PDFs go to the print spooler.
    if (FPdfReaderPath.isEmpty())
        FPdfReaderPath = QStringLiteral("lp");
    FDxf = false;
    FKeepLongCode = false;
}

int TQexInterMan::RunCheck(const QString &orderCode)
{
    try {
        FLastMessage.clear();
        // The code is cut to the job widths of SINACD (128) and CATALOGNO (255); a check job uses
        // the same code for both.
        FPrintData.SINACD = orderCode.left(128);
        FPrintData.CATALOGNO = orderCode.left(255);
        return runProgram(QStringLiteral("QexCheck"), QStringLiteral("/C"));
    } catch (const std::exception &e) {
        // Errors are shown here at once, while RunPrint only leaves them in LastMessage; both
        // return -1.
        ShowErrorMessage(ErrorMessageOf(e));
        return -1;
    }
}

int TQexInterMan::RunPrint(const QString &orderCode, const QString &catalogCode, bool formatFlag)
{
    try {
        FLastMessage.clear();
        // An empty order code or "_" makes a catalogue-code job: the catalogue code is sent as
        // SINACD and KETAOVER is left empty.
        if (!orderCode.isEmpty() && orderCode != QLatin1String("_")) {
            FPrintData.SINACD = orderCode;
            // With keep-long-code on, KETAOVER keeps what the caller put into the job. Otherwise a
            // 60-character code is copied, and an 80-character one gets the note.
            if (!FKeepLongCode)
                FPrintData.KETAOVER = orderCode.size() < kLongCode ? orderCode : LongCodeNote();
        } else {
            FPrintData.SINACD = catalogCode;
            FPrintData.KETAOVER.clear();
        }
        FPrintData.CATALOGNO = catalogCode;
        // The output folder is always this driver's work folder, because the result files are
        // looked for there.
        FPrintData.TEMP_PATH = withoutSlash(FWorkFolder);
        // FDxf is set only by RunDxf and cleared only by Clear, so later prints on the same driver
        // also ask for DXF.
        FPrintData.DXF = FDxf ? QStringLiteral("ON") : QStringLiteral("OFF");
        // formatFlag true sends format "0", false sends "1"; runProgram writes it over the
        // default.
        return runProgram(QStringLiteral("QexPrint"), QStringLiteral("/S"),
                          formatFlag ? QStringLiteral("0") : QStringLiteral("1"));
    } catch (const std::exception &e) {
        FLastMessage = ErrorMessageOf(e);
        return -1;
    }
}

int TQexInterMan::RunDxf(const QString &orderCode, const QString &catalogCode, bool formatFlag)
{
    FDxf = true;
    return RunPrint(orderCode, catalogCode, formatFlag);
}

// Writes the job and runs one program with it; a drawing job sets its format
// after the defaults are filled.
int TQexInterMan::runProgram(const QString &programName, const QString &switchText, const QString &format)
{
    const RunGuard guard;
    if (!guard.taken()) {
        FLastMessage = QStringLiteral("図面作成プログラムの実行中です。終了してからやり直してください。");
        return -1;
    }
    // Deleting first keeps a failed run from being read as the previous run's output.
    DeleteResultFiles();
    // -99 marks a job that was neither written nor run; LastMessage tells why.
    if (!ValidatePrintData())
        return -99;
    // Set after validation so the caller's format wins over the "1" default; a check job keeps
    // FORMAT as filled.
    if (!format.isEmpty())
        FPrintData.FORMAT = format;
    if (!WritePrintDat())
        return -99;
    const QString program = FProgramFolder + QStringLiteral("select-parts/") + programName;
    // The arguments are the switch and then the job path, for example "/S" and the user folder's
    // "Print_Data/Print.Dat".
    const int code = RunAndWait(program, {switchText, JobFile()}, FContext.PollMs, FContext.TimeoutMs, true);
    // -1 means the program did not run to an end; RunAndWait has already set the message.
    if (code == -1)
        return code;
    // Only these codes carry their text in pdf.msg; all others take it from the fixed table.
    const QString message = (code == 4 || code == 5 || code == 22) ? ReadResultMessage() : QString();
    FLastMessage = GetResultText(code, message);
    return code;
}

bool TQexInterMan::ValidatePrintData()
{
    TQexPrintData &d = FPrintData;
    // An empty order code is the only refusal; the other empty fields get defaults below.
    if (d.SINACD.isEmpty()) {
        FLastMessage = QStringLiteral("発注型式が指定されていません");
        return false;
    }
    if (d.VER.isEmpty())
        d.VER = QStringLiteral("1.00");
    // The fill treats whitespace-only text as empty, while the fields after it use isEmpty, so a
    // blank "  " TOKUNAME is kept.
    const auto fill = [](QString &field, const char *value) {
        if (field.trimmed().isEmpty())
            field = QString::fromLatin1(value);
    };
    fill(d.SIZE, "A4");
    fill(d.COPY, "1");
    fill(d.FORMAT, "1");
    fill(d.DXF, "OFF");
    // A time-out under 5 seconds, including the unset 0, becomes 60 seconds.
    if (d.TIMEOUT < 5000)
        d.TIMEOUT = 60000;
    if (d.TOKUNAME.isEmpty())
        d.TOKUNAME = QStringLiteral("株式会社ノヴァリ");
    if (d.DIMFLG.isEmpty())
        d.DIMFLG = QStringLiteral("ON");
    if (d.KIKAKUFLG.isEmpty())
        d.KIKAKUFLG = QStringLiteral("ON");
    // A job without its own catalogue code uses the order code as the catalogue code.
    if (d.CATALOGNO.isEmpty())
        d.CATALOGNO = d.SINACD;
    return true;
}

bool TQexInterMan::WritePrintDat()
{
    TQexPrintData &d = FPrintData;
    try {
        // This covers a direct call without RunPrint, which would otherwise leave no output
        // folder.
        if (d.TEMP_PATH.isEmpty())
            d.TEMP_PATH = withoutSlash(FWorkFolder);
        // The output folder must fit its 128 bytes whole so the program can find it again; the job
        // path has no length limit but must still convert.
        checkPath(d.TEMP_PATH, 128);
        checkPath(JobFile(), 0);
        // An unset or "0" weight is computed from the catalogue code; a negative result is written
        // as 0, and the number is cut to 5 characters.
        if (d.WEIGHT.isEmpty() || d.WEIGHT == QLatin1String("0")) {
            QString error;
            const int grams = brixo::CalcPartWeight(d.CATALOGNO, error, FContext.BrixodbDir);
            d.WEIGHT = QString::number(qMax(grams, 0)).left(5);
        }
        if (!QDir().mkpath(FJobFolder) || !QDir().mkpath(d.TEMP_PATH))
            throw TBrixoError(QStringLiteral("フォルダを作成できません：") + FJobFolder);
        // The job goes into a fresh file; a job file that cannot be removed stops the run.
        if (QFile::exists(JobFile()) && !QFile::remove(JobFile()))
            throw TBrixoError(QStringLiteral("ファイルを削除できません：") + JobFile());

        platform::IniFile ini(JobFile());
        const QString control = QStringLiteral("CONTROL");
        ini.writeString(control, "SIZE", jobText(d.SIZE, 2));
        ini.writeString(control, "COPY", jobText(d.COPY, 4));
        // The job file always gets 60 here, whatever TIMEOUT holds.
        ini.writeString(control, "TIMEOUT", QStringLiteral("60"));
        ini.writeString(control, "FORMAT", jobText(d.FORMAT, 1));
        // Written whole, with no cut, since checkPath has already proved that it fits.
        ini.writeString(control, "TEMP_PATH", d.TEMP_PATH);
        ini.writeString(control, "DXF", jobText(d.DXF, 3));
        const QString data = QStringLiteral("DATA");
        const std::pair<const char *, std::pair<const QString *, int>> rows[] = {
            {"SINACD", {&d.SINACD, 128}},     {"SINANAME", {&d.SINANAME, 160}}, {"USER_SINANM", {&d.USER_SINANM, 80}},
            {"USER_SINACD", {&d.USER_SINACD, 74}}, {"TOKUNAME", {&d.TOKUNAME, 30}}, {"DRAFT", {&d.DRAFT, 10}},
            {"DESIGN", {&d.DESIGN, 10}},      {"CHECK", {&d.CHECK, 10}},
        };
        for (const auto &[key, field] : rows)
            ini.writeString(data, key, jobText(*field.first, field.second));
        // A quantity of "0" is written blank.
        ini.writeString(data, "SURYO", d.SURYO == QLatin1String("0") ? QString() : jobText(d.SURYO, 5));
        ini.writeString(data, "BUBAN", jobText(d.BUBAN, 4));
        ini.writeString(data, "ZAISITU", jobText(d.ZAISITU, 80));
        ini.writeString(data, "NETUSHORI", jobText(d.NETUSHORI, 60));
        ini.writeString(data, "MENSHORI", jobText(d.MENSHORI, 70));
        ini.writeString(data, "VER", QStringLiteral("ブリクソ Ver") + jobText(d.VER, 15));
        ini.writeString(data, "COMMENT", jobText(d.COMMENT, 200));
        ini.writeString(data, "CATALOGNO", jobText(d.CATALOGNO, 255));
        ini.writeString(data, "DIMFLG", jobText(d.DIMFLG, 3));
        ini.writeString(data, "KIKAKUFLG", jobText(d.KIKAKUFLG, 3));
        ini.writeString(data, "KETAOVER", jobText(d.KETAOVER, 80));
        ini.writeString(data, "WEIGHT", jobText(d.WEIGHT, 5));
        ini.updateFile();
        // Updated only after the file is written, so a failed write keeps the earlier catalogue
        // code.
        FLastCatalogCode = d.CATALOGNO;
        return true;
    } catch (const std::exception &e) {
        FLastMessage = ErrorMessageOf(e);
        return false;
    }
}

int TQexInterMan::RunAndWait(const QString &program, const QStringList &arguments, int pollMs, int timeoutMs,
                             bool wait)
{
    // A poll under 15 ms, including 0 or a negative value, becomes 100 ms; this also keeps the
    // division below from dividing by zero.
    if (pollMs < 15)
        pollMs = 100;
    const auto startError = [&](int number) {
        FLastMessage = QStringLiteral("実行エラー:") + QString::number(number);
        return -1;
    };
    // Checks before the start give distinct numbers in the message: ENOENT when missing, EACCES
    // when it is not an executable file, and ENOEXEC when starting fails.
    const QFileInfo file(program);
    if (!file.exists())
        return startError(ENOENT);
    if (!file.isFile() || !file.isExecutable())
        return startError(EACCES);
    // Without a wait the program is left running, and 0 says only that it started.
    if (!wait) {
        const platform::StartResult started = platform::startProgram(program, arguments, FProgramFolder);
        return started.started ? 0 : startError(ENOEXEC);
    }
    // As many waits of one poll as the time-out holds, and one more.
    const int waits = qRound(double(timeoutMs) / pollMs) + 1;
    // With the defaults, 60000 / 100 gives 600 polls plus one, a 60100 ms limit; 1000 ms at 300 ms
    // polls gives round(3.33) + 1 = 4, 1200 ms.
    const platform::WaitResult result = platform::runAndWait(program, arguments, waits * pollMs, FProgramFolder);
    switch (result.status) {
    case platform::WaitResult::Finished:
        return result.exitCode;
    case platform::WaitResult::TimedOut:
        // Stopped and reaped: left running it would answer a later job.
        FLastMessage = GetResultText(998, QString());
        return 998;
    case platform::WaitResult::Crashed:
        // No message is set here; runProgram turns 997 into the exception text.
        return 997;
    case platform::WaitResult::Stopped:
        // The program is closing: the drawing program was ended (or never
        // started) and nothing is waited for.
        FLastMessage = result.error;
        return -1;
    case platform::WaitResult::FailedToStart:
        // Falls through to the ENOEXEC start error.
        break;
    }
    return startError(ENOEXEC);
}

void TQexInterMan::DeleteResultFiles()
{
    // A file that is not there is simply not removed.
    QFile::remove(FWorkFolder + QStringLiteral("pdf.msg"));
    QFile::remove(FWorkFolder + QStringLiteral("pdf_name.ini"));
}

QString TQexInterMan::ReadResultMessage()
{
    const QString path = FWorkFolder + QStringLiteral("pdf.msg");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        FLastMessage = QStringLiteral("ファイルが見つかりません：") + path;
        return {};
    }
    // Only the first line counts; a UTF-8 byte-order mark and trailing CR or LF are stripped, so
    // "abc\r\n" gives "abc".
    QByteArray line = file.readLine();
    if (line.startsWith("\xEF\xBB\xBF"))
        line.remove(0, 3);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

QString TQexInterMan::readResultName(const QString &key, const QString &emptyMessage)
{
    const QString path = FWorkFolder + QStringLiteral("pdf_name.ini");
    // No result file means no output; the message is set and the empty name goes back to the
    // caller.
    if (!QFileInfo(path).isFile()) {
        FLastMessage = QStringLiteral("ファイルが見つかりません：") + path;
        return {};
    }
    QString name;
    try {
        const platform::IniFile ini(path);
        // Both names come from section CONTROL of pdf_name.ini, under the key PDF or DXF.
        name = ini.readString(QStringLiteral("CONTROL"), key, QString());
    } catch (const std::exception &e) {
        FLastMessage = ErrorMessageOf(e);
        return {};
    }
    if (name.isEmpty())
        FLastMessage = emptyMessage;
    return name;
}

QString TQexInterMan::GetPdfName()
{
    return readResultName(QStringLiteral("PDF"), QStringLiteral("PDF名がありません"));
}

QString TQexInterMan::GetDxfName()
{
    return readResultName(QStringLiteral("DXF"), QStringLiteral("DXF名がありません"));
}

QString TQexInterMan::GetResultText(int code, const QString &resultMessage)
{
    // Indexed by exit code, 0 to 22. The entries for 4, 5 and 22 are null because those codes take
    // their text from pdf.msg and never reach the table.
    static const char *const kTexts[] = {
        "規格内です",
        "穴種以外のパラメータが重複エラー",
        "素材コードの重複エラー",
        "穴種コードの重複エラー",
        nullptr,
        nullptr,
        "形状IDが見当たらない",
        "INIファイルがない",
        "ファイル名がヌル",
        "ファイルのアクセス失敗",
        "指定したファイルはINIフォーマットではない",
        "バーコード生成失敗",
        "SIZEはヌル",
        "COPYはヌル",
        "SINACDはヌル",
        "VERはヌル",
        "CATALOGNOがヌル",
        "DIMFLGがヌル",
        "/S /P両方指定する",
        "/S /P両方指定しない",
        "該当形状のXMLかPHPファイルの読み込み失敗",
        "PDFファイル生成失敗",
        nullptr,
    };
    QString text;
    // Codes 4, 5 and 22 are tested first, so a null entry is never read. For example, 21 gives the
    // table text plus "(Code=21)", while 30 or -5 returns the unexpected-code text with no suffix.
    if (code == 4 || code == 5 || code == 22)
        text = resultMessage;
    else if (code >= 0 && code < int(std::size(kTexts)))
        text = QString::fromUtf8(kTexts[code]);
    else if (code == 997)
        text = QStringLiteral("例外発生エラー");
    else if (code == 998)
        text = QStringLiteral("タイムアウトエラー");
    else if (code == 999)
        text = QStringLiteral("未定義のエラー");
    else
        return QStringLiteral("想定外エラーコード(%1)").arg(code);
    return text + QStringLiteral("(Code=%1)").arg(code);
}

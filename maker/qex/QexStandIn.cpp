// Stand-ins of the maker's drawing programs, one source for both:
//   QexCheck /C <job file>   checks the job's order code
//   QexPrint /S <job file>   makes the drawing (and the DXF when DXF=ON)
// The job file is "Print.Dat" in CP932. Results go into its TEMP_PATH:
// "pdf_name.ini" naming the outputs and "pdf.msg" for the codes that carry a
// message. "QexRules.ini" beside the program may fix the result of a code
// ([RESULT] code = number[,message], "hang" or "crash").
#include "maker/qex/QexDrawing.h"
#include "maker/qex/QexShape.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QThread>

#include <cstdlib>

using namespace qex;

namespace {

#ifdef QEX_PRINT
constexpr bool kPrint = true;
#else
constexpr bool kPrint = false;
#endif

void writeMessage(const QString &folder, const QString &message)
{
    QFile file(folder + QStringLiteral("/pdf.msg"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(message.toUtf8() + "\r\n");
}

// A file name from the order code: letters, digits, "-" and "_" only.
QString outputBase(const QString &code)
{
    QString name = code.left(100);
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9_-]"));
    name.replace(other, QStringLiteral("_"));
    return QStringLiteral("QEX_") + (name.isEmpty() ? QStringLiteral("PART") : name);
}

// The fixed result of a code in the rule table, or -1.
int ruleResult(const QString &programFolder, const JobFields &job, QString &message)
{
    const QString path = programFolder + QStringLiteral("/QexRules.ini");
    if (!QFileInfo(path).isFile())
        return -1;
    const platform::IniFile rules(path);
    for (const char *key : {"SINACD", "CATALOGNO"}) {
        const QString rule = rules.readString(QStringLiteral("RESULT"), job.value(key), QString());
        if (rule.isEmpty())
            continue;
        if (rule == QLatin1String("hang")) {
            for (;;)
                QThread::sleep(1);
        }
        if (rule == QLatin1String("crash"))
            std::abort();
        message = rule.section(',', 1);
        bool ok = false;
        const int code = rule.section(',', 0, 0).toInt(&ok);
        return ok ? code : -1;
    }
    return -1;
}

int run(const QStringList &args, const QString &programFolder)
{
    // The switches: QexPrint takes exactly one of /S (screen) and /P (print).
    QString jobPath;
    bool screen = false, print = false, check = false;
    for (const QString &a : args) {
        if (a.compare(QLatin1String("/S"), Qt::CaseInsensitive) == 0)
            screen = true;
        else if (a.compare(QLatin1String("/P"), Qt::CaseInsensitive) == 0)
            print = true;
        else if (a.compare(QLatin1String("/C"), Qt::CaseInsensitive) == 0)
            check = true;
        else if (jobPath.isEmpty())
            jobPath = a;
    }
    if (kPrint && screen && print)
        return kBothSwitches;
    if ((kPrint && !screen && !print) || (!kPrint && !check))
        return kNoSwitch;
    if (jobPath.isEmpty())
        return kNoJobName;
    if (!QFileInfo(jobPath).isFile())
        return kNoJobFile;
    JobFields job;
    try {
        const platform::IniFile ini(jobPath);
        if (!ini.sectionExists(QStringLiteral("CONTROL")) || !ini.sectionExists(QStringLiteral("DATA")))
            return kNotIni;
        for (const QString &section : {QStringLiteral("CONTROL"), QStringLiteral("DATA")})
            for (const QString &key : ini.readSection(section))
                job.insert(key.toUpper(), ini.readString(section, key, QString()));
    } catch (const std::exception &) {
        return kJobAccess;
    }
    const std::pair<const char *, int> required[] = {{"SIZE", kNoSize},     {"COPY", kNoCopy},
                                                     {"SINACD", kNoCode},   {"VER", kNoVersion},
                                                     {"CATALOGNO", kNoCatalogCode}, {"DIMFLG", kNoDimFlag}};
    for (const auto &[key, code] : required)
        if (job.value(key).trimmed().isEmpty())
            return code;

    const QString outFolder = job.value("TEMP_PATH");
    QString message;
    const int fixed = ruleResult(programFolder, job, message);
    if (fixed >= 0) {
        if (!message.isEmpty())
            writeMessage(outFolder, message);
        return fixed;
    }
    const CheckOutcome part = CheckCode(programFolder, job.value("CATALOGNO"));
    if (part.result == kSpecialOffered)
        writeMessage(outFolder, part.message);
    if (!kPrint || (part.result != kWithinStandard && part.result != kSpecialOffered &&
                    part.result != kNotOffered))
        return part.result;

    // The drawing is made for a code outside the standard too: the user may
    // have asked for it.
    if (outFolder.isEmpty() || !QFileInfo(outFolder).isDir())
        return kPdfFailed;
    const QString base = QDir(outFolder).filePath(outputBase(job.value("SINACD")));
    const QList<Stroke> outline = Outline(part);
    const QString pdfPath = base + QStringLiteral(".pdf");
    if (!WritePdf(pdfPath, job, part, outline))
        return kPdfFailed;
    QString dxfPath;
    if (job.value("DXF").compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0) {
        dxfPath = base + QStringLiteral(".dxf");
        if (!WriteDxf(dxfPath, job, outline))
            return kPdfFailed;
    }
    try {
        platform::IniFile names(outFolder + QStringLiteral("/pdf_name.ini"));
        names.writeString(QStringLiteral("CONTROL"), QStringLiteral("PDF"), pdfPath);
        names.writeString(QStringLiteral("CONTROL"), QStringLiteral("DXF"), dxfPath);
        names.updateFile();
    } catch (const std::exception &) {
        return kPdfFailed;
    }
    return part.result;
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts for the PDF without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    // The program's own folder as it was called: the shape files and the
    // rule table lie beside it.
    const QString programFolder = QFileInfo(args.takeFirst()).absolutePath();
    return run(args, programFolder);
}

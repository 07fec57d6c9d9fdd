// Each line of any text as an address a design page navigates to, the way
// the browser hands it over ("$FLASH:" messages and "$FLASH,i,n:" pieces of
// percent-encoded XML), over the sample run folder's function table:
// - the parts page's session joins the pieces (FlashChunkAssembler) and
//   handles each message (HandleMessage); the bracket page's session takes
//   the navigations as they come. Every request a handler gets lies in its
//   page's range, nothing stays held or busy, and nothing waits;
// - every request the sessions passed on then runs through the real parts
//   and bracket page functions (tables, limits, files) with recording
//   owners: no path they reach leaves the run folder or the fuzzer's own
//   folder, they write in the bracket folder alone, the file dialogs start in the bracket folder and are offered no folder
//   of the page's choosing, and every answer the page gets is one script
//   string literal of well-formed XML.
#include "SampleCatalogue.h"
#include "fuzz/FileAccessLog.h"
#include "fuzz/FuzzSupport.h"
#include "shared/pages/FlashLog.h"
#include "shared/pages/FlashMessages.h"
#include "shared/pages/FlashSession.h"
#include "shared/pages/FlashStack.h"
#include "shared/pages/OrunXML.h"
#include "shared/pages/PageScript.h"
#include "shared/pages/PeltXML.h"
#include "shared/records/BrixoBKT.h"
#include "shared/text/Clock.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kRunDir = QDir::cleanPath(QString::fromUtf8(samplecatalogue::kRunDir));

QString bracketFolder()
{
    return fuzzsupport::runFolder() + QStringLiteral("/brackets");
}

// ---- the page and the screens -------------------------------------------------

class RecordingPage : public IPageHost {
public:
    bool HasDocument() const override { return true; }
    void RunScript(const QString &script, std::function<void(const QString &)> done) override
    {
        scripts << script;
        done(QString());
    }
    QStringList scripts;
};

// Stage one's handler: keeps each request it is given and answers at once.
class KeepingHandler : public TFlashXML {
public:
    explicit KeepingHandler(std::vector<TFlashData> &kept) : kept_(kept) {}

protected:
    bool RunFunction(int functionNo) override
    {
        if (functionNo < 0)
            return false;
        kept_.push_back(*Data);
        ResultXml = QLatin1String(flash::kXmlDeclaration) + QStringLiteral("<response>") +
                    flash::XmlElement(QStringLiteral("fname"), Data->FunctionName) +
                    flash::XmlElement(QStringLiteral("status"), QStringLiteral("0")) + QStringLiteral("</response>");
        return true;
    }

private:
    std::vector<TFlashData> &kept_;
};

class KeepingScreen : public IFlashOwner {
public:
    std::shared_ptr<void> BeginBusy() override
    {
        ++busy;
        return std::shared_ptr<void>(nullptr, [this](void *) { --busy; });
    }
    void MarkModified() override {}
    std::unique_ptr<TFlashXML> CreateHandler() override { return std::make_unique<KeepingHandler>(kept); }
    int busy = 0;
    std::vector<TFlashData> kept;
};

class OrunScreen : public IOrunOwner {
public:
    QString StartCode() const override { return QStringLiteral("SFA-S45C-D20-L150"); }
    bool IsOrderCode() const override { return false; }
    QString InputParts() const override { return QStringLiteral("1,2,3"); }
    QString StackPanel() const override { return QStringLiteral("0"); }
    QString Position() const override { return QStringLiteral("0,0"); }
};

// Answers the drawing's questions in turn: yes, no, the special estimate.
class TurnPrompt : public IUserPrompt {
public:
    Answer Ask(bool, const QString &, bool offerSpecial) override
    {
        const Answer answers[] = {Answer::Yes, Answer::No, offerSpecial ? Answer::SpecialEstimate : Answer::Closed};
        return answers[turn_++ % 3];
    }
    void Inform(const QString &) override {}

private:
    int turn_ = 0;
};

// The drawing programs: a check's result follows the code's length; the
// outputs lie in the bracket folder's neighbour.
class RecordingQex : public IQexDriver {
public:
    TQexPrintData &PrintData() override { return data_; }
    int RunCheck(const QString &orderCode) override { return int(orderCode.size() % 4) - 1; }
    int RunPrint(const QString &orderCode, const QString &, bool) override { return RunCheck(orderCode); }
    int RunDxf(const QString &orderCode, const QString &, bool) override { return RunCheck(orderCode); }
    QString GetPdfName() override { return fuzzsupport::runFolder() + QStringLiteral("/drawing.pdf"); }
    QString GetDxfName() override { return fuzzsupport::runFolder() + QStringLiteral("/drawing.dxf"); }
    QString LastMessage() const override { return QStringLiteral("穴径が規格外です"); }

private:
    TQexPrintData data_;
};

class WorkWindow : public IPeltWorkLink {
public:
    void SetIsOrderCode(bool) override {}
    bool OpenOrunForm(const QString &, const QString &, const QString &) override { return true; }
    bool OpenPeltForm(const QString &) override { return true; }
};

// The bracket files' dialogs: each must start in the bracket folder and may
// propose a file name only; the open dialog picks a saved bracket file.
class BracketDialogs : public brixo::IFileDialogs {
public:
    QString openFile(const brixo::FileDialogOptions &options) override
    {
        check(options);
        return bracketFolder() + QStringLiteral("/open.bkt");
    }
    QString saveFile(const brixo::FileDialogOptions &options) override
    {
        check(options);
        const QString name = options.proposedName;
        if (name.contains(u'/') || name.contains(u'\\') || name == u"." || name == u"..")
            __builtin_trap();
        return bracketFolder() + QStringLiteral("/saved.bkt");
    }
    QString chooseFolder(const brixo::FileDialogOptions &) override { __builtin_trap(); }

private:
    static void check(const brixo::FileDialogOptions &options)
    {
        if (QDir::cleanPath(options.startDir) != bracketFolder())
            __builtin_trap();
    }
};

class PeltScreen : public IPeltOwner {
public:
    QString InputParts() const override { return QStringLiteral("1,2,3"); }
    brixo::PartFileEnv PartFiles() const override
    {
        brixo::PartFileEnv env;
        env.programDir = kRunDir + u'/';
        env.bracketDir = bracketFolder();
        env.partDir = bracketFolder();
        env.dxfDir = bracketFolder();
        env.sysVersionNo = 200;
        env.dialogs = &dialogs;
        return env;
    }
    mutable BracketDialogs dialogs;
};

// ---- the checks -------------------------------------------------------------------

bool inside(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + u'/');
}

// Besides the two folders, what Qt and the C library look at for themselves:
// the time zone and the kernel's facts (a safe file's open asks /proc). The
// functions write in the user's bracket, part and drawing folders alone
// (here all the bracket folder), never beside the programs.
void checkPaths(const fileaccess::Recording &recorded)
{
    for (const QString &path : recorded.written) {
        if (QDir::isAbsolutePath(path) && inside(QDir::cleanPath(path), bracketFolder()))
            continue;
        std::fprintf(stderr, "a page function wrote %s\n", qPrintable(path));
        __builtin_trap();
    }
    for (const QString &path : recorded.paths) {
        const QString clean = QDir::cleanPath(path);
        if (QDir::isAbsolutePath(path) &&
            (inside(clean, kRunDir) || inside(clean, fuzzsupport::runFolder()) || clean == u"/etc/localtime" ||
             inside(clean, QStringLiteral("/usr/share/zoneinfo")) || inside(clean, QStringLiteral("/proc"))))
            continue;
        std::fprintf(stderr, "a page function reached %s\n", qPrintable(path));
        __builtin_trap();
    }
}

// Each script the page gets: the answer function with "0" and one string
// literal, whose text is an answer that reads.
void checkAnswers(const QStringList &scripts, const QString &answerFunction)
{
    const QString head = answerFunction + u'(' + ScriptString(QStringLiteral("0")) + QStringLiteral(", ");
    for (const QString &script : scripts) {
        if (!script.startsWith(head) || !script.endsWith(u')'))
            __builtin_trap();
        const QString literal = script.mid(head.size(), script.size() - head.size() - 1);
        const QJsonDocument doc = QJsonDocument::fromJson((u'[' + literal + u']').toUtf8());
        if (!doc.isArray() || doc.array().size() != 1 || !doc.array().at(0).isString())
            __builtin_trap();
        const QString xml = doc.array().at(0).toString();
        if (ScriptString(xml) != literal || (!xml.isEmpty() && !flash::ChildElements(xml, u"response")))
            __builtin_trap();
    }
}

template <class Handler> void runFunction(Handler &handler, const TFlashData &data, const QString &answerFunction)
{
    static const TFixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 8, 7)));
    RecordingPage page;
    handler.Browser = &page;
    handler.Clock = &clock;
    handler.SetFlashData(&data);
    fileaccess::startRecording();
    try {
        handler.Execute();
    } catch (const std::exception &) {
        // The session shows it in a box.
    }
    checkPaths(fileaccess::stopRecording());
    checkAnswers(page.scripts, answerFunction);
}

void runPageFunctions(const TFlashData &data)
{
    if (data.HandlerRange == 0) {
        OrunScreen screen;
        TurnPrompt prompt;
        RecordingQex qex;
        TOrunXML handler;
        handler.OwnerForm = &screen;
        handler.Prompt = &prompt;
        handler.Qex = &qex;
        runFunction(handler, data, QStringLiteral("ORUN_SetResult"));
    } else if (data.HandlerRange == 1) {
        WorkWindow work;
        PeltScreen screen;
        TPeltXML handler;
        handler.WorkWindow = &work;
        handler.DesignForm = &screen;
        runFunction(handler, data, QStringLiteral("PELT_SetResult"));
    }
}

void checkSession(TFlashSession &session, const KeepingScreen &screen, int range)
{
    QCoreApplication::sendPostedEvents();
    if (screen.busy != 0 || session.HeldCount() != 0 || session.Stack().Waiting())
        __builtin_trap();
    for (const TFlashData &data : screen.kept)
        if (data.Kind != 0 || data.HandlerRange != range || TFlashData::RangeOf(data.FunctionNo) != range)
            __builtin_trap();
}

// A saved bracket file for the open dialog, and a process that can post
// the sessions' events.
void prepare()
{
    static int argc = 1;
    static char name[] = "pages_fuzzer";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static const bool ready = [] {
        if (!fileaccess::recordsLookups(flash::FunctionTablePath(kRunDir))) {
            std::fprintf(stderr, "the file functions are not the ones the process calls\n");
            __builtin_trap();
        }
        QDir().mkpath(bracketFolder());
        brixo::TPeltFILE file;
        file.PartCount.set(1);
        file.Parts.resize(1);
        file.Parts.front().savename.setText(QStringLiteral("PELT-261215-090807.bkt"));
        file.Parts.front().catalogcode.setText(QStringLiteral("PELT-SF-SS400-T2-A30-B40-C0-[1,920]"));
        fuzzsupport::writeFile(bracketFolder() + QStringLiteral("/open.bkt"), brixo::encodeBkt(file));
        return true;
    }();
    (void)ready;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::quietMessages();
    prepare();
    const QStringList addresses = fuzzsupport::linesOf(fuzzsupport::bytesOf(data, size));

    RecordingPage orunPage, peltPage;
    KeepingScreen orunScreen, peltScreen;
    TFlashSession orun(orunPage, orunScreen, 0, kRunDir, true);
    TFlashSession pelt(peltPage, peltScreen, 1, kRunDir, false);
    FlashChunkAssembler pieces;
    for (const QString &address : addresses) {
        if (pieces.Feed(address) == FlashChunkAssembler::Result::Complete) {
            if (!pieces.Message().startsWith(QLatin1String(flash::kMarker)) || pieces.PieceCount() < 1)
                __builtin_trap();
            orun.HandleMessage(pieces.Message());
        }
        pelt.Navigate(address);
        QCoreApplication::sendPostedEvents();
    }
    checkSession(orun, orunScreen, 0);
    checkSession(pelt, peltScreen, 1);

    for (const KeepingScreen *screen : {&orunScreen, &peltScreen})
        for (const TFlashData &request : screen->kept)
            runPageFunctions(request);
    return 0;
}

/*
 * Builds one TOrunController per test over recording fakes and lets each test drive it the way the
 * page would. A test calls send, which wraps the XML from request in the navigation address and
 * returns once drain has run the queued events. FakePage records every script and reacts to it on
 * a later event-loop turn through onScript, which the fixture uses to answer ORUN_GetPartsInfo
 * with partsAnswer by navigating back into the controller. RecordingDBMan and FakePrompt write
 * into records the fixture owns, so a test reads what was asked from them. make replaces the
 * controller and the constructor calls it once, so every test starts with a controller for the
 * default code.
 */
#pragma once
// The parts design screen's controller over fakes: a form that records what
// it is told, a page that answers the program's requests by navigating as
// the real page does, a recording order database manager, a drawing driver
// with a scripted check result, scripted message answers and a run-time
// status over the test's own folders.
#include "main/design/OrunController.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/ScriptedUserInterface.h"
#include "platform/SecretStore.h"
#include "shared/orders/ZorDBMan.h"
#include "shared/records/BrixoNVF.h"
#include "shared/status/CommSwitches.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/Clock.h"
#include "shared/widgets/BrixoCustomForm.h"
#include "tests/shared/pages/OrunFixtures.h"
#include "tests/shared/records/PartFileFixtures.h"
#include "tests/support/DataModuleFolders.h"
#include "tests/support/StatusFolder.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>

namespace orunscreen {

// The address a page's bridge navigation arrives with.
inline QString address(const QString &xml)
{
    // Appends the percent-encoded XML to the fixed prefix, so "<a>" arrives as "%3Ca%3E".
    return QStringLiteral("file:///run/orun/$FLASH:") + QString::fromLatin1(QUrl::toPercentEncoding(xml));
}

// Writes the declaration, a request element holding the fname element, then one element per
// parameter as flash::XmlElement writes them.
inline QString request(const QString &fname, const QList<QPair<QString, QString>> &params = {})
{
    QString xml = QLatin1String(flash::kXmlDeclaration) + QStringLiteral("<request>") +
                  flash::XmlElement(QStringLiteral("fname"), fname);
    // Parameters keep the order given and duplicates are kept, so a test controls exactly what the
    // page appears to send.
    for (const auto &[name, value] : params)
        xml += flash::XmlElement(name, value);
    return xml + QStringLiteral("</request>");
}

// The page's answer to "ORUN_GetPartsInfo".
inline QString partsInfo(const QString &sinacd, char checkstatus, const QString &catalogcd = QString())
{
    // The navicode is the sinacd up to its first '-', so "SFA-S45C-D20" gives "SFA", and a sinacd
    // without '-' is its own navicode. An empty catalogcd falls back to the sinacd. Only the check
    // status is a single character the test chooses; the part name, page, input parts, stack panel
    // and position are fixed.
    return QLatin1String(flash::kXmlDeclaration) +
           QStringLiteral("<response><fname>ORUN_GetPartsInfo</fname><mode>0</mode><navicode>") +
           sinacd.section(u'-', 0, 0) + QStringLiteral("</navicode><sinacd>") + sinacd +
           QStringLiteral("</sinacd><catalogcd>") + (catalogcd.isEmpty() ? sinacd : catalogcd) +
           QStringLiteral("</catalogcd><partsname>シャフト</partsname><page>0101</page><checkstatus>") +
           QChar::fromLatin1(checkstatus) +
           QStringLiteral("</checkstatus><inputparts>D=20</inputparts><stackpanel>s</stackpanel>"
                          "<position>p</position></response>");
}

// Holds the server log in memory; lineCount counts the lines appended since the last clear.
class FakeLogSink : public ILogSink {
public:
    QStringList lines;
    int lineCount() const override { return int(lines.size()); }
    void clear() override { lines.clear(); }
    void appendLine(const QString &line) override { lines << line; }
};

// Drops the loaded handler it is given, so a handler the controller registers here never runs.
class FakeCalcBrowser : public IBrowserHost {
public:
    void setLoadedHandler(std::function<void(const QString &)>) override {}
};

// The design page: records the scripts the program runs and lets the test
// react to each on a later turn, as the real page's script runs later.
class FakePage : public IPageHost {
public:
    // Every script the controller runs, in call order, including the ORUN_SetResult ones.
    QStringList scripts;
    QStringList answers; // the XML of each ORUN_SetResult
    std::function<void(const QString &script)> onScript;
    // Context object for the zero-delay timers: Qt drops a pending single-shot whose context has
    // been destroyed, so no reaction runs after the page is gone.
    QObject alive;

    bool HasDocument() const override { return true; }
    void RunScript(const QString &script, std::function<void(const QString &)> done) override
    {
        scripts << script;
        // Turns "ORUN_SetResult(a, b)" into the JSON array "[a, b]" by stripping the prefix and
        // the last character, then keeps the second argument as the answer XML.
        const QString prefix = QStringLiteral("ORUN_SetResult(");
        if (script.startsWith(prefix)) {
            const QJsonArray args = QJsonDocument::fromJson(
                                        ('[' + script.mid(prefix.size(), script.size() - prefix.size() - 1) + ']').toUtf8())
                                        .array();
            answers << args.at(1).toString();
        }
        // The reaction and the completion callback wait for a later turn, so the controller's call
        // returns before the fake reacts. The callback always gets an empty result.
        QTimer::singleShot(0, &alive, [this, script, done] {
            if (onScript)
                onScript(script);
            if (done)
                done(QString());
        });
    }
};

class FakeView : public TOrunView {
public:
    explicit FakeView(IPageHost &page) : page_(page) {}
    // The QPointer is null once a test has deleted the form, and deleting null does nothing.
    ~FakeView() override { delete form.data(); }

    // A test may delete it, as the work window does when the tab closes.
    QPointer<TBrixoCustomForm> form{new TBrixoCustomForm};
    FakeCalcBrowser calc;
    QObject calcObject;
    FakeLogSink serverLog;
    // A button that was never set counts as disabled and hidden, as on and shown read them.
    std::map<TOrunButton, bool> enabled, visible;
    std::map<TOrunPanel, QColor> colors;
    TOrunTitleFields fields;
    bool editable = false;
    QString filePath;
    bool shortCodeVisible = false;
    QString shortCode;
    QString partName;
    QString caption;
    QList<QPair<TOrunHintTarget, QString>> hints;
    bool formEnabled = true;
    QStringList calcNavigations;
    // Counts the calls to BlankDesignPage.
    int blanked = 0;

    // Checking count before at keeps an unset button from throwing std::out_of_range.
    bool on(TOrunButton b) const { return enabled.count(b) && enabled.at(b); }
    bool shown(TOrunButton b) const { return visible.count(b) && visible.at(b); }

    TBrixoCustomForm &Form() override { return *form; }
    IPageHost &PageHost() override { return page_; }
    IBrowserHost *CalcBrowser() override { return &calc; }
    QObject *CalcBrowserObject() override { return &calcObject; }
    void NavigateCalcBrowser(const QString &url) override { calcNavigations << url; }
    void BlankDesignPage() override { ++blanked; }
    void SetButtonEnabled(TOrunButton button, bool on) override { enabled[button] = on; }
    bool ButtonEnabled(TOrunButton button) const override { return on(button); }
    void SetButtonVisible(TOrunButton button, bool on) override { visible[button] = on; }
    void SetPanelColor(TOrunPanel panel, const QColor &color) override { colors[panel] = color; }
    TOrunTitleFields TitleFields() const override { return fields; }
    void ShowTitleFields(const TOrunTitleFields &f) override { fields = f; }
    void SetTitleFieldsEditable(bool on) override { editable = on; }
    QString FilePath() const override { return filePath; }
    void SetFilePath(const QString &path) override { filePath = path; }
    void SetShortCodeVisible(bool on) override { shortCodeVisible = on; }
    void SetShortCode(const QString &code) override { shortCode = code; }
    QString PartNameLabel() const override { return partName; }
    void SetPartNameLabel(const QString &name) override { partName = name; }
    void SetCaption(const QString &text) override { caption = text; }
    void ShowHint(TOrunHintTarget target, const QString &text) override { hints.append({target, text}); }
    void SetFormEnabled(bool on) override { formEnabled = on; }
    ILogSink &ServerLog() override { return serverLog; }

private:
    IPageHost &page_;
};

class FakeWork : public TOrunWorkLink {
public:
    QStringList tabCaptions;
    QStringList peltOpened;
    int closeLater = 0;
    bool skipConfirm = false;
    bool canOpenPelt = true;
    bool peltOpens = true; // false: the work window refuses at its limit

    void SetTabCaption(const QString &caption) override { tabCaptions << caption; }
    void CloseTabLater() override { ++closeLater; }
    // The input parts are recorded even when peltOpens makes the window refuse.
    bool OpenPeltForm(const QString &inputParts) override
    {
        peltOpened << inputParts;
        return peltOpens;
    }
    void SetSkipConfirm(bool skip) override { skipConfirm = skip; }
    void OpenKikakugaiList(const QString &, const QString &, const brixo::TOrunParts &) override {}
    void OpenEsteOrder(const QString &, const QString &) override {}
    bool CanOpenPelt() const override { return canOpenPelt; }
};

// What the order database managers of one test were asked, and what the
// next short-code call answers.
struct DBManRecord {
    // One record serves every RecordingDBMan the controller makes, because NewDBMan builds a new
    // manager over the same record on each call.
    QStringList calls;
    QList<brixo::TOrunFILERec> shortCodeFiles;
    // Zero is the success case, in which the short-code call writes code into the files.
    int result = 0;
    QString code = QStringLiteral("B1-SFA-26121501");
    QString message;
    std::function<void()> during; // runs inside the short-code call
};

class RecordingDBMan : public IZorDBMan {
public:
    explicit RecordingDBMan(DBManRecord &record) : r_(record) {}
    void BindBrowser(IBrowserHost *browser) override { r_.calls << (browser ? QStringLiteral("bind") : QStringLiteral("bind none")); }
    void SetLogMemo(ILogSink *log) override { r_.calls << (log ? QStringLiteral("log") : QStringLiteral("log none")); }
    void WriteLog(const QString &text) override { r_.calls << QStringLiteral("write ") + text; }
    // The files are copied into shortCodeFiles before during runs, so they show the request as
    // sent. On result 0 every file's first part gets the code, so each file must hold at least one
    // part.
    int NaviTanAtWeb(brixo::TOrunFILERec &files, QString &msg) override
    {
        r_.calls << QStringLiteral("NaviTanAtWeb");
        r_.shortCodeFiles << files;
        if (r_.during)
            r_.during();
        msg = r_.message;
        if (r_.result == 0)
            for (brixo::TOrunFILE &file : files)
                file.Parts.front().NaviTanCode.setText(r_.code);
        return r_.result;
    }
    // Records the call and always returns -1, leaving the files and the message untouched.
    int CalcPriceAtWeb(int, brixo::TOrunFILERec &, QString &) override
    {
        r_.calls << QStringLiteral("CalcPriceAtWeb");
        return -1;
    }
    QString PriceRemark() const override { return {}; }
    QString EstimateMessage() const override { return {}; }

private:
    DBManRecord &r_;
};

class FakeQex : public IQexDriver {
public:
    TQexPrintData job;
    int checkResult = 0;
    QString pdf;
    QStringList runs;

    TQexPrintData &PrintData() override { return job; }
    // Records "check <code>" and returns the scripted checkResult.
    int RunCheck(const QString &code) override
    {
        runs << QStringLiteral("check ") + code;
        return checkResult;
    }
    int RunPrint(const QString &code, const QString &, bool) override
    {
        runs << QStringLiteral("print ") + code;
        return 0;
    }
    int RunDxf(const QString &, const QString &, bool) override { return 0; }
    QString GetPdfName() override { return pdf; }
    QString GetDxfName() override { return {}; }
    // A message is reported only while checkResult is nonzero.
    QString LastMessage() const override { return checkResult ? QStringLiteral("寸法エラー") : QString(); }
};

class FakePrompt : public IUserPrompt {
public:
    // Scripted answers, taken from the front.
    std::deque<Answer> answers;
    // Runs inside each question, where the box's event loop would turn.
    std::function<void()> during;
    // depth counts the questions open at once, so deepest above one shows that a question was
    // asked while another was still open.
    int asked = 0, depth = 0, deepest = 0;

    Answer Ask(bool, const QString &, bool) override
    {
        ++asked;
        deepest = std::max(deepest, ++depth);
        // during runs before an answer is taken, so a question it asks consumes the front answer
        // first.
        if (during)
            during();
        --depth;
        // Once the scripted answers run out, every further question is answered No.
        if (answers.empty())
            return Answer::No;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void Inform(const QString &) override {}
};

using StatusFolder = testsupport::StatusFolder;

class OrunScreen : public ::testing::Test {
protected:
    static constexpr char kLongCode[] = "SFA-S45C-D20-L150-KC10-KW20-NC30-NW40-PC50-PW60-QC70-QW80-RC90-RW100-SC110-X";

    // Members are built in declaration order: root comes first because statusFolder, naviTan and
    // mru are built from it, and page is declared before view, which keeps a reference to it.
    OrunScreen()
        : root(testsupport::freshFolder(QStringLiteral("orunscreen"))), statusFolder(root), view(page),
          naviTan(root + "/user/NaviTan_Data.ini", platform::IniFile::Mode::WriteThrough),
          mru(root + "/mru")
    {
        // Puts the setting files into the program folder through folder.scrambled, from their
        // source lines.
        folder.scrambled(QStringLiteral("QEX_TYPE_CHECK.ini"),
                         orunfixtures::Folder::sourceLines(QStringLiteral("QEX_TYPE_CHECK.ini")));
        for (const char *name : {"TB_TYPE_INFO.ini", "TB_TYPE_INFO_PDF.ini"})
            folder.scrambled(QString::fromLatin1(name), orunfixtures::Folder::sourceLines(QString::fromLatin1(name)));
        // The NaviTan file starts with a zero sequence and an empty data count.
        testsupport::writeFile(naviTan.fileName(), "[SETTING]\r\nSEQ=0\r\n[DATA]\r\nCNT=0\r\nMISHORI=0\r\n");
        partFolder = root + "/parts";
        QDir().mkpath(partFolder);
        // The set-info values are written before the first controller is made.
        status().SetInfo.NaviTanKeta = 74;
        status().SetInfo.MakerName = QStringLiteral("既定社");
        status().SetInfo.Kenzu = QStringLiteral("検");
        status().SetInfo.Sekkei = QStringLiteral("設");
        status().SetInfo.Seizu = QStringLiteral("製");
        // Answers the parts-info script only while partsAnswer is set. The reaction runs on a
        // later turn, by which time c exists.
        page.onScript = [this](const QString &script) {
            if (script.startsWith(QStringLiteral("ORUN_GetPartsInfo")) && !partsAnswer.isEmpty())
                c->OrunBrowserBeforeNavigate2(address(partsAnswer));
        };
        make(QStringLiteral("SFA-S45C-D20-L150"));
    }

    TWorkStatus &status() { return *statusFolder.status; }

    // Builds a new context on each call. Its lambdas capture this, so online, loginOk and
    // partsFolder are read when the controller calls them and a test can change them after make.
    TOrunContext context()
    {
        TOrunContext ctx;
        ctx.Ui = &ui;
        ctx.Clock = &clock;
        ctx.Status = &status();
        ctx.Ini = &statusFolder.ini;
        ctx.NaviTanIni = &naviTan;
        ctx.MruStore = &mru;
        ctx.ProgramFolder = folder.base;
        ctx.PartFiles = [this] {
            brixo::PartFileEnv env;
            env.programDir = folder.base;
            env.partDir = partFolder;
            env.dialogs = &dialogs;
            return env;
        };
        ctx.CheckInternet = [this] { return online; };
        ctx.Login = [this] {
            ++logins;
            return loginOk;
        };
        // Each call gives a new manager that writes into the shared db record.
        ctx.NewDBMan = [this] { return std::make_unique<RecordingDBMan>(db); };
        ctx.Qex = &qex;
        ctx.Prompt = &prompt;
        // Records each document the controller opens and reports it as started.
        ctx.OpenDocument = [this](const QString &file) {
            opened << file;
            platform::StartResult r;
            r.started = true;
            return r;
        };
        // There is no PDF viewer, and debug mode is off.
        ctx.OpenPdfViewer = [] { return false; };
        ctx.DebugMode = [] { return false; };
        return ctx;
    }

    void make(const QString &code)
    {
        // The old controller is destroyed before the new one is built, so two never work over the
        // same view and work window.
        c.reset();
        c = std::make_unique<TOrunController>(context(), view, work, code, QString(), QString(), QString());
        // FormCreate runs right after construction, as it does when the form is created.
        c->FormCreate();
    }

    // Lets the queued page messages and script callbacks run.
    static void drain()
    {
        // Ten passes let short chains of deferred work finish, such as a script whose reaction
        // navigates back and queues another script; a longer chain would be left pending.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    // The page sends a request; its handling has run when this returns.
    void send(const QString &fname, const QList<QPair<QString, QString>> &params = {})
    {
        // A failing ASSERT returns from send only, so drain is then skipped and the test goes on.
        ASSERT_TRUE(c->OrunBrowserBeforeNavigate2(address(request(fname, params))));
        drain();
    }

    // A drawing check with the result, for a part of the check status.
    void check(int result, char status)
    {
        // Sets the check result and the current part's status, then asks for the drawing of the
        // current part's sinacd.
        qex.checkResult = result;
        c->CurrentPart.checkstatus.setCh(status);
        send(QStringLiteral("ORUN_MakeDrawing"), {{QStringLiteral("sinacd"), c->CurrentPart.sinacd.text()}});
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const platform::MessageRequest &m : ui.messages())
            texts << m.text;
        return texts;
    }

    const QString root;
    orunfixtures::Folder folder;
    platform::ScriptedUserInterface ui;
    // Declared after ui, so it is built after ui and destroyed before it.
    platform::ScopedUserInterface scope{ui};
    TFixedClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 8, 7))};
    StatusFolder statusFolder;
    FakePage page;
    FakeView view;
    FakeWork work;
    DBManRecord db;
    FakeQex qex;
    FakePrompt prompt;
    fixtures::FakeFileDialogs dialogs;
    platform::IniFile naviTan;
    platform::Registry mru;
    QString partFolder;
    QStringList opened;
    bool online = true;
    bool loginOk = true;
    int logins = 0;
    // While this is empty, ORUN_GetPartsInfo gets no answer.
    QString partsAnswer; // what the page answers ORUN_GetPartsInfo with
    // Declared last, so the controller is destroyed before the fakes and records it refers to.
    std::unique_ptr<TOrunController> c;
};

} // namespace orunscreen

#pragma once
// One parts design screen for the operations' tests, without widgets, over
// the controller tests' form, page and status: the page describes a part and
// answers the program's requests through bridge navigations as the design
// page does; the work window, order database manager, drawing driver and
// program starter record what they are asked.
#include "main/design/OrunOperations.h"
#include "tests/main/design/OrunScreenFixture.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>

namespace opsfixture {

inline QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// A part as a saved file or the page describes it.
inline brixo::TOrunParts part(const QString &orderCode, char status = '1')
{
    brixo::TOrunParts p;
    p.sinacd.setText(orderCode);
    p.catalogcd.setText(orderCode);
    p.navicode.setText(orderCode.section(u'-', 0, 0));
    p.partsname.setText(QStringLiteral("シャフト"));
    p.mode.setCh('0');
    p.checkstatus.setCh(status);
    p.inputparts.setText(QStringLiteral("D=20&L=150"));
    return p;
}

inline void writePart(const QString &path, const brixo::TOrunParts &p)
{
    brixo::TOrunFILE file;
    file.PartCount.set(1);
    file.Parts = {p};
    brixo::TBrixoNVF(brixo::PartFileEnv{}).WriteFile(path, file);
}

using orunscreen::FakePage;
using orunscreen::FakeView;

class FakeWork : public TOrunWorkLink {
public:
    struct Special {
        QString code, name;
        brixo::TOrunParts part;
    };
    std::vector<Special> specials;
    QList<QPair<QString, QString>> esteOrders;

    void SetTabCaption(const QString &) override {}
    void CloseTabLater() override {}
    bool OpenPeltForm(const QString &) override { return true; }
    void SetSkipConfirm(bool) override {}
    void OpenKikakugaiList(const QString &code, const QString &name, const brixo::TOrunParts &p) override
    {
        specials.push_back({code, name, p});
    }
    void OpenEsteOrder(const QString &folder, const QString &file) override { esteOrders.append({folder, file}); }
    bool CanOpenPelt() const override { return false; }
};

class FakeOpsView : public TOrunOperationsView {
public:
    std::deque<std::optional<QString>> inputs; // the input boxes' answers
    QList<QPair<QString, QString>> inputBoxes;
    QList<bool> tabs;
    bool priceWindow = true, logViewer = true, settingsForm = true, kikakugaiList = true, esteOrder = true;
    QList<TPriceWindowRequest> priceWindows;
    int logViews = 0, topClosed = 0, memberRegistrations = 0;
    QList<int> settingsPages;
    bool settingsAskClose = false;

    std::optional<QString> InputBox(const QString &caption, const QString &prompt) override
    {
        inputBoxes.append({caption, prompt});
        if (inputs.empty())
            return std::nullopt;
        auto answer = inputs.front();
        inputs.pop_front();
        return answer;
    }
    void ShowMaintenanceTabs(bool shown) override { tabs << shown; }
    bool HasPriceWindow() const override { return priceWindow; }
    void ShowPriceWindow(const TPriceWindowRequest &request) override { priceWindows << request; }
    bool HasLogViewer() const override { return logViewer; }
    void ShowLogViewer() override { ++logViews; }
    bool HasSettingsForm() const override { return settingsForm; }
    bool ShowSettingsForm(int page) override
    {
        settingsPages << page;
        return settingsAskClose;
    }
    void CloseTopWindow() override { ++topClosed; }
    void OpenMemberRegistration() override { ++memberRegistrations; }
    bool CanOpenKikakugaiList() const override { return kikakugaiList; }
    bool CanOpenEsteOrder() const override { return esteOrder; }
};

// What the order database manager was asked, and how it answers: a price
// like the server's for the code it was given.
struct DBManLog {
    struct Call {
        int mode;
        brixo::TOrunFILERec files;
        bool bound;
    };
    std::vector<Call> calls;
    int result = 0;
    QString message;
    QString shortCode; // what a short-code call gives; empty: it fails
    int shortCodeCalls = 0;
    std::int32_t unitPrice = 1200; // the first tier's price the next price gives
};

class FakeDBMan : public IZorDBMan {
public:
    explicit FakeDBMan(DBManLog &log) : log_(log) {}
    void BindBrowser(IBrowserHost *browser) override { bound_ = browser != nullptr; }
    void SetLogMemo(ILogSink *) override {}
    void WriteLog(const QString &) override {}
    int NaviTanAtWeb(brixo::TOrunFILERec &files, QString &) override
    {
        ++log_.shortCodeCalls;
        if (log_.shortCode.isEmpty())
            return -1;
        for (brixo::TOrunFILE &file : files)
            file.Parts.front().NaviTanCode.setText(log_.shortCode);
        return 0;
    }
    int CalcPriceAtWeb(int mode, brixo::TOrunFILERec &files, QString &msg) override
    {
        log_.calls.push_back({mode, files, bound_});
        msg = log_.message;
        if (log_.result != 0)
            return log_.result;
        for (brixo::TOrunFILE &file : files) {
            brixo::TOrunParts &p = file.Parts.front();
            p.ERNO.setText(QStringLiteral("BPM26-000042"));
            p.PriceTiers[0].NUMMIN.set(1);
            p.PriceTiers[0].NUMMAX.set(9);
            p.PriceTiers[0].URI.set(log_.unitPrice);
            p.PriceTiers[0].NOUKI.set(3);
            p.STOK_V3.setText(QStringLiteral("在庫"));
            p.NBK_FLG.setCh('0');
        }
        return 0;
    }
    QString PriceRemark() const override { return QStringLiteral("備考です"); }
    QString EstimateMessage() const override { return QString(); }

private:
    DBManLog &log_;
    bool bound_ = false;
};

// The drawing programs: a given result code, a drawing and a DXF file.
class FakeOpsQex : public IQexDriver {
public:
    int result = 0;
    QString pdf, dxf, message = QStringLiteral("規格内です(Code=0)");
    struct Run {
        QString kind, orderCode, catalogCode;
        TQexPrintData data;
    };
    std::vector<Run> runs;

    TQexPrintData &PrintData() override { return data_; }
    int RunCheck(const QString &code) override { return record(QStringLiteral("check"), code, code); }
    int RunPrint(const QString &order, const QString &catalogue, bool) override
    {
        return record(QStringLiteral("print"), order, catalogue);
    }
    int RunDxf(const QString &order, const QString &catalogue, bool) override
    {
        return record(QStringLiteral("dxf"), order, catalogue);
    }
    QString GetPdfName() override { return pdf; }
    QString GetDxfName() override { return dxf; }
    QString LastMessage() const override { return message; }
    int count(const QString &kind) const
    {
        int n = 0;
        for (const Run &r : runs)
            n += r.kind == kind;
        return n;
    }

private:
    int record(const QString &kind, const QString &order, const QString &catalogue)
    {
        runs.push_back({kind, order, catalogue, data_});
        return result;
    }
    TQexPrintData data_;
};

// The arguments of a call whose arguments are script string literals, read
// the way a script engine reads them; nothing when they are not exactly
// literals.
inline std::optional<QStringList> literalArguments(const QString &script, const QString &function)
{
    const QString head = function + u'(';
    if (!script.startsWith(head) || !script.endsWith(u')'))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(
        (u'[' + script.mid(head.size(), script.size() - head.size() - 1) + u']').toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QStringList values;
    for (const QJsonValue &v : doc.array()) {
        if (!v.isString())
            return std::nullopt;
        values << v.toString();
    }
    return values;
}

// One screen with its operations. The program folder holds the catalogue's
// function table, so that bridge messages find their function numbers.
class Rig {
public:
    Rig() : dir(testsupport::freshFolder("ops")), statusFolder(dir), status(statusFolder.status.get()), view(page)
    {
        QDir().mkpath(dir + QStringLiteral("/parts"));
        QDir().mkpath(dir + QStringLiteral("/dxf"));
        status->UserInfo.MemberType = 0;
        status->UserInfo.CST_NO = QStringLiteral("10001");
        status->Ini.ServerHost = QStringLiteral("127.0.0.1:4433");
        status->Ini.ControlPageUrl = QStringLiteral("http://127.0.0.1:4433/control.html");
        page.onScript = [this](const QString &script) { react(script); };

        TOrunContext c;
        c.Ui = &ui;
        c.Clock = &clock;
        c.Status = status;
        c.Ini = &statusFolder.ini;
        c.MruStore = &statusFolder.userStore;
        c.ProgramFolder = folder.base;
        c.PartFiles = [this] {
            brixo::PartFileEnv env;
            env.programDir = folder.base;
            env.partDir = dir + QStringLiteral("/parts");
            env.dxfDir = dir + QStringLiteral("/dxf");
            env.dialogs = &dialogs;
            return env;
        };
        c.CheckInternet = [this] { return online; };
        c.Login = [this] {
            ++logins;
            return loginOk;
        };
        c.NewDBMan = [this]() -> std::unique_ptr<IZorDBMan> { return std::make_unique<FakeDBMan>(manager); };
        c.Qex = &qex;
        c.OpenDocument = [this](const QString &target) {
            opened << target;
            platform::StartResult r;
            r.started = true;
            return r;
        };
        c.OpenPdfViewer = [] { return false; };
        c.DebugMode = [this] { return debug; };
        context = c;
    }

    // Makes the screen and its operations; the context may be changed before.
    void start()
    {
        screen = std::make_unique<TOrunController>(context, view, work, QStringLiteral("SFA-S45C-D20-L150"), QString(),
                                                   QString(), QString());
        TOrunOperationsContext oc;
        oc.StartProgram = [this](const QString &program, const QStringList &arguments) {
            starts.append({program, arguments});
            platform::StartResult r;
            r.started = startOk;
            r.error = startOk ? QString() : QStringLiteral("not found");
            return r;
        };
        oc.WindowId = 4242;
        oc.PdfFolder = dir + QStringLiteral("/pdfs");
        oc.ControlIni = &control;
        oc.AskPdfViewer = [this] { ++pdfViewerQuestions; };
        oc.ControlPageWaitMs = 0;
        ops = std::make_unique<TOrunOperations>(*screen, opsView, oc);
    }

    // A page that does not answer its part data is given up soon; one that
    // answers keeps the program's limit, whatever the machine's load.
    void pageNeverAnswers()
    {
        pageAnswers = false;
        screen->Stack().setTimeoutMs(50);
    }

    // A part in hand as after reading it from a saved file.
    void holdSaved(const brixo::TOrunParts &p, const QString &path)
    {
        screen->CurrentPart = p;
        screen->SavedPart = p;
        screen->PartLoaded = true;
        view.filePath = path;
        described = p;
    }

    QStringList shown() const
    {
        QStringList out;
        for (const platform::MessageRequest &m : ui.messages())
            out << m.text;
        return out;
    }

    platform::ScriptedUserInterface ui;

private:
    platform::ScopedUserInterface ui_{ui};

    // The page's part data and its answer to a code, as ORUN.html gives them.
    void react(const QString &script)
    {
        if (beforeAnswer)
            beforeAnswer(script);
        using flash::XmlElement;
        QString body;
        if (script.startsWith(QStringLiteral("ORUN_GetPartsInfo("))) {
            if (!pageAnswers)
                return;
            const brixo::TOrunParts &p = described;
            const QString catalogcd = p.DesignCode.text().isEmpty() ? p.catalogcd.text() : p.DesignCode.text();
            const auto ch = [](const brixo::Byte &b) { return QString(QChar::fromLatin1(b.ch())); };
            body = XmlElement(QStringLiteral("fname"), QStringLiteral("ORUN_GetPartsInfo")) +
                   XmlElement(QStringLiteral("mode"), ch(p.mode)) +
                   XmlElement(QStringLiteral("navicode"), p.navicode.text()) +
                   XmlElement(QStringLiteral("sinacd"), p.sinacd.text()) +
                   XmlElement(QStringLiteral("catalogcd"), catalogcd) +
                   XmlElement(QStringLiteral("partsname"), p.partsname.text()) +
                   XmlElement(QStringLiteral("page"), p.page.text()) +
                   XmlElement(QStringLiteral("checkstatus"), ch(p.checkstatus)) +
                   XmlElement(QStringLiteral("inputparts"), p.inputparts.text()) +
                   XmlElement(QStringLiteral("stackpanel"), p.stackpanel.text()) +
                   XmlElement(QStringLiteral("position"), p.position.text());
        } else if (script.startsWith(QStringLiteral("ORUN_CodeInput("))) {
            codeInputs << literalArguments(script, QStringLiteral("ORUN_CodeInput"))
                              .value_or(QStringList{QStringLiteral("<not literals>")});
            body = XmlElement(QStringLiteral("fname"), QStringLiteral("ORUN_CodeInput")) +
                   XmlElement(QStringLiteral("status"), codeInputStatus);
            // A refusal comes without a message.
            if (codeInputStatus == QStringLiteral("0"))
                body += XmlElement(QStringLiteral("message"), QString());
        } else {
            return;
        }
        if (screen)
            screen->OrunBrowserBeforeNavigate2(orunscreen::address(QLatin1String(flash::kXmlDeclaration) +
                                                                   QStringLiteral("<response>") + body +
                                                                   QStringLiteral("</response>")));
    }

public:
    QString dir;
    orunfixtures::Folder folder;
    TFixedClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 8, 7))};
    orunscreen::StatusFolder statusFolder;
    TWorkStatus *status;
    platform::IniFile control;
    FakePage page;
    FakeView view;
    // What the page describes, whether it answers, and its answer to a code.
    brixo::TOrunParts described = part(QStringLiteral("SFA-S45C-D20-L150"));
    bool pageAnswers = true;
    QString codeInputStatus = QStringLiteral("0");
    QList<QStringList> codeInputs; // the values of each ORUN_CodeInput as the page's script reads them
    std::function<void(const QString &script)> beforeAnswer; // a test may close the screen here
    FakeWork work;
    FakeOpsView opsView;
    FakeOpsQex qex;
    fixtures::FakeFileDialogs dialogs;
    DBManLog manager;
    TOrunContext context;
    bool online = true, loginOk = true, debug = false, startOk = true;
    int logins = 0, pdfViewerQuestions = 0;
    QStringList opened;
    QList<QPair<QString, QStringList>> starts;
    std::unique_ptr<TOrunController> screen;
    std::unique_ptr<TOrunOperations> ops;
};

} // namespace opsfixture

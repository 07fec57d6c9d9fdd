// The bracket design screen's controller over a recording page, form and
// work window: what it does with the page's messages, its hand-over, its
// modified flag, the maintenance tools and the error report.
#include "main/design/PeltController.h"

#include "BuildConfig.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/Clock.h"
#include "shared/widgets/BrixoCustomForm.h"
#include "tests/shared/pages/OrunFixtures.h"
#include "tests/support/StatusFolder.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

namespace {

class PeltFakeView : public TPeltView {
public:
    explicit PeltFakeView(IPageHost &page) : page_(page) {}
    ~PeltFakeView() override { delete form.data(); }

    QPointer<TBrixoCustomForm> form{new TBrixoCustomForm};
    QString caption;
    int blanked = 0;
    std::vector<bool> tabs; // not QList: comparing two empty QList<bool> passes null to memcmp
    QStringList log;

    TBrixoCustomForm &Form() override { return *form; }
    IPageHost &PageHost() override { return page_; }
    void BlankDesignPage() override { ++blanked; }
    void SetCaption(const QString &text) override { caption = text; }
    void ShowMaintenanceTabs(bool shown) override { tabs.push_back(shown); }
    void AppendLog(const QString &line) override { log << line; }
    void ClearLog() override { log.clear(); }

private:
    IPageHost &page_;
};

class PeltFakeWork : public TDesignWorkLink, public IPeltWorkLink {
public:
    QStringList tabCaptions;
    QStringList orunOpened; // code|inputparts|stackpanel
    int closeLater = 0;
    bool skipConfirm = false;
    bool opens = true;            // false: the work window is at its tab limit
    std::function<void()> during; // runs inside the hand-over

    void SetTabCaption(const QString &caption) override { tabCaptions << caption; }
    void CloseTabLater() override { ++closeLater; }
    void SetSkipConfirm(bool skip) override { skipConfirm = skip; }
    void SetIsOrderCode(bool) override {}
    bool OpenOrunForm(const QString &code, const QString &inputParts, const QString &stackPanel) override
    {
        orunOpened << code + u'|' + inputParts + u'|' + stackPanel;
        if (during)
            during();
        return opens;
    }
    bool OpenPeltForm(const QString &) override { return opens; }
};

QString peltAddress(const QString &xml)
{
    return QStringLiteral("file:///run/pelt/$FLASH:") + QString::fromLatin1(QUrl::toPercentEncoding(xml));
}

QString peltRequestXml(const QString &fname, const QList<QPair<QString, QString>> &params = {})
{
    QString xml = QLatin1String(flash::kXmlDeclaration) + QStringLiteral("<request>") +
                  flash::XmlElement(QStringLiteral("fname"), fname);
    for (const auto &[name, value] : params)
        xml += flash::XmlElement(name, value);
    return xml + QStringLiteral("</request>");
}

class PeltScreen : public ::testing::Test {
protected:
    PeltScreen()
        : root(testsupport::freshFolder(QStringLiteral("peltscreen"))), statusFolder(root),
          page(QStringLiteral("PELT_SetResult")), view(page),
          control(root + "/Control.ini", platform::IniFile::Mode::WriteThrough)
    {
        testsupport::writeFile(control.fileName(), "[SETTING]\r\nMenteCustomers=111111, 123456\r\n");
        make();
    }

    void make()
    {
        c.reset();
        TPeltContext ctx;
        ctx.Ui = &ui;
        ctx.Clock = &clock;
        ctx.Status = statusFolder.status.get();
        ctx.Ini = &statusFolder.ini;
        ctx.ProgramFolder = folder.base;
        ctx.ControlIni = &control;
        ctx.CheckInternet = [this] { return online; };
        ctx.OpenDocument = [this](const QString &target) {
            opened << target;
            platform::StartResult r;
            r.started = true;
            return r;
        };
        c = std::make_unique<TPeltController>(ctx, view, work, &work, QStringLiteral("SEQ=920"));
        c->FormCreate();
    }

    void customer(const char *code)
    {
        statusFolder.status->UserInfo.ProfileBlock.setText(TProfileBlock::Field::CustomerCode, QString::fromUtf8(code));
    }

    static void drain()
    {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    void send(const QString &fname, const QList<QPair<QString, QString>> &params = {})
    {
        ASSERT_TRUE(c->BrowserBeforeNavigate2(peltAddress(peltRequestXml(fname, params))));
        drain();
    }

    const QString root;
    orunfixtures::Folder folder;
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope{ui};
    TFixedClock clock{QDateTime(QDate(2026, 12, 16), QTime(9, 8, 7))};
    testsupport::StatusFolder statusFolder;
    orunfixtures::RecordingPage page;
    PeltFakeView view;
    PeltFakeWork work;
    platform::IniFile control;
    QStringList opened;
    bool online = true;
    std::unique_ptr<TPeltController> c;
};

// A split message would load the piece as a page and lose the design: it is
// cancelled and dropped; an ordinary address loads.
TEST_F(PeltScreen, APieceIsDroppedAndThePageKept)
{
    EXPECT_TRUE(c->BrowserBeforeNavigate2(QStringLiteral("file:///run/pelt/$FLASH,1,2:%3Crequest%3E")));
    drain();
    EXPECT_TRUE(page.answers.isEmpty());
    ASSERT_FALSE(c->Session().Log().Lines().isEmpty());
    EXPECT_TRUE(c->Session().Log().Lines().last().contains(QStringLiteral("piece dropped")));
    EXPECT_FALSE(c->BrowserBeforeNavigate2(QStringLiteral("file:///run/pelt/PELT.html")));
}

// The hand-over closes the tab without a question only when a parts tab
// really opened; without a code nothing opens and nothing is answered.
TEST_F(PeltScreen, HandOverClosesTheTabOnlyWhenAPartsTabOpened)
{
    const struct {
        const char *name;
        const char *code;
        bool opens;
        int orunOpened;
        bool answered;
        bool closes;
    } rows[] = {
        {"opened", "PELT-N2FP-SS400-T5", true, 1, true, true},
        {"at the tab limit", "PELT-N2FP-SS400-T5", false, 1, true, false},
        {"without a code", "", true, 0, false, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        work = PeltFakeWork();
        work.opens = r.opens;
        page.answers.clear();
        send(QStringLiteral("PELT_CallORUN"), {{QStringLiteral("catalogcd"), QString::fromUtf8(r.code)},
                                               {QStringLiteral("inputparts"), QStringLiteral("T=5")},
                                               {QStringLiteral("stackpanel"), QStringLiteral("sp")}});
        EXPECT_EQ(work.orunOpened.size(), r.orunOpened);
        if (r.orunOpened) {
            EXPECT_EQ(work.orunOpened.first(), QString::fromUtf8(r.code) + QStringLiteral("|T=5|sp"));
        }
        EXPECT_EQ(page.answers.size(), r.answered ? 1 : 0);
        EXPECT_EQ(work.closeLater, r.closes ? 1 : 0);
        EXPECT_EQ(work.skipConfirm, r.closes);
    }
}

// Neither the page's start request (whichever comes first, the load or its
// answer) nor the requests the page sends by itself change the design: only
// a request after the user's input on the page does, or text typed into it.
TEST_F(PeltScreen, ModifiedFollowsTheRequestsAfterTheUsersInput)
{
    enum Step { Load, Start, Input, Typed, Other };
    const struct {
        const char *name;
        QList<Step> steps;
        bool modified;
    } rows[] = {
        {"load, then start", {Load, Start}, false},
        {"start, then load", {Start, Load}, false},
        {"the page's own request after the start", {Start, Load, Other}, false},
        {"a request without a start", {Load, Other}, false},
        {"the user's input alone", {Start, Load, Input}, false},
        {"text typed into the page", {Start, Load, Typed}, true},
        {"a request after the user's input", {Start, Load, Input, Other}, true},
        {"input before the start, a request after it", {Input, Load, Start, Other}, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        make();
        view.form->Modified = false;
        page.answers.clear();
        for (Step s : r.steps) {
            if (s == Load)
                c->PageLoaded(true);
            else if (s == Start)
                send(QStringLiteral("PELT_GetInitParam"));
            else if (s == Input)
                c->PageInput();
            else if (s == Typed)
                c->PageTyped();
            else
                send(QStringLiteral("PELT_T_AT_Height"), {{QStringLiteral("t_val"), QStringLiteral("5")}});
        }
        EXPECT_EQ(view.form->Modified, r.modified);
    }
    // The start request hands the page the state the screen was opened with.
    make();
    page.answers.clear();
    send(QStringLiteral("PELT_GetInitParam"));
    ASSERT_EQ(page.answers.size(), 1);
    EXPECT_TRUE(page.answers[0].contains(QStringLiteral("<inputparts>SEQ=920</inputparts>")))
        << page.answers[0].toStdString();
}

// While a request is handled (its questions and dialogs turn the event loop)
// the tab is busy, so the work window does not close it.
TEST_F(PeltScreen, ARequestKeepsTheTabBusyWhileItRuns)
{
    int busyDuring = -1;
    work.during = [this, &busyDuring] { busyDuring = view.form->BusyCount(); };
    send(QStringLiteral("PELT_CallORUN"), {{QStringLiteral("catalogcd"), QStringLiteral("PELT-N2FP")}});
    EXPECT_GT(busyDuring, 0);
    EXPECT_FALSE(view.form->Busy());
}

// The maintenance tools open for a maintenance customer's chord only; the
// bridge log reaches the memo only while they show, and empties as they go.
TEST_F(PeltScreen, TheToolsAndTheirLogAreForMaintenanceCustomers)
{
    const Qt::KeyboardModifiers chord = Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;
    const struct {
        const char *name;
        const char *customer;
        bool left;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    } rows[] = {
        {"listed customer", "123456", true, chord, true},
        {"right button", "123456", false, chord, false},
        {"no Alt", "123456", true, Qt::ShiftModifier | Qt::ControlModifier, false},
        {"other customer", "999999", true, chord, false},
        {"no customer code", "", true, chord, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        make();
        view.tabs.clear();
        view.log.clear();
        customer(r.customer);
        c->Session().Log().Add(QStringLiteral("before"));
        c->plTopMouseDown(r.left, r.modifiers);
        EXPECT_EQ(c->DebugShown, r.opens);
        EXPECT_EQ(view.tabs, r.opens ? std::vector<bool>{true} : std::vector<bool>{});
        c->Session().Log().Add(QStringLiteral("after"));
        EXPECT_EQ(view.log, r.opens ? QStringList{"after"} : QStringList{});
        if (!r.opens)
            continue;
        c->ToggleMaintenanceTools();
        EXPECT_EQ(view.tabs, (std::vector<bool>{true, false}));
        EXPECT_TRUE(view.log.isEmpty());
        c->Session().Log().Add(QStringLiteral("hidden"));
        EXPECT_TRUE(view.log.isEmpty());
    }
}

// Each sample request reads as the function and parameters it names.
TEST_F(PeltScreen, TheSampleRequestsParseToTheirFunctions)
{
    using P = QList<QPair<QString, QString>>;
    const QList<QPair<QString, P>> expected = {
        {"PELT_GetPltFormLimit", P{{"tval", ""}, {"matecd", ""}}},
        {"PELT_GetTLimit", P{{"size", ""}, {"prm", ""}}},
        {"PELT_GetDLimit", P{{"seido", ""}, {"dia", ""}}},
        {"PELT_GetHoleDia", P{{"size", ""}, {"prm", ""}}},
        {"PELT_Mount_Type_Rotate", P{{"mount_type", "N2FP"}}},
        {"PELT_T_AT_Height", P{{"t_val", ""}}},
        {"PELT_GetPattern_Sensor", P{{"mount_type", "N2HP"}}},
        {"PELT_GetSensor_Hako_Bkt",
         P{{"mount_type", "N1NP"}, {"base_type", "1LH"}, {"main_type", "H"}, {"kakou_type", "S"}, {"seido_type", "N"}}},
        {"PELT_GetHako_Sensor_Dtl", P{{"seq", "920"}}},
        {"PELT_GetTargetInfo", P{{"kind", "1"}, {"seq", "920"}, {"rod_def_dir", ""}}},
    };
    const QStringList samples = TPeltController::SampleRequests();
    ASSERT_EQ(samples.size(), expected.size());
    for (int i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(expected[i].first.toStdString());
        TFlashData data(folder.base);
        ASSERT_TRUE(
            data.Parse(QLatin1String(flash::kMarker) + QString::fromLatin1(QUrl::toPercentEncoding(samples[i]))));
        EXPECT_EQ(data.Kind, 0);
        EXPECT_EQ(data.FunctionName, expected[i].first);
        EXPECT_EQ(data.HandlerRange, 1);
        // Every parameter stands as its element; the parsed ones are those
        // with a value.
        TFlashData::Pairs params;
        for (const auto &[name, value] : expected[i].second) {
            EXPECT_TRUE(samples[i].contains(u'<' + name + u'>' + value + QStringLiteral("</") + name + u'>'))
                << name.toStdString();
            if (!value.isEmpty())
                params.append({name, value});
        }
        EXPECT_EQ(data.Params, params);
    }
}

// "Go" hands the typed request over as the page would, whatever characters
// it holds; with the tools hidden it does nothing.
TEST_F(PeltScreen, GoSendsTheTypedRequestOnlyWhileTheToolsShow)
{
    const QString xml = QStringLiteral("<request><fname>PELT_CallORUN</fname>"
                                       "<catalogcd>A%41&amp;B&lt;C</catalogcd></request>");
    c->sbtnGoClick(xml);
    drain();
    EXPECT_TRUE(work.orunOpened.isEmpty());

    customer("123456");
    c->ToggleMaintenanceTools();
    ASSERT_TRUE(c->DebugShown);
    c->sbtnGoClick(xml);
    drain();
    EXPECT_EQ(work.orunOpened, QStringList{QStringLiteral("A%41&B<C||")});
}

TEST_F(PeltScreen, TheErrorReportOpensTheFormOnlineAndTheCardOffline)
{
    c->sbtnErrPeltClick();
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://") + QString::fromLatin1(buildconfig::kProductionHost) +
                                  QStringLiteral("/kapa1/mailform/errform.php?page=2&CATALOGCODE=PELT")});
    opened.clear();
    online = false;
    c->sbtnErrPeltClick();
    EXPECT_EQ(
        opened,
        QStringList{QDir(folder.base)
                        .filePath(QStringLiteral("pdf/コミュニケーションカード（お問合せ用ＦＡＸフォーム）.pdf"))});
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Information);
    EXPECT_EQ(ui.messages()[0].caption, QStringLiteral("ブラケット設計支援"));
}

// The page's title goes to the caption and the tab; closing blanks the page.
TEST_F(PeltScreen, TitleAndClose)
{
    c->BrowserTitleChange(QStringLiteral("ブラケット設計"));
    EXPECT_EQ(view.caption, QStringLiteral("ブラケット設計"));
    EXPECT_EQ(work.tabCaptions, QStringList{QStringLiteral("ブラケット設計")});
    EXPECT_TRUE(c->FormCloseQuery());
    EXPECT_EQ(view.blanked, 1);
    c->sbtnCloseClick();
    EXPECT_EQ(work.closeLater, 1);
}

} // namespace

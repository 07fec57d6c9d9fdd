// Our parts design page in the browser engine, talking to the program through
// the bridge: its bridge navigations arrive as relative file addresses, the
// program's answers reach its script, and it answers the program's requests.
#include "shared/web/DesignPage.h"
#include "SampleCatalogue.h"
#include "shared/pages/FlashSession.h"
#include "shared/pages/FlashXML.h"
#include "shared/pages/OrunXML.h"
#include "tests/shared/web/WebPageWaits.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <utility>

namespace {

using webwaits::evaluate;

const QString kRunDir = QString::fromUtf8(samplecatalogue::kRunDir);

// Answers the start values the way the parts screen does, and records every
// request it handles.
class StartValuesHandler : public TFlashXML {
public:
    explicit StartValuesHandler(QStringList &events) : events_(events) {}

protected:
    bool RunFunction(int functionNo) override
    {
        events_ << Data->FunctionName + u':' + QString::number(Data->Param(QStringLiteral("sinacd")).size());
        if (functionNo != 67)
            return false;
        ResultXml = QLatin1String(flash::kXmlDeclaration) + QStringLiteral("<response>") +
                    flash::XmlElement(QStringLiteral("fname"), QStringLiteral("ORUN_GetInitParam")) +
                    flash::XmlElement(QStringLiteral("status"), QStringLiteral("0")) +
                    flash::XmlElement(QStringLiteral("message"), QString()) +
                    flash::XmlElement(QStringLiteral("sinacd"), QString()) +
                    flash::XmlElement(QStringLiteral("catalogcd"), QStringLiteral("SFA-S45C-D20-L150")) +
                    flash::XmlElement(QStringLiteral("inputparts"), QString()) +
                    flash::XmlElement(QStringLiteral("stackpanel"), QString()) +
                    flash::XmlElement(QStringLiteral("position"), QString()) + QStringLiteral("</response>");
        return true;
    }

private:
    QStringList &events_;
};

// The screen's side: each request gets a Handler over the recorded texts.
template <class Handler> class RecordingOwner : public IFlashOwner {
public:
    QStringList events;
    std::shared_ptr<void> BeginBusy() override { return nullptr; }
    void MarkModified() override {}
    std::unique_ptr<TFlashXML> CreateHandler() override { return std::make_unique<Handler>(events); }
};

TEST(DesignPage, ThePartsPageTalksToTheProgram)
{
    TDesignWebPage page;
    RecordingOwner<StartValuesHandler> owner;
    TFlashSession session(page, owner, 0, kRunDir, true);
    page.SetSession(&session);
    QObject::connect(&session.Log(), &TFlashLog::lineAdded, [&](const QString &line) {
        if (line.startsWith(QStringLiteral("Res←")))
            owner.events << QStringLiteral("answer taken");
    });

    page.load(QUrl::fromLocalFile(kRunDir + QStringLiteral("/orun/ORUN.html")));
    // At load the page asks for its start values and shows them.
    ASSERT_TRUE(testsupport::waitUntil([&] { return owner.events.contains(u"ORUN_GetInitParam:0"_qs); }));
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return evaluate(page, u"Orun.state.sinacd"_qs) == u"SFA-S45C-D20-L150"_qs; }));
    EXPECT_TRUE(page.HasDocument());
    EXPECT_EQ(page.title(), QStringLiteral("部品設計 SFA"));
    // With its code the page asks for its type data.
    ASSERT_TRUE(testsupport::waitUntil([&] { return owner.events.contains(u"ORUN_GetTypeInfo:0"_qs); }));

    // A part name with characters that percent-encoding and XML both treat
    // specially comes back unchanged.
    evaluate(page, u"document.getElementById('partsname').value = 'A+B%20C&D<\\'シャフト\\'>'"_qs);
    TFlashXML program;
    session.Connect(program);
    brixo::TOrunParts part;
    QString response;
    owner.events.clear();
    // The page sends a long request of its own (in pieces) just before it
    // answers: the request waits until the answer came.
    page.RunScript(u"Flash.request('ORUN_ValidCheck', [['sinacd', 'X'.repeat(5000)]], true)"_qs, nullptr);
    ASSERT_EQ(program.RequestPartsInfo(part, QStringLiteral("4"), response), 0)
        << session.Log().Lines().join(u'\n').toStdString();
    EXPECT_EQ(part.sinacd.text(), QStringLiteral("SFA-S45C-D20-L150"));
    EXPECT_EQ(part.navicode.text(), QStringLiteral("SFA"));
    EXPECT_EQ(part.partsname.text(), QStringLiteral("A+B%20C&D<'シャフト'>"));
    EXPECT_EQ(part.inputparts.text(), QStringLiteral("=S45C&D=20&L=150"));
    EXPECT_EQ(part.mode.get(), std::uint8_t('0'));
    ASSERT_TRUE(testsupport::waitUntil([&] { return owner.events.size() >= 2; }));
    EXPECT_EQ(owner.events, QStringList({u"answer taken"_qs, u"ORUN_ValidCheck:5000"_qs}));

    // The state the page handed over loads back through the code input.
    QString message;
    EXPECT_EQ(program.RequestCodeInput(QStringLiteral("PLA-SS400-W50-L100-T9"), QString(), response, message,
                                       QStringLiteral("=SS400&W=60&L=100&T=9"), QString(), QString(),
                                       QStringLiteral("0")),
              0);
    EXPECT_EQ(evaluate(page, u"Orun.state.sinacd"_qs), QStringLiteral("PLA-SS400-W60-L100-T9"));
}

// Shown, as on the screen: a hidden page's timers, which space the
// navigations, run once a second only.
void showOn(QWebEngineView &view, TDesignWebPage &page)
{
    view.setPage(&page);
    view.resize(600, 400);
    view.show();
}

// The page's start values for the real handlers.
class SampleOwner : public IFlashOwner, public IOrunOwner {
public:
    std::shared_ptr<void> BeginBusy() override { return nullptr; }
    void MarkModified() override {}
    std::unique_ptr<TFlashXML> CreateHandler() override
    {
        auto handler = std::make_unique<TOrunXML>();
        handler->OwnerForm = this;
        return handler;
    }
    QString StartCode() const override { return startCode; }
    bool IsOrderCode() const override { return false; }
    QString InputParts() const override { return inputParts; }
    QString StackPanel() const override { return stackPanel; }
    QString Position() const override { return {}; }

    QString startCode = QStringLiteral("SFA-S45C-D20-L150");
    QString inputParts;
    QString stackPanel;
};

TEST(DesignPage, ThePartsPageShowsTheCataloguesAnswers)
{
    TDesignWebPage page;
    SampleOwner owner;
    TFlashSession session(page, owner, 0, kRunDir, true);
    page.SetSession(&session);
    page.load(QUrl::fromLocalFile(kRunDir + QStringLiteral("/orun/ORUN.html")));

    // The type data and the material table fill the page.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return evaluate(page, u"document.getElementById('sinaname').textContent"_qs) ==
               u"ストレートシャフト 両端止め輪溝"_qs;
    })) << session.Log().Lines().join(u'\n').toStdString();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return evaluate(page, u"String(document.querySelectorAll('#items option').length)"_qs) == u"3"_qs; }));
    EXPECT_EQ(evaluate(page, u"document.querySelector('#items select').value"_qs), QStringLiteral("S45C"));
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return !evaluate(page, u"document.getElementById('panel-holes').hidden"_qs).compare(u"false"_qs); }));

    // The part's name: the product's as the page shows it, until the user
    // names the part.
    TFlashXML program;
    session.Connect(program);
    for (const auto &[typed, named] : {std::pair{QString(), u"ストレートシャフト 両端止め輪溝"_qs},
                                       std::pair{u"試作シャフト"_qs, u"試作シャフト"_qs}}) {
        evaluate(page, u"document.getElementById('partsname').value = '%1'"_qs.arg(typed));
        brixo::TOrunParts part;
        QString response;
        ASSERT_EQ(program.RequestPartsInfo(part, QStringLiteral("4"), response), 0)
            << session.Log().Lines().join(u'\n').toStdString();
        EXPECT_EQ(part.partsname.text(), named);
    }

    // The code check: valid (the run folder has the type's shape file), then
    // the thickness check, whose answer the page shows.
    evaluate(page, u"document.getElementById('check').click()"_qs);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return evaluate(page, u"document.getElementById('status').textContent"_qs) ==
               u"コードは正しく入力されています。"_qs;
    })) << session.Log().Lines().join(u'\n').toStdString();

    // A target table: the motor's detail row in the target panel.
    evaluate(page, u"document.getElementById('kind').value = '2'; document.getElementById('seq').value = 'MT0001';"
                   "document.getElementById('target-get').click()"_qs);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return evaluate(page, u"String(document.querySelectorAll('#target tr').length)"_qs) == u"33"_qs;
    })) << session.Log().Lines().join(u'\n').toStdString();
}

TEST(DesignPage, ThePartsPageTakesNaviAndBracketCodes)
{
    TDesignWebPage page;
    // A parts screen opened on a bracket handed over by the bracket page.
    SampleOwner owner;
    owner.startCode = QStringLiteral("PELT-SF-SS400-T2-A30-B40-C0-[1,920]");
    owner.inputParts = QStringLiteral("k=1&s=920&m=N1SP&mc=SS400&t=2&a=30&bb=40&c=0");
    owner.stackPanel = QStringLiteral("panel=target&kind=1&seq=920&mount=N1SP");
    QStringList functions; // the page's conversion and bracket requests, in order
    TFlashSession session(page, owner, 0, kRunDir, true);
    page.SetSession(&session);
    QObject::connect(&session.Log(), &TFlashLog::lineAdded, [&](const QString &line) {
        for (const char *fname : {"ORUN_ConvPeltToStd", "ORUN_ConvStdToPelt", "ORUN_CallPELT"})
            if (line.startsWith(u"←Req:"_qs) && line.contains(QStringLiteral("<fname>%1</fname>").arg(QLatin1String(fname))))
                functions << QLatin1String(fname);
    });
    QWebEngineView view;
    view.setPage(&page);
    view.resize(600, 400);
    view.show();
    const auto log = [&] { return session.Log().Lines().join(u'\n').toStdString(); };
    const auto shown = [&](const char *script) { return evaluate(page, QString::fromUtf8(script)); };
    page.load(QUrl::fromLocalFile(kRunDir + QStringLiteral("/orun/ORUN.html")));

    // The bracket shows as its standard order code, asked once at the start.
    ASSERT_TRUE(testsupport::waitUntil([&] { return shown("Orun.state.sinacd") == u"PLA-SS400-W30-L40-T2"_qs; }))
        << log();
    EXPECT_EQ(functions, QStringList{u"ORUN_ConvPeltToStd"_qs});
    EXPECT_EQ(shown("document.getElementById('to-pelt').hidden"), QStringLiteral("false"));
    EXPECT_EQ(shown("document.getElementById('seq').value"), QStringLiteral("920"));

    // A changed value rebuilds the bracket code.
    shown("var f = document.querySelector('#items input[data-index=\"1\"]'); f.value = '35';"
          "f.dispatchEvent(new Event('change'))");
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return shown("Orun.state.peltcode") == u"PELT-SF-SS400-T2-A35-B40-C0-[1,920]"_qs; }))
        << log();
    EXPECT_EQ(functions, (QStringList{u"ORUN_ConvPeltToStd"_qs, u"ORUN_ConvStdToPelt"_qs}));
    EXPECT_EQ(shown("Orun.state.sinacd"), QStringLiteral("PLA-SS400-W35-L40-T2"));

    // The part keeps the bracket code as its design code and the bracket
    // page's state, with the new size.
    TFlashXML program;
    session.Connect(program);
    brixo::TOrunParts part;
    QString response;
    ASSERT_EQ(program.RequestPartsInfo(part, QStringLiteral("4"), response), 0) << log();
    EXPECT_EQ(part.sinacd.text(), QStringLiteral("PLA-SS400-W35-L40-T2"));
    EXPECT_EQ(part.DesignCode.text(), QStringLiteral("PELT-SF-SS400-T2-A35-B40-C0-[1,920]"));
    EXPECT_EQ(part.inputparts.text(), QStringLiteral("k=1&s=920&m=N1SP&mc=SS400&t=2&a=35&bb=40&c=0"));

    // Back to the bracket page with that state.
    shown("document.getElementById('to-pelt').click()");
    ASSERT_TRUE(testsupport::waitUntil([&] { return functions.size() == 3; })) << log();
    EXPECT_EQ(functions.last(), QStringLiteral("ORUN_CallPELT"));

    // A navi design code configures its code and stays the catalogue code.
    QString message;
    EXPECT_EQ(program.RequestCodeInput(QString(), QStringLiteral("NAVI-PLA-SS400-W50-L100-T9-{SS400}"), response,
                                       message, QString(), QString(), QString(), QStringLiteral("1")),
              0)
        << log();
    EXPECT_EQ(shown("Orun.state.sinacd"), QStringLiteral("PLA-SS400-W50-L100-T9"));
    EXPECT_EQ(shown("document.getElementById('to-pelt').hidden"), QStringLiteral("true"));
    ASSERT_EQ(program.RequestPartsInfo(part, QStringLiteral("4"), response), 0) << log();
    EXPECT_EQ(part.DesignCode.text(), QStringLiteral("NAVI-PLA-SS400-W50-L100-T9-{SS400}"));
    EXPECT_EQ(part.sinacd.text(), QStringLiteral("PLA-SS400-W50-L100-T9"));
    EXPECT_EQ(functions.size(), 3);
}

// A user who changes a dimension and saves after the check, without
// 重量計算, saves the weight of the code in hand; a change after the check
// leaves no weight of an earlier code in the part.
TEST(DesignPage, ThePartDataCarriesTheWeightOfItsCodeUnasked)
{
    TDesignWebPage page;
    SampleOwner owner;
    TFlashSession session(page, owner, 0, kRunDir, true);
    page.SetSession(&session);
    QWebEngineView view;
    showOn(view, page);
    const auto log = [&] { return session.Log().Lines().join(u'\n').toStdString(); };
    const auto shown = [&](const QString &script) { return evaluate(page, script); };
    const auto type = [&](int index, const QString &value) {
        shown(u"var f = document.querySelector('#items input[data-index=\"%1\"]'); f.value = '%2';"
              "f.dispatchEvent(new Event('change'))"_qs.arg(index).arg(value));
    };
    page.load(QUrl::fromLocalFile(kRunDir + QStringLiteral("/orun/ORUN.html")));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return shown(u"String(document.querySelectorAll('#items input').length)"_qs) == u"2"_qs;
    })) << log();

    type(1, u"30"_qs); // D
    ASSERT_EQ(shown(u"Orun.state.sinacd"_qs), u"SFA-S45C-D30-L150"_qs);
    shown(u"document.getElementById('check').click()"_qs);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return shown(u"document.getElementById('status').textContent"_qs) == u"コードは正しく入力されています。"_qs;
    })) << log();
    TFlashXML program;
    session.Connect(program);
    brixo::TOrunParts part;
    QString response;
    ASSERT_EQ(program.RequestPartsInfo(part, QStringLiteral("4"), response), 0) << log();
    EXPECT_EQ(part.sinacd.text(), u"SFA-S45C-D30-L150"_qs);
    // π × 15² × 150 × 7.85 / 1000, rounded up as the weight function does.
    EXPECT_EQ(part.weight.get(), 833);
    EXPECT_EQ(shown(u"document.getElementById('status').textContent"_qs), u"コードは正しく入力されています。"_qs);

    type(2, u"200"_qs); // L, after the check
    ASSERT_EQ(program.RequestPartsInfo(part, QStringLiteral("4"), response), 0) << log();
    EXPECT_EQ(part.sinacd.text(), u"SFA-S45C-D30-L200"_qs);
    EXPECT_EQ(part.weight.get(), 0);
}

// Records the code of every weight request the page sends, as it arrived.
class CodeRecorder : public TFlashXML {
public:
    explicit CodeRecorder(QStringList &codes) : codes_(codes) {}

protected:
    bool RunFunction(int) override
    {
        // The weight requests the test sends; the page's own start requests
        // may come at any time before or after.
        if (Data->FunctionName.compare(QStringLiteral("ORUN_CalcWeight"), Qt::CaseInsensitive) == 0)
            codes_ << Data->Param(QStringLiteral("sinacd"));
        return false; // no answer: the page goes on sending
    }

private:
    QStringList &codes_;
};

// The page cuts long messages into pieces of 1800 characters of the
// percent-encoded text. Wherever the cut falls, before, inside or after an
// escape, every message arrives whole.
TEST(DesignPage, ASplitMessageArrivesWholeWhereverItsPiecesAreCut)
{
    TDesignWebPage page;
    RecordingOwner<CodeRecorder> owner;
    QStringList &codes = owner.events;
    TFlashSession session(page, owner, 0, kRunDir, true);
    page.SetSession(&session);
    QWebEngineView view;
    showOn(view, page);
    page.load(QUrl::fromLocalFile(kRunDir + QStringLiteral("/orun/ORUN.html")));
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return page.HasDocument() && evaluate(page, u"typeof Flash"_qs) == u"object"_qs; }));
    codes.clear();

    // For each text, one message per position of the first cut in and
    // around its escapes: the text starts so many characters before it.
    const QString sent = evaluate(page, uR"js(
        (function () {
          var PIECE = 1800;
          var head = encodeURIComponent('<?xml version="1.0" encoding="utf-8"?><request><fname>ORUN_CalcWeight</fname><sinacd>');
          var xmlOf = { '\u3042\u3044\u3046': '\u3042\u3044\u3046', '%': '%', '+': '+', '&': '&amp;' };
          var values = [];
          for (var text in xmlOf) {
            var escaped = encodeURIComponent(xmlOf[text]).length;
            for (var j = 0; j <= escaped; j++) {
              var value = 'a'.repeat(PIECE - head.length - j) + text + 'b'.repeat(2000);
              values.push(value);
              Flash.request('ORUN_CalcWeight', [['sinacd', value]], true);
            }
          }
          return JSON.stringify(values);
        })()
    )js"_qs);
    const QJsonArray values = QJsonDocument::fromJson(sent.toUtf8()).array();
    ASSERT_EQ(values.size(), 28 + 4 + 4 + 10);
    ASSERT_TRUE(testsupport::waitUntil([&] { return codes.size() >= values.size(); }, 60000))
        << codes.size() << " of " << values.size() << " arrived\n"
        << session.Log().Lines().filter(u"refused"_qs).join(u'\n').toStdString();
    for (qsizetype i = 0; i < values.size(); ++i)
        EXPECT_EQ(codes.value(i), values[i].toString()) << i;
}

} // namespace

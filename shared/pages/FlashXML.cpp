/*
 * Implements the base behaviour of a page handler. Execute waits until no program request is
 * pending, runs RunFunction for the request's number and, unless the subclass answered itself,
 * sends ResultXml through the page's answer function. The program's own requests build a request
 * record and script. Ask pushes the record onto the stack, runs the page function and waits in a
 * nested loop until the session stores the page's answer in Response and releases the slot. Script
 * failures arrive later through RunScript callbacks, which reach the handler only through self_.
 */
#include "shared/pages/FlashXML.h"

#include "shared/pages/FlashLog.h"
#include "shared/pages/FlashStack.h"
#include "shared/pages/PageScript.h"
#include "shared/text/Clock.h"

#include "platform/AnsiCodec.h"

#include <algorithm>

#include <memory>

namespace {

const QString kCodeInput = QStringLiteral("ORUN_CodeInput");
const QString kPartsInfo = QStringLiteral("ORUN_GetPartsInfo");

QString requestXml(const TFlashData &request)
{
    // The request's fname comes first, then each parameter in its order, all escaped by
    // XmlElement. The session compares this record's FunctionName with an incoming answer.
    QString xml = QLatin1String(flash::kXmlDeclaration) + QStringLiteral("<request>") +
                  flash::XmlElement(QStringLiteral("fname"), request.FunctionName);
    for (const auto &[name, value] : request.Params)
        xml += flash::XmlElement(name, value);
    return xml + QStringLiteral("</request>");
}

// The first byte of a text's stored form; 0 when it is empty.
std::uint8_t firstByte(const QString &text)
{
    // Encoded with the platform's ANSI codec, so a character stored as several bytes yields only
    // its first byte.
    const std::string bytes = platform::ansi::encode(text.toStdString());
    return bytes.empty() ? 0 : std::uint8_t(bytes[0]);
}

} // namespace

// self_ is shared with every pending script callback; it points at this handler until the
// destructor nulls it.
TFlashXML::TFlashXML(QString answerFunction)
    : self_(std::make_shared<TFlashXML *>(this)), answerFunction_(std::move(answerFunction))
{
}

// Nulling the shared pointer makes callbacks that arrive after destruction skip ErrorText.
TFlashXML::~TFlashXML()
{
    *self_ = nullptr;
}

void TFlashXML::Clear()
{
    ResultXml.clear();
    ErrorText.clear();
    ResultRows.clear();
    // Log is dropped too, so AddLog writes nothing until Log is set again.
    Log = nullptr;
}

void TFlashXML::AddLog(const QString &line) const
{
    if (Log)
        Log->Add(line);
}

void TFlashXML::SetFlashData(const TFlashData *data)
{
    Data = data;
    if (!data)
        return;
    // Answers and requests are logged with their direction; any other kind is not logged.
    if (data->Kind == 1)
        AddLog(QStringLiteral("Res→:") + data->XmlText);
    else if (data->Kind == 0)
        AddLog(QStringLiteral("←Req:") + data->XmlText);
}

bool TFlashXML::SendResult(const QString &xml)
{
    if (!Browser || !Browser->HasDocument())
        return false;
    const QString script =
        answerFunction_ + u'(' + ScriptString(QStringLiteral("0")) + QStringLiteral(", ") + ScriptString(xml) + u')';
    // The handler may be gone when the page reports back.
    QPointer<TFlashLog> log(Log);
    // The callback runs later, when the page has run the script. The log is reached through a
    // QPointer and the handler through self_, since either may be gone by then.
    Browser->RunScript(script, [log, self = self_](const QString &error) {
        if (error.isEmpty())
            return;
        if (*self)
            (*self)->ErrorText = error;
        if (log)
            log->Add(QStringLiteral("Res→ failed: ") + error);
    });
    // Logged at once, so true means only that the script was handed to the page.
    AddLog(QStringLiteral("Res→") + script);
    return true;
}

bool TFlashXML::CallPageFunction(const QString &script)
{
    // Logged even when no page is loaded and nothing runs.
    AddLog(QStringLiteral("Req→") + script);
    if (!Browser || !Browser->HasDocument())
        return false;
    QPointer<TQStack> stack(Stack);
    QPointer<TFlashLog> log(Log);
    // On a script error, the pending slot is released here instead of waiting for the 30 s
    // time-out.
    Browser->RunScript(script, [stack, log, self = self_](const QString &error) {
        if (error.isEmpty())
            return;
        if (*self)
            (*self)->ErrorText = error;
        if (log)
            log->Add(QStringLiteral("Req→ failed: ") + error);
        // The page will not answer: no need to wait for the time-out.
        if (stack)
            stack->Release();
    });
    return true;
}

bool TFlashXML::RunFunction(int)
{
    // The base class handles no number, so Execute returns false and sends nothing.
    return false;
}

bool TFlashXML::Execute()
{
    if (!Browser || !Data)
        return false;
    // A request of the program is answered first; this nests an event loop.
    if (Stack)
        Stack->WaitWhilePending();
    if (!RunFunction(Data->FunctionNo))
        return false;
    if (AnsweredItself())
        return true;
    return SendResult(ResultXml);
}

void TFlashXML::Ask(const TFlashData &request, const QString &script)
{
    // Emptied first, so an ask that gets no answer (busy slot, no page, failed script, time-out or
    // stop) leaves an empty response, which the callers read as nothing usable.
    if (Response)
        Response->clear();
    QPointer<TQStack> stack(Stack);
    // With the slot taken, the script is not run at all.
    if (stack && !stack->Push(&request))
        return;
    if (!CallPageFunction(script)) {
        if (stack)
            stack->Release();
        return;
    }
    if (stack)
        stack->WaitWhilePending();
}

int TFlashXML::RequestCodeInput(const QString &sinacd, const QString &catalogcd, QString &response, QString &message,
                                const QString &inputparts, const QString &stackpanel, const QString &position,
                                const QString &mode)
{
    // These two are the results whenever nothing usable comes back.
    message = QStringLiteral("処理中にエラーが発生しました");
    int result = -999;
    response.clear();
    // With no stack, or a request already pending, it returns -999 without asking the page.
    if (!Stack || Stack->Waiting())
        return result;

    TFlashData request;
    request.Kind = 0;
    request.FunctionName = kCodeInput;
    request.Params = {{QStringLiteral("sinacd"), sinacd},
                      {QStringLiteral("catalogcd"), catalogcd},
                      {QStringLiteral("mode"), mode},
                      {QStringLiteral("inputparts"), inputparts},
                      {QStringLiteral("stackpanel"), stackpanel},
                      {QStringLiteral("position"), position}};
    request.XmlText = requestXml(request);
    // The script arguments are the quoted values in parameter order: sinacd, catalogcd, mode,
    // inputparts, stackpanel, position. This order differs from the method's own parameter order,
    // where mode comes last.
    QString script = kCodeInput + u'(';
    for (qsizetype i = 0; i < request.Params.size(); ++i)
        script += (i ? QStringLiteral(", ") : QStringLiteral("")) + ScriptString(request.Params[i].second);
    Ask(request, script + u')');

    response = Response ? *Response : QString();
    const auto elements = flash::ChildElements(response, QStringLiteral("response"));
    if (!elements)
        return result;
    const QString *fname = flash::FindValue(*elements, QStringLiteral("fname"));
    // An answer without fname is accepted; one naming another function is not.
    if (fname && *fname != kCodeInput)
        return result;
    const QString *status = flash::FindValue(*elements, QStringLiteral("status"));
    if (!status)
        return result;
    // An empty status keeps -999, a number becomes the result, and other text gives -998. For
    // example, status "3" gives 3 and status "x" gives -998.
    if (!status->isEmpty()) {
        bool ok = false;
        const int value = status->toInt(&ok);
        result = ok ? value : -998;
    }
    // A message element, even an empty one, overrides the status with 0. For example, status "3"
    // plus an empty message returns 0 with the preset message kept.
    if (const QString *text = flash::FindValue(*elements, QStringLiteral("message"))) {
        if (!text->isEmpty())
            message = *text;
        result = 0;
        AddLog(QStringLiteral("ORUN_SendRequest OK"));
    }
    return result;
}

int TFlashXML::RequestPartsInfo(brixo::TOrunParts &part, const QString &typeid_, QString &response)
{
    response.clear();
    if (!Stack || Stack->Waiting())
        return -1;

    TFlashData request;
    request.Kind = 0;
    request.FunctionName = kPartsInfo;
    request.Params = {{QStringLiteral("typeid"), typeid_}};
    request.XmlText = requestXml(request);
    // The callers pass a digit; anything else goes in as a string literal.
    const bool digits = !typeid_.isEmpty() &&
                        std::all_of(typeid_.begin(), typeid_.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    Ask(request, kPartsInfo + u'(' + (digits ? typeid_ : ScriptString(typeid_)) + u')');

    response = Response ? *Response : QString();
    const auto elements = flash::ChildElements(response, QStringLiteral("response"));
    if (!elements)
        return -1;
    const QString *fname = flash::FindValue(*elements, QStringLiteral("fname"));
    // Unlike RequestCodeInput, the answer here must name the function.
    if (!fname || *fname != kPartsInfo)
        return -1;

    static const QString kNeeded[] = {QStringLiteral("mode"),        QStringLiteral("navicode"),
                                      QStringLiteral("sinacd"),      QStringLiteral("catalogcd"),
                                      QStringLiteral("partsname"),   QStringLiteral("page"),
                                      QStringLiteral("checkstatus"), QStringLiteral("inputparts"),
                                      QStringLiteral("stackpanel"),  QStringLiteral("position")};
    // All ten elements must be present, though they may be empty; weight is optional.
    for (const QString &name : kNeeded)
        if (!flash::FindValue(*elements, name))
            return -1;
    // Dereferences without a check; the loop above has made sure each name it reads exists.
    const auto text = [&](const QString &name) { return *flash::FindValue(*elements, name); };

    // Filled in a copy, so that an answer that does not read leaves the part
    // in hand as it was.
    brixo::TOrunParts filled = part;
    filled.mode.set(firstByte(text(QStringLiteral("mode"))));
    filled.navicode.setText(text(QStringLiteral("navicode")));
    filled.sinacd.setText(text(QStringLiteral("sinacd")));
    const QString catalogcd = text(QStringLiteral("catalogcd"));
    // A catalogue code starting with NAVI- or PELT- goes to DesignCode; catalogcd then takes
    // sinacd's bytes and mode becomes '1'. Any other code is kept as catalogcd with mode '0'.
    // Either way, this replaces the mode the page sent.
    if (catalogcd.startsWith(QStringLiteral("NAVI-")) || catalogcd.startsWith(QStringLiteral("PELT-"))) {
        filled.DesignCode.setText(catalogcd);
        filled.catalogcd.setBytes(filled.sinacd.bytes());
        filled.mode.setCh('1');
    } else {
        filled.catalogcd.setText(catalogcd);
        filled.mode.setCh('0');
    }
    filled.partsname.setText(text(QStringLiteral("partsname")));
    filled.page.setText(text(QStringLiteral("page")));
    filled.checkstatus.set(firstByte(text(QStringLiteral("checkstatus"))));
    filled.inputparts.setText(text(QStringLiteral("inputparts")));
    filled.stackpanel.setText(text(QStringLiteral("stackpanel")));
    filled.position.setText(text(QStringLiteral("position")));

    // The stamp has twelve digits, two each for year, month, day, hour, minute and second. It
    // comes from Clock when set, otherwise from the system clock.
    const QString stamp = (Clock ? *Clock : TClock::system()).now().toString(QStringLiteral("yyMMddHHmmss"));
    // The creation stamp is written only once; the update stamp on every fill.
    if (filled.CreatedStamp.bytes().empty())
        filled.CreatedStamp.setText(stamp);
    filled.UpdatedStamp.setText(stamp);
    // A weight out of the field's range is not known (0): the drawing job
    // then weighs the code again.
    int weight = 0;
    if (const QString *w = flash::FindValue(*elements, QStringLiteral("weight"))) {
        bool ok = false;
        const int value = w->toInt(&ok);
        // For example, "70000", "-1" and "abc" all give 0.
        if (ok && value >= 0 && value <= 65535)
            weight = value;
    }
    filled.weight.set(std::uint16_t(weight));
    // The part in hand changes only here, after every required element has read.
    part = std::move(filled);
    return 0;
}

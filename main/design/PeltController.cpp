/*
 * Runs the bracket design screen. Construction starts a flash session and routes its log to the
 * view while the maintenance tools show. Each page request gets a fresh TPeltScreenXML handler.
 * The modified flag is cleared once, after the page has loaded and its start request has been
 * answered, in either order. When the page hands the design to a parts screen that opened, the tab
 * closes without the save prompt. The newest controller is kept in a weak pointer for
 * LastPeltController.
 */
#include "main/design/PeltController.h"

#include "shared/pages/FlashMessages.h"
#include "shared/records/BrixoRWFile.h"
#include "shared/status/WorkStatus.h"

#include <QPointer>
#include <QUrl>

namespace {

// A QPointer, so it becomes null by itself when that controller is destroyed.
QPointer<TPeltController> lastPelt;

// The function name goes in as fname, then each key/value pair becomes its own element in the
// given order.
QString peltRequest(const QString &name, const QList<QPair<QString, QString>> &params)
{
    QString xml = QStringLiteral("<request>") + flash::XmlElement(QStringLiteral("fname"), name);
    for (const auto &[key, value] : params)
        xml += flash::XmlElement(key, value);
    return xml + QStringLiteral("</request>");
}

} // namespace

// The bracket page's handler as the screen runs it: the start request tells
// the screen once its answer went out.
class TPeltScreenXML : public TPeltXML {
public:
    explicit TPeltScreenXML(TPeltController &screen) : screen_(&screen) {}

protected:
    // Only the start request is handled here: its result is sent by this handler, so the
    // controller can be told after the answer went out. answered_ is set even when sending failed,
    // so AnsweredItself reports the request as already answered.
    bool RunFunction(int functionNo) override
    {
        if (functionNo != TPeltController::kGetInitParam)
            return TPeltXML::RunFunction(functionNo);
        if (!TPeltXML::RunFunction(functionNo))
            return false;
        const bool ok = SendResult(ResultXml);
        answered_ = true;
        if (ok && screen_)
            screen_->startAnswered();
        return ok;
    }
    bool AnsweredItself() const override { return answered_ || TPeltXML::AnsweredItself(); }

private:
    QPointer<TPeltController> screen_;
    bool answered_ = false;
};

TPeltController *LastPeltController()
{
    return lastPelt.data();
}

TPeltController::TPeltController(TPeltContext context, TPeltView &view, TDesignWorkLink &work, IPeltWorkLink *pages,
                                 const QString &inputParts, QObject *parent)
    : TDesignScreenController(view, work, QStringLiteral("ブラケット設計支援"), parent), ctx_(std::move(context)),
      view_(view), pages_(pages), inputParts_(inputParts)
{
    StartSession(1, false);
    // The bridge lines reach the memo only while the maintenance tools show.
    TFlashLog &log = Session().Log();
    // While DebugShown is false, lines are dropped, not buffered. The memo shows only what arrives
    // after the tools are shown.
    connect(&log, &TFlashLog::lineAdded, this, [this](const QString &line) {
        if (DebugShown)
            view_.AppendLog(line);
    });
    connect(&log, &TFlashLog::cleared, this, [this] { view_.ClearLog(); });
    lastPelt = this;
}

TPeltController::~TPeltController() = default;

QStringList TPeltController::SampleRequests()
{
    using P = QList<QPair<QString, QString>>;
    return {
        peltRequest(QStringLiteral("PELT_GetPltFormLimit"), P{{"tval", ""}, {"matecd", ""}}),
        peltRequest(QStringLiteral("PELT_GetTLimit"), P{{"size", ""}, {"prm", ""}}),
        peltRequest(QStringLiteral("PELT_GetDLimit"), P{{"seido", ""}, {"dia", ""}}),
        peltRequest(QStringLiteral("PELT_GetHoleDia"), P{{"size", ""}, {"prm", ""}}),
        peltRequest(QStringLiteral("PELT_Mount_Type_Rotate"), P{{"mount_type", "N2FP"}}),
        peltRequest(QStringLiteral("PELT_T_AT_Height"), P{{"t_val", ""}}),
        peltRequest(QStringLiteral("PELT_GetPattern_Sensor"), P{{"mount_type", "N2HP"}}),
        peltRequest(QStringLiteral("PELT_GetSensor_Hako_Bkt"), P{{"mount_type", "N1NP"},
                                                                 {"base_type", "1LH"},
                                                                 {"main_type", "H"},
                                                                 {"kakou_type", "S"},
                                                                 {"seido_type", "N"}}),
        peltRequest(QStringLiteral("PELT_GetHako_Sensor_Dtl"), P{{"seq", "920"}}),
        peltRequest(QStringLiteral("PELT_GetTargetInfo"), P{{"kind", "1"}, {"seq", "920"}, {"rod_def_dir", ""}}),
    };
}

void TPeltController::FormCreate()
{
    DebugShown = false;
    view_.ShowMaintenanceTabs(false);
}

QString TPeltController::DesignPageFile() const
{
    return ProgramFolder() + QStringLiteral("/pelt/PELT.html");
}

void TPeltController::PageLoaded(bool ok)
{
    if (!ok)
        return;
    pageLoaded_ = true;
    clearModifiedWhenStarted();
}

void TPeltController::startAnswered()
{
    startAnswered_ = true;
    clearModifiedWhenStarted();
}

// Called from both PageLoaded and startAnswered, and whichever comes last clears the flag.
// started_ limits this to one time, so later edits by the user are never cleared here.
void TPeltController::clearModifiedWhenStarted()
{
    // The page's own start request is no work of the user's.
    if (started_ || !pageLoaded_ || !startAnswered_)
        return;
    started_ = true;
    ClearModified();
}

bool TPeltController::FormCloseQuery()
{
    BlankAndWait(300);
    return true;
}

brixo::PartFileEnv TPeltController::PartFiles() const
{
    // A PartFiles function from the context replaces the whole environment, dialogs included.
    // Otherwise the environment derived from the status gets the context's FileDialogs.
    if (ctx_.PartFiles)
        return ctx_.PartFiles();
    brixo::PartFileEnv env = PartFileEnvOf(Status(), ProgramFolder());
    env.dialogs = ctx_.FileDialogs;
    return env;
}

std::unique_ptr<TFlashXML> TPeltController::CreateHandler()
{
    // A new handler is made for each request. State that must last between requests, such as the
    // bracket file, is kept on this controller.
    auto handler = std::make_unique<TPeltScreenXML>(*this);
    Session().Connect(*handler);
    handler->WorkWindow = pages_;
    handler->DesignForm = this;
    return handler;
}

void TPeltController::HandedOver(bool opened)
{
    // At the tab limit no parts screen took the design: it stays here.
    if (!opened || !Alive())
        return;
    DesignWork().SetSkipConfirm(true);
    DesignWork().CloseTabLater();
}

void TPeltController::sbtnErrPeltClick()
{
    ReportError(QStringLiteral("2"), QStringLiteral("PELT"));
}

void TPeltController::plTopMouseDown(bool leftButton, Qt::KeyboardModifiers modifiers)
{
    // All three modifiers must be held; holding others as well does not stop the toggle.
    const Qt::KeyboardModifiers chord = Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;
    if (leftButton && (modifiers & chord) == chord)
        ToggleMaintenanceTools();
}

void TPeltController::ToggleMaintenanceTools()
{
    // Works only for a maintenance customer listed in Control.ini. Hiding the tools also clears
    // the session log.
    if (!IsMaintenanceCustomer(Status(), ctx_.ControlIni))
        return;
    DebugShown = !DebugShown;
    view_.ShowMaintenanceTabs(DebugShown);
    if (!DebugShown)
        Session().Log().Clear();
}

void TPeltController::sbtnGoClick(const QString &requestXml)
{
    if (!DebugShown)
        return;
    // The text is wrapped with the flash marker and percent-encoded, so it takes the same path as
    // a message from the page.
    HandlePageMessage(QLatin1String(flash::kMarker) + QString::fromLatin1(QUrl::toPercentEncoding(requestXml)));
}

void TPeltController::btnMemClearClick()
{
    Session().Log().Clear();
}

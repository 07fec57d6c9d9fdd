/*
 * Each order-screen service is taken from the context and, where the context names none, from the
 * program's own through the screencontext helpers. Two shared steps are built on these: a message
 * box under the screen's caption, and the error report wired to this screen's internet check,
 * messages and document opener. No accessor caches its result, so every call reads the context
 * again.
 */
#include "main/orders/OrderScreenContext.h"

#include "shared/sql/RemoteSql.h"
#include "shared/status/ErrorReport.h"
#include "shared/status/ScreenContext.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/CommSystem.h"

platform::UserInterface &TOrderScreenSeams::ui() const
{
    return screencontext::UiOr(ctx_.Ui);
}

const TClock &TOrderScreenSeams::clock() const
{
    return screencontext::ClockOr(ctx_.Clock);
}

TWorkStatus *TOrderScreenSeams::status() const
{
    return screencontext::StatusOr(ctx_.Status);
}

TRemoteSql &TOrderScreenSeams::sql() const
{
    // The status found by status() is handed over, so a context that names a Status but no Sql
    // uses that status's session.
    return screencontext::SqlOr(ctx_.Sql, status());
}

bool TOrderScreenSeams::checkInternet() const
{
    return screencontext::CheckInternetOr(ctx_.CheckInternet, status());
}

QString TOrderScreenSeams::programFolder() const
{
    return screencontext::ProgramFolderOr(ctx_.ProgramFolder, status());
}

platform::MessageAnswer TOrderScreenSeams::tell(platform::MessageKind kind, const QString &text,
                                                platform::MessageButtons buttons) const
{
    platform::MessageRequest request;
    request.kind = kind;
    request.caption = caption_;
    request.text = text;
    request.buttons = buttons;
    return ui().showMessage(request);
}

void TOrderScreenSeams::reportError(const QString &page, const QString &code) const
{
    brixo::TErrorReportContext report;
    report.CheckInternet = [this] { return checkInternet(); };
    report.Inform = [this](const QString &text) { tell(platform::MessageKind::Information, text); };
    report.Open = [this](const QString &target) {
        // An opener given in the context is used instead of the system's. A start that fails is
        // shown as an error message and is not thrown.
        const platform::StartResult result =
            ctx_.OpenDocument ? ctx_.OpenDocument(target) : platform::openDocument(target);
        if (!result.started)
            tell(platform::MessageKind::Error, FailedStartText(target, result));
    };
    report.ProgramFolder = programFolder();
    brixo::ReportError(report, page, code);
}

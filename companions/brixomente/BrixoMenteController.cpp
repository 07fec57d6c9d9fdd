/*
 * Drives the association tool without its window. FormCreate takes the switch from the second
 * argument and shows the starting status, and FormActivate does the work once. For kSetExt it
 * registers each entry of kTypes. For any other Command it removes each entry, and only where the
 * association resolves to ProgramPath. Working stays true from the start of the work until finish
 * has waited, so the window can refuse to close meanwhile. A thrown error is logged and shown on
 * the status line, and the close button is enabled but the window stays open. All pauses go
 * through wait.
 */
#include "companions/brixomente/BrixoMenteController.h"

#include "platform/FileAssociations.h"
#include "shared/text/BrixoError.h"
#include "shared/text/CommSystem.h"
#include "shared/text/CommWait.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

namespace {

// Both switches are compared after toUpper, so "/set_ext" also matches kSetExt.
const QString kSetExt = QStringLiteral("/SET_EXT");
const QString kDelExt = QStringLiteral("/DEL_EXT");

struct PartFileType {
    const char *Extension;
    const char *ProgId;
    const char *Description;
};

// Each row holds the extension without its dot, the ProgId and the description. Both loops in
// FormActivate walk the rows in this order.
const PartFileType kTypes[] = {
    {"nvf", "BrixoNVF", "ﾌﾞﾘｸｿ部品ﾌｧｲﾙ"},
    {"bkt", "BrixoBKT", "ﾌﾞﾗｹｯﾄソルテアﾁｮｲｽ"},
};

// Needs a non-empty, absolute a and a non-empty b. The cleaned texts are compared first, so
// "/x/../y/p" equals "/y/p". After that the canonical paths are compared, which resolve links;
// these are empty for files that do not exist, so such paths never match there.
bool samePath(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty() || !QDir::isAbsolutePath(a))
        return false;
    if (QDir::cleanPath(a) == QDir::cleanPath(b))
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

TBrixoMenteController::TBrixoMenteController(TBrixoMenteContext context, TBrixoMenteView &view)
    : ctx_(std::move(context)), view_(view)
{
}

QString TBrixoMenteController::ProgramPath() const
{
    // cleanPath drops the doubled slash when ProgramFolder ends in "/", and it resolves any ".."
    // in the folder.
    return QDir::cleanPath(ctx_.ProgramFolder + QStringLiteral("/BrixoW"));
}

bool TBrixoMenteController::FormCreate(const QStringList &arguments)
{
    // arguments[0] is the program itself, so a call with no switch returns false.
    if (arguments.size() < 2)
        return false;
    // Command is kept for FormActivate. Any switch other than the two returns false below.
    Command = arguments[1].toUpper();
    if (Command == kSetExt) {
        view_.SetStatus(QStringLiteral("拡張子(.nvf .bkt)を「ブリクソ」に関連付けしています..."));
        return true;
    }
    if (Command == kDelExt) {
        view_.SetStatus(QStringLiteral("拡張子(.nvf .bkt)の関連付けを解除しています..."));
        return true;
    }
    return false;
}

void TBrixoMenteController::FormActivate()
{
    // Done is set before any work, so a second activation (the window shown again) does nothing.
    if (Done)
        return;
    Done = true;
    // Working is set before Repaint, so the close box is already refused while the status line is
    // drawn.
    Working = true;
    view_.Repaint();
    try {
        if (Command == kSetExt) {
            for (const PartFileType &t : kTypes)
                RegisterExtension(QString::fromUtf8(t.Extension), QString::fromUtf8(t.ProgId),
                                  QString::fromUtf8(t.Description));
            view_.SetStatus(QStringLiteral("関連付けが正常に終了しました"));
        } else {
            for (const PartFileType &t : kTypes)
                removeOne(QString::fromUtf8(t.Extension), QString::fromUtf8(t.ProgId));
        }
        // finish runs only on success; after an exception the window is left open for the user to
        // close.
        finish();
    } catch (const std::exception &e) {
        // The reason goes to the log; the window stays open to be closed.
        qWarning("BrixoMente: %s", e.what());
        // Clearing Working lets closeEvent accept the user's close.
        Working = false;
        view_.SetStatus(QStringLiteral("例外エラーが発生しました"));
        view_.EnableClose();
    }
}

void TBrixoMenteController::removeOne(const QString &Extension, const QString &ProgId)
{
    const QString dotted = QStringLiteral(".") + Extension;
    // "Error" from GetAssociatedProgram is taken as "no association", so there is nothing to
    // remove and no status is shown.
    if (GetAssociatedProgram(dotted) == QLatin1String("Error"))
        return;
    // An association owned by another program is left alone; the message is held for one second so
    // it can be read.
    if (!IsOurs(dotted)) {
        view_.SetStatus(QStringLiteral("拡張子%1は、「ブリクソ」に関連付けされていません！").arg(dotted));
        wait(1000);
        return;
    }
    // A false result becomes a TBrixoError. FormActivate catches it, and the remaining types are
    // not processed.
    if (!RemoveAssociation(Extension, ProgId))
        throw TBrixoError(QStringLiteral("拡張子%1の関連付けを解除できません").arg(dotted));
    view_.SetStatus(QStringLiteral("拡張子%1の関連付けを解除しました").arg(dotted));
    // The pause keeps each step's status on screen before the next one replaces it.
    wait(500);
}

void TBrixoMenteController::finish()
{
    // Close is enabled before the pause, but Working is still true, so closeEvent still refuses
    // the close during the wait.
    view_.EnableClose();
    wait(500);
    Working = false;
    // Working was cleared just before, so the close that CloseForm starts is accepted.
    view_.CloseForm();
}

void TBrixoMenteController::RegisterExtension(const QString &Extension, const QString &ProgId,
                                              const QString &Description)
{
    // An extension that already has any association is skipped, so another program's association
    // is never overwritten.
    if (GetAssociatedProgram(QStringLiteral(".") + Extension) != QLatin1String("Error"))
        return;
    // A type that could not be written is a failure, not a success to report.
    if (!RegisterFileType(ProgramPath(), Extension, ProgId, Description))
        throw TBrixoError(QStringLiteral("拡張子.%1を関連付けできません").arg(Extension));
}

bool TBrixoMenteController::RemoveAssociation(const QString &Extension, const QString &ProgId)
{
    // NotWritten maps to false, and the caller throws its own message. Any other failure throws
    // with the result's error text.
    const auto result = platform::FileAssociations().removeAssociation(Extension, ProgId);
    if (result.status == platform::FileAssociations::Result::NotWritten)
        return false;
    if (!result.ok())
        throw TBrixoError(result.error);
    return true;
}

bool TBrixoMenteController::IsOurs(const QString &Extension) const
{
    // An empty or relative associated path makes samePath false, so the extension does not count
    // as ours.
    return samePath(platform::FileAssociations().associatedProgram(Extension), ProgramPath());
}

void TBrixoMenteController::wait(int milliseconds)
{
    // A Wait set in the context replaces WaitWithMessages for every pause.
    if (ctx_.Wait)
        ctx_.Wait(milliseconds);
    else
        WaitWithMessages(milliseconds);
}

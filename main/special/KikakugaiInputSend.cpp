// The request dialog's server work: a new request or a change of conditions
// sent online, and the revision history of a request.
#include "main/special/KikakugaiInputController.h"
#include "main/special/KikakugaiInputSql.h"
#include "shared/records/CommParts.h"
#include "shared/sql/RemoteSql.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/Clock.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace {

// Warnings raised here go under this category, so a failed drawing upload can be picked out of the
// log apart from other messages.
Q_LOGGING_CATEGORY(lcKikakugaiSend, "brixo.kikakugai.send")

} // namespace

bool TKikakugaiInputController::SendOnline()
{
    const QString pdf = DrawingPdfPath;
    // The drawing is checked before any server work, so a missing or moved PDF leaves no half-made
    // request on the server.
    if (pdf.isEmpty() || !QFileInfo(pdf).isFile()) {
        tell(platform::MessageKind::Error, QStringLiteral("見積図面PDFファイルが見つかりません。\r\n") + pdf);
        return false;
    }
    const platform::BusyCursor hourglass;
    brixo::TBrixoMitumori &r = *Request;
    const TProfileBlock customer = Customer ? *Customer : TProfileBlock();
    // Cleared on every send and set only when the drawing upload fails; the send still returns
    // true in that case.
    uploadFailed_ = false;
    try {
        TRemoteSql &session = sql();
        QString number = r.UKE_NO;
        if (Mode == TInputMode::NewRequest) {
            // An empty result leaves the sequence text empty, and InquiryNumber then throws rather
            // than build a number from nothing.
            const auto seq = session.execute({kikakugai::ListSeqSql()}, {{QStringLiteral("SEQ")}});
            number = kikakugai::InquiryNumber(clock().now().date(),
                                              seq.empty() ? QString() : seq[0].value(0, QStringLiteral("SEQ")));
        }
        // One time is taken here and written both to the list row and to the change of conditions,
        // after the number is known.
        RequestTime = clock().now();
        if (Mode == TInputMode::NewRequest) {
            session.execute({kikakugai::NewListSql(number, r, customer, RequestTime)}, {});
            // The request keeps its new number only once the list row is inserted; the detail row
            // and drawing upload then use it.
            r.UKE_NO = number;
            if (List)
                List->SetReselectNumber(number);
            const auto seq = session.execute({kikakugai::DetailSeqSql()}, {{QStringLiteral("SEQ")}});
            const QString detailKey = seq.empty() ? QString() : seq[0].value(0, QStringLiteral("SEQ"));
            // The server learns the drawing's file name only: the path names
            // the user's home folder.
            session.execute(kikakugai::NewDetailSql(number, detailKey, r, QFileInfo(pdf).fileName(),
                                                    Part ? brixo::PackDrawingTitleFields(*Part) : QString()),
                            {});
            // The detail key is kept on the request because a later change of conditions finds the
            // detail row through r.SEQ.
            r.SEQ = detailKey;
            try {
                session.upload(kikakugai::DrawingUpload(detailKey, pdf));
            } catch (const std::exception &e) {
                // The request stands without its drawing; the user is told to
                // send it by FAX.
                uploadFailed_ = true;
                qCWarning(lcKikakugaiSend) << "drawing upload of" << number << "failed:" << ErrorMessageOf(e);
                AddLog(QStringLiteral("特注図面の送信に失敗しました：") + ErrorMessageOf(e));
            }
            // The revision statements come first and ListedSql last in one batch, so the list row
            // keeps status "0" until that batch runs.
            QStringList last;
            if (List)
                List->AddRevisionSql(number, loginId(), last, QStringLiteral("新規見積依頼"), QString::number(r.VER));
            last << kikakugai::ListedSql(number);
            session.execute(last, {});
        } else {
            // The revision records VER + 1 because the change statement itself raises VER by one
            // on the server.
            QStringList change = kikakugai::ChangeConditionsSql(number, r, customer, RequestTime, sysVersionNo());
            if (List)
                List->AddRevisionSql(number, loginId(), change, QStringLiteral("見積条件変更"),
                                     QString::number(r.VER + 1));
            session.execute(change, {});
        }
        return true;
    } catch (const std::exception &e) {
        // In a new request the statements already executed stay on the server; the error is
        // logged, shown and the send reports false.
        AddLog(ErrorMessageOf(e));
        showError(e);
        return false;
    }
}

// Builds the history text one line per revision row, newest first as the query orders it; a
// failing query shows its error and gives an empty text.
QString TKikakugaiInputController::LoadRevisionHistory(const QString &number)
{
    QStringList lines;
    try {
        const auto sets = sql().execute({kikakugai::RevisionHistorySql(number)}, {kikakugai::RevisionHistoryFields()});
        if (!sets.empty())
            for (int row = 0; row < sets[0].Rows.size(); ++row)
                lines << kikakugai::RevisionLine(sets[0].value(row, QStringLiteral("KOUSINTIME")),
                                                 sets[0].value(row, QStringLiteral("VER")),
                                                 sets[0].value(row, QStringLiteral("LOGINID")),
                                                 sets[0].value(row, QStringLiteral("REVISION")));
    } catch (const std::exception &e) {
        showError(e);
    }
    // Lines are joined with a bare newline; no rows give an empty string.
    return lines.join(u'\n');
}

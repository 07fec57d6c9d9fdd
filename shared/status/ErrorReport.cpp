/*
 * Sends the user to the maker's error-report form when the internet check passes. Otherwise it
 * shows the communication-card message and opens the card's PDF. Every callback in the context is
 * optional, and each missing one is simply skipped.
 */
#include "shared/status/ErrorReport.h"

#include "shared/status/MakerHosts.h"

#include <QDir>
#include <QUrlQuery>

namespace brixo {

const char *const kCommunicationCardMessage =
    "インターネットに接続できませんでした\r\nお手数ですが、次に表示する「コミュニケーションカード」を印刷して\r\n"
    "内容記入のうえ、受付デスクへFAXしてください。\r\n\r\n（その際、エラー内容の分かる画面コピーなどを添付して"
    "頂けますと\r\n　エラー内容把握の上で大変助かります。）";
const char *const kCommunicationCardFile = "pdf/コミュニケーションカード（お問合せ用ＦＡＸフォーム）.pdf";

QUrl ErrorReportUrl(const QString &host, const QString &page, const QString &code)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setAuthority(host);
    url.setPath(QStringLiteral("/kapa1/mailform/errform.php"));
    // Encoded here rather than by QUrlQuery, which leaves "+" as it is (a
    // blank to the form's reader).
    const auto encoded = [](const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    QUrlQuery query;
    // The page group comes first and the catalogue code second in the query.
    query.addQueryItem(QStringLiteral("page"), encoded(page));
    query.addQueryItem(QStringLiteral("CATALOGCODE"), encoded(code));
    url.setQuery(query);
    return url;
}

void ReportError(const TErrorReportContext &context, const QString &page, const QString &code)
{
    // A context without a check counts as offline.
    if (!context.CheckInternet || !context.CheckInternet()) {
        // The message is shown before the card is opened, so the user reads what to do with the
        // form first.
        if (context.Inform)
            context.Inform(QString::fromUtf8(kCommunicationCardMessage));
        if (context.Open)
            context.Open(QDir(context.ProgramFolder).filePath(QString::fromUtf8(kCommunicationCardFile)));
        return;
    }
    // An empty host falls back to the running program's production host.
    const QString host = context.Host.isEmpty() ? MakerHosts().Production : context.Host;
    if (context.Open)
        context.Open(ErrorReportUrl(host, page, code).toString(QUrl::FullyEncoded));
}

} // namespace brixo

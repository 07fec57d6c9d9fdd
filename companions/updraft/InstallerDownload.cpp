/*
 * Carries out the updater's three HTTP exchanges on top of platform::httpSend. Each one starts
 * from request(), which adds the shared headers, proxy, CA file and connect timeout, and then sets
 * its own total timeout and callbacks. HeadInstaller probes the address and may move it once along
 * a 302. GetInstaller streams the body into the caller's file and compares the count with an
 * announced length. GetSignature keeps its small body in memory.
 */
#include "companions/updraft/InstallerDownload.h"

#include "platform/CodeSignature.h"
#include "platform/HttpClient.h"

#include <QFileDevice>
#include <QUrl>

namespace {

const char *const kUserAgent = "Mozilla/3.0 (compatible; Indy Library)";
const char *const kAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
constexpr long kConnectTimeoutMs = 10000;
constexpr long kHeadTimeoutMs = 30000;
// Installers run to hundreds of megabytes: a slow line may take long, but a
// line that stops sending ends the transfer.
constexpr long kInstallerTimeoutMs = 4L * 3600 * 1000;
constexpr long kStallTimeoutMs = 60000;

// The proxy host is trimmed, so a host of only spaces becomes empty; the other proxy fields pass
// as given.
platform::HttpRequest request(platform::HttpMethod method, const QString &url, const TDownloadConnection &c)
{
    platform::HttpRequest r;
    r.method = method;
    r.url = url.toStdString();
    r.headers = {{"User-Agent", kUserAgent}, {"Accept", kAccept}};
    r.proxyHost = c.ProxyHost.trimmed().toStdString();
    r.proxyPort = c.ProxyPort;
    r.proxyUser = c.ProxyUserName.toStdString();
    r.proxyPassword = c.ProxyPassWord.toStdString();
    r.caFile = c.CaFile.toStdString();
    r.connectTimeoutMs = kConnectTimeoutMs;
    return r;
}

// A request that never got an answer gives the transport's error text. An answer without a status
// line falls back to its code; for example, status 404 gives "HTTP 404".
QString failureText(const platform::HttpResult &result)
{
    if (!result.transported())
        return QString::fromStdString(result.errorText);
    return result.statusLine.empty() ? QStringLiteral("HTTP %1").arg(result.status)
                                     : QString::fromStdString(result.statusLine);
}

// A missing, unparsable, zero or negative length gives 0, the value for none announced. For
// example, "1048576" gives 1048576, while "abc" or "-5" give 0.
qint64 announcedLength(const platform::HttpResult &result)
{
    bool ok = false;
    const qint64 length = QString::fromStdString(result.header("Content-Length").value_or("")).toLongLong(&ok);
    return ok && length > 0 ? length : 0;
}

} // namespace

THeadResult HeadInstaller(const QString &url, const TDownloadConnection &connection, const TProgressHandler &progress)
{
    THeadResult head;
    head.Url = url;
    for (int attempt = 0; attempt < 2; ++attempt) {
        platform::HttpRequest r = request(platform::HttpMethod::Head, head.Url, connection);
        r.maxRedirects = 0;
        r.timeoutMs = kHeadTimeoutMs;
        if (progress)
            r.progress = [&](const platform::HttpProgress &) { return progress(0); };
        const platform::HttpResult result = platform::httpSend(r);
        if (!result.statusLine.empty())
            head.Log << QString::fromStdString(result.statusLine);
        if (result.isSuccess()) {
            head.Found = true;
            head.ContentLength = announcedLength(result);
            return head;
        }
        head.Error = failureText(result);
        const QString location = QString::fromStdString(result.header("Location").value_or(""));
        // Only the first answer may redirect, and only as a transported 302 that names a Location.
        // Any other failure returns with Error already set.
        if (attempt > 0 || !result.transported() || result.status != 302 || location.isEmpty())
            return head;
        const QUrl from(head.Url);
        const QUrl to = from.resolved(QUrl(location));
        // An https address may only move to https; an http address may move to any valid address.
        if (!to.isValid() || (from.scheme().compare(u"https", Qt::CaseInsensitive) == 0 && to.scheme() != u"https")) {
            head.Error = QStringLiteral("転送先のアドレスが正しくありません：") + location;
            return head;
        }
        head.Url = to.toString();
    }
    return head;
}

TFileResult GetInstaller(const QString &url, qint64 headLength, QFileDevice &file,
                         const TDownloadConnection &connection, const TProgressHandler &progress)
{
    TFileResult out;
    bool writeFailed = false;
    platform::HttpRequest r = request(platform::HttpMethod::Get, url, connection);
    r.timeoutMs = kInstallerTimeoutMs;
    r.stallTimeoutMs = kStallTimeoutMs;
    // Each chunk is written as it arrives. A short write marks the failure and answers false to
    // end the transfer, and Received counts only bytes that reached the file.
    r.bodySink = [&](std::string_view bytes) {
        if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
            writeFailed = true;
            return false;
        }
        out.Received += qint64(bytes.size());
        return true;
    };
    r.progress = [&](const platform::HttpProgress &) { return !progress || progress(out.Received); };
    const platform::HttpResult result = platform::httpSend(r);
    out.StatusLine = QString::fromStdString(result.statusLine);
    if (!file.flush())
        writeFailed = true;
    // The GET's own Content-Length wins over the HEAD's. For example, with none on the GET and
    // 5000 from the HEAD, receiving 4999 bytes is an error.
    const qint64 expected = announcedLength(result) > 0 ? announcedLength(result) : headLength;
    if (writeFailed)
        out.Error = QStringLiteral("ファイルに書き込めません：") + file.fileName() + QStringLiteral("\r\n") +
                    file.errorString();
    else if (!result.transported() || result.status != 200)
        out.Error = failureText(result);
    else if (expected > 0 && out.Received != expected)
        out.Error = QStringLiteral("ダウンロードしたファイルの大きさが違います（%1 / %2 バイト）")
                        .arg(out.Received)
                        .arg(expected);
    else
        out.Ok = true;
    return out;
}

TSignatureResult GetSignature(const QString &url, const TDownloadConnection &connection)
{
    TSignatureResult out;
    platform::HttpRequest r = request(platform::HttpMethod::Get, url, connection);
    r.timeoutMs = kHeadTimeoutMs;
    // Answers false once more than kMaxSignatureBytes have arrived, so an oversized answer ends
    // the request.
    r.progress = [](const platform::HttpProgress &p) { return p.downloaded <= platform::kMaxSignatureBytes; };
    const platform::HttpResult result = platform::httpSend(r);
    if (result.status != 200 || !result.transported()) {
        out.Error = QStringLiteral("署名ファイルを取得できません：") + url + QStringLiteral("\r\n") + failureText(result);
        return out;
    }
    out.Ok = true;
    out.Signature = QByteArray::fromStdString(result.body);
    return out;
}

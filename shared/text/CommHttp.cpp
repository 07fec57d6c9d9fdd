/*
 * Fetches a URL as text through platform::httpSend and finds a proxy to use. HttpGetText refuses
 * https without UseSSL and bounds both time-outs. It turns transport failures and non-2xx statuses
 * into an error text naming the host, and decodes the body by the response's charset.
 * GetSystemProxy tries the two environment variables, then the machine store's Internet settings,
 * and takes the first text that parses as a host with a non-zero port.
 */
#include "shared/text/CommHttp.h"

#include "platform/AnsiQt.h"
#include "platform/HttpClient.h"
#include "platform/Registry.h"
#include "shared/status/SettingsKeys.h"

#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <exception>

namespace {

constexpr long kConnectTimeoutMs = 10000;
constexpr long kTransferTimeoutMs = 30000;

// The charset parameter of a Content-Type value, lower case; empty when none.
QString charsetOf(const QString &contentType)
{
    // The first part is the media type, so scanning starts at 1; for example, "text/html;
    // charset=\"UTF-8\"" gives "utf-8".
    const QStringList params = contentType.split(u';');
    for (qsizetype i = 1; i < params.size(); ++i) {
        const QString param = params[i].trimmed();
        if (param.startsWith(u"charset=", Qt::CaseInsensitive)) {
            QString value = param.mid(8).trimmed();
            if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
                value = value.mid(1, value.size() - 2);
            return value.toLower();
        }
    }
    return {};
}

bool isShiftJisName(const QString &charset)
{
    static const QStringList names = {"shift_jis", "shift-jis",   "sjis",         "x-sjis",   "cp932",
                                      "ms932",     "windows-31j", "cswindows31j", "ms_kanji", "x-ms-cp932"};
    return names.contains(charset);
}

// Body bytes to text: CP932 unless the response names another charset.
bool decodeBody(const QByteArray &bytes, const QString &contentType, QString &text, QString &error)
{
    const QString charset = charsetOf(contentType);
    // A missing charset and each listed Shift_JIS alias go through the platform's ANSI conversion
    // instead of QStringDecoder.
    if (charset.isEmpty() || isShiftJisName(charset)) {
        text = platform::ansi::toUnicode(bytes);
        return true;
    }
    QStringDecoder decoder(charset.toLatin1().constData());
    // An unknown charset name yields an invalid decoder, so the body is reported as unreadable
    // instead of decoded.
    if (!decoder.isValid()) {
        error = QStringLiteral("unsupported charset \"%1\"").arg(charset);
        return false;
    }
    text = decoder.decode(bytes);
    return true;
}

// Parses "http://host:port" or "host:port".
bool parseProxyText(const QString &text, QString &host, int &port)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QUrl url(trimmed.contains(u"://") ? trimmed : QStringLiteral("http://") + trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    host = url.host().trimmed();
    port = url.port(0);
    return !host.isEmpty() && port > 0;
}

// The machine-wide proxy, tried after the environment: the Internet settings
// key of the machine store, when its proxy is switched on. A damaged store
// counts as no proxy.
QString machineProxySetting(platform::Registry &machine)
{
    try {
        if (!machine.openKeyReadOnly(settings::section(settings::ProxyEnable)))
            return {};
        const QString enable = settings::name(settings::ProxyEnable);
        // The proxy counts only when the enable value exists and reads exactly 1; the server text
        // is returned unparsed.
        if (!machine.valueExists(enable) || machine.readInteger(enable) != 1)
            return {};
        return machine.readString(settings::name(settings::ProxyServer));
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace

void HttpGetText(const QString &Url, const QString &ProxyHost, int ProxyPort, QString &Body, QString &ErrorText,
                 bool UseSSL)
{
    // A time-out of 0 selects the default connect and transfer limits.
    HttpGetText(Url, ProxyHost, ProxyPort, Body, ErrorText, UseSSL, 0);
}

void HttpGetText(const QString &Url, const QString &ProxyHost, int ProxyPort, QString &Body, QString &ErrorText,
                 bool UseSSL, int TimeoutMs)
{
    Body.clear();
    ErrorText.clear();
    try {
        // This is checked before any request, so this path opens no https connection.
        if (!UseSSL && Url.trimmed().startsWith(u"https:", Qt::CaseInsensitive)) {
            ErrorText = QStringLiteral("HTTPS is not enabled for %1").arg(QUrl(Url).host());
            return;
        }
        platform::HttpRequest request;
        request.url = Url.trimmed().toStdString();
        request.proxyHost = ProxyHost.trimmed().toStdString();
        request.proxyPort = ProxyPort;
        // Example: TimeoutMs 5000 gives connect 5000 and transfer 5000, while 20000 gives connect
        // 10000 (the cap) and transfer 20000.
        request.connectTimeoutMs = TimeoutMs > 0 ? std::min<long>(TimeoutMs, kConnectTimeoutMs) : kConnectTimeoutMs;
        request.timeoutMs = TimeoutMs > 0 ? TimeoutMs : kTransferTimeoutMs;
        const platform::HttpResult result = platform::httpSend(request);
        if (!result.transported()) {
            ErrorText = QString::fromStdString(result.errorText);
            return;
        }
        if (!result.isSuccess()) {
            const QString line = QString::fromStdString(result.statusLine);
            // The text is the server's status line, or "HTTP 404" when it sent none, followed by "
            // (host)".
            ErrorText = (line.isEmpty() ? QStringLiteral("HTTP %1").arg(result.status) : line) +
                        QStringLiteral(" (%1)").arg(QUrl(Url).host());
            return;
        }
        const QByteArray bytes = QByteArray::fromStdString(result.body);
        QString text;
        if (!decodeBody(bytes, QString::fromStdString(result.header("Content-Type").value_or("")), text, ErrorText))
            return;
        // Body is set only after decoding succeeds, so a failed decode leaves it empty, with
        // ErrorText filled by decodeBody.
        Body = text;
    } catch (const std::exception &e) {
        Body.clear();
        ErrorText = QString::fromUtf8(e.what());
    } catch (...) {
        Body.clear();
        ErrorText = QStringLiteral("unknown error");
    }
}

bool GetSystemProxy(QString &Host, int &Port)
{
    // The machine store opened here is the local-machine root.
    platform::Registry machine(platform::Registry::Root::LocalMachine);
    return GetSystemProxy(Host, Port, machine);
}

bool GetSystemProxy(QString &Host, int &Port, platform::Registry &Machine)
{
    // All three candidates are read up front, so the machine store is read even when an
    // environment variable wins.
    const QString candidates[] = {qEnvironmentVariable("http_proxy"), qEnvironmentVariable("HTTP_PROXY"),
                                  machineProxySetting(Machine)};
    for (const QString &text : candidates) {
        QString host;
        int port = 0;
        if (parseProxyText(text, host, port)) {
            Host = host;
            Port = port;
            return true;
        }
    }
    // When nothing parses, both outputs are reset rather than left as the caller passed them.
    Host.clear();
    Port = 0;
    return false;
}

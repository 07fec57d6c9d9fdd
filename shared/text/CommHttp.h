#pragma once
// The common routines that reach the network: a plain text GET and the
// system proxy.
#include <QString>

namespace platform {
class Registry;
}

// GET Url and return the response text in Body. Never throws: on any failure
// (transport, a status other than 2xx, an unreadable body) Body is empty and
// ErrorText says what happened; on success ErrorText is empty.
// ProxyHost/ProxyPort come from the program's settings; an empty host leaves
// the choice to the environment (loopback hosts always go direct). An https
// Url needs UseSSL; the server certificate is always verified.
// The body is read as CP932 unless the response names its charset.
void HttpGetText(const QString &Url, const QString &ProxyHost, int ProxyPort, QString &Body, QString &ErrorText,
                 bool UseSSL);
// The same bounded by TimeoutMs for the connection and for the whole
// transfer (the start-up's requests, which must not hold the first window).
void HttpGetText(const QString &Url, const QString &ProxyHost, int ProxyPort, QString &Body, QString &ErrorText,
                 bool UseSSL, int TimeoutMs);

// The proxy the system names: the environment's http_proxy, then HTTP_PROXY,
// then the machine-wide setting, as "http://host:port" or "host:port".
// True when a host and a port other than 0 were found; otherwise Host and
// Port are cleared.
bool GetSystemProxy(QString &Host, int &Port);
// The same with the machine store given (tests).
bool GetSystemProxy(QString &Host, int &Port, platform::Registry &Machine);

/*
 * Builds and runs one query request. The constructor picks up the system proxy, and
 * BuildRequestBody joins the system name and the trimmed SQL lines. Execute posts that body to the
 * Query URL, keeps the answer's headers and passes them to checkResult with the body decoded from
 * the ANSI code page, then hands the raw body to readRecordSets. Record sets are reached
 * afterwards by index.
 */
#include "remdb/SqlClient.h"

#include "platform/AnsiCodec.h"
#include "remdb/AsciiText.h"
#include "remdb/Base64.h"
#include "remdb/SystemProxy.h"
#include "remdb/Transport.h"

#include <string_view>

namespace remdb {

std::string serverUrl(bool ssl, const std::string &host, const char *path)
{
    // The host goes in verbatim, so a ":port" carried in it stays in the authority part of the
    // URL.
    return std::string(ssl ? "https" : "http") + "://" + host + "/cgi-bin/SQLV3.EXE/" + path;
}

TSQL::TSQL()
{
    std::string h;
    int p = 0;
    // When no level gives a usable setting the members keep their defaults of an empty host and
    // port 0.
    if (ReadSystemProxy(h, p)) {
        proxyHost_ = h;
        proxyPort_ = p;
    }
}

const char *TSQL::systemName(int id)
{
    static const char *const names[] = {"ASSY", "COMM", "ORCL", "FOOD"};
    // An id outside 0 to 3 falls back to entry 0, so systemName(7) gives "ASSY" as well.
    return id >= 0 && id < 4 ? names[id] : names[0];
}

std::string TSQL::GetQueryUrl() const
{
    return serverUrl(enableSsl, host, "Query");
}

std::string TSQL::BuildRequestBody() const
{
    std::string body = systemName(systemId);
    for (const std::string &line : lines) {
        // Byte 0x08 separates the lines: systemId 2 with lines {"A", "B"} gives "ORCL\x08A\x08B",
        // and an empty list gives the system name alone.
        body += '\x08';
        body += trimmed(line);
    }
    return body;
}

int TSQL::Execute()
{
    PostOptions options;
    options.url = GetQueryUrl();
    options.body = BuildRequestBody();
    options.proxyHost = proxyHost_;
    options.proxyPort = proxyPort_;
    options.proxyUser = proxyUser_;
    options.proxyPassword = proxyPassword_;
    options.progress = progress;
    options.animation = animation;
    const platform::HttpResult result = post(options);
    // headers_ is replaced before checkResult, so responseHeaders() shows the latest answer's
    // headers even when checkResult throws.
    headers_ = headersOf(result);
    checkResult(headers_, platform::ansi::decode(result.body));
    readRecordSets(headers_, result.body, recordSets_);
    return int(recordSets_.size());
}

TSQLRS &TSQL::GetRecordSet(int index)
{
    // The index is checked against the current record-set count.
    if (index < 0 || index >= int(recordSets_.size()))
        throwIndexError(index);
    return *recordSets_[std::size_t(index)];
}

void TSQL::SetProxy(const std::string &server, int port, const std::string &user, const std::string &pass)
{
    proxyHost_ = server;
    proxyPort_ = port;
    proxyUser_ = user;
    proxyPassword_ = pass;
}

std::string TSQL::GetAuthText() const
{
    // Encodes "userName:password" in Base64, the form of an HTTP Basic credential.
    return base64Encode(userName + ":" + password);
}

} // namespace remdb

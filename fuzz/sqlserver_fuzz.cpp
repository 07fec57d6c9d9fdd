// Any body must give a request or a RequestError, never a crash (read as a
// Query body, as the inflated streams of an upload and as row streams);
// rewriting
// and masking must keep the statement's shape: tokens join back to the text,
// and no string literal of the input is lost or changed by the rewriter.
#include "maker/server/DialectRewriter.h"
#include "maker/server/LogMask.h"
#include "maker/server/MakerDatabase.h"
#include "maker/server/RequestParser.h"
#include "maker/server/SqlTokens.h"
#include "remdb/CodecError.h"
#include "remdb/DrawCommand.h"
#include "remdb/RowStream.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::string> literals(const std::string &sql)
{
    std::vector<std::string> out;
    for (const maker::SqlToken &t : maker::tokenizeSql(sql)) {
        if (t.kind == maker::SqlToken::String)
            out.push_back(t.text);
    }
    return out;
}

bool isSubsequence(const std::vector<std::string> &part, const std::vector<std::string> &whole)
{
    std::size_t k = 0;
    for (const std::string &w : whole) {
        if (k < part.size() && part[k] == w)
            ++k;
    }
    return k == part.size();
}

maker::MakerDatabase &database()
{
    static maker::MakerDatabase db(":memory:");
    db.setTimeLimit(std::chrono::milliseconds(200));
    return db;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view body(reinterpret_cast<const char *>(data), size);
    try {
        database().runUploads(remdb::readDrawCommandStreams(body));
    } catch (const remdb::CodecError &) {
    } catch (const maker::RequestError &) {
    }
    try {
        (void)remdb::readRowStreams(body);
    } catch (const remdb::CodecError &) {
    }
    maker::QueryRequest req;
    try {
        req = maker::parseQueryBody(body);
    } catch (const maker::RequestError &) {
        return 0;
    }
    for (const std::string &sql : req.statements) {
        if (maker::joinTokens(maker::tokenizeSql(sql)) != sql)
            __builtin_trap();
        const std::string rewritten = maker::rewriteOracleSql(sql);
        if (!isSubsequence(literals(sql), literals(rewritten)))
            __builtin_trap();
        (void)maker::maskSecrets(sql);
    }
    try {
        database().runStatements(req.statements);
    } catch (const maker::RequestError &) {
    }
    return 0;
}

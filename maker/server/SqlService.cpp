/*
 * Serves Query and Draw bodies against the shared database under one mutex, so requests run one at
 * a time. query parses the body, runs its statements and encodes each record set as a block; draw
 * decodes upload commands and applies them. Afterwards both run the maker side (query only when
 * something was written) and log the outcome with its duration. Request faults are answered with
 * their own message and other exceptions with a "server error" one.
 */
#include "maker/server/SqlService.h"

#include "maker/server/MakerDatabase.h"
#include "maker/server/RequestLog.h"
#include "maker/server/RequestParser.h"
#include "platform/AnsiCodec.h"
#include "remdb/CodecError.h"
#include "remdb/DrawCommand.h"
#include "remdb/RowStream.h"

#include <chrono>

namespace maker {

namespace {

using Clock = std::chrono::steady_clock;

long long millisSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

WireAnswer success(const std::vector<std::string> &blocks)
{
    WireAnswer a;
    // Each block's byte length goes into SQLV2_RS1, SQLV2_RS2 and so on, and the blocks are
    // concatenated, so blocks of 120 and 40 bytes give SQLV2_NUM 2 and a 160-byte body that the
    // client splits by those lengths.
    a.headers = {{"SQLV2_RESULT", "OK"}, {"SQLV2_NUM", std::to_string(blocks.size())}};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        a.headers.emplace_back("SQLV2_RS" + std::to_string(i + 1), std::to_string(blocks[i].size()));
        a.body += blocks[i];
    }
    return a;
}

} // namespace

SqlService::SqlService(MakerDatabase &db, RequestLog &log, std::size_t maxRequestBytes)
    : db_(db), log_(log), maxRequestBytes_(maxRequestBytes)
{
}

WireAnswer SqlService::failure(const std::string &message)
{
    return {{{"SQLV2_RESULT", "NG"}}, platform::ansi::encode(message)};
}

WireAnswer SqlService::refuse(const std::string &path, const std::string &why, const std::string &peer)
{
    // Logged with zero duration and no statements, since nothing was run.
    log_.write(peer, path, "NG " + why, 0, {});
    return failure(why);
}

std::string SqlService::tooLarge(const char *what, const std::string &size) const
{
    // With a limit of 4096, ("request", "5000") gives "the request of 5000 bytes is larger than
    // the limit of 4096 bytes"; an empty size leaves out the "of ... bytes" part.
    return std::string("the ") + what + (size.empty() ? "" : " of " + size + " bytes") +
           " is larger than the limit of " + std::to_string(maxRequestBytes_) + " bytes";
}

WireAnswer SqlService::query(std::string_view body, const std::string &peer)
{
    const auto start = Clock::now();
    std::lock_guard lock(mutex_);
    // Declared outside the try so the failure log can show whatever statements were parsed before
    // the error.
    std::vector<std::string> statements;
    try {
        if (body.size() > maxRequestBytes_)
            throw RequestError(tooLarge("request", std::to_string(body.size())));
        QueryRequest req = parseQueryBody(body);
        statements = std::move(req.statements);
        const long long changesBefore = db_.totalChanges();
        const std::vector<RecordSet> sets = db_.runStatements(statements);
        std::vector<std::string> blocks;
        blocks.reserve(sets.size());
        for (const RecordSet &set : sets)
            blocks.push_back(remdb::encodeRecordSetBlock(set));
        // Only what a request wrote can leave price rows or codes waiting.
        if (db_.totalChanges() != changesBefore)
            db_.runMakerSide();
        log_.write(peer, "Query", "OK " + std::to_string(sets.size()), millisSince(start), statements);
        return success(blocks);
    } catch (const RequestError &e) {
        log_.write(peer, "Query", std::string("NG ") + e.what(), millisSince(start), statements);
        return failure(e.what());
    } catch (const std::exception &e) {
        log_.write(peer, "Query", std::string("NG server error: ") + e.what(), millisSince(start), statements);
        return failure(std::string("server error: ") + e.what());
    }
}

WireAnswer SqlService::draw(std::string_view body, const std::string &peer)
{
    const auto start = Clock::now();
    std::lock_guard lock(mutex_);
    std::vector<std::string> summary;
    try {
        if (body.size() > maxRequestBytes_)
            throw RequestError(tooLarge("upload", std::to_string(body.size())));
        std::vector<remdb::DrawCommand> cmds;
        try {
            cmds = remdb::decodeDrawBody(body, maxRequestBytes_ * 4);
        } catch (const remdb::CodecError &e) {
            // Rethrown as RequestError so a damaged body is reported as the client's fault rather
            // than as a server error.
            throw RequestError(std::string("the upload body is damaged: ") + e.what());
        }
        for (const remdb::DrawCommand &c : cmds)
            summary.push_back("kind " + std::to_string(c.kind) + " " + c.tableName + " WHERE " + c.criteria);
        db_.runUploads(cmds);
        // Unlike query, the maker side runs after every successful upload, with no check for
        // changes.
        db_.runMakerSide();
        log_.write(peer, "Draw", "OK", millisSince(start), summary);
        // No record sets, so SQLV2_NUM is 0 and the body is empty.
        return success({});
    } catch (const RequestError &e) {
        log_.write(peer, "Draw", std::string("NG ") + e.what(), millisSince(start), summary);
        return failure(e.what());
    } catch (const std::exception &e) {
        log_.write(peer, "Draw", std::string("NG server error: ") + e.what(), millisSince(start), summary);
        return failure(std::string("server error: ") + e.what());
    }
}

} // namespace maker

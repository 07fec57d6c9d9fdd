/*
 * Splits a Query body at 0x08 bytes, accepts only the system id ASSY, and strictly decodes each
 * non-blank piece after it from CP932 to UTF-8. For example "ASSY\x08SELECT 1\x08 \x08SELECT 2"
 * yields two statements, the blank piece being dropped.
 */
#include "maker/server/RequestParser.h"

#include "maker/server/MakerDatabase.h"
#include "platform/AnsiCodec.h"

namespace maker {

QueryRequest parseQueryBody(std::string_view body)
{
    // 0x08 is never part of a two-byte CP932 character, so the bytes can be
    // split before they are decoded.
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    for (;;) {
        const std::size_t sep = body.find('\x08', from);
        // A body without any 0x08 still yields one piece, so pieces[0] always exists.
        pieces.push_back(body.substr(from, sep == std::string_view::npos ? std::string_view::npos : sep - from));
        if (sep == std::string_view::npos)
            break;
        from = sep + 1;
    }
    QueryRequest req;
    req.systemId = std::string(pieces[0]);
    static constexpr std::string_view kKnown[] = {"COMM", "ORCL", "FOOD"};
    if (req.systemId != "ASSY") {
        for (std::string_view known : kKnown) {
            if (req.systemId == known)
                throw RequestError("the system id " + req.systemId + " is not served here");
        }
        throw RequestError("unknown system id \"" + platform::ansi::decode(req.systemId.substr(0, 20)) + "\"");
    }
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i].find_first_not_of(" \t\r\n") == std::string_view::npos)
            continue;
        try {
            req.statements.push_back(platform::ansi::decodeStrict(pieces[i]));
        } catch (const platform::ansi::CodecError &) {
            // i counts the pieces after the id, blank ones included, so it gives the statement's
            // position in the body.
            throw RequestError("line " + std::to_string(i) + " is not Shift-JIS text");
        }
    }
    return req;
}

} // namespace maker

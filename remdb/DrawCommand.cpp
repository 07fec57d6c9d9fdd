/*
 * Builds upload commands and turns them into the upload body and back. addValue and addFile fill a
 * command's data lines. appendDrawCommandStream writes one command as a TSQLDrawCmd component
 * stream, and readDrawCommandStreams reads such streams back to back until the data ends.
 * encodeDrawBody and decodeDrawBody wrap those two in one zlib stream.
 */
#include "remdb/DrawCommand.h"

#include "remdb/AsciiText.h"
#include "remdb/Base64.h"
#include "remdb/CodecError.h"
#include "remdb/ComponentStream.h"
#include "remdb/Zlib.h"

#include <algorithm>

namespace remdb {

void DrawCommand::setKind(std::int32_t k)
{
    kind = k;
    // Other kinds leave tableName as it was, so a table name set earlier is kept.
    if (k == 3 || k == 4)
        tableName = "DRAWNEW";
}

void DrawCommand::addValue(std::string_view name, std::string_view value)
{
    // The lookup compares only the text before a line's first '=' with the key, without letter
    // case: name "Title" finds "0TITLE=x".
    const std::string key = "0" + std::string(name);
    const auto it = std::find_if(data.begin(), data.end(), [&](const std::string &line) {
        const std::size_t eq = line.find('=');
        return eq != std::string::npos && sameText(std::string_view(line).substr(0, eq), key);
    });
    // Only the first match is removed, which is enough because addValue keeps at most one line per
    // key.
    if (value.empty()) {
        if (it != data.end())
            data.erase(it);
        return;
    }
    std::string line = key + "=" + std::string(value);
    if (it != data.end())
        *it = std::move(line);
    else
        data.push_back(std::move(line));
}

void DrawCommand::addFile(std::string_view name, std::string_view bytes, bool compress)
{
    // Compressed empty bytes still add a line, since a zlib stream of nothing still has a header
    // and a trailer.
    if (!compress && bytes.empty())
        return;
    const std::string payload = compress ? zlibCompress(bytes, 1) : std::string(bytes);
    // File lines are not looked up, so each call appends one more.
    data.push_back("1" + std::string(name) + "=" + base64Encode(payload));
}

void appendDrawCommandStream(std::string &out, const DrawCommand &cmd)
{
    StreamWriter w(out);
    w.beginComponent("TSQLDrawCmd");
    w.propertyName("Kind");
    w.integerItem(cmd.kind);
    w.propertyName("Seq");
    w.integerItem(cmd.seq);
    // Empty data, table name and criteria are left out, and the reader then keeps their defaults,
    // so a command reads back as it was written.
    if (!cmd.data.empty()) {
        w.propertyName("Data.Strings");
        w.stringList(cmd.data);
    }
    if (!cmd.tableName.empty()) {
        w.propertyName("TableName");
        w.stringItem(cmd.tableName);
    }
    if (!cmd.criteria.empty()) {
        w.propertyName("Criteria");
        w.stringItem(cmd.criteria);
    }
    w.endComponent();
}

std::vector<DrawCommand> readDrawCommandStreams(std::string_view data)
{
    std::vector<DrawCommand> cmds;
    StreamReader r(data);
    while (!r.atEnd()) {
        r.beginComponent();
        DrawCommand cmd;
        // An empty name marks the end of the properties; any name not listed here fails the whole
        // read.
        for (std::string name = r.nextProperty(); !name.empty(); name = r.nextProperty()) {
            if (name == "Kind")
                cmd.kind = r.integerItem();
            else if (name == "Seq")
                cmd.seq = r.integerItem();
            else if (name == "Data.Strings")
                cmd.data = r.stringList();
            else if (name == "TableName")
                cmd.tableName = r.stringItem();
            else if (name == "Criteria")
                cmd.criteria = r.stringItem();
            else
                throw CodecError("component stream: TSQLDrawCmd has no property \"" + name + "\"");
        }
        r.endComponent();
        cmds.push_back(std::move(cmd));
    }
    return cmds;
}

std::string encodeDrawBody(const std::vector<DrawCommand> &cmds)
{
    std::string raw;
    for (const DrawCommand &cmd : cmds)
        appendDrawCommandStream(raw, cmd);
    return zlibCompress(raw, 1);
}

std::vector<DrawCommand> decodeDrawBody(std::string_view body, std::size_t maxInflated)
{
    // maxInflated bounds the inflated size, which is 1 GiB by default.
    return readDrawCommandStreams(zlibInflate(body, maxInflated));
}

} // namespace remdb

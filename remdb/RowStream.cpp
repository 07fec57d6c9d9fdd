/*
 * Writes record-set rows as TSQLRow component streams, reads them back, and packs a list of rows
 * into one zlib block. appendRowStream and readRowStreams are inverses. An empty row is written
 * with no property and read back as an empty row. encodeRecordSetBlock reserves an estimated size,
 * appends every row and compresses the result. decodeRecordSetBlock inflates at most maxInflated
 * bytes and then parses the rows.
 */
#include "remdb/RowStream.h"

#include "remdb/CodecError.h"
#include "remdb/ComponentStream.h"
#include "remdb/Zlib.h"

namespace remdb {

namespace {
constexpr std::string_view kValueList = "ValueList.Strings";
}

void appendRowStream(std::string &out, const Row &row)
{
    StreamWriter w(out);
    w.beginComponent("TSQLRow");
    if (!row.empty()) {
        w.propertyName(kValueList);
        w.stringList(row);
    }
    w.endComponent();
}

std::vector<Row> readRowStreams(std::string_view data)
{
    std::vector<Row> rows;
    StreamReader r(data);
    while (!r.atEnd()) {
        r.beginComponent();
        Row row;
        // nextProperty gives an empty name at the end of a component's properties. A name other
        // than ValueList.Strings is an error, and a repeated ValueList.Strings replaces the list
        // read before it.
        for (std::string name = r.nextProperty(); !name.empty(); name = r.nextProperty()) {
            if (name != kValueList)
                throw CodecError("component stream: TSQLRow has no property \"" + name + "\"");
            row = r.stringList();
        }
        r.endComponent();
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string encodeRecordSetBlock(const std::vector<Row> &rows)
{
    // Reserved once: a row costs its values and a few bytes around each.
    std::size_t size = 0;
    for (const Row &row : rows) {
        // Example: a row holding "a", "bc" and "" reserves 40 + 5*3 + 3 = 58 bytes.
        size += 40 + 5 * row.size();
        for (const std::string &value : row)
            size += value.size();
    }
    std::string raw;
    raw.reserve(size);
    for (const Row &row : rows)
        appendRowStream(raw, row);
    return zlibCompress(raw, 1);
}

std::vector<Row> decodeRecordSetBlock(std::string_view block, std::size_t maxInflated)
{
    return readRowStreams(zlibInflate(block, maxInflated));
}

} // namespace remdb

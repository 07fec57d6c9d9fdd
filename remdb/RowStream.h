#pragma once
// Record-set rows on the wire: each row is one "TSQLRow" component stream
// with its values as the string list "ValueList.Strings"; a record-set block
// is the zlib stream of its rows, the field-name row first.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace remdb {

using Row = std::vector<std::string>; // UTF-8 values in column order

void appendRowStream(std::string &out, const Row &row);

// Every row stream of an inflated block, in order.
std::vector<Row> readRowStreams(std::string_view data);

// A whole block: row streams compressed as one zlib stream.
std::string encodeRecordSetBlock(const std::vector<Row> &rows);
std::vector<Row> decodeRecordSetBlock(std::string_view block, std::size_t maxInflated = std::size_t(1) << 30);

} // namespace remdb

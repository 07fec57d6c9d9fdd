#pragma once
// Upload commands ("TSQLDrawCmd" component streams) and the upload body, one
// zlib stream (level 1) of the commands one after another.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace remdb {

struct DrawCommand {
    std::int32_t kind = 0;
    std::int32_t seq = 0;
    // "0NAME=value" column lines, then "1FIELD=<Base64>" for the file.
    std::vector<std::string> data;
    std::string tableName;
    std::string criteria;

    // Kinds 3 and 4 address the "DRAWNEW" table.
    void setKind(std::int32_t k);
    // Adds or replaces the column line; an empty value removes it.
    void addValue(std::string_view name, std::string_view value);
    // The file line: the bytes compressed (zlib level 1) or as they are,
    // Base64-encoded. Empty bytes sent uncompressed add no line.
    void addFile(std::string_view name, std::string_view bytes, bool compress);
};

void appendDrawCommandStream(std::string &out, const DrawCommand &cmd);
std::vector<DrawCommand> readDrawCommandStreams(std::string_view data);

std::string encodeDrawBody(const std::vector<DrawCommand> &cmds);
std::vector<DrawCommand> decodeDrawBody(std::string_view body, std::size_t maxInflated = std::size_t(1) << 30);

} // namespace remdb

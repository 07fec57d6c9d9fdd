#pragma once
// One-piece zlib (RFC 1950) streams, as the record-set blocks and upload
// bodies carry them.
#include <cstddef>
#include <string>
#include <string_view>

namespace remdb {

// Level 1 is what uploads use; record sets use the default level.
std::string zlibCompress(std::string_view bytes, int level = -1);

// Inflates one whole stream. A damaged or truncated stream, bytes after its
// end, or an output above maxOutput throw CodecError.
std::string zlibInflate(std::string_view stream, std::size_t maxOutput = std::size_t(1) << 30);

} // namespace remdb

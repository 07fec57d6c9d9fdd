#pragma once
// The zlib stream's checksum, as zlib's adler32 gives it, with the wide
// vector unit where the processor has one: inflating a large answer then
// no longer spends a fifth of its time on the check.
#include <cstddef>
#include <cstdint>

namespace remdb {

std::uint32_t adler32Of(std::uint32_t adler, const unsigned char *data, std::size_t size);

} // namespace remdb

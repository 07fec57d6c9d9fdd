#include "Zlib.h"

#include "CodecError.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>

namespace remdb {

std::string zlibCompress(std::string_view bytes, int level)
{
    if (bytes.size() > 0xFFFFFFFFu)
        throw CodecError("zlib: the data is too large");
    z_stream z{};
    if (deflateInit(&z, level) != Z_OK)
        throw CodecError("zlib: cannot start compression");
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw CodecError("zlib: compression failed");
    return out;
}

std::string zlibInflate(std::string_view stream, std::size_t maxOutput)
{
    if (stream.size() > 0xFFFFFFFFu)
        throw CodecError("zlib: the compressed data is too large");
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw CodecError("zlib: cannot start decompression");
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    // Inflated straight into the result, which doubles as it fills: no
    // chunk copies, and a few reallocations for a large answer.
    std::string out;
    // One byte past the limit tells a stream that is too large.
    const std::size_t limit = maxOutput < SIZE_MAX ? maxOutput + 1 : maxOutput;
    std::size_t size = std::min(std::max<std::size_t>(stream.size() * 4, 64 * 1024), limit);
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (z.total_out == out.size()) {
            if (out.size() > maxOutput) {
                inflateEnd(&z);
                throw CodecError("zlib: the data inflates beyond " + std::to_string(maxOutput) + " bytes");
            }
            out.resize(size);
            size = size > limit / 2 ? limit : size * 2;
        }
        const std::size_t room = std::min<std::size_t>(out.size() - z.total_out, 0x40000000u);
        z.next_out = reinterpret_cast<Bytef *>(out.data() + z.total_out);
        z.avail_out = static_cast<uInt>(room);
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&z);
            throw CodecError(rc == Z_BUF_ERROR ? "zlib: the compressed data ends too early"
                                               : "zlib: the compressed data is damaged");
        }
    }
    if (z.total_out > maxOutput) {
        inflateEnd(&z);
        throw CodecError("zlib: the data inflates beyond " + std::to_string(maxOutput) + " bytes");
    }
    out.resize(z.total_out);
    const bool trailing = z.avail_in != 0;
    inflateEnd(&z);
    if (trailing)
        throw CodecError("zlib: bytes follow the end of the compressed data");
    return out;
}

} // namespace remdb

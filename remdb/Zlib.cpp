#include "remdb/Zlib.h"

#include "remdb/CodecError.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <new>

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

namespace {

// Inflates into a buffer that grow(n) enlarges to n bytes (returning its
// start), doubling as it fills: no chunk copies, a few enlargements for a
// large answer. The result's size is the stream's inflated size.
template <class Grow> std::size_t inflateInto(std::string_view stream, std::size_t maxOutput, Grow &&grow)
{
    if (stream.size() > 0xFFFFFFFFu)
        throw CodecError("zlib: the compressed data is too large");
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw CodecError("zlib: cannot start decompression");
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    // One byte past the limit tells a stream that is too large.
    const std::size_t limit = maxOutput < SIZE_MAX ? maxOutput + 1 : maxOutput;
    std::size_t size = std::min(std::max<std::size_t>(stream.size() * 4, 64 * 1024), limit);
    std::size_t capacity = 0;
    char *out = nullptr;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (z.total_out == capacity) {
            if (capacity > maxOutput) {
                inflateEnd(&z);
                throw CodecError("zlib: the data inflates beyond " + std::to_string(maxOutput) + " bytes");
            }
            try {
                out = grow(size);
            } catch (...) {
                inflateEnd(&z);
                throw;
            }
            capacity = size;
            size = size > limit / 2 ? limit : size * 2;
        }
        const std::size_t room = std::min<std::size_t>(capacity - z.total_out, 0x40000000u);
        z.next_out = reinterpret_cast<Bytef *>(out + z.total_out);
        z.avail_out = static_cast<uInt>(room);
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&z);
            throw CodecError(rc == Z_BUF_ERROR ? "zlib: the compressed data ends too early"
                                               : "zlib: the compressed data is damaged");
        }
    }
    const std::size_t total = z.total_out;
    const bool trailing = z.avail_in != 0;
    inflateEnd(&z);
    if (total > maxOutput)
        throw CodecError("zlib: the data inflates beyond " + std::to_string(maxOutput) + " bytes");
    if (trailing)
        throw CodecError("zlib: bytes follow the end of the compressed data");
    return total;
}

} // namespace

std::string zlibInflate(std::string_view stream, std::size_t maxOutput)
{
    std::string out;
    out.resize(inflateInto(stream, maxOutput, [&out](std::size_t n) {
        out.resize(n);
        return out.data();
    }));
    return out;
}

InflatedBytes zlibInflateBytes(std::string_view stream, std::size_t maxOutput)
{
    InflatedBytes out;
    out.size_ = inflateInto(stream, maxOutput, [&out](std::size_t n) {
        // realloc moves a large buffer by remapping its pages, not by copying.
        char *p = static_cast<char *>(std::realloc(out.data_.get(), n));
        if (!p)
            throw std::bad_alloc();
        out.data_.release();
        out.data_.reset(p);
        return p;
    });
    return out;
}

} // namespace remdb

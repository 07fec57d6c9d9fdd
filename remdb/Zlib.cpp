#include "remdb/Zlib.h"

#include "remdb/CodecError.h"

#include <libdeflate.h>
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

struct FreeDecompressor {
    void operator()(libdeflate_decompressor *d) const { libdeflate_free_decompressor(d); }
};

libdeflate_decompressor &decompressor()
{
    thread_local const std::unique_ptr<libdeflate_decompressor, FreeDecompressor> d(libdeflate_alloc_decompressor());
    if (!d)
        throw std::bad_alloc();
    return *d;
}

// Inflates the whole stream, header and checksum checked, into a buffer that
// grow(n) makes n bytes large and returns; the result is the inflated size.
// The stream does not tell its inflated size, so the buffer starts large
// (only the pages written cost memory) and grows fourfold while the stream
// does not fit, each try inflating from the start (at three times zlib's
// speed).
template <class Grow> std::size_t inflateInto(std::string_view stream, std::size_t maxOutput, Grow &&grow)
{
    // Header and checksum: anything shorter is no stream.
    if (stream.size() < 6)
        throw CodecError("zlib: the compressed data ends too early");
    // One byte past the limit tells a stream that is too large.
    const std::size_t limit = maxOutput < SIZE_MAX ? maxOutput + 1 : maxOutput;
    std::size_t capacity = std::min(std::max<std::size_t>(stream.size() * 16, 64 * 1024), limit);
    for (;;) {
        char *out = grow(capacity);
        std::size_t in = 0, size = 0;
        switch (libdeflate_zlib_decompress_ex(&decompressor(), stream.data(), stream.size(), out, capacity, &in,
                                              &size)) {
        case LIBDEFLATE_SUCCESS:
            if (size > maxOutput)
                break;
            if (in != stream.size())
                throw CodecError("zlib: bytes follow the end of the compressed data");
            return size;
        case LIBDEFLATE_INSUFFICIENT_SPACE:
            if (capacity < limit) {
                capacity = capacity > limit / 4 ? limit : capacity * 4;
                continue;
            }
            break;
        default:
            throw CodecError("zlib: the compressed data is damaged or ends too early");
        }
        throw CodecError("zlib: the data inflates beyond " + std::to_string(maxOutput) + " bytes");
    }
}

} // namespace

namespace {

struct SpareInflateBuffer {
    struct Free {
        void operator()(char *p) const { std::free(p); }
    };
    std::unique_ptr<char, Free> data;
    std::size_t capacity = 0;
};
thread_local SpareInflateBuffer spareInflateBuffer;
constexpr std::size_t kMaxSpareInflateBuffer = std::size_t(32) << 20;

} // namespace

InflatedBytes::~InflatedBytes()
{
    SpareInflateBuffer &spare = spareInflateBuffer;
    if (data_ && capacity_ > spare.capacity && capacity_ <= kMaxSpareInflateBuffer) {
        spare.data.reset(data_.release());
        spare.capacity = capacity_;
    }
}

InflatedBytes zlibInflateBytes(std::string_view stream, std::size_t maxOutput)
{
    InflatedBytes out;
    SpareInflateBuffer &spare = spareInflateBuffer;
    if (spare.data) {
        out.data_.reset(spare.data.release());
        out.capacity_ = spare.capacity;
        spare.capacity = 0;
    }
    out.size_ = inflateInto(stream, maxOutput, [&out](std::size_t n) {
        if (n <= out.capacity_)
            return out.data_.get();
        // Nothing inflated so far is kept: a fresh buffer, not a copy.
        out.data_.reset(static_cast<char *>(std::malloc(n)));
        if (!out.data_)
            throw std::bad_alloc();
        out.capacity_ = n;
        return out.data_.get();
    });
    return out;
}

std::string zlibInflate(std::string_view stream, std::size_t maxOutput)
{
    return std::string(zlibInflateBytes(stream, maxOutput).view());
}

} // namespace remdb

#include "remdb/Zlib.h"

#include "remdb/Adler32.h"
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

// Ends the inflate state however its caller leaves.
struct InflateState {
    z_stream z{};
    ~InflateState() { inflateEnd(&z); }
};

// Inflates into a buffer that grow(n) enlarges to n bytes (returning its
// start), doubling as it fills: no chunk copies, a few enlargements for a
// large answer. The result's size is the stream's inflated size. Inflating
// goes in steps of kStep bytes, each summed and passed to inflated(start,
// size so far) while it is still in cache.
template <class Grow, class Inflated>
std::size_t inflateInto(std::string_view stream, std::size_t maxOutput, Grow &&grow, Inflated &&inflated)
{
    if (stream.size() > 0xFFFFFFFFu)
        throw CodecError("zlib: the compressed data is too large");
    // The stream's header and checksum are read here and the deflate data
    // inflated raw, so that the checksum is our faster one.
    constexpr std::size_t kHeader = 2, kTrailer = 4, kStep = 128 * 1024;
    if (stream.size() < kHeader)
        throw CodecError("zlib: the compressed data ends too early");
    const auto cmf = static_cast<unsigned char>(stream[0]), flg = static_cast<unsigned char>(stream[1]);
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || ((cmf << 8) | flg) % 31 != 0 || (flg & 0x20) != 0)
        throw CodecError("zlib: the compressed data is damaged");
    InflateState state;
    z_stream &z = state.z;
    if (inflateInit2(&z, -15) != Z_OK)
        throw CodecError("zlib: cannot start decompression");
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.data() + kHeader));
    z.avail_in = static_cast<uInt>(stream.size() - kHeader);
    // One byte past the limit tells a stream that is too large.
    const std::size_t limit = maxOutput < SIZE_MAX ? maxOutput + 1 : maxOutput;
    std::size_t size = std::min(std::max<std::size_t>(stream.size() * 4, 64 * 1024), limit);
    std::size_t capacity = 0, total = 0;
    std::uint32_t adler = 1;
    char *out = nullptr;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (total == capacity) {
            if (capacity > maxOutput)
                throw CodecError("zlib: the data inflates beyond " + std::to_string(maxOutput) + " bytes");
            out = grow(size);
            capacity = size;
            size = size > limit / 2 ? limit : size * 2;
        }
        z.next_out = reinterpret_cast<Bytef *>(out + total);
        z.avail_out = static_cast<uInt>(std::min(capacity - total, kStep));
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            throw CodecError(rc == Z_BUF_ERROR ? "zlib: the compressed data ends too early"
                                               : "zlib: the compressed data is damaged");
        const std::size_t before = total;
        total = z.total_out;
        adler = adler32Of(adler, reinterpret_cast<const unsigned char *>(out + before), total - before);
        inflated(out, total);
    }
    if (total > maxOutput)
        throw CodecError("zlib: the data inflates beyond " + std::to_string(maxOutput) + " bytes");
    const std::size_t left = z.avail_in;
    const auto *trailer = reinterpret_cast<const unsigned char *>(z.next_in);
    if (left < kTrailer)
        throw CodecError("zlib: the compressed data ends too early");
    if (left > kTrailer)
        throw CodecError("zlib: bytes follow the end of the compressed data");
    const std::uint32_t expected = (std::uint32_t(trailer[0]) << 24) | (std::uint32_t(trailer[1]) << 16) |
                                   (std::uint32_t(trailer[2]) << 8) | std::uint32_t(trailer[3]);
    if (adler != expected)
        throw CodecError("zlib: the compressed data is damaged");
    return total;
}

} // namespace

std::string zlibInflate(std::string_view stream, std::size_t maxOutput)
{
    std::string out;
    out.resize(inflateInto(
        stream, maxOutput,
        [&out](std::size_t n) {
            out.resize(n);
            return out.data();
        },
        [](char *, std::size_t) {}));
    return out;
}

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

InflatedBytes zlibInflateBytes(std::string_view stream, std::size_t maxOutput,
                               const std::function<void(char *, std::size_t)> &inflated)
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
        // realloc moves a large buffer by remapping its pages, not by copying.
        char *p = static_cast<char *>(std::realloc(out.data_.get(), n));
        if (!p)
            throw std::bad_alloc();
        out.data_.release();
        out.data_.reset(p);
        out.capacity_ = n;
        return p;
    }, [&inflated](char *bytes, std::size_t size) {
        if (inflated)
            inflated(bytes, size);
    });
    return out;
}

} // namespace remdb

/*
 * Compresses a part-file body into one zlib stream and inflates such streams under a byte cap.
 * BodyStream hands its input to zlib in uInt-sized slices, counts output in produced_, and marks
 * end or damage in ended_ and broken_. read, append and readSome are built on inflateSome, and
 * finish drains the rest to tell a whole stream from a short or oversized one. inflateBody
 * combines readSome and finish for a whole-body read.
 */
#include "shared/records/PartFileBody.h"

#include "shared/text/BrixoError.h"

#include <algorithm>
#include <array>
#include <limits>

namespace brixo {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

} // namespace

QByteArray deflateBody(const std::vector<std::uint8_t> &body)
{
    // compress2 takes uLong lengths, which can be 32 bits, so larger bodies cannot be passed
    // whole.
    if (body.size() > std::numeric_limits<uLong>::max())
        throw TBrixoError("part file body too large");
    // compressBound is the worst-case size, so compress2 cannot run out of room; the buffer is cut
    // to the real length afterwards.
    uLongf outLen = compressBound(uLong(body.size()));
    QByteArray out(qsizetype(outLen), Qt::Uninitialized);
    const int rc =
        compress2(reinterpret_cast<Bytef *>(out.data()), &outLen, body.data(), uLong(body.size()), Z_BEST_COMPRESSION);
    if (rc != Z_OK)
        throw TBrixoError(rc == Z_MEM_ERROR ? "out of memory compressing a part file" : "compression failed");
    out.truncate(qsizetype(outLen));
    return out;
}

BodyStream::BodyStream(const char *data, std::size_t size, std::size_t maxBytes)
    : in_(reinterpret_cast<const Bytef *>(data)), inLeft_(size), max_(maxBytes)
{
    // A failed init marks the stream broken, so every later read returns nothing.
    broken_ = inflateInit(&zs_) != Z_OK;
}

BodyStream::~BodyStream()
{
    inflateEnd(&zs_);
}

std::size_t BodyStream::inflateSome(std::uint8_t *out, std::size_t n)
{
    if (ended_ || broken_ || n == 0)
        return 0;
    // Input is refilled only after zlib has used the previous slice; slices are capped because
    // avail_in is a uInt.
    if (zs_.avail_in == 0 && inLeft_ > 0) {
        const auto take = uInt(std::min<std::size_t>(inLeft_, std::numeric_limits<uInt>::max()));
        zs_.next_in = const_cast<Bytef *>(in_);
        zs_.avail_in = take;
        in_ += take;
        inLeft_ -= take;
    }
    // Output room is capped the same way, so callers asking for more get fewer bytes and loop.
    const auto room = uInt(std::min<std::size_t>(n, std::numeric_limits<uInt>::max()));
    zs_.next_out = out;
    zs_.avail_out = room;
    const int rc = inflate(&zs_, Z_NO_FLUSH);
    const std::size_t got = room - zs_.avail_out;
    produced_ += got;
    // Z_BUF_ERROR means no progress; it counts as broken only when all input is used and nothing
    // came out, i.e. a cut stream.
    if (rc == Z_STREAM_END)
        ended_ = true;
    else if (rc == Z_BUF_ERROR && zs_.avail_in == 0 && inLeft_ == 0 && got == 0)
        broken_ = true; // the stream ends before its end marker
    else if (rc != Z_OK && rc != Z_BUF_ERROR)
        broken_ = true;
    return got;
}

// Whether n more bytes stay within the cap; when they cannot, the rest is
// inflated unkept to tell a stream that is too large from one that is short.
bool BodyStream::fits(std::size_t n)
{
    // Written as a subtraction so a huge n from a record cannot overflow a sum.
    if (n <= max_ - produced_)
        return true;
    finish();
    return false;
}

bool BodyStream::read(std::uint8_t *out, std::size_t n)
{
    if (!fits(n))
        return false;
    // inflateSome may return fewer bytes than asked, or none while it reads the stream's header,
    // so this loops until n is met or the stream ends.
    while (n > 0) {
        const std::size_t got = inflateSome(out, n);
        if (got == 0 && (ended_ || broken_))
            return false;
        out += got;
        n -= got;
    }
    return true;
}

bool BodyStream::append(std::vector<std::uint8_t> &out, std::size_t n)
{
    if (!fits(n))
        return false;
    const std::size_t target = out.size() + n;
    while (out.size() < target) {
        const std::size_t used = out.size();
        // Grow by what has arrived, never past the length asked for.
        if (out.capacity() == used)
            out.reserve(std::min(target, used + std::max(kChunk, used)));
        // With n of 1,000,000 into an empty vector the capacity goes 65536, 131072, 262144 and so
        // on, each step taken only after the last was filled.
        const std::size_t want = std::min(out.capacity(), target) - used;
        out.resize(used + want);
        const std::size_t got = inflateSome(out.data() + used, want);
        // Shrinks back to what arrived, so out never holds unfilled bytes when the read fails.
        out.resize(used + got);
        if (got == 0 && (ended_ || broken_))
            return false;
    }
    return true;
}

bool BodyStream::finish()
{
    std::array<std::uint8_t, kChunk> scratch;
    while (!ended_ && !broken_) {
        // One byte beyond the cap shows that the content is larger.
        const std::size_t room = std::min(kChunk, max_ + 1 - std::min(produced_, max_ + 1));
        // With max_ 100 and produced_ 100 the room is 1; one more byte makes produced_ 101, room
        // 0, and the loop stops with tooLarge_ set.
        if (room == 0)
            break;
        inflateSome(scratch.data(), room);
    }
    tooLarge_ = produced_ > max_;
    return ended_ && !tooLarge_;
}

std::size_t BodyStream::readSome(std::uint8_t *out, std::size_t n)
{
    // At the cap n becomes 0 and nothing more is inflated.
    n = std::min(n, max_ - produced_);
    std::size_t got = 0;
    // Input taken without output (the stream's header) is no end.
    while (got == 0 && n > 0 && !ended_ && !broken_)
        got = inflateSome(out, n);
    return got;
}

std::optional<std::vector<std::uint8_t>> inflateBody(const char *data, std::size_t size, std::size_t maxBytes)
{
    BodyStream in(data, size, maxBytes);
    std::vector<std::uint8_t> out;
    for (;;) {
        const std::size_t used = out.size();
        // Doubling, but never past the cap: the last growth is the cap itself.
        if (used == out.capacity() && used < maxBytes)
            out.reserve(std::min(maxBytes, std::max(kChunk, 2 * used)));
        out.resize(out.capacity());
        const std::size_t got = in.readSome(out.data() + used, out.size() - used);
        out.resize(used + got);
        // Once out holds maxBytes no growth happens, the room is 0, readSome returns 0 and finish
        // decides whether more content followed.
        if (got == 0)
            break;
    }
    // finish reads the end marker and check value; content beyond maxBytes makes it false through
    // tooLarge_.
    if (!in.finish())
        return std::nullopt;
    return out;
}

} // namespace brixo

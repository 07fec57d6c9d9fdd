#include "PartFileBody.h"

#include <zlib.h>

#include <limits>
#include <stdexcept>

namespace brixo {

QByteArray deflateBody(const std::vector<std::uint8_t> &body)
{
    if (body.size() > std::numeric_limits<uLong>::max())
        throw std::length_error("part file body too large");
    uLongf outLen = compressBound(uLong(body.size()));
    QByteArray out(qsizetype(outLen), Qt::Uninitialized);
    const int rc =
        compress2(reinterpret_cast<Bytef *>(out.data()), &outLen, body.data(), uLong(body.size()), Z_BEST_COMPRESSION);
    if (rc != Z_OK)
        throw std::runtime_error(rc == Z_MEM_ERROR ? "out of memory compressing a part file" : "compression failed");
    out.truncate(qsizetype(outLen));
    return out;
}

std::optional<std::vector<std::uint8_t>> inflateBody(const char *data, std::size_t size, std::size_t maxBytes)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    constexpr std::size_t kChunk = 64 * 1024;
    std::size_t inLeft = size;
    auto *in = reinterpret_cast<const Bytef *>(data);
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (zs.avail_in == 0) {
            if (inLeft == 0)
                break; // the stream ends before its end marker
            const auto n = uInt(std::min<std::size_t>(inLeft, std::numeric_limits<uInt>::max()));
            zs.next_in = const_cast<Bytef *>(in);
            zs.avail_in = n;
            in += n;
            inLeft -= n;
        }
        if (out.size() >= maxBytes + 1) {
            rc = Z_BUF_ERROR;
            break;
        }
        // One byte beyond the limit shows that the content is larger.
        const std::size_t room = std::min(kChunk, maxBytes + 1 - out.size());
        const std::size_t used = out.size();
        out.resize(used + room);
        zs.next_out = out.data() + used;
        zs.avail_out = uInt(room);
        rc = inflate(&zs, Z_NO_FLUSH);
        out.resize(used + (room - zs.avail_out));
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
            break;
        if (rc == Z_BUF_ERROR && zs.avail_in != 0 && zs.avail_out != 0)
            break; // no progress possible
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END || out.size() > maxBytes)
        return std::nullopt;
    return out;
}

} // namespace brixo

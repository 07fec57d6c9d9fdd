#pragma once
// The compressed body of a part file, inflated as its records are read. Part
// files come from other users: the records' own sizes say how much is kept,
// and no more than the cap is ever inflated, so a crafted stream costs
// neither memory nor much time.
#include <QByteArray>

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace brixo {

// Largest inflated body read from a part file: far above any real part with
// its drawing, low enough that a crafted stream cannot exhaust memory.
constexpr std::size_t kMaxPartFileBody = std::size_t(256) << 20;

// One zlib stream at best compression.
QByteArray deflateBody(const std::vector<std::uint8_t> &body);

// One zlib stream read front to back. Every read stops at maxBytes of
// inflated content in all; bytes after the end of the stream are ignored.
class BodyStream {
public:
    BodyStream(const char *data, std::size_t size, std::size_t maxBytes = kMaxPartFileBody);
    ~BodyStream();
    BodyStream(const BodyStream &) = delete;
    BodyStream &operator=(const BodyStream &) = delete;

    // The next n bytes into out; false when the stream ends or breaks first.
    bool read(std::uint8_t *out, std::size_t n);
    // The next n bytes appended to out, which grows only as they arrive, so a
    // length that claims more than the stream holds allocates nothing.
    bool append(std::vector<std::uint8_t> &out, std::size_t n);
    // Up to n bytes into out, never past the cap; 0 once the stream has
    // ended, broken or reached the cap.
    std::size_t readSome(std::uint8_t *out, std::size_t n);
    // Inflates the rest without keeping it; true when the stream ends whole
    // (its check value read) within the cap.
    bool finish();

    // The stream held more than the cap: the file is refused as too large.
    bool tooLarge() const noexcept { return tooLarge_; }

private:
    std::size_t inflateSome(std::uint8_t *out, std::size_t n);
    bool fits(std::size_t n);

    z_stream zs_{};
    const Bytef *in_;
    std::size_t inLeft_;
    std::size_t max_;
    std::size_t produced_ = 0;
    bool ended_ = false;
    bool broken_ = false;
    bool tooLarge_ = false;
};

// The whole stream inflated and checked; nothing when it is damaged, ends
// before its end marker or inflates to more than maxBytes.
std::optional<std::vector<std::uint8_t>> inflateBody(const char *data, std::size_t size,
                                                     std::size_t maxBytes = kMaxPartFileBody);

// The blob after a part's record: BlobLength bytes when that is above 0.
template <class Part> bool takeBlob(BodyStream &in, Part &part)
{
    if (const std::int32_t blob = part.BlobLength.get(); blob > 0)
        return in.append(part.Blob, std::size_t(blob));
    return true;
}

} // namespace brixo

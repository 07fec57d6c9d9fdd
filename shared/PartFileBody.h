#pragma once
// The compressed body of a part file and a bounded reader over its inflated
// bytes. Part files come from other users: every size is checked against the
// bytes that are really there before anything is allocated or copied.
#include <QByteArray>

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

// The whole stream inflated and checked; nothing when it is damaged, ends
// before its end marker or inflates to more than maxBytes. Bytes after the end
// of the stream are ignored.
std::optional<std::vector<std::uint8_t>> inflateBody(const char *data, std::size_t size,
                                                     std::size_t maxBytes = kMaxPartFileBody);

class BodyReader {
public:
    explicit BodyReader(const std::vector<std::uint8_t> &bytes) : p_(bytes.data()), left_(bytes.size()) {}

    std::size_t remaining() const noexcept { return left_; }

    // Sets at to the next n bytes and consumes them; false (consuming
    // nothing) when fewer remain.
    bool take(std::size_t n, const std::uint8_t *&at) noexcept
    {
        if (n > left_)
            return false;
        at = p_;
        p_ += n;
        left_ -= n;
        return true;
    }

private:
    const std::uint8_t *p_;
    std::size_t left_;
};

// The blob after a part's record: BlobLength bytes when that is above 0.
template <class Part> bool takeBlob(BodyReader &in, Part &part)
{
    if (const std::int32_t blob = part.BlobLength.get(); blob > 0) {
        const std::uint8_t *b = nullptr;
        if (!in.take(std::size_t(blob), b))
            return false;
        part.Blob.assign(b, b + blob);
    }
    return true;
}

} // namespace brixo

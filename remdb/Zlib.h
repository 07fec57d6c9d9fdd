#pragma once
// One-piece zlib (RFC 1950) streams, as the record-set blocks and upload
// bodies carry them.
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace remdb {

// Uploads and record-set blocks use level 1: the answers are built per
// request, and the fastest level costs a fraction of the default.
std::string zlibCompress(std::string_view bytes, int level = -1);

// Inflates one whole stream. A damaged or truncated stream, bytes after its
// end, or an output above maxOutput throw CodecError.
std::string zlibInflate(std::string_view stream, std::size_t maxOutput = std::size_t(1) << 30);

// Inflated bytes in a buffer that is never zero-filled, for blocks that are
// only read (and marked).
class InflatedBytes {
public:
    InflatedBytes() = default;
    InflatedBytes(InflatedBytes &&) noexcept = default;
    InflatedBytes &operator=(InflatedBytes &&) noexcept = default;
    // Keeps a large buffer for the next inflate on this thread, whose pages
    // are then already mapped.
    ~InflatedBytes();

    std::string_view view() const { return {data_.get(), size_}; }
    char *data() { return data_.get(); }

private:
    struct Free {
        void operator()(char *p) const { std::free(p); }
    };
    std::unique_ptr<char, Free> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    friend InflatedBytes zlibInflateBytes(std::string_view, std::size_t);
};

// The same rules as zlibInflate.
InflatedBytes zlibInflateBytes(std::string_view stream, std::size_t maxOutput);

} // namespace remdb

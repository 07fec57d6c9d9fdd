#pragma once
// The binary component stream of the Remdb0 wire: a "TPF0" signature, a class
// name, an empty component name and a run of named properties, each with one
// tagged value. Only the value kinds the wire uses are written and read.
//
// Texts in memory are UTF-8. A string item is written with tag 0x06 (short)
// or 0x0C (long) when it is pure ASCII, with tag 0x14 (UTF-8) otherwise; on
// reading, 0x06/0x0C hold CP932 bytes and 0x12 UTF-16LE code units.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace remdb {

// True when the text holds only ASCII characters.
inline bool isAscii(std::string_view text) noexcept
{
    // Eight bytes at a time, the last word overlapping the one before, and
    // shorter texts in two or three overlapping reads: no loop over single
    // bytes, whose varying count costs more than the reads for short values.
    const char *p = text.data();
    std::size_t n = text.size();
    if (n >= 8) {
        std::uint64_t high, w;
        std::memcpy(&high, p + n - 8, 8);
        for (; n > 8; p += 8, n -= 8) {
            std::memcpy(&w, p, 8);
            high |= w;
        }
        return (high & 0x8080808080808080ull) == 0;
    }
    if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        return ((a | b) & 0x80808080u) == 0;
    }
    return n == 0 || ((static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) |
                       static_cast<unsigned char>(p[n - 1])) &
                      0x80) == 0;
}

enum ValueTag : unsigned char {
    kTagNull = 0x00,
    kTagList = 0x01,
    kTagInt8 = 0x02,
    kTagInt16 = 0x03,
    kTagInt32 = 0x04,
    kTagString = 0x06,
    kTagLString = 0x0C,
    kTagWString = 0x12,
    kTagUtf8String = 0x14,
};

class StreamWriter {
public:
    explicit StreamWriter(std::string &out) : out_(out) {}

    // "TPF0", the class name and the empty component name.
    void beginComponent(std::string_view className);
    // End of properties and end of child components.
    void endComponent();

    void propertyName(std::string_view name);
    void integerItem(std::int32_t value);
    void stringItem(std::string_view utf8);
    void stringList(const std::vector<std::string> &items);

private:
    void shortString(std::string_view ascii);
    void int32(std::uint32_t v);

    std::string &out_;
};

// Texts decoded out of a stream, kept in chunks that never move, so that
// views of them stay valid while the arena lives.
class TextArena {
public:
    // Room for n bytes; commit keeps the first used of them.
    char *room(std::size_t n);
    std::string_view commit(std::size_t used);

private:
    std::vector<std::unique_ptr<char[]>> chunks_;
    char *at_ = nullptr;
    std::size_t left_ = 0;
};

class StreamReader {
public:
    explicit StreamReader(std::string_view data, std::size_t position = 0) : data_(data), pos_(position) {}

    bool atEnd() const { return pos_ >= data_.size(); }
    std::size_t position() const { return pos_; }

    // Reads the signature and the class name (returned, not checked) and skips
    // the component name.
    std::string beginComponent();
    // The next property name, or empty at the end of the properties.
    std::string nextProperty() { return std::string(nextPropertyView()); }
    // The same, as a view into the data.
    std::string_view nextPropertyView();
    // After the last property: the end of child components (none allowed).
    void endComponent();

    std::int32_t integerItem();
    std::string stringItem();
    std::vector<std::string> stringList();
    // A string list read item by item: the list tag, then each item's text
    // appended to out until the list's end (false).
    void beginList();
    bool appendListItem(std::string &out);
    // The items of a string list, after its tag, up to its end: each text
    // without a copy where the data holds it as it is (ASCII or UTF-8),
    // otherwise decoded into the arena, and then decoded(position of its
    // tag, text) is called. Returns the number of items.
    template <class Decoded> std::size_t readListItems(TextArena &arena, Decoded &&decoded)
    {
        std::size_t count = 0;
        for (std::string_view item;; ++count) {
            if (nextAsciiItem(item))
                continue;
            const std::size_t at = pos_;
            if (!nextListItemApart(item, arena))
                return count;
            if (item.data() != data_.data() + pos_ - item.size())
                decoded(at, item);
        }
    }
    // Skips the bytes when the data goes on with them.
    bool skipIf(std::string_view bytes)
    {
        if (data_.size() - pos_ < bytes.size() || std::memcmp(data_.data() + pos_, bytes.data(), bytes.size()) != 0)
            return false;
        pos_ += bytes.size();
        return true;
    }

private:
    unsigned char byte()
    {
        if (pos_ >= data_.size())
            fail("unexpected end of data");
        return static_cast<unsigned char>(data_[pos_++]);
    }
    std::string_view take(std::size_t n)
    {
        if (n > data_.size() - pos_)
            failLength(n);
        const std::string_view part = data_.substr(pos_, n);
        pos_ += n;
        return part;
    }
    // Most items are short ASCII strings: those are read here, without a call.
    bool nextAsciiItem(std::string_view &item)
    {
        if (data_.size() - pos_ > 2 && static_cast<unsigned char>(data_[pos_]) == kTagString) {
            const std::size_t n = static_cast<unsigned char>(data_[pos_ + 1]);
            if (n <= data_.size() - pos_ - 2 && isAscii(data_.substr(pos_ + 2, n))) {
                item = data_.substr(pos_ + 2, n);
                pos_ += 2 + n;
                return true;
            }
        }
        return false;
    }
    bool nextListItemApart(std::string_view &item, TextArena &arena);
    [[noreturn]] void failLength(std::size_t n) const;
    std::uint32_t uint32();
    void appendStringOf(unsigned char tag, std::string &out);
    [[noreturn]] void fail(const std::string &what) const;

    std::string_view data_;
    std::size_t pos_ = 0;
};


} // namespace remdb

/*
 * Writes and reads a binary component stream: the "TPF0" signature and a length-prefixed class
 * name, then properties, then zero bytes that end it. Each property is a short-string name
 * followed by a tagged value. StreamWriter appends to out_. StreamReader walks data_ at pos_, and
 * fail throws CodecError with that offset. Text always reaches callers as UTF-8: short and long
 * strings are converted from Shift-JIS unless they are ASCII, UTF-8 strings are validated, and
 * wide strings are converted from UTF-16LE. TextArena gives nextListItemApart storage for decoded
 * items in chunks that are never moved while the arena lives.
 */
#include "remdb/ComponentStream.h"

#include "platform/AnsiCodec.h"
#include "remdb/CodecError.h"

#include <algorithm>
#include <cstring>

namespace remdb {

namespace {

constexpr std::string_view kSignature = "TPF0";

// The value 0x3042 becomes E3 81 82; the only caller has already rejected surrogates.
void appendUtf8(std::string &out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The lead byte needs n continuation bytes, so i + n must still lie inside the text.
        if (i + n >= s.size())
            return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Rejects overlong forms (C0 80 gives 0, below 0x80), values above U+10FFFF and
        // surrogates.
        static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

} // namespace

// --- writer ---

void StreamWriter::shortString(std::string_view ascii)
{
    // One length byte, so the text is at most 255 bytes.
    out_ += static_cast<char>(ascii.size());
    out_ += ascii;
}

void StreamWriter::int32(std::uint32_t v)
{
    // Little-endian.
    for (int i = 0; i < 4; ++i)
        out_ += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void StreamWriter::beginComponent(std::string_view className)
{
    out_ += kSignature;
    shortString(className);
    // An empty component name; the reader's beginComponent reads it and drops it.
    out_ += '\0';
}

void StreamWriter::endComponent()
{
    // The first zero ends the property list (nextPropertyView gives an empty name) and the second
    // ends the child list (endComponent).
    out_ += '\0';
    out_ += '\0';
}

void StreamWriter::propertyName(std::string_view name)
{
    shortString(name);
}

void StreamWriter::integerItem(std::int32_t value)
{
    // The smallest form is used: 100 takes Int8, 1000 takes Int16 with bytes E8 03, and 100000
    // takes Int32.
    if (value >= -128 && value <= 127) {
        out_ += static_cast<char>(kTagInt8);
        out_ += static_cast<char>(static_cast<std::int8_t>(value));
    } else if (value >= -32768 && value <= 32767) {
        out_ += static_cast<char>(kTagInt16);
        const auto v = static_cast<std::uint16_t>(value);
        out_ += static_cast<char>(v & 0xFF);
        out_ += static_cast<char>(v >> 8);
    } else {
        out_ += static_cast<char>(kTagInt32);
        int32(static_cast<std::uint32_t>(value));
    }
}

void StreamWriter::stringItem(std::string_view utf8)
{
    // Non-ASCII text is written as UTF-8 with a four-byte length; ASCII text is written as a short
    // string up to 255 bytes and as a long string beyond.
    if (!isAscii(utf8)) {
        out_ += static_cast<char>(kTagUtf8String);
        int32(static_cast<std::uint32_t>(utf8.size()));
        out_ += utf8;
    } else if (utf8.size() <= 255) {
        out_ += static_cast<char>(kTagString);
        shortString(utf8);
    } else {
        out_ += static_cast<char>(kTagLString);
        int32(static_cast<std::uint32_t>(utf8.size()));
        out_ += utf8;
    }
}

void StreamWriter::stringList(const std::vector<std::string> &items)
{
    out_ += static_cast<char>(kTagList);
    for (const std::string &item : items)
        stringItem(item);
    // A zero byte ends the list.
    out_ += '\0';
}

// --- reader ---

void StreamReader::fail(const std::string &what) const
{
    // pos_ is the offset reported; callers that step back first make it point at the offending
    // tag.
    throw CodecError("component stream: " + what + " at byte " + std::to_string(pos_));
}

void StreamReader::failLength(std::size_t n) const
{
    fail("length " + std::to_string(n) + " runs past the end of data");
}

std::uint32_t StreamReader::uint32()
{
    const std::string_view b = take(4);
    std::uint32_t v = 0;
    // Assembled from the last byte down, reading the four bytes as little-endian.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[i]);
    return v;
}

std::string StreamReader::beginComponent()
{
    // Compares only when at least four bytes remain.
    if (data_.size() - pos_ < kSignature.size() || data_.substr(pos_, kSignature.size()) != kSignature)
        fail("missing \"TPF0\" signature");
    pos_ += kSignature.size();
    const unsigned char classLength = byte();
    std::string className(take(classLength));
    // The component name is skipped; only the class name is returned.
    const unsigned char nameLength = byte();
    take(nameLength);
    return className;
}

std::string_view StreamReader::nextPropertyView()
{
    const unsigned char length = byte();
    // A zero length ends the properties and comes back as an empty view.
    if (length == 0)
        return {};
    return take(length);
}

void StreamReader::endComponent()
{
    // A non-zero byte here would start a child component, which is rejected.
    if (byte() != 0)
        fail("child components are not expected");
}

std::int32_t StreamReader::integerItem()
{
    const unsigned char tag = byte();
    switch (tag) {
    case kTagInt8:
        return static_cast<std::int8_t>(byte());
    case kTagInt16: {
        const std::string_view b = take(2);
        return static_cast<std::int16_t>(static_cast<unsigned char>(b[0]) | (static_cast<unsigned char>(b[1]) << 8));
    }
    case kTagInt32:
        return static_cast<std::int32_t>(uint32());
    default:
        // Steps back so the error's offset names the tag itself.
        --pos_;
        fail("integer expected, found tag " + std::to_string(tag));
    }
}

void StreamReader::appendStringOf(unsigned char tag, std::string &out)
{
    switch (tag) {
    case kTagString:
    case kTagLString: {
        // String has a one-byte length and LString a four-byte one; both hold Shift-JIS bytes.
        const std::size_t length = tag == kTagString ? byte() : uint32();
        const std::string_view ansi = take(length);
        // ASCII text is copied as it is; anything else goes through decodeStrict, and its error
        // becomes a CodecError with the position.
        if (isAscii(ansi)) {
            out += ansi;
            return;
        }
        try {
            out += platform::ansi::decodeStrict(ansi);
        } catch (const platform::ansi::CodecError &) {
            fail("text that is not Shift-JIS");
        }
        return;
    }
    case kTagUtf8String: {
        const std::string_view utf8 = take(uint32());
        if (!isValidUtf8(utf8))
            fail("text that is not UTF-8");
        out += utf8;
        return;
    }
    case kTagWString: {
        const std::uint32_t units = uint32();
        // Compared against half of the bytes left, so a bad count is refused before units * 2 is
        // formed.
        if (units > (data_.size() - pos_) / 2)
            fail("length " + std::to_string(units) + " runs past the end of data");
        const std::string_view b = take(std::size_t(units) * 2);
        for (std::size_t i = 0; i < b.size(); i += 2) {
            std::uint32_t u = static_cast<unsigned char>(b[i]) | (static_cast<unsigned char>(b[i + 1]) << 8);
            // A high surrogate followed by a low one joins: D83D DE00 gives 0x10000 + 0xF400 +
            // 0x200 = 0x1F600.
            if (u >= 0xD800 && u <= 0xDBFF && i + 3 < b.size()) {
                const std::uint32_t lo =
                    static_cast<unsigned char>(b[i + 2]) | (static_cast<unsigned char>(b[i + 3]) << 8);
                if (lo >= 0xDC00 && lo <= 0xDFFF) {
                    u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                    i += 2;
                }
            }
            // An unpaired high surrogate or a stray low one ends up here.
            if (u >= 0xD800 && u <= 0xDFFF)
                fail("a lone UTF-16 surrogate");
            appendUtf8(out, u);
        }
        return;
    }
    default:
        --pos_;
        fail("text expected, found tag " + std::to_string(tag));
    }
}

std::string StreamReader::stringItem()
{
    std::string out;
    appendStringOf(byte(), out);
    return out;
}

void StreamReader::beginList()
{
    if (byte() != kTagList) {
        --pos_;
        fail("list expected");
    }
}

bool StreamReader::appendListItem(std::string &out)
{
    const unsigned char tag = byte();
    // The end of the list; out is left untouched.
    if (tag == kTagNull)
        return false;
    appendStringOf(tag, out);
    return true;
}

bool StreamReader::nextListItemApart(std::string_view &item, TextArena &arena)
{
    const unsigned char tag = byte();
    if (tag == kTagNull)
        return false;
    if (tag == kTagString || tag == kTagLString) {
        const std::size_t length = tag == kTagString ? byte() : uint32();
        // The item first views the raw bytes in data_, and ASCII items stay that way.
        item = take(length);
        if (isAscii(item))
            return true;
        // Decoded straight into the arena: no temporary, no zero-fill.
        char *to = arena.room(item.size() * 3);
        try {
            // commit takes only the bytes the decoder wrote, leaving the rest of the room for the
            // next item.
            item = arena.commit(platform::ansi::decodeStrictTo(item, to));
        } catch (const platform::ansi::CodecError &) {
            fail("text that is not Shift-JIS");
        }
        return true;
    }
    if (tag == kTagUtf8String) {
        // The start is kept so that an invalid item can be read again by appendStringOf, which
        // reports the fault.
        const std::size_t start = pos_;
        item = take(uint32());
        if (isValidUtf8(item))
            return true;
        pos_ = start;
    }
    // WString and any other tag go through a temporary and are then copied into the arena; an
    // unknown tag fails inside appendStringOf.
    std::string text;
    appendStringOf(tag, text);
    char *to = arena.room(text.size());
    std::memcpy(to, text.data(), text.size());
    item = arena.commit(text.size());
    return true;
}

char *TextArena::room(std::size_t n)
{
    // When the request does not fit, a new chunk starts and what is left of the old one goes
    // unused; earlier views stay valid, since chunks are never freed or moved.
    if (n > left_) {
        constexpr std::size_t kChunk = 64 * 1024;
        // A request above 64 KiB gets a chunk of exactly its size.
        const std::size_t size = std::max(n, kChunk);
        chunks_.push_back(std::unique_ptr<char[]>(new char[size]));
        at_ = chunks_.back().get();
        left_ = size;
    }
    return at_;
}

std::string_view TextArena::commit(std::size_t used)
{
    // used must not exceed the n given to the room call just before.
    const std::string_view kept(at_, used);
    at_ += used;
    left_ -= used;
    return kept;
}

std::vector<std::string> StreamReader::stringList()
{
    beginList();
    std::vector<std::string> items;
    // The string is cleared after each move, so each appendListItem starts from an empty string.
    for (std::string item; appendListItem(item); item.clear())
        items.push_back(std::move(item));
    return items;
}

} // namespace remdb

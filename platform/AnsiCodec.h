#pragma once
// The one place where text crosses between Unicode and the ANSI code page of
// the files and the wire: Shift-JIS as Windows writes it (CP932 / Windows-31J,
// NEC and IBM extensions included). The tables come from glibc's "CP932"
// converter, which picks the same code as Windows for characters with two.
//
// Which form where:
//  - fixed-width record fields and file names: the replacing form ("?" for a
//    character without a CP932 form) cut at a character boundary; never fails.
//  - SQL text and anything a peer interprets: the strict form, which throws
//    CodecError rather than send a "?".
//  - decoding outside bytes: invalid sequences become U+FFFD (lenient), or the
//    strict form throws.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::ansi {

class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// CP932 bytes to UTF-8.
std::string decode(std::string_view cp932);       // invalid bytes -> U+FFFD
std::string decodeStrict(std::string_view cp932); // throws CodecError
// The strict form written at out, which must have room for 3 * cp932.size()
// bytes; returns the number of bytes written.
std::size_t decodeStrictTo(std::string_view cp932, char *out);

// CP932 bytes to UTF-16 (lenient) written at out, which must have room for
// cp932.size() units: every CP932 character is one BMP unit. Returns the
// number of units written.
std::size_t decodeUtf16(std::string_view cp932, char16_t *out) noexcept;

// UTF-8 to CP932 bytes. Invalid UTF-8 counts as a character without a form.
std::string encode(std::string_view utf8);        // unmappable -> '?'
std::string encodeStrict(std::string_view utf8);  // throws CodecError

// True when every character of the UTF-8 text has a CP932 form.
bool canEncode(std::string_view utf8);

// Bytes the text takes in CP932 (replacing form).
std::size_t byteLength(std::string_view utf8);

// True when byte b starts a two-byte CP932 character.
constexpr bool isLeadByte(unsigned char b) noexcept
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The longest prefix of a CP932 string that fits into maxBytes without
// splitting a two-byte character, as a byte count.
std::size_t fitLength(std::string_view cp932, std::size_t maxBytes) noexcept;

// Encode (replacing form) and cut at a character boundary to at most maxBytes.
std::string encodeCut(std::string_view utf8, std::size_t maxBytes);

// Cut UTF-8 text so that its CP932 form takes at most maxBytes.
std::string cutUtf8(std::string_view utf8, std::size_t maxBytes);

} // namespace platform::ansi

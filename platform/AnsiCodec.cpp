/*
 * Builds three lookup tables once from iconv and then converts all CP932 text by table lookup
 * alone. Decoding walks bytes with walkCp932 and hands each character to a sink that writes UTF-8
 * or UTF-16; encoding walks UTF-8 with nextUtf8 and looks each code point up in enc. Strict and
 * lenient forms share code through a bool template parameter. The length and cutting helpers use
 * the same table to count one or two bytes per character, matching what encode writes.
 */
#include "platform/AnsiCodec.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <iconv.h>
#include <mutex>
#include <vector>

namespace platform::ansi {
namespace {

// Above every code point, so it can never clash with a real character.
constexpr char32_t kInvalid = 0xFFFFFFFF;
constexpr std::uint16_t kNoCode = 0;

// Decode: single bytes and two-byte codes to code points (all of CP932 lies in
// the BMP). Encode: BMP code point to CP932 code (one byte < 0x100, else two);
// 0 = no form (U+0000 itself is handled before the lookup).
struct Tables {
    std::array<char32_t, 256> single{};
    std::vector<char32_t> dbl = std::vector<char32_t>(65536, kInvalid);
    std::vector<std::uint16_t> enc = std::vector<std::uint16_t>(65536, kNoCode);
};

// Resets the converter's shift state first, then fails unless the whole input was converted; on
// success outLen becomes the bytes written, e.g. 8 in and 4 left gives 4.
bool iconvOne(iconv_t cd, const char *in, std::size_t inLen, char *out, std::size_t &outLen)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *ip = const_cast<char *>(in);
    char *op = out;
    std::size_t il = inLen, ol = outLen;
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || il != 0)
        return false;
    outLen = outLen - ol;
    return true;
}

Tables buildTables()
{
    Tables t;
    iconv_t dec = iconv_open("UTF-32LE", "CP932");
    iconv_t enc = iconv_open("CP932", "UTF-32LE");
    if (dec == reinterpret_cast<iconv_t>(-1) || enc == reinterpret_cast<iconv_t>(-1))
        throw CodecError("CP932 converter is not available");

    // Assembles one UTF-32LE code point from four little-endian bytes.
    auto toCodePoint = [](const char *b) {
        return char32_t(static_cast<unsigned char>(b[0])) | char32_t(static_cast<unsigned char>(b[1])) << 8 |
               char32_t(static_cast<unsigned char>(b[2])) << 16 | char32_t(static_cast<unsigned char>(b[3])) << 24;
    };
    char out[8];
    // Lead bytes stay kInvalid here because walkCp932 looks them up in dbl; ASCII maps to itself
    // without iconv, and other bytes count only when they decode to exactly one code point.
    for (int b = 0; b < 256; ++b) {
        t.single[b] = kInvalid;
        if (isLeadByte(static_cast<unsigned char>(b)))
            continue;
        char in = static_cast<char>(b);
        std::size_t ol = sizeof out;
        if (b < 0x80) {
            t.single[b] = char32_t(b);
        } else if (iconvOne(dec, &in, 1, out, ol) && ol == 4) {
            t.single[b] = toCodePoint(out);
        }
    }
    // Pairs that the converter rejects or turns into more than one code point stay kInvalid.
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isLeadByte(static_cast<unsigned char>(lead)))
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            std::size_t ol = sizeof out;
            if (iconvOne(dec, in, 2, out, ol) && ol == 4)
                t.dbl[(lead << 8) | trail] = toCodePoint(out);
        }
    }
    // Encoding asks the converter for every BMP code point, so that characters
    // with two codes (NEC/IBM duplicates, U+00A5 and the like) get glibc's,
    // that is Windows', choice.
    for (char32_t cp = 1; cp < 0x10000; ++cp) {
        // Surrogate code points are no characters and cannot be converted.
        if (cp >= 0xD800 && cp < 0xE000)
            continue;
        // cp below 0x10000 fits in the low two bytes of its UTF-32LE form.
        char in[4] = {static_cast<char>(cp & 0xFF), static_cast<char>((cp >> 8) & 0xFF), 0, 0};
        std::size_t ol = sizeof out;
        if (!iconvOne(enc, in, 4, out, ol))
            continue;
        // Two-byte codes are packed lead byte high, trail byte low; any other output length leaves
        // kNoCode. Starting cp at 1 keeps enc[0] at kNoCode, so U+0000 is passed through by the
        // ASCII paths of the callers.
        if (ol == 1)
            t.enc[cp] = static_cast<unsigned char>(out[0]);
        else if (ol == 2)
            t.enc[cp] = static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                                   static_cast<unsigned char>(out[1]));
    }
    iconv_close(dec);
    iconv_close(enc);
    return t;
}

const Tables &tables()
{
    // Built on first use; a CodecError thrown during construction leaves the static uninitialised,
    // so a later call tries again.
    static const Tables t = buildTables();
    return t;
}

// Reads one UTF-8 character at pos; returns kInvalid for a malformed sequence
// (pos then moves by one byte).
char32_t nextUtf8(std::string_view s, std::size_t &pos)
{
    // pos must be below s.size().
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // The lead byte fixes the length, its payload bits and the smallest code point that length may
    // carry.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++pos;
        return kInvalid;
    }
    // A sequence cut off by the end of the text is invalid.
    if (pos + len > s.size()) {
        ++pos;
        return kInvalid;
    }
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kInvalid;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, values beyond U+10FFFF and surrogates; e.g. C0 80 gives 0, below min
    // 0x80, so it is invalid and pos moves one byte.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
        ++pos;
        return kInvalid;
    }
    pos += len;
    return cp;
}

// Writes the UTF-8 form of cp at out; returns the byte count.
inline std::size_t putUtf8(char *out, char32_t cp)
{
    // Writes at most three bytes, enough for the BMP values that the decoders pass in, U+FFFD
    // included.
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
}

// Walks CP932 bytes and hands each character to emit, with its offset;
// kInvalid stands for a byte that starts no character. A lead byte without a
// valid trail counts alone, so that an ASCII trail byte is not eaten.
template <class Emit>
inline void walkCp932(const Tables &t, std::string_view in, Emit &&emit)
{
    const auto *p = reinterpret_cast<const unsigned char *>(in.data());
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        const std::size_t at = i;
        char32_t cp;
        if (b < 0x80) {
            cp = b;
            ++i;
        } else if (isLeadByte(b)) {
            // A lead byte at the end of the input or whose pair has no code counts alone, so the
            // following byte is read again as a character of its own.
            cp = i + 1 < n ? t.dbl[(b << 8) | p[i + 1]] : kInvalid;
            i += cp != kInvalid ? 2 : 1;
        } else {
            cp = t.single[b];
            ++i;
        }
        emit(cp, at);
    }
}

template <bool Strict>
std::size_t decodeTo(std::string_view in, char *out)
{
    char *o = out;
    // The lenient form writes U+FFFD, three bytes in UTF-8; the strict form throws with the byte
    // offset and leaves out partly written.
    walkCp932(tables(), in, [&o](char32_t cp, std::size_t at) {
        if (cp == kInvalid) {
            if constexpr (Strict)
                throw CodecError("invalid Shift-JIS byte sequence at offset " + std::to_string(at));
            cp = 0xFFFD;
        }
        o += putUtf8(o, cp);
    });
    return static_cast<std::size_t>(o - out);
}

template <bool Strict>
std::string decodeImpl(std::string_view in)
{
    // Every CP932 character lies in the BMP, so one input byte never makes
    // more than three output bytes.
    std::string out(in.size() * 3, '\0');
    out.resize(decodeTo<Strict>(in, out.data()));
    return out;
}

std::string describe(char32_t cp)
{
    char buf[16];
    // At least four hex digits, so characters beyond the BMP print with more.
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

template <bool Strict>
std::string encodeImpl(std::string_view in)
{
    const Tables &t = tables();
    // No character takes more bytes in CP932 than in UTF-8.
    std::string out(in.size(), '\0');
    char *o = out.data();
    for (std::size_t i = 0; i < in.size();) {
        const auto b = static_cast<unsigned char>(in[i]);
        // ASCII, U+0000 included, is copied without a lookup.
        if (b < 0x80) {
            *o++ = static_cast<char>(b);
            ++i;
            continue;
        }
        const char32_t cp = nextUtf8(in, i);
        // Code points beyond the BMP and kInvalid have no entry and count as unmappable.
        const std::uint16_t code = cp < 0x10000 ? t.enc[cp] : kNoCode;
        if (code == kNoCode) {
            if constexpr (Strict) {
                if (cp == kInvalid)
                    throw CodecError("invalid UTF-8 text");
                throw CodecError("character " + describe(cp) + " has no Shift-JIS form");
            }
            *o++ = '?';
        } else if (code < 0x100) {
            *o++ = static_cast<char>(code);
        } else {
            *o++ = static_cast<char>(code >> 8);
            *o++ = static_cast<char>(code & 0xFF);
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

} // namespace

std::string decode(std::string_view cp932) { return decodeImpl<false>(cp932); }

// One UTF-16 unit per character and at most one character per byte, so out needs cp932.size()
// units.
std::size_t decodeUtf16(std::string_view cp932, char16_t *out) noexcept
{
    char16_t *o = out;
    walkCp932(tables(), cp932, [&o](char32_t cp, std::size_t) {
        *o++ = cp == kInvalid ? u'\uFFFD' : static_cast<char16_t>(cp);
    });
    return static_cast<std::size_t>(o - out);
}
std::string decodeStrict(std::string_view cp932) { return decodeImpl<true>(cp932); }
std::size_t decodeStrictTo(std::string_view cp932, char *out) { return decodeTo<true>(cp932, out); }
std::string encode(std::string_view utf8) { return encodeImpl<false>(utf8); }
std::string encodeStrict(std::string_view utf8) { return encodeImpl<true>(utf8); }

bool canEncode(std::string_view utf8)
{
    const Tables &t = tables();
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = nextUtf8(utf8, i);
        // Invalid UTF-8 gives kInvalid, which is at least 0x10000 and so fails; U+0000 passes
        // because enc[0] is kNoCode.
        if (cp != 0 && (cp >= 0x10000 || t.enc[cp] == kNoCode))
            return false;
    }
    return true;
}

std::size_t byteLength(std::string_view utf8)
{
    const Tables &t = tables();
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = nextUtf8(utf8, i);
        // Unmappable and invalid characters count one byte each, the '?' that encode writes for
        // them.
        n += (cp < 0x10000 && t.enc[cp] >= 0x100) ? 2 : 1;
    }
    return n;
}

std::size_t fitLength(std::string_view cp932, std::size_t maxBytes) noexcept
{
    std::size_t i = 0;
    while (i < cp932.size()) {
        // A lead byte as the last byte counts as one byte.
        const std::size_t len =
            (isLeadByte(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size()) ? 2 : 1;
        // E.g. "A" then a two-byte character with maxBytes 2: i reaches 1, 1 + 2 exceeds 2, and 1
        // is returned.
        if (i + len > maxBytes)
            break;
        i += len;
    }
    return i;
}

std::string encodeCut(std::string_view utf8, std::size_t maxBytes)
{
    std::string bytes = encode(utf8);
    bytes.resize(fitLength(bytes, maxBytes));
    return bytes;
}

// Cuts at a UTF-8 character boundary while counting each character by its CP932 size, so the
// result encodes to at most maxBytes.
std::string cutUtf8(std::string_view utf8, std::size_t maxBytes)
{
    const Tables &t = tables();
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t next = i;
        const char32_t cp = nextUtf8(utf8, next);
        const std::size_t len = (cp < 0x10000 && t.enc[cp] >= 0x100) ? 2 : 1;
        if (used + len > maxBytes)
            break;
        used += len;
        i = next;
    }
    return std::string(utf8.substr(0, i));
}

} // namespace platform::ansi

/*
 * Base64 encoding and decoding over one alphabet, with kIndex built at compile time as the reverse
 * map. base64Decode checks only that the length is a multiple of four. It reads any character
 * outside the alphabet as value 63 and drops output bytes only for padding in the last group.
 * base64DecodeStrict first checks every character before the trailing padding, then hands the text
 * to base64Decode.
 */
#include "remdb/Base64.h"

#include "remdb/CodecError.h"

#include <array>

namespace remdb {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// -1 for a character outside the alphabet.
constexpr std::array<int, 256> makeIndex()
{
    std::array<int, 256> index{};
    index.fill(-1);
    for (int i = 0; i < 64; ++i)
        index[static_cast<unsigned char>(kAlphabet[i])] = i;
    return index;
}
constexpr std::array<int, 256> kIndex = makeIndex();

int lenientValue(char c)
{
    const int v = kIndex[static_cast<unsigned char>(c)];
    // '=' and any stray byte become 63; in the padding positions those bits fall into bytes the
    // decoder drops.
    return v < 0 ? 63 : v;
}

} // namespace

std::string base64Encode(std::string_view bytes)
{
    std::string out;
    // Four characters for each started three-byte group: 5 bytes give 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes remain: "M" encodes as "TQ==", with the spare low bits zero.
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const unsigned v =
            (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string base64Decode(std::string_view text)
{
    // An empty text passes and decodes to an empty string.
    if (text.size() % 4 != 0)
        throw CodecError("Base64: Incorrect string format");
    std::string out;
    // An upper bound; padding makes the result one or two bytes shorter.
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const unsigned v = (lenientValue(text[i]) << 18) | (lenientValue(text[i + 1]) << 12) |
                           (lenientValue(text[i + 2]) << 6) | lenientValue(text[i + 3]);
        const bool last = i + 4 == text.size();
        out += static_cast<char>((v >> 16) & 0xFF);
        // Only the last group's padding shortens the output: "TQ==" gives the single byte 'M'.
        if (last && text[i + 2] == '=')
            continue;
        out += static_cast<char>((v >> 8) & 0xFF);
        if (last && text[i + 3] == '=')
            continue;
        out += static_cast<char>(v & 0xFF);
    }
    return out;
}

std::string base64DecodeStrict(std::string_view text)
{
    if (text.size() % 4 != 0)
        throw CodecError("Base64: Incorrect string format");
    std::size_t padding = 0;
    // A non-empty text here is at least four long, so the index size()-2 is valid; only '=' at the
    // end is counted as padding.
    if (!text.empty() && text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    // Positions are reported from 1: in "TQ=A" the '=' is not trailing padding and fails at
    // position 3.
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        if (kIndex[static_cast<unsigned char>(text[i])] < 0)
            throw CodecError("Base64: character outside the alphabet at position " + std::to_string(i + 1));
    }
    return base64Decode(text);
}

} // namespace remdb

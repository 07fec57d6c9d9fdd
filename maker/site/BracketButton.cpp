/*
 * Draws an 88×22 button (a border and a right-pointing arrow on a filled face) as palette indices.
 * It then writes the picture out as a complete GIF89a file: a header, a 128-entry global colour
 * table, one image descriptor and the pixel data in length-prefixed sub-blocks. The encoder emits
 * each pixel as a raw 8-bit code. The file is therefore larger than real LZW output, but any GIF
 * decoder reads it.
 */
#include "maker/site/BracketButton.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace maker::site {

namespace {

constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 22;

// 0 background, 1 border and arrow, 2 face.
int bracketPixel(int x, int y)
{
    if (x == 0 || y == 0 || x == kButtonWidth - 1 || y == kButtonHeight - 1)
        return 1;
    // A right-pointing arrow in the middle.
    const int cx = kButtonWidth / 2, cy = kButtonHeight / 2;
    // cx is 44 and cy is 11. The shaft covers x 34 to 47 on rows 9 to 13. The head covers x 48 to
    // 55 and narrows from seven rows either side of row 11 down to row 11 alone.
    const int dx = x - (cx - 10), dy = y < cy ? cy - y : y - cy;
    if (dx >= 0 && dx < 14 && dy <= 2)
        return 1;
    if (dx >= 14 && dx < 22 && dy <= 21 - dx)
        return 1;
    return 2;
}

// LZW without compression: 8-bit codes, the table cleared before it would
// need a ninth bit.
std::vector<std::uint8_t> bracketLzw(const std::vector<std::uint8_t> &pixels)
{
    // With a minimum code size of 7, the clear code is 128 and the end code is 129. The pixel
    // values 1 and 2 go out as literal codes.
    constexpr unsigned kClear = 128, kEnd = 129;
    std::vector<std::uint8_t> bytes;
    unsigned bits = 0, count = 0;
    const auto put = [&](unsigned code) {
        bits |= code << count;
        count += 8;
        while (count >= 8) {
            bytes.push_back(std::uint8_t(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    for (size_t i = 0; i < pixels.size(); ++i) {
        // After a clear, the next free code is 130 and each further pixel adds one entry. So 120
        // codes reach at most 249, below the 256 at which a decoder would widen codes to nine
        // bits.
        if (i % 120 == 0)
            put(kClear);
        put(pixels[i]);
    }
    put(kEnd);
    return bytes;
}

} // namespace

std::string BracketButtonGif()
{
    std::string gif = "GIF89a";
    const auto word = [&gif](int v) {
        gif += char(v & 0xFF);
        gif += char((v >> 8) & 0xFF);
    };
    word(kButtonWidth);
    word(kButtonHeight);
    // These flags mean: a global table is present, the colour resolution is 8 bits, and the size
    // field is 6. That gives 2^(6+1) = 128 entries, matching the 7-bit code size.
    gif += char(0xF6); // a global table of 128 colours
    gif += char(0);
    gif += char(0);
    // Index 1 (border and arrow) is white and index 2 (face) is blue. Entries 3 to 127 are black
    // padding.
    const unsigned char colours[3][3] = {{0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}, {0x20, 0x60, 0xC0}};
    for (int i = 0; i < 128; ++i)
        for (int c = 0; c < 3; ++c)
            gif += char(i < 3 ? colours[i][c] : 0);
    gif += ',';
    word(0);
    word(0);
    word(kButtonWidth);
    word(kButtonHeight);
    gif += char(0);
    gif += char(7); // minimum code size
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < kButtonHeight; ++y)
        for (int x = 0; x < kButtonWidth; ++x)
            pixels.push_back(std::uint8_t(bracketPixel(x, y)));
    const std::vector<std::uint8_t> data = bracketLzw(pixels);
    // The 1936 pixels, 17 clear codes and the end code make 1954 bytes. They are written as seven
    // 255-byte sub-blocks and one of 169 bytes, each after its length byte.
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        gif += char(n);
        gif.append(reinterpret_cast<const char *>(data.data() + at), n);
    }
    gif += char(0);
    gif += ';';
    return gif;
}

} // namespace maker::site

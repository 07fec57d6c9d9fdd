/*
 * Rotates, resizes, flips and inverts pictures, and renders parts of 1-bit pictures as grey for
 * the screen. Format_Mono and Format_MonoLSB input is kept 1-bit: asMono brings it to MSB-first
 * Format_Mono, which the bit routines assume. Quarter turns use rotateMono90 and other angles and
 * sizes use affineMono, while colour pictures go through Qt's own transforms. ScaleMonoRegion
 * counts the set pixels under each screen pixel with bit-sliced counters. Each transform with a
 * progress callback reports 0 first, each new percentage while running, and 100 last.
 */
#include "pagelens/ImageOps.h"

#include <QPainter>
#include <QTransform>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// An empty std::function is allowed and means no progress is wanted.
void report(const TProgress &progress, int percent)
{
    if (progress)
        progress(percent);
}

// The bit value that is black in a 1-bit picture.
int inkBit(const QImage &mono)
{
    // A table with fewer than two entries gives no darker colour to compare, so set bits count as
    // ink.
    if (mono.colorCount() < 2)
        return 1;
    // The darker entry wins, and a tie goes to bit 1; for a table {white, black}, qGray gives 0 <=
    // 255, so the ink bit is 1.
    return qGray(mono.color(1)) <= qGray(mono.color(0)) ? 1 : 0;
}

// Transposes an 8 x 8 bit block held row by row, most significant byte first.
inline uint64_t transpose8(uint64_t x)
{
    // Three swap stages exchange 1x1, then 2x2, then 4x4 sub-blocks across the diagonal, so byte j
    // from the top ends up holding column j with row 0's bit in its top bit.
    uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAULL;
    x = x ^ t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCULL;
    x = x ^ t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ULL;
    return x ^ t ^ (t << 28);
}

// Clockwise quarter turn of a Format_Mono picture, eight rows at a time.
QImage rotateMono90(const QImage &src, const TProgress &progress)
{
    const int w = src.width(), h = src.height();
    // The width and height change places; a null result, such as a failed allocation, is returned
    // as it is.
    QImage dst(h, w, QImage::Format_Mono);
    if (dst.isNull())
        return dst;
    dst.setColorTable(src.colorTable());
    // The axes swap, so the resolutions swap with them.
    dst.setDotsPerMeterX(src.dotsPerMeterY());
    dst.setDotsPerMeterY(src.dotsPerMeterX());
    // Each source byte column of eight pixels becomes eight destination rows, and each group of
    // eight source rows becomes one destination byte.
    const int srcBytes = (w + 7) / 8, dstBytes = (h + 7) / 8;
    uchar *const dstBits = dst.bits();
    const qsizetype dstLine = dst.bytesPerLine();
    const uchar *rows[8];
    int lastPercent = -1;
    for (int bxd = 0; bxd < dstBytes; ++bxd) {
        // Destination columns 8*bxd + r come from source rows h-1-(8*bxd+r).
        for (int r = 0; r < 8; ++r) {
            const int y = h - 1 - (8 * bxd + r);
            // Rows above the top of the picture read as zero, so the padding bits of the last
            // destination byte are cleared.
            rows[r] = y >= 0 ? src.constScanLine(y) : nullptr;
        }
        for (int bx = 0; bx < srcBytes; ++bx) {
            uint64_t block = 0;
            for (int r = 0; r < 8; ++r)
                block = (block << 8) | (rows[r] ? rows[r][bx] : 0);
            block = transpose8(block);
            const int dy0 = 8 * bx;
            // Source padding bits past width w would become rows past the destination's end, so
            // they are not written; with w = 10, the byte at bx = 1 writes only rows 8 and 9.
            const int n = qMin(8, w - dy0);
            // One output byte per destination row, at byte column bxd, is filled from the
            // transposed block's bytes in top-first order.
            uchar *out = dstBits + dy0 * dstLine + bxd;
            for (int j = 0; j < n; ++j, out += dstLine)
                *out = uchar(block >> (56 - 8 * j));
        }
        // qint64 keeps bxd * 100 from overflowing; each percentage is reported once.
        const int percent = int(qint64(bxd) * 100 / dstBytes);
        if (percent != lastPercent)
            report(progress, lastPercent = percent);
    }
    return dst;
}

// Nearest-pixel affine map of a 1-bit picture: every destination pixel
// centre is taken back through inverse; outside the source it gets bit
// background.
QImage affineMono(const QImage &src, QSize size, const QTransform &inverse, int background,
                  const TProgress &progress)
{
    QImage dst(size, QImage::Format_Mono);
    if (dst.isNull())
        return dst;
    dst.setColorTable(src.colorTable());
    dst.setDotsPerMeterX(src.dotsPerMeterX());
    dst.setDotsPerMeterY(src.dotsPerMeterY());
    // Starting from the background means only the pixels whose source bit differs have to be
    // written.
    dst.fill(background);
    const int w = src.width(), h = src.height();
    // For an affine map, one step in destination x moves the source point by (m11, m12), so the
    // inner loop adds instead of mapping each pixel.
    const double dxX = inverse.m11(), dxY = inverse.m12();
    int lastPercent = -1;
    for (int y = 0; y < size.height(); ++y) {
        // Pixel centres are mapped, not corners, so a scale by 4 samples source column 2 for
        // destination column 0.
        const QPointF start = inverse.map(QPointF(0.5, y + 0.5));
        double sx = start.x(), sy = start.y();
        uchar *out = dst.scanLine(y);
        for (int x = 0; x < size.width(); ++x, sx += dxX, sy += dxY) {
            // Points just left of or above the source, such as -0.5, must fall outside; truncating
            // them with int() would turn them into 0.
            const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
            if (ix < 0 || iy < 0 || ix >= w || iy >= h)
                continue;
            const int bit = (src.constScanLine(iy)[ix >> 3] >> (7 - (ix & 7))) & 1;
            // Bits equal to the background are already right after the fill.
            if (bit != background) {
                if (bit)
                    out[x >> 3] |= uchar(0x80 >> (x & 7));
                else
                    out[x >> 3] &= uchar(~(0x80 >> (x & 7)));
            }
        }
        const int percent = int(qint64(y) * 100 / size.height());
        if (percent != lastPercent)
            report(progress, lastPercent = percent);
    }
    return dst;
}

QImage asMono(const QImage &image)
{
    // Format_MonoLSB, the other 1-bit format, is turned into MSB-first Format_Mono for the bit
    // routines.
    return image.format() == QImage::Format_Mono ? image : image.convertToFormat(QImage::Format_Mono);
}

bool isMono(const QImage &image)
{
    return image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
}

// The 64 pixels of a row from byteOffset on, first pixel in the top bit;
// bytes past the row's end read as zero.
inline uint64_t loadWord(const uchar *row, qsizetype rowBytes, qsizetype byteOffset)
{
    uint64_t word;
    // When eight bytes remain in the row, one copy and a byte swap give the word directly.
    if (byteOffset + 8 <= rowBytes) {
        std::memcpy(&word, row + byteOffset, 8);
        return __builtin_bswap64(word);
    }
    // Near the row's end, the missing bytes stay zero, and n may be zero or less when byteOffset
    // is already past the end.
    uchar bytes[8] = {};
    const qsizetype n = qMin<qsizetype>(8, rowBytes - byteOffset);
    if (n > 0)
        std::memcpy(bytes, row + byteOffset, size_t(n));
    std::memcpy(&word, bytes, 8);
    return __builtin_bswap64(word);
}

// Set bits between bit a and bit b (exclusive) of a run of such words.
inline int countSpan(const uint64_t *words, int a, int b)
{
    // Bit indices count from the top bit of words[0], and b must exceed a; for a = 3, b = 70,
    // first keeps bits 3 to 63 of word 0 and last keeps the top six bits of word 1, which are bits
    // 64 to 69.
    const int wa = a >> 6, wb = (b - 1) >> 6;
    const uint64_t first = ~uint64_t(0) >> (a & 63);
    const uint64_t last = ~uint64_t(0) << (63 - ((b - 1) & 63));
    if (wa == wb)
        return __builtin_popcountll(words[wa] & first & last);
    int count = __builtin_popcountll(words[wa] & first);
    for (int w = wa + 1; w < wb; ++w)
        count += __builtin_popcountll(words[w]);
    return count + __builtin_popcountll(words[wb] & last);
}

} // namespace

QImage RotateQuarter(const QImage &image, int degrees, const TProgress &progress)
{
    // Negative angles are normalised too: -90 gives -90 + 360 = 270.
    degrees = ((degrees % 360) + 360) % 360;
    QImage result;
    report(progress, 0);
    if (degrees == 0)
        result = image.copy();
    else if (degrees == 180)
        result = image.mirrored(true, true);
    else if (isMono(image)) {
        // A counter-clockwise turn is a half turn and a clockwise one.
        const QImage mono = asMono(image);
        // For 270, the half-turned picture is turned another 90 degrees clockwise.
        result = rotateMono90(degrees == 90 ? mono : mono.mirrored(true, true), progress);
    } else {
        result = image.transformed(QTransform().rotate(degrees));
    }
    report(progress, 100);
    return result;
}

QImage RotateAngle(const QImage &image, double degrees, const TProgress &progress)
{
    // fmod keeps the sign of its argument, hence the second fmod: -30 becomes 330.
    const double turn = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
    if (std::fmod(turn, 90.0) == 0.0)
        return RotateQuarter(image, int(turn), progress);
    QTransform rotation;
    rotation.rotate(turn);
    const QRectF bounds = rotation.mapRect(QRectF(0, 0, image.width(), image.height()));
    // The epsilon stops rounding noise such as 100.0000001 from adding a whole row or column.
    const QSize size(int(std::ceil(bounds.width() - 1e-6)), int(std::ceil(bounds.height() - 1e-6)));
    report(progress, 0);
    QImage result;
    if (isMono(image)) {
        const QImage mono = asMono(image);
        // The picture is rotated, then shifted so that the rotated bounds start at (0, 0);
        // affineMono samples through the inverse of this map.
        const QTransform toDst = rotation * QTransform::fromTranslate(-bounds.left(), -bounds.top());
        // Using the ink bit as background makes the uncovered corners black, as the colour path
        // does.
        result = affineMono(mono, size, toDst.inverted(), inkBit(mono), progress);
    } else {
        result = QImage(size, QImage::Format_RGB32);
        if (!result.isNull()) {
            // The black fill shows through wherever the rotated picture does not cover;
            // SmoothPixmapTransform filters the colour result.
            result.fill(Qt::black);
            QPainter p(&result);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.translate(-bounds.left(), -bounds.top());
            p.rotate(turn);
            p.drawImage(0, 0, image);
        }
    }
    report(progress, 100);
    return result;
}

QImage ResizeImage(const QImage &image, QSize size, const TProgress &progress)
{
    // An empty size or a null picture gives a null image, with no progress reported.
    if (size.isEmpty() || image.isNull())
        return {};
    report(progress, 0);
    QImage result;
    if (isMono(image)) {
        const QImage mono = asMono(image);
        // The map takes each destination pixel back to the source: for 1000 to 250 columns the
        // factor is 4, so centre 0.5 reads source column 2.
        const QTransform inverse = QTransform::fromScale(double(image.width()) / size.width(),
                                                         double(image.height()) / size.height());
        // The fill is the paper bit, the opposite of ink.
        result = affineMono(mono, size, inverse, 1 - inkBit(mono), progress);
    } else {
        result = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    report(progress, 100);
    return result;
}

QImage FlipImage(const QImage &image, bool horizontal)
{
    return image.mirrored(horizontal, !horizontal);
}

QImage NegativeImage(const QImage &image)
{
    QImage result = image.copy();
    if (result.format() == QImage::Format_Indexed8) {
        // Invert the colours, not the indices into the table.
        QList<QRgb> table = result.colorTable();
        for (QRgb &c : table)
            c = qRgba(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c), qAlpha(c));
        result.setColorTable(table);
    } else {
        result.invertPixels();
    }
    return result;
}

QImage ScaleMonoRegion(const QImage &mono, const QRect &src, QSize dst, bool smooth)
{
    // Only the part of src inside the picture is used; an empty part or an empty dst gives a null
    // image.
    const QRect area = src.intersected(mono.rect());
    if (area.isEmpty() || dst.isEmpty())
        return {};
    QImage out(dst, QImage::Format_Grayscale8);
    if (out.isNull())
        return out;
    const int ink = inkBit(mono);
    const qint64 sw = area.width(), sh = area.height();
    // Each destination column covers source columns x0 to x1 - 1, at least one wide: for sw = 100
    // and 40 columns, x = 1 covers 2 to 4; for sw = 10, x = 0 covers only 0.
    std::vector<int> x0(size_t(dst.width())), x1(size_t(dst.width()));
    for (int x = 0; x < dst.width(); ++x) {
        x0[size_t(x)] = area.left() + int(sw * x / dst.width());
        x1[size_t(x)] = qMax(x0[size_t(x)] + 1, area.left() + int(sw * (x + 1) / dst.width()));
    }
    const qsizetype rowBytes = mono.bytesPerLine();
    // Whole 64-bit words cover the area's columns, counted from the word holding area.left().
    const int firstWord = area.left() >> 6;
    const int words = (area.right() >> 6) - firstWord + 1;
    // Thirty-two planes are enough for any int row count, so this buffer is allocated once and
    // reused for every output row.
    std::vector<uint64_t> planes(size_t(32) * size_t(words));
    for (int y = 0; y < dst.height(); ++y) {
        uchar *line = out.scanLine(y);
        const int y0 = area.top() + int(sh * y / dst.height());
        if (!smooth) {
            // Without smoothing, one row near the middle of the band is sampled, clamped to the
            // area.
            const uchar *row = mono.constScanLine(qMin(area.bottom(), y0 + int(sh / dst.height() / 2)));
            for (int x = 0; x < dst.width(); ++x) {
                // The middle column of the span is sampled; bit == ink gives black (0), anything
                // else white.
                const int sx = qMin(area.right(), (x0[size_t(x)] + x1[size_t(x)] - 1) / 2);
                const int bit = (row[sx >> 3] >> (7 - (sx & 7))) & 1;
                line[x] = bit == ink ? 0 : 255;
            }
            continue;
        }
        const int y1 = qMax(y0 + 1, area.top() + int(sh * (y + 1) / dst.height()));
        const int rows = y1 - y0;
        // Column counts over the rows as bit-sliced binary counters: plane
        // p holds bit p of every column's count, 64 columns a word.
        const int planeCount = 32 - __builtin_clz(unsigned(rows));
        std::fill(planes.begin(), planes.begin() + qsizetype(planeCount) * words, 0);
        for (int sy = y0; sy < y1; ++sy) {
            const uchar *row = mono.constScanLine(sy);
            for (int w = 0; w < words; ++w) {
                uint64_t carry = loadWord(row, rowBytes, qsizetype(firstWord + w) * 8);
                // Adding a row is a ripple-carry add on each column: a count of 3 (planes 0 and 1
                // set) plus one clears both and sets plane 2, giving 4; the loop stops once no
                // carries are left.
                for (int p = 0; carry && p < planeCount; ++p) {
                    uint64_t &plane = planes[size_t(p * words + w)];
                    const uint64_t next = plane & carry;
                    plane ^= carry;
                    carry = next;
                }
            }
        }
        for (int x = 0; x < dst.width(); ++x) {
            // The spans are made relative to the first loaded word so that countSpan can index the
            // planes.
            const int a = x0[size_t(x)] - firstWord * 64, b = x1[size_t(x)] - firstWord * 64;
            int set = 0;
            for (int p = 0; p < planeCount; ++p)
                set += countSpan(&planes[size_t(p * words)], a, b) << p;
            const int total = rows * (b - a);
            const int inked = ink ? set : total - set;
            // The result is rounded: 6 inked pixels out of 8 give 255 - (1530 + 4) / 8 = 64.
            line[x] = uchar(255 - (255 * inked + total / 2) / total);
        }
    }
    return out;
}

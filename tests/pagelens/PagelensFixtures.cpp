/*
 * Builds deterministic test pages (bilevel, RGB and a four-colour palette), writes them with
 * libtiff as one directory per page, reads each directory's tags back, and compares two images as
 * black and white. writeTiff and readTags meet only through the file on disk. sameBilevel
 * thresholds luminance, so the order of a colour table does not matter.
 */
#include "tests/pagelens/PagelensFixtures.h"

#include <QFile>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <vector>

namespace fixtures {

QImage bilevelPage(int width, int height, int seed)
{
    // Index 0 is white and index 1 is black, so fill(0) clears the page. writeTiff tags such pages
    // min-is-white to match this order.
    QImage page(width, height, QImage::Format_Mono);
    page.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    page.fill(0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool frame = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            // Uses integer division: at width 400 and height 300, x=4 gives 4*300/400=3, so pixel
            // (4,3) is black.
            const bool diagonal = (x * height / width) == y;
            // Draws a 5 by 4 block at column seed*3 % width and row seed % height. For example,
            // seed 1 on a 400x300 page covers x 3..7 and y 1..4.
            const bool block = x >= seed * 3 % width && x < seed * 3 % width + 5 && y >= seed % height &&
                               y < seed % height + 4;
            if (frame || diagonal || block)
                page.setPixel(x, y, 1);
        }
    page.setDotsPerMeterX(7874); // 200 DPI
    page.setDotsPerMeterY(7874);
    return page;
}

QImage colourPage(int width, int height, int seed)
{
    QImage page(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            page.setPixel(x, y, qRgb((x * 8 + seed * 40) % 256, (y * 8) % 256, seed * 60 % 256));
    return page;
}

QImage palettePage(int width, int height)
{
    QImage page(width, height, QImage::Format_Indexed8);
    page.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            page.setPixel(x, y, uint((x / 4 + y / 4) % 4));
    return page;
}

void writeTiff(const QString &path, const QList<QImage> &pages, int compression)
{
    TIFF *tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    // ASSERT macros return from the enclosing function, so this helper must return void.
    ASSERT_NE(tif, nullptr);
    for (const QImage &source : pages) {
        const bool mono = source.format() == QImage::Format_Mono;
        // Every page that is not Format_Mono, palette pages included, becomes packed 8-bit RGB, so
        // each row is width*3 bytes.
        const QImage page = mono ? source : source.convertToFormat(QImage::Format_RGB888);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(page.width()));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(page.height()));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(mono ? 1 : 8));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(mono ? 1 : 3));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(mono ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_RGB));
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
        TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(compression));
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(page.height()));
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, uint32_t(FILETYPE_PAGE));
        const int rowBytes = mono ? (page.width() + 7) / 8 : page.width() * 3;
        for (int y = 0; y < page.height(); ++y) {
            // Qt pads scanlines, so only the image bytes are copied: width 400 gives 50 bytes for
            // a mono row and 1200 bytes for an RGB row.
            std::vector<uchar> row(page.constScanLine(y), page.constScanLine(y) + rowBytes);
            ASSERT_GE(TIFFWriteScanline(tif, row.data(), uint32_t(y), 0), 0);
        }
        ASSERT_TRUE(TIFFWriteDirectory(tif));
    }
    TIFFClose(tif);
}

QList<PageTags> readTags(const QString &path)
{
    QList<PageTags> tags;
    TIFF *tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return tags;
    do {
        PageTags t;
        uint32_t w = 0, h = 0, g3 = 0;
        uint16_t c = 0, p = 0, b = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
        TIFFGetField(tif, TIFFTAG_COMPRESSION, &c);
        TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &p);
        // When BitsPerSample is absent it reads as libtiff's default instead of staying 0.
        TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &b);
        // Only Group 3 pages are asked for their options; on every other page the -1 default
        // stays.
        if (c == COMPRESSION_CCITTFAX3 && TIFFGetField(tif, TIFFTAG_GROUP3OPTIONS, &g3))
            t.group3Options = int(g3);
        t.width = int(w);
        t.height = int(h);
        t.compression = c;
        t.photometric = p;
        t.bitsPerSample = b;
        tags << t;
    } while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    return tags;
}

bool sameBilevel(const QImage &a, const QImage &b)
{
    // Images of different sizes never match; otherwise each pixel is compared as dark or light at
    // grey level 128.
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((qGray(a.pixel(x, y)) < 128) != (qGray(b.pixel(x, y)) < 128))
                return false;
    return true;
}

} // namespace fixtures

// The image layer: reading pages, writing them with the compression their
// format calls for, the save that keeps every page, and bad files.
#include "pagelens/ImageDoc.h"
#include "pagelens/ImageOps.h"
#include "pagelens/ImageSave.h"
#include "tests/pagelens/PagelensFixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <tiffio.h>

using namespace fixtures;

namespace {

QList<QImage> threeBilevelPages()
{
    // Builds three new bilevel pages of the same 120 x 90 size on every call, so a test that
    // compares against the pages it wrote gets a fresh copy each time.
    return {bilevelPage(120, 90, 1), bilevelPage(120, 90, 2), bilevelPage(120, 90, 3)};
}

// Opens the file and loads each page in order; page numbers run from 1 to pageCount() inclusive,
// not from 0.
QList<QImage> loadAll(const QString &path)
{
    const TImageDoc doc = TImageDoc::Open(path);
    QList<QImage> pages;
    for (int n = 1; n <= doc.pageCount(); ++n)
        pages << doc.loadPage(n);
    return pages;
}

} // namespace

TEST(ImageDocRead, MultiPageGroup4KeepsOneBitPages)
{
    const QString path = testsupport::freshFolder() + "/drawing.tif";
    // Writes the pages with CCITT Group 4 compression, the 1-bit case the reader must bring back
    // as Format_Mono rather than widen to grey or colour.
    writeTiff(path, threeBilevelPages(), COMPRESSION_CCITTFAX4);
    const QList<QImage> pages = loadAll(path);
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[i].format(), QImage::Format_Mono) << i;
        EXPECT_EQ(PixelFormatOf(pages[i]), TPixelFormat::BlackWhite);
        // Compares bilevel content instead of raw QImage equality, so a page read back with a
        // different colour table or bit order can still count as the same picture.
        EXPECT_TRUE(sameBilevel(pages[i], threeBilevelPages()[i])) << "page " << i + 1;
    }
}

TEST(ImageDocRead, ColourPageIsTrueColour)
{
    const QString path = testsupport::freshFolder() + "/colour.tif";
    writeTiff(path, {colourPage(40, 30, 1)}, COMPRESSION_NONE);
    const QImage page = TImageDoc::Open(path).loadPage(1);
    EXPECT_EQ(PixelFormatOf(page), TPixelFormat::TrueColour);
    // One sampled pixel of an uncompressed colour page must come back with exactly the RGB value
    // that was written.
    EXPECT_EQ(page.pixel(5, 7), colourPage(40, 30, 1).pixel(5, 7));
}

TEST(ImageDocRead, PageOutsideTheFileIsAnError)
{
    const QString path = testsupport::freshFolder() + "/one.tif";
    writeTiff(path, {bilevelPage(20, 20, 1)}, COMPRESSION_CCITTFAX4);
    const TImageDoc doc = TImageDoc::Open(path);
    // Page numbers start at 1, so both 0 and one past the single page must throw TImageError
    // instead of returning an empty image.
    EXPECT_THROW(doc.loadPage(0), TImageError);
    EXPECT_THROW(doc.loadPage(2), TImageError);
}

TEST(ImageDocRead, PixelFormatsFromImageFormats)
{
    const struct {
        QImage::Format format;
        TPixelFormat expected;
    } rows[] = {
        {QImage::Format_Mono, TPixelFormat::BlackWhite},    {QImage::Format_MonoLSB, TPixelFormat::BlackWhite},
        {QImage::Format_Indexed8, TPixelFormat::Palette},   {QImage::Format_Grayscale8, TPixelFormat::Grey},
        {QImage::Format_Grayscale16, TPixelFormat::Grey16}, {QImage::Format_RGB16, TPixelFormat::HighColour},
        {QImage::Format_RGB32, TPixelFormat::TrueColour},   {QImage::Format_ARGB32, TPixelFormat::TrueColour},
        {QImage::Format_RGB888, TPixelFormat::TrueColour},
    };
    // The 4 x 4 images are left unfilled; only their format decides the expected TPixelFormat.
    for (const auto &row : rows)
        EXPECT_EQ(PixelFormatOf(QImage(4, 4, row.format)), row.expected) << int(row.format);
}

// Files that must give a clear error and nothing else.
TEST(ImageDocRead, BadFilesAreRefused)
{
    const QString dir = testsupport::freshFolder();
    const QString good = dir + "/good.tif";
    writeTiff(good, {bilevelPage(64, 64, 1)}, COMPRESSION_CCITTFAX4);
    // The bytes of a valid one-page file, from which the truncated and header-only cases are cut.
    const QByteArray bytes = testsupport::readFile(good);

    // A header that claims 2^31 x 2^31 pixels of an uncompressed page.
    QByteArray huge = bytes;
    {
        const QString path = dir + "/huge-src.tif";
        // Uses libtiff directly so the tags can claim a size no real picture of that size could
        // back.
        TIFF *tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(0x7FFFFFF0));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(0x7FFFFFF0));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(1));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISWHITE));
        TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_CCITTFAX4));
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(0x7FFFFFF0));
        const uchar zero[16] = {};
        // A raw strip is stored as the 16 bytes given, with no encoding, so the file stays tiny
        // while its width, length and rows-per-strip tags claim the huge page.
        TIFFWriteRawStrip(tif, 0, const_cast<uchar *>(zero), sizeof zero);
        TIFFClose(tif);
        huge = testsupport::readFile(path);
    }
    const struct {
        const char *name;
        QByteArray bytes;
    } rows[] = {
        {"empty.tif", QByteArray()},
        {"truncated.tif", bytes.left(bytes.size() / 2)},
        {"header-only.tif", bytes.left(8)},
        {"not-a-tiff.tif", QByteArray("this is no picture at all, only text")},
        {"huge.tif", huge},
        {"garbage.png", QByteArray("\x89PNG\r\n\x1a\n garbage", 17)},
    };
    // Each row must end in TImageError with a non-empty message, thrown either by Open or by
    // loading any page; reading every page without an error is reported as a failure, and any
    // other exception type escapes and fails the test.
    for (const auto &row : rows) {
        const QString path = dir + "/" + row.name;
        testsupport::writeFile(path, row.bytes);
        try {
            const TImageDoc doc = TImageDoc::Open(path);
            for (int n = 1; n <= doc.pageCount(); ++n)
                doc.loadPage(n);
            ADD_FAILURE() << row.name << " was read";
        } catch (const TImageError &e) {
            EXPECT_FALSE(e.message().isEmpty()) << row.name;
        }
    }
    // A folder named like a drawing, and a file that is not there.
    QDir(dir).mkdir("x.tif");
    // A directory whose name ends in .tif must be refused at Open, just like a path that does not
    // exist.
    EXPECT_THROW(TImageDoc::Open(dir + "/x.tif"), TImageError);
    EXPECT_THROW(TImageDoc::Open(dir + "/missing.tif"), TImageError);
    // Formats this platform has no reader for.
    for (const char *name : {"a.dcx", "a.pcx", "a.wmf", "a.emf"}) {
        testsupport::writeFile(dir + "/" + name, "x");
        // Each file holds only one byte of text, so the refusal rests on the extension: CanRead
        // must say no and Open must throw.
        EXPECT_FALSE(TImageDoc::CanRead(dir + "/" + name)) << name;
        EXPECT_THROW(TImageDoc::Open(dir + "/" + name), TImageError) << name;
    }
}

TEST(ImageDocRead, PageLargerThanTheLimitIsRefusedBeforeDecoding)
{
    const QString path = testsupport::freshFolder() + "/big.tif";
    writeTiff(path, {bilevelPage(800, 800, 1)}, COMPRESSION_CCITTFAX4);
    TImageLimits small;
    // An 800 x 800 page at 1 bit per pixel takes 800 / 8 = 100 bytes a row, times 800 rows = 80000
    // bytes, twice this limit, so loadPage must refuse it.
    small.maxPageBytes = 40000; // the page needs 80000
    const TImageDoc doc = TImageDoc::Open(path, small);
    EXPECT_THROW(doc.loadPage(1), TImageError);
}

// Compression by pixel format, checked in the written tags.
TEST(ImageSaveTiff, CompressionFollowsThePixelFormat)
{
    const QString dir = testsupport::freshFolder();
    QImage grey(30, 20, QImage::Format_Grayscale8);
    grey.fill(90);
    const struct {
        const char *name;
        QImage picture;
        int compression;
        int photometric;
    } rows[] = {
        {"bw.tif", bilevelPage(50, 40, 1), COMPRESSION_CCITTFAX3, PHOTOMETRIC_MINISWHITE},
        {"colour.tif", colourPage(48, 32, 1), COMPRESSION_JPEG, PHOTOMETRIC_RGB},
        {"palette.tif", palettePage(32, 32), COMPRESSION_PACKBITS, PHOTOMETRIC_PALETTE},
        {"grey.tif", grey, COMPRESSION_PACKBITS, PHOTOMETRIC_MINISBLACK},
    };
    for (const auto &row : rows) {
        // A single-picture save sets only the target and the picture, leaving the page fields of
        // the request at their defaults.
        TSaveRequest request;
        request.target = dir + "/" + row.name;
        request.picture = row.picture;
        SaveImagePages(request);
        // Reads the tags of every directory in the written file; a single-picture save must write
        // exactly one.
        const QList<PageTags> tags = readTags(request.target);
        ASSERT_EQ(tags.size(), 1) << row.name;
        EXPECT_EQ(tags[0].compression, row.compression) << row.name;
        EXPECT_EQ(tags[0].photometric, row.photometric) << row.name;
        if (row.compression == COMPRESSION_CCITTFAX3) {
            // Group 3 options of 0 mean plain one-dimensional coding with none of the optional T4
            // flags set.
            EXPECT_EQ(tags[0].group3Options, 0);
        }
        const QImage back = TImageDoc::Open(request.target).loadPage(1);
        EXPECT_EQ(back.size(), row.picture.size()) << row.name;
        // JPEG is lossy, so the colour row checks only the size; the other rows must match pixel
        // for pixel once both images are converted to RGB32.
        if (row.compression != COMPRESSION_JPEG) {
            EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), row.picture.convertToFormat(QImage::Format_RGB32))
                << row.name;
        }
    }
}

// Saving a page of a three-page drawing, shown page and target varying.
TEST(ImageSaveTiff, MultiPageSaveKeepsEveryPageInPlace)
{
    const struct {
        const char *name;
        int shownPage;
        bool edit;
        bool ontoSource;
    } rows[] = {
        {"page 1 unedited, new name", 1, false, false},
        {"page 2 edited, new name", 2, true, false},
        {"page 3 edited, new name", 3, true, false},
        {"page 2 edited, onto the source", 2, true, true},
    };
    for (const auto &row : rows) {
        // Every row gets a new folder and a newly written source, because the last row writes over
        // its source.
        const QString dir = testsupport::freshFolder();
        const QString source = dir + "/source.tif";
        writeTiff(source, threeBilevelPages(), COMPRESSION_CCITTFAX4);
        QList<QImage> expected = threeBilevelPages();
        QImage shown = TImageDoc::Open(source).loadPage(row.shownPage);
        if (row.edit)
            shown = NegativeImage(shown);
        // The expected list keeps the other two pages as written and puts the shown page, negated
        // or not, in its own place.
        expected[row.shownPage - 1] = shown;

        TSaveRequest request;
        request.target = row.ontoSource ? source : dir + "/copy.tif";
        request.picture = shown;
        request.shownPage = row.shownPage;
        request.pageSource = source;
        request.pageCount = 3;
        SaveImagePages(request);

        const QList<PageTags> tags = readTags(request.target);
        ASSERT_EQ(tags.size(), 3) << row.name;
        for (const PageTags &t : tags) {
            // Every page is written with Group 3, even though the source was Group 4, and not only
            // the shown page.
            EXPECT_EQ(t.compression, COMPRESSION_CCITTFAX3) << row.name;
            EXPECT_EQ(t.group3Options, 0) << row.name;
        }
        const QList<QImage> written = loadAll(request.target);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(sameBilevel(written[i], expected[i])) << row.name << ", page " << i + 1;
        // Nothing is left beside the target.
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), row.ontoSource ? 1 : 2) << row.name;
    }
}

TEST(ImageSaveTiff, ColourPageOfMultiPageFileIsSavedAlone)
{
    const QString dir = testsupport::freshFolder();
    const QString source = dir + "/colour.tif";
    // Two uncompressed colour pages, so the shown page is saved as colour and the other page is
    // dropped.
    writeTiff(source, {colourPage(40, 32, 1), colourPage(40, 32, 2)}, COMPRESSION_NONE);
    TSaveRequest request;
    request.target = dir + "/out.tif";
    request.picture = TImageDoc::Open(source).loadPage(2);
    request.shownPage = 2;
    request.pageSource = source;
    request.pageCount = 2;
    SaveImagePages(request);
    const QList<PageTags> tags = readTags(request.target);
    ASSERT_EQ(tags.size(), 1);
    // The single page written is the colour one, JPEG-compressed.
    EXPECT_EQ(tags[0].compression, COMPRESSION_JPEG);
}

TEST(ImageSaveTiff, FailedSaveLeavesTheTargetAsItWas)
{
    const QString dir = testsupport::freshFolder();
    const QString source = dir + "/source.tif";
    const QString target = dir + "/target.tif";
    writeTiff(source, threeBilevelPages(), COMPRESSION_CCITTFAX4);
    // The target already holds known bytes, so any partial write would show up.
    testsupport::writeFile(target, "old contents");
    TSaveRequest request;
    request.target = target;
    request.picture = bilevelPage(120, 90, 9);
    request.shownPage = 1;
    request.pageSource = source;
    request.pageCount = 3;
    // Removing the source after the request is built makes the save fail while reading the pages
    // that were not shown.
    QFile::remove(source); // the other pages can no longer be read
    EXPECT_THROW(SaveImagePages(request), TImageError);
    EXPECT_EQ(testsupport::readFile(target), QByteArray("old contents"));
    // After the failed save the folder holds only the untouched target: no leftover temporary
    // file, and the source is gone.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"target.tif"});

    request.target = dir + "/no-such-folder/out.tif";
    EXPECT_THROW(SaveImagePages(request), TImageError);
    // An extension with no known writer must also throw instead of writing something.
    request.target = dir + "/out.xyz";
    EXPECT_THROW(SaveImagePages(request), TImageError);
}

TEST(ImageSaveOther, PngRoundTrip)
{
    const QString path = testsupport::freshFolder() + "/page.png";
    TSaveRequest request;
    request.target = path;
    request.picture = colourPage(20, 10, 3);
    SaveImagePages(request);
    const TImageDoc doc = TImageDoc::Open(path);
    EXPECT_EQ(doc.pageCount(), 1);
    // The reloaded page, converted to RGB32, must equal the picture that was saved, so the PNG
    // round trip is lossless.
    EXPECT_EQ(doc.loadPage(1).convertToFormat(QImage::Format_RGB32), request.picture);
}

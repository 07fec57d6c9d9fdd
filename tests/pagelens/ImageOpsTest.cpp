// The transforms on 1-bit pictures, checked against Qt's pixel-by-pixel
// transforms of the same picture.
#include "pagelens/ImageOps.h"
#include "tests/pagelens/PagelensFixtures.h"

#include <QRandomGenerator>
#include <QTransform>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// Colour-table index 0 is white and index 1 is black; bounded(2) picks 0 or 1, and the fixed seed
// makes every run produce the same picture.
QImage randomMono(int w, int h, quint32 seed)
{
    QImage image(w, h, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    QRandomGenerator rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, rng.bounded(2));
    return image;
}

QImage reference(const QImage &image, int degrees)
{
    // The picture is converted to RGB32 before Qt's generic transform, so the reference never goes
    // through a 1-bit rotation path of its own.
    return image.convertToFormat(QImage::Format_RGB32).transformed(QTransform().rotate(degrees));
}

} // namespace

TEST(ImageOpsRotate, QuarterTurnsOfOneBitPicturesMatchQt)
{
    // Sizes around the 8-pixel blocks: narrower, wider, not multiples.
    const QSize sizes[] = {{1, 1}, {8, 8}, {13, 7}, {7, 13}, {64, 9}, {3, 65}, {100, 37}};
    for (const QSize size : sizes)
        for (int degrees : {90, 180, 270}) {
            // Widths differ across the size list, so width * 31 + degrees gives each size and
            // angle its own seed.
            const QImage image = randomMono(size.width(), size.height(), quint32(size.width() * 31 + degrees));
            const QImage rotated = RotateQuarter(image, degrees);
            EXPECT_EQ(rotated.format(), QImage::Format_Mono) << size.width() << "x" << size.height();
            // The rotated result stays Format_Mono, so it is converted to RGB32 to compare with
            // the reference pixel for pixel.
            EXPECT_EQ(rotated.convertToFormat(QImage::Format_RGB32), reference(image, degrees))
                << size.width() << "x" << size.height() << " by " << degrees;
        }
}

TEST(ImageOpsRotate, ColourQuarterTurnMatchesQt)
{
    const QImage image = colourPage(9, 5, 2);
    EXPECT_EQ(RotateQuarter(image, 90).convertToFormat(QImage::Format_RGB32), reference(image, 90));
}

TEST(ImageOpsRotate, ProgressRunsFromZeroToHundred)
{
    QList<int> seen;
    // The callback records each progress value in the order it is reported; the tall 40 x 300
    // picture gives the rotation many rows to report on.
    RotateQuarter(randomMono(40, 300, 1), 90, [&](int p) { seen << p; });
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), 0);
    EXPECT_EQ(seen.last(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(ImageOpsRotate, AnyAngleLeavesBlackCornersAndStaysOneBit)
{
    QImage white(40, 20, QImage::Format_Mono);
    white.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    white.fill(0);
    const QImage rotated = RotateAngle(white, 45);
    EXPECT_EQ(rotated.format(), QImage::Format_Mono);
    // The bounding box of a 40 x 20 picture turned by 45 degrees is (40 + 20) * cos 45 ≈ 42.4
    // pixels wide, hence 43 with a tolerance of one.
    EXPECT_NEAR(rotated.width(), 43, 1);
    // Pixels outside the turned picture are filled with black, so a corner of an all-white picture
    // reads grey 0.
    EXPECT_EQ(qGray(rotated.pixel(0, 0)), 0);                                      // corner: background
    EXPECT_EQ(qGray(rotated.pixel(rotated.width() / 2, rotated.height() / 2)), 255); // centre: picture
    // A multiple of 90 is the exact quarter turn.
    const QImage image = randomMono(11, 6, 5);
    // A turn of -90 degrees must give exactly the 270-degree quarter turn, with no resampling.
    EXPECT_EQ(RotateAngle(image, -90).convertToFormat(QImage::Format_RGB32), reference(image, 270));
    // Colour: black corners too.
    QImage colour(20, 20, QImage::Format_RGB32);
    colour.fill(Qt::white);
    EXPECT_EQ(RotateAngle(colour, 30).pixel(0, 0), qRgb(0, 0, 0));
}

TEST(ImageOpsEdit, FlipNegativeAndResize)
{
    const QImage image = randomMono(21, 10, 7);
    const QImage flipped = FlipImage(image, true);
    // A horizontal flip of a 21-pixel-wide picture maps column 0 to column 20; the vertical flip
    // below maps row 0 to row 9 of the 10 rows.
    EXPECT_EQ(flipped.pixel(0, 3), image.pixel(20, 3));
    EXPECT_EQ(FlipImage(image, false).pixel(4, 0), image.pixel(4, 9));
    const QImage negative = NegativeImage(image);
    for (int x = 0; x < 21; ++x)
        EXPECT_NE(qGray(negative.pixel(x, 5)), qGray(image.pixel(x, 5)));
    // A palette picture turns its colours, not its indices.
    const QImage palette = NegativeImage(palettePage(8, 8));
    // The palette test checks the colour that index now shows, so it is the colour-table entries
    // that are inverted, not the pixel indices.
    EXPECT_EQ(palette.pixel(0, 0), qRgb(0, 255, 255));
    const QImage resized = ResizeImage(image, QSize(42, 20));
    EXPECT_EQ(resized.format(), QImage::Format_Mono);
    EXPECT_EQ(resized.size(), QSize(42, 20));
    // Doubling 21 x 10 to 42 x 20 maps destination (5, 7) to source (5 / 2, 7 / 2) = (2, 3).
    EXPECT_EQ(resized.pixel(5, 7), image.pixel(2, 3));
}

TEST(ImageOpsScale, OneBitRegionToGrey)
{
    // Left half black, right half white.
    QImage image(64, 32, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            image.setPixel(x, y, 1);
    for (bool smooth : {true, false}) {
        // Each of the 8 x 4 screen pixels covers an 8 x 8 block, so pixel (0, 0) lies wholly in
        // the black half and pixel (7, 3) wholly in the white half, whether smoothing is on or
        // off.
        const QImage grey = ScaleMonoRegion(image, image.rect(), QSize(8, 4), smooth);
        ASSERT_EQ(grey.size(), QSize(8, 4));
        EXPECT_EQ(qGray(grey.pixel(0, 0)), 0) << smooth;
        EXPECT_EQ(qGray(grey.pixel(7, 3)), 255) << smooth;
    }
    // A screen pixel over the edge averages it.
    const QImage edge = ScaleMonoRegion(image, QRect(28, 0, 8, 8), QSize(1, 1), true);
    EXPECT_NEAR(qGray(edge.pixel(0, 0)), 128, 1);
    // The colour table decides what is black.
    QImage inverted = image;
    inverted.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // With the table swapped, index 1 is white, so the left half, still index 1, must scale to
    // 255.
    EXPECT_EQ(qGray(ScaleMonoRegion(inverted, inverted.rect(), QSize(8, 4), true).pixel(0, 0)), 255);
}

// The screen's averages against a plain count, over regions and sizes that
// cut words and bytes anywhere.
TEST(ImageOpsScale, AveragesMatchAPlainCount)
{
    // 203 x 77 is not a multiple of 8 or 32 in either direction, so rows end partway through a
    // byte.
    const QImage image = randomMono(203, 77, 11);
    const struct {
        QRect src;
        QSize dst;
    } rows[] = {
        {{0, 0, 203, 77}, {20, 7}},   {{0, 0, 203, 77}, {203, 77}}, {{5, 3, 150, 60}, {13, 11}},
        {{63, 1, 70, 40}, {9, 40}},   {{130, 10, 73, 67}, {1, 1}},  {{1, 0, 200, 77}, {199, 3}},
        {{0, 0, 203, 77}, {406, 154}},
    };
    for (const auto &row : rows) {
        const QImage grey = ScaleMonoRegion(image, row.src, row.dst, true);
        ASSERT_EQ(grey.size(), row.dst);
        const qint64 sw = row.src.width(), sh = row.src.height();
        for (int y = 0; y < row.dst.height(); ++y)
            for (int x = 0; x < row.dst.width(); ++x) {
                // Each destination pixel covers source columns from left + sw * x / dw up to left
                // + sw * (x + 1) / dw, and at least one column; when scaling 203 up to 406, x = 0
                // gets the span 0..0, which qMax widens to 0..1, so every source pixel feeds two
                // destination pixels.
                const int x0 = row.src.left() + int(sw * x / row.dst.width());
                const int x1 = qMax(x0 + 1, row.src.left() + int(sw * (x + 1) / row.dst.width()));
                const int y0 = row.src.top() + int(sh * y / row.dst.height());
                const int y1 = qMax(y0 + 1, row.src.top() + int(sh * (y + 1) / row.dst.height()));
                int black = 0;
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx)
                        black += image.pixelIndex(sx, sy);
                const int total = (x1 - x0) * (y1 - y0);
                // The expected grey is 255 minus the black share rounded to nearest via + total /
                // 2: with 4 black pixels of 8, 255 - (1020 + 4) / 8 = 127.
                ASSERT_EQ(grey.pixelColor(x, y).red(), 255 - (255 * black + total / 2) / total)
                    << row.src.x() << "," << row.src.y() << " to " << row.dst.width() << "x" << row.dst.height()
                    << " at " << x << "," << y;
            }
    }
}

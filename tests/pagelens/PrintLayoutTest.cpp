// Where a printed picture goes, and which pages a print covers.
#include "pagelens/PrintLayout.h"

#include <gtest/gtest.h>

TEST(PagelensPrintLayout, TargetRectForEachMode)
{
    // A 600 x 300 dpi page of 3000 x 6000 device pixels (5 x 10 inches).
    const QRectF page(0, 0, 3000, 6000);
    // Modes as the rows use them: 0 is original size by DPI, 1 fits the page, 2 sets a width, 3 a
    // height, 4 both, and 5 stretches; any other value fits the page.
    const struct {
        const char *name;
        QSize image;
        QSizeF dpi;
        int mode;
        QRectF expected;
    } rows[] = {
        {"fit page, wide picture", {2000, 1000}, {200, 200}, 1, {0, 2250, 3000, 1500}},
        {"fit page, tall picture", {1000, 4000}, {200, 200}, 1, {750, 0, 1500, 6000}},
        {"original size by its DPI", {1000, 500}, {200, 200}, 0, {0, 2250, 3000, 1500}},
        {"original size, other DPI across", {400, 400}, {400, 200}, 0, {1200, 2400, 600, 1200}},
        {"original size without DPI: 96", {96, 192}, {0, 0}, 0, {1200, 2400, 600, 1200}},
        {"stretched to the page", {10, 10}, {0, 0}, 5, {0, 0, 3000, 6000}},
        {"given width, aspect kept", {200, 100}, {0, 0}, 2, {0, 2250, 3000, 1500}},
        {"given height, aspect kept", {200, 100}, {0, 0}, 3, {-300, 2100, 3600, 1800}},
        {"given width and height", {200, 100}, {0, 0}, 4, {0, 2100, 3000, 1800}},
        {"unknown mode: fit page", {2000, 1000}, {0, 0}, 9, {0, 2250, 3000, 1500}},
    };
    // Worked rows: fitting scales 2000x1000 by min(3000/2000, 6000/1000)=1.5 to 3000x1500, centred
    // with top (6000-1500)/2=2250. At 400x200 DPI, 400x400 pixels is 1x2 inches, so 600x1200
    // device pixels at left 1200, top 2400. A 3-inch height is 1800 pixels and, at a 2:1 aspect,
    // 3600 wide, so left is -300 and the rect overhangs the page.
    for (const auto &row : rows) {
        // Width 5 and height 3 (the defaults), in inches at 600 dpi.
        const QRectF r = TargetRect(row.image, row.dpi, page, 600, row.mode, 5.0, 3.0);
        EXPECT_NEAR(r.left(), row.expected.left(), 0.01) << row.name;
        EXPECT_NEAR(r.top(), row.expected.top(), 0.01) << row.name;
        EXPECT_NEAR(r.width(), row.expected.width(), 0.01) << row.name;
        EXPECT_NEAR(r.height(), row.expected.height(), 0.01) << row.name;
    }
    // An empty image with no DPI gives a null rect.
    EXPECT_TRUE(TargetRect({}, {}, page, 600, 1, 5, 3).isNull());
}

// All lists pages 1..count and Current gives the shown page. Given keeps its page only within
// 1..count; otherwise it falls back to the shown page, as with 0, 6 and -1 here.
TEST(PagelensPrintLayout, PagesToPrint)
{
    const struct {
        const char *name;
        TPageChoice choice;
        int given, shown, count;
        QList<int> expected;
    } rows[] = {
        {"all of one page", TPageChoice::All, 0, 1, 1, {1}},
        {"all of five pages", TPageChoice::All, 0, 3, 5, {1, 2, 3, 4, 5}},
        {"current", TPageChoice::Current, 0, 3, 5, {3}},
        {"given page", TPageChoice::Given, 4, 2, 5, {4}},
        {"given page 0", TPageChoice::Given, 0, 2, 5, {2}},
        {"given page beyond the count", TPageChoice::Given, 6, 2, 5, {2}},
        {"given page negative", TPageChoice::Given, -1, 1, 5, {1}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(PagesToPrint(row.choice, row.given, row.shown, row.count), row.expected) << row.name;
}

#pragma once
// Generated drawings for the viewer's tests, written with libtiff directly
// so that reading is not checked against our own writer; and tag readers
// for what a written file holds.
#include <QImage>
#include <QList>
#include <QString>

namespace fixtures {

// A black-and-white page whose pattern depends on seed (frame, a diagonal,
// a block at a seed-dependent place). Format_Mono, white entry 0.
QImage bilevelPage(int width, int height, int seed);
// A colour page (RGB32) and a palette page (Indexed8, 4 colours).
QImage colourPage(int width, int height, int seed);
QImage palettePage(int width, int height);

// Writes the pages as a TIFF with the given libtiff compression
// (COMPRESSION_CCITTFAX4, COMPRESSION_NONE, ...); bilevel pages as
// min-is-white, colour pages as RGB.
void writeTiff(const QString &path, const QList<QImage> &pages, int compression);

struct PageTags {
    int width = 0, height = 0;
    int compression = 0;
    int photometric = 0;
    int bitsPerSample = 0;
    int group3Options = -1; // -1 when the tag is absent
};
QList<PageTags> readTags(const QString &path);

// Pixels equal as black and white (whatever the colour table's order).
bool sameBilevel(const QImage &a, const QImage &b);

} // namespace fixtures

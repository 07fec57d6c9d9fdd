#pragma once
// The picture transforms of the viewer. Black-and-white pictures stay 1-bit
// throughout: an A0 drawing is about 31 MB as bits and would be 1 GB as
// 32-bit pixels.
#include <QImage>
#include <QRect>
#include <QSize>

#include <functional>

// Told the percentage done (0 to 100) while a transform runs.
using TProgress = std::function<void(int percent)>;

// Clockwise by 90, 180 or 270 degrees (other values: a copy).
QImage RotateQuarter(const QImage &image, int degrees, const TProgress &progress = {});
// Clockwise by any angle; the corners the picture leaves are black.
QImage RotateAngle(const QImage &image, double degrees, const TProgress &progress = {});
QImage ResizeImage(const QImage &image, QSize size, const TProgress &progress = {});
QImage FlipImage(const QImage &image, bool horizontal);
QImage NegativeImage(const QImage &image);

// The part src of a 1-bit picture made dst pixels large, for the screen:
// smooth averages the pixels each screen pixel covers (grey levels),
// otherwise the nearest pixel is taken. The result is Grayscale8.
QImage ScaleMonoRegion(const QImage &mono, const QRect &src, QSize dst, bool smooth);

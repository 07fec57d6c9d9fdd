/*
 * Shows a QImage in a scroll area at a zoom factor, paints only the pixels in view, and turns
 * left-button drags into panning or a rubber-band selection in picture pixels. zoom_ is a scale
 * factor where 1.0 means 100 %. While fitMode_ is set, setPicture and resizeEvent recompute the
 * zoom through zoomFor and applyZoom; setZoom clears it. updateScrollBars derives the scroll
 * ranges from the scaled size. origin() turns the scroll values and the centring into the
 * picture's top left, and paintEvent, picturePointAt and viewportPointOf all depend on it. A
 * selection runs press, moves, release: the band corners are kept in picture pixels, and
 * selectionChanged and then selectionFinished are emitted.
 */
#include "pagelens/ImageView.h"

#include "pagelens/ImageOps.h"
#include "shared/widgets/ScreenCursors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

namespace {
// The screen cursors of the drag mode.
constexpr int kHandOpened = 100;
constexpr int kHandClosed = 101;

bool isMono(const QImage &image)
{
    // Both bit orders of 1-bit images count, and paintEvent uses this to choose the 1-bit scaling
    // paths.
    return image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
}
} // namespace

TImageView::TImageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("ImageScrollBox"));
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    // Going through setMouseMode sets the open-hand cursor as well, so the first cursor matches
    // Drag mode.
    setMouseMode(MouseMode::Drag);
}

void TImageView::setPicture(const QImage &picture)
{
    picture_ = picture;
    // Any old band corners were in the previous picture's pixels, so they are dropped.
    bandStart_ = bandEnd_ = QPoint();
    // In a fit mode the zoom is recomputed for the new picture's size and the view scrolls to the
    // top left. Otherwise the zoom stays and only the scroll ranges follow the new size.
    if (fitMode_)
        applyZoom(zoomFor(*fitMode_), false);
    else
        updateScrollBars();
    viewport()->update();
}

void TImageView::setZoom(double percent)
{
    fitMode_.reset();
    // For example, 150 gives 1.5. Zero or negative values clamp to 0.01, and anything above 10000
    // clamps to 100. keepCentre keeps the picture point at the middle of the view in place.
    applyZoom(qBound(0.01, percent / 100.0, 100.0), true);
}

void TImageView::fit(TFitMode mode)
{
    // Kept so that resizeEvent and setPicture refit later. A fit always scrolls back to the top
    // left.
    fitMode_ = mode;
    applyZoom(zoomFor(mode), false);
}

void TImageView::setAntiAlias(bool on)
{
    antiAlias_ = on;
    viewport()->update();
}

void TImageView::setCentred(bool on)
{
    centred_ = on;
    viewport()->update();
}

void TImageView::setMouseMode(MouseMode mode)
{
    mouseMode_ = mode;
    viewport()->setCursor(mode == MouseMode::Drag ? ScreenCursor(kHandOpened) : QCursor(Qt::CrossCursor));
}

double TImageView::zoomFor(TFitMode mode) const
{
    // With no picture the current zoom is kept, which also avoids dividing by a zero width.
    if (picture_.isNull())
        return zoom_;
    const double w = picture_.width(), h = picture_.height();
    // This is the viewport size without scroll bars, clamped to at least 1.
    const double vw = qMax(1, maximumViewportSize().width()), vh = qMax(1, maximumViewportSize().height());
    const double bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    switch (mode) {
    case TFitMode::Actual:
        return 1.0;
    case TFitMode::FullPage:
        // Shrinks to fit but never enlarges. A 2000×1000 picture in 800×600 gives min(0.4, 0.6) =
        // 0.4, while a 400×300 picture gives 1.0. FitPage below does the same but may enlarge.
        return qMin(1.0, qMin(vw / w, vh / h));
    case TFitMode::FitPage:
        return qMin(vw / w, vh / h);
    case TFitMode::FitWidth: {
        // Leave room for the vertical scroll bar the fit will bring.
        const double z = vw / w;
        // For example, w=1000, h=3000, vw=800, vh=600 and bar=16 give z=0.8. The scaled height of
        // 2400 exceeds 600, so the zoom becomes 784/1000 = 0.784. qMax keeps the zoom positive
        // when the viewport is narrower than the bar.
        return h * z > vh ? qMax(1.0, vw - bar) / w : z;
    }
    case TFitMode::FitHeight: {
        const double z = vh / h;
        // Mirrors FitWidth, leaving room for the horizontal bar when the fitted width overflows.
        return w * z > vw ? qMax(1.0, vh - bar) / h : z;
    }
    }
    // Reached only for a value outside the listed cases.
    return zoom_;
}

void TImageView::applyZoom(double zoom, bool keepCentre)
{
    const QSize vp = viewport()->size();
    QPointF centre;
    // The view's centre is captured in picture pixels under the old zoom, before zoom_ changes.
    // For example, scroll 200, viewport width 400 and zoom 2 give centre x = (200+200)/2 = 200.
    if (keepCentre && zoom_ > 0)
        centre = QPointF(horizontalScrollBar()->value() + vp.width() / 2.0,
                         verticalScrollBar()->value() + vp.height() / 2.0) / zoom_;
    // A fuzzy compare, so that refitting to the same zoom emits nothing.
    const bool changed = !qFuzzyCompare(zoom, zoom_);
    zoom_ = zoom;
    // The ranges must follow the new zoom before setValue, or the new scroll values would be
    // clamped to the old ranges.
    updateScrollBars();
    if (keepCentre) {
        // Continuing the example, a new zoom of 4 gives 200*4 − 200 = 600, which the scroll bar
        // then clamps to its range.
        horizontalScrollBar()->setValue(int(centre.x() * zoom_ - vp.width() / 2.0));
        verticalScrollBar()->setValue(int(centre.y() * zoom_ - vp.height() / 2.0));
    } else {
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
    }
    viewport()->update();
    if (changed)
        emit zoomChanged(zoom_ * 100.0);
}

void TImageView::updateScrollBars()
{
    const QSize vp = maximumViewportSize();
    // Rounded up so that a partly covered last pixel can still be scrolled into view.
    const int cw = int(std::ceil(picture_.width() * zoom_)), ch = int(std::ceil(picture_.height() * zoom_));
    // A bar counts as needed only when the content exceeds the full viewport in that direction.
    // The other bar's thickness is then subtracted from the space left.
    const bool needH = cw > vp.width(), needV = ch > vp.height();
    const int vw = vp.width() - (needV ? verticalScrollBar()->sizeHint().width() : 0);
    const int vh = vp.height() - (needH ? horizontalScrollBar()->sizeHint().height() : 0);
    // The range is the content minus the visible part, or zero when the content fits.
    horizontalScrollBar()->setRange(0, qMax(0, cw - vw));
    horizontalScrollBar()->setPageStep(qMax(1, vw));
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, qMax(0, ch - vh));
    verticalScrollBar()->setPageStep(qMax(1, vh));
    verticalScrollBar()->setSingleStep(20);
}

QPointF TImageView::origin() const
{
    const QSize vp = viewport()->size();
    const double cw = picture_.width() * zoom_, ch = picture_.height() * zoom_;
    double x = -horizontalScrollBar()->value(), y = -verticalScrollBar()->value();
    // When centring and the scaled picture is narrower than the viewport, it sits in the middle
    // whatever the scroll value is.
    if (centred_ && cw < vp.width())
        x = (vp.width() - cw) / 2.0;
    if (centred_ && ch < vp.height())
        y = (vp.height() - ch) / 2.0;
    // Floored to whole pixels, so painting and the mouse mapping share one integer origin.
    return {std::floor(x), std::floor(y)};
}

QPointF TImageView::viewportPointOf(QPointF picturePoint) const
{
    return origin() + picturePoint * zoom_;
}

QPoint TImageView::picturePointAt(QPoint viewportPoint) const
{
    const QPointF p = (QPointF(viewportPoint) - origin()) / zoom_;
    // Clamped to 0..width inclusive. Width is one past the last pixel, which lets a band reach the
    // right and bottom edges.
    return {qBound(0, int(std::floor(p.x())), picture_.width()), qBound(0, int(std::floor(p.y())), picture_.height())};
}

QRect TImageView::bandRect() const
{
    // QRect(QPoint, QPoint) is inclusive. Start (10,10) and end (4,20) normalise to 7×11, and the
    // adjustment trims this to 6×10, covering pixels 4..9 by 10..19. Equal corners give an empty
    // rectangle.
    return QRect(bandStart_, bandEnd_).normalized().adjusted(0, 0, -1, -1).intersected(picture_.rect());
}

void TImageView::paintEvent(QPaintEvent *)
{
    if (picture_.isNull())
        return;
    QPainter painter(viewport());
    const QPointF o = origin();
    const QRectF shown(o, QSizeF(picture_.width() * zoom_, picture_.height() * zoom_));
    const QRectF visible = shown.intersected(QRectF(viewport()->rect()));
    // Empty when the picture is scrolled out of view or has no scaled area.
    if (visible.isEmpty())
        return;
    // The picture pixels behind the visible part, whole pixels only.
    const QRectF srcF((visible.topLeft() - o) / zoom_, visible.size() / zoom_);
    // Rounded outward to whole pixels. The −1 converts to QRect's inclusive right and bottom
    // edges.
    const QRect src = QRect(QPoint(int(std::floor(srcF.left())), int(std::floor(srcF.top()))),
                            QPoint(int(std::ceil(srcF.right())) - 1, int(std::ceil(srcF.bottom())) - 1))
                          .intersected(picture_.rect());
    // Recomputed from the whole-pixel source, so edge pixels land at their true place even past
    // the viewport edge, where the painter clips them.
    const QRectF target(o + QPointF(src.topLeft()) * zoom_, QSizeF(src.size()) * zoom_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, antiAlias_);
    if (isMono(picture_) && zoom_ < 1.0) {
        // A shrunk 1-bit picture is scaled by ScaleMonoRegion to the rounded target size, at least
        // 1×1, and drawn unscaled at the target's top left.
        const QSize size(qMax(1, int(std::lround(target.width()))), qMax(1, int(std::lround(target.height()))));
        painter.drawImage(target.topLeft(), ScaleMonoRegion(picture_, src, size, antiAlias_));
    } else if (isMono(picture_)) {
        // When enlarging a 1-bit picture, only the source region is converted to RGB32, and the
        // painter then scales it.
        painter.drawImage(target, picture_.copy(src).convertToFormat(QImage::Format_RGB32));
    } else {
        painter.drawImage(target, picture_, QRectF(src));
    }
    // The band is drawn only during a select drag, so it disappears once the button is released.
    if (pressed_ && mouseMode_ == MouseMode::Select) {
        const QRect band = bandRect();
        painter.setPen(QPen(Qt::blue, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(viewportPointOf(band.topLeft()), QSizeF(band.size()) * zoom_));
    }
}

void TImageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Uses the same fit logic as setPicture, so a fit mode follows the window's size.
    if (fitMode_)
        applyZoom(zoomFor(*fitMode_), false);
    else
        updateScrollBars();
}

void TImageView::mousePressEvent(QMouseEvent *event)
{
    // Other buttons and an empty view leave pressed_ false, so moves and releases are then
    // ignored.
    if (event->button() != Qt::LeftButton || picture_.isNull())
        return;
    pressed_ = true;
    pressPoint_ = event->position().toPoint();
    if (mouseMode_ == MouseMode::Drag) {
        // Moves are measured from the press, not step by step, so the scroll values at the press
        // are kept.
        pressScroll_ = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
        viewport()->setCursor(ScreenCursor(kHandClosed));
    } else {
        bandStart_ = bandEnd_ = picturePointAt(pressPoint_);
        // The empty rectangle tells listeners that the earlier selection is gone.
        emit selectionChanged(QRect());
    }
}

void TImageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressed_)
        return;
    const QPoint pos = event->position().toPoint();
    if (mouseMode_ == MouseMode::Drag) {
        const QPoint moved = pos - pressPoint_;
        // The content follows the pointer: moving 30 pixels right lowers the horizontal value by
        // 30, and the scroll bars clamp the result.
        horizontalScrollBar()->setValue(pressScroll_.x() - moved.x());
        verticalScrollBar()->setValue(pressScroll_.y() - moved.y());
    } else {
        bandEnd_ = picturePointAt(pos);
        emit selectionChanged(bandRect());
        viewport()->update();
    }
}

void TImageView::mouseReleaseEvent(QMouseEvent *event)
{
    // A release of another button is ignored, so a left-button drag survives it.
    if (!pressed_ || event->button() != Qt::LeftButton)
        return;
    pressed_ = false;
    if (mouseMode_ == MouseMode::Drag) {
        viewport()->setCursor(ScreenCursor(kHandOpened));
        return;
    }
    // The release point is read again, so the band ends where the button came up even without a
    // last move event.
    bandEnd_ = picturePointAt(event->position().toPoint());
    const QRect band = bandRect();
    viewport()->update();
    emit selectionFinished(band);
}

void TImageView::scrollContentsBy(int, int)
{
    // The position is derived from the scroll values in origin(), so the whole viewport is
    // repainted rather than scrolled.
    viewport()->update();
}

#pragma once
// The image box: a scroll area that paints only the part of the picture in
// view, scaled to the zoom. 1-bit pictures are scaled from their bits
// (never through a 32-bit copy of the whole page). Drag mode moves the
// picture with the hand cursors; select mode draws a rubber band.
#include "pagelens/PagelensController.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>

#include <optional>

class TImageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class MouseMode { Drag, Select };

    explicit TImageView(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return picture_; }
    // Zoom in percent; a zoom set by hand ends the fit mode.
    double zoom() const { return zoom_ * 100.0; }
    void setZoom(double percent);
    // Fits now and again whenever the view changes size, until the zoom is
    // set by hand.
    void fit(TFitMode mode);
    bool antiAlias() const { return antiAlias_; }
    void setAntiAlias(bool on);
    bool centred() const { return centred_; }
    void setCentred(bool on);
    MouseMode mouseMode() const { return mouseMode_; }
    void setMouseMode(MouseMode mode);
    // Where the picture's pixel lies in the viewport.
    QPointF viewportPointOf(QPointF picturePoint) const;

signals:
    void zoomChanged(double percent);
    void selectionChanged(const QRect &selection);
    void selectionFinished(const QRect &selection);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double zoomFor(TFitMode mode) const;
    void applyZoom(double zoom, bool keepCentre);
    void updateScrollBars();
    QPointF origin() const; // the picture's top left in the viewport
    QPoint picturePointAt(QPoint viewportPoint) const;
    QRect bandRect() const;

    QImage picture_;
    double zoom_ = 1.0;
    std::optional<TFitMode> fitMode_;
    bool antiAlias_ = true;
    bool centred_ = true;
    MouseMode mouseMode_ = MouseMode::Drag;
    bool pressed_ = false;
    QPoint pressPoint_;    // viewport
    QPoint pressScroll_;   // scroll bar values at the press
    QPoint bandStart_;     // picture
    QPoint bandEnd_;       // picture
};

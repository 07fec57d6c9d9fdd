/*
 * Scrolls the banner text leftwards: start places it at the widget's right edge, and a 30 ms timer
 * moves it 3 pixels per tick until it reaches the left edge, where step stops the timer and emits
 * stopped.
 */
#include "main/core/ScrollText.h"

#include <QPainter>

namespace {
constexpr int kStepMs = 30;
constexpr int kStepPixels = 3;
} // namespace

TScrollText::TScrollText(const QString &text, QWidget *parent) : QWidget(parent), text_(text)
{
    timer_.setInterval(kStepMs);
    connect(&timer_, &QTimer::timeout, this, &TScrollText::step);
}

void TScrollText::start()
{
    // Example: a 300-pixel wide widget takes 100 ticks, about 3 s.
    offset_ = width();
    timer_.start();
}

void TScrollText::step()
{
    offset_ -= kStepPixels;
    // Stops where the text stands as the still label shows it.
    if (offset_ <= 0) {
        offset_ = 0;
        timer_.stop();
        emit stopped();
    }
    update();
}

void TScrollText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawText(rect().adjusted(offset_, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
}

QSize TScrollText::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(text_), fontMetrics().height() + 4};
}

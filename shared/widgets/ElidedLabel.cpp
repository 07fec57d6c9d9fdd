/*
 * A label that keeps its whole text and shows it shortened in the middle to fit its current width,
 * with the whole text as its tooltip. The text is redone whenever it is set and on every resize.
 */
#include "shared/widgets/ElidedLabel.h"

#include <QFontMetrics>
#include <QResizeEvent>

TElidedLabel::TElidedLabel(QWidget *parent) : QLabel(parent)
{
}

void TElidedLabel::SetFullText(const QString &text)
{
    full_ = text;
    setToolTip(text);
    refresh();
}

QSize TElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(full_) + margins.left() + margins.right() + 2 * margin(),
            QLabel::sizeHint().height()};
}

QSize TElidedLabel::minimumSizeHint() const
{
    // Three ellipsis widths, so the layout can shrink the label nearly to nothing.
    return {fontMetrics().horizontalAdvance(QString(QChar(0x2026))) * 3, QLabel::minimumSizeHint().height()};
}

void TElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refresh();
}

void TElidedLabel::refresh()
{
    // The width is never less than 40 px, so a label squeezed to zero still shows some text.
    const int room = qMax(contentsRect().width(), 40);
    setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, room));
}

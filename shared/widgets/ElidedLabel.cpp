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

void TElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refresh();
}

void TElidedLabel::refresh()
{
    const int room = qMax(contentsRect().width(), 40);
    setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, room));
}

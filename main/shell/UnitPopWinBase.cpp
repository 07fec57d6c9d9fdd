#include "main/shell/UnitPopWinBase.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

TfrmPopWinBase::TfrmPopWinBase(const QString &caption, QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(caption);
    setModal(true);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("plFrame"));
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("#plFrame { border: 1px solid #6f7f95; background: #f4f6fa; }"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto *top = new QWidget(frame);
    top->setObjectName(QStringLiteral("plTop"));
    top->setAutoFillBackground(true);
    top->setStyleSheet(QStringLiteral("#plTop { background: #2f4f7f; } #plTop QLabel { color: white; }"));
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(6, 3, 6, 3);
    auto *title = new QLabel(caption, top);
    title->setObjectName(QStringLiteral("lbCaption"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    lbClose = new QLabel(QStringLiteral("× 閉じる"), top);
    lbClose->setObjectName(QStringLiteral("lbClose"));
    lbClose->setCursor(Qt::PointingHandCursor);
    lbClose->installEventFilter(this);
    topRow->addWidget(title);
    topRow->addStretch();
    topRow->addWidget(lbClose);

    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(1, 1, 1, 8);
    column->setSpacing(6);
    column->addWidget(top);
    body_ = new QVBoxLayout;
    body_->setContentsMargins(10, 4, 10, 0);
    body_->setSpacing(6);
    column->addLayout(body_);
}

void TfrmPopWinBase::Choose(int choice)
{
    Choice = choice;
    accept();
}

bool TfrmPopWinBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbClose && event->type() == QEvent::MouseButtonRelease) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPopWinBase::placeAt(QChar align, QPoint pos)
{
    align_ = align;
    pos_ = pos;
    Relayout();
}

void TfrmPopWinBase::Relayout()
{
    adjustSize();
    int left = pos_.x();
    if (align_ == u'R')
        left -= width();
    else if (align_ == u'C')
        left -= int(std::lround(width() / 2.0));
    move(left, pos_.y());
}

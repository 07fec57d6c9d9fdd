/*
 * Builds the frameless modal tool window shared by the toolbar pop-ups: a bordered frame holding a
 * coloured title bar with the close label, and a body layout that the subclasses fill. Items live
 * in a map from choice number to control. Buttons close through Choose when clicked, while link
 * labels and the close label are routed through the event filter on mouse release. Choose stores
 * the number in Choice and accepts; the close label rejects. ShowItems and placeAt both end in
 * Relayout, which resizes the window to its visible controls and moves it against the stored
 * anchor.
 */
#include "main/shell/UnitPopWinBase.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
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
    // The event filter turns a mouse release on this label into reject(); without it the label
    // would be plain text.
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
    // Choice is set before accept() so that an owner reading it after the dialog ends sees the
    // chosen number.
    Choice = choice;
    accept();
}

void TfrmPopWinBase::AddItem(int choice, QWidget *control)
{
    // QMap::insert replaces a control already stored under the same number, so the last control
    // added for a choice is the one ShowItems and ItemControl see.
    items_.insert(choice, control);
    if (auto *button = qobject_cast<QToolButton *>(control))
        connect(button, &QToolButton::clicked, this, [this, choice] { Choose(choice); });
}

QToolButton *TfrmPopWinBase::ItemButton(const QString &name, const QString &text)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(30);
    return button;
}

QLabel *TfrmPopWinBase::LinkLabel(const QString &name, const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(name);
    label->setCursor(Qt::PointingHandCursor);
    label->setStyleSheet(QStringLiteral("color: #1a4fa0; text-decoration: underline;"));
    label->installEventFilter(this);
    links_ << label;
    return label;
}

void TfrmPopWinBase::ShowItems(const QList<int> &items)
{
    // Only controls registered through AddItem are hidden or shown here; anything else in the body
    // keeps its visibility.
    for (auto it = items_.cbegin(); it != items_.cend(); ++it)
        it.value()->setVisible(items.contains(it.key()));
    Relayout();
}

bool TfrmPopWinBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == lbClose) {
            reject();
            return true;
        }
        // Only labels made by LinkLabel are in links_; other labels and other events fall through
        // to QDialog.
        if (auto *label = qobject_cast<QLabel *>(watched); label && links_.contains(label)) {
            // key() returns 0 for a link label that is no item, which sends it to LabelClicked;
            // for that reason 0 cannot serve as an item number.
            const int choice = items_.key(label, 0);
            if (choice != 0)
                Choose(choice);
            else
                LabelClicked(label);
            return true;
        }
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
    // adjustSize runs first so that width() already reflects the shown items when the left edge is
    // worked out for 'R' or 'C'.
    adjustSize();
    int left = pos_.x();
    if (align_ == u'R')
        left -= width();
    else if (align_ == u'C')
        left -= int(std::lround(width() / 2.0));
    move(left, pos_.y());
}

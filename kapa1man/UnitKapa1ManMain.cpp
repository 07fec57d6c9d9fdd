/*
 * Implements the view for the controller, which is created in the constructor with this window as
 * its view; FormCreate runs there too, before any show. showEvent starts the controller once,
 * closeEvent asks FormCloseQuery unless forced and runs FormDestroy on the first accepted close,
 * and timer3_ toggles the title with unequal shown and hidden times.
 */
#include "kapa1man/UnitKapa1ManMain.h"

#include "ui_UnitKapa1ManMain.h"

#include <QCloseEvent>

TfrmKapa1ManMain::TfrmKapa1ManMain(TKapa1ManContext context, QWidget *parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TfrmKapa1ManMain>())
{
    ui_->setupUi(this);
    // The flashing title keeps its room while hidden, so the log stays put.
    QSizePolicy policy = ui_->lbTitle->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    ui_->lbTitle->setSizePolicy(policy);
    controller_ = std::make_unique<TKapa1ManController>(std::move(context), *this);
    connect(ui_->btnStop, &QPushButton::clicked, controller_.get(), &TKapa1ManController::btnStopClick);
    connect(ui_->btnClose, &QPushButton::clicked, controller_.get(), &TKapa1ManController::btnCloseClick);
    timer3_.setSingleShot(true);
    connect(&timer3_, &QTimer::timeout, this, &TfrmKapa1ManMain::flashTitle);
    // FormCreate runs after the widgets and connections exist, since it sets the buttons and may
    // restore the window place.
    created_ = controller_->FormCreate();
}

TfrmKapa1ManMain::~TfrmKapa1ManMain() = default;

void TfrmKapa1ManMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // showEvent fires again after minimizing or BringToFront; shown_ limits FormShow to the first
    // time.
    if (shown_ || !created_)
        return;
    shown_ = true;
    controller_->FormShow();
}

void TfrmKapa1ManMain::closeEvent(QCloseEvent *event)
{
    // ForceClose bypasses the controller's veto.
    if (!forced_ && !controller_->FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    // Only the first accepted close stops the flashing and calls FormDestroy, which saves the
    // place.
    if (!destroyed_) {
        destroyed_ = true;
        timer3_.stop();
        controller_->FormDestroy();
    }
    emit closed();
}

void TfrmKapa1ManMain::BringToFront()
{
    // A second start's request may come after the window closed for good
    // (the session's end): showing it again would keep the program alive.
    if (destroyed_)
        return;
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TfrmKapa1ManMain::ForceClose()
{
    forced_ = true;
    close();
}

void TfrmKapa1ManMain::AppendLog(const QString &line)
{
    ui_->memLog->appendPlainText(line);
}

void TfrmKapa1ManMain::SetTitleFlashing(bool on)
{
    // The title is made visible first, so stopping the flashing never leaves it hidden.
    ui_->lbTitle->setVisible(true);
    if (on)
        timer3_.start(kTitleShownMs);
    else
        timer3_.stop();
}

void TfrmKapa1ManMain::flashTitle()
{
    // isVisibleTo reads the label's own state relative to this window, whether or not the window
    // is on screen.
    const bool show = !ui_->lbTitle->isVisibleTo(this);
    ui_->lbTitle->setVisible(show);
    // Shown for 1000 ms, then hidden for 800 ms, alternating.
    timer3_.start(show ? kTitleShownMs : kTitleHiddenMs);
}

void TfrmKapa1ManMain::SetStopEnabled(bool enabled)
{
    ui_->btnStop->setEnabled(enabled);
}

void TfrmKapa1ManMain::SetCloseEnabled(bool enabled)
{
    ui_->btnClose->setEnabled(enabled);
}

void TfrmKapa1ManMain::SetPlace(const QRect &place)
{
    move(place.topLeft());
    // A zero or negative stored size keeps the designed size; the position is applied regardless.
    if (place.width() > 0 && place.height() > 0)
        resize(place.size());
}

QRect TfrmKapa1ManMain::Place() const
{
    return QRect(pos(), size());
}

void TfrmKapa1ManMain::CloseWindow()
{
    close();
}

/*
 * Implements the view on a small always-on-top tool window and owns the controller behind it. The
 * constructor builds the widgets, then creates the controller and runs FormCreate, which already
 * writes to them. The first showEvent runs FormShow and queues FormActivate, and closeEvent
 * informs the controller before emitting closed.
 */
#include "companions/updraft/UpdraftMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

TfrmMain::TfrmMain(TUpdraftContext context, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Updraft"));
    auto *layout = new QVBoxLayout(this);
    ibDLFileURL_ = new QLabel(this);
    ibDLFileURL_->setObjectName(QStringLiteral("ibDLFileURL"));
    ibDLFileURL_->setEnabled(false);
    ibDLFileURL_->setTextInteractionFlags(Qt::NoTextInteraction);
    plProgress_ = new QLabel(this);
    plProgress_->setObjectName(QStringLiteral("plProgress"));
    plProgress_->setFrameShape(QFrame::Panel);
    plProgress_->setFrameShadow(QFrame::Sunken);
    plProgress_->setMinimumHeight(24);
    ProgressBar_ = new QProgressBar(this);
    ProgressBar_->setObjectName(QStringLiteral("ProgressBar"));
    // The bar and the start and close buttons start hidden, so only the stop button shows until
    // the controller changes it.
    ProgressBar_->hide();
    memLog_ = new QPlainTextEdit(this);
    memLog_->setObjectName(QStringLiteral("memLog"));
    memLog_->setReadOnly(true);
    memLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnStart_ = new QPushButton(QStringLiteral("開始(&S)"), this);
    btnStart_->setObjectName(QStringLiteral("btnStart"));
    btnStart_->hide();
    btnStop_ = new QPushButton(QStringLiteral("中止(&B)"), this);
    btnStop_->setObjectName(QStringLiteral("btnStop"));
    btnClose_ = new QPushButton(QStringLiteral("閉じる(&Q)"), this);
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    btnClose_->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnStart_);
    buttons->addWidget(btnStop_);
    buttons->addWidget(btnClose_);
    layout->addWidget(ibDLFileURL_);
    layout->addWidget(plProgress_);
    layout->addWidget(ProgressBar_);
    layout->addWidget(memLog_, 1);
    layout->addLayout(buttons);
    resize(480, 260);
    // Centers the window on the primary screen's usable area, when there is a primary screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    TUpdraftView &view = *this;
    // Created after every widget, since FormCreate below already calls SetUrlText.
    controller_ = std::make_unique<TUpdraftController>(std::move(context), view);
    connect(btnStop_, &QPushButton::clicked, this, [this] { controller_->btnStopClick(); });
    connect(btnStart_, &QPushButton::clicked, this, [this] { controller_->btnStartClick(); });
    connect(btnClose_, &QPushButton::clicked, this, &QWidget::close);
    controller_->FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    // Only the first show starts the controller; any later show does nothing.
    shown_ = true;
    controller_->FormShow();
    // Once the window is on screen.
    QTimer::singleShot(0, this, [this] { controller_->FormActivate(); });
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // Also reached through CloseWindow and the close button, and possibly inside the controller's
    // ProcessEvents during a transfer. FormClose then makes the pending callbacks stop.
    controller_->FormClose();
    event->accept();
    emit closed();
}

void TfrmMain::SetUrlText(const QString &text)
{
    ibDLFileURL_->setText(text);
}

void TfrmMain::SetStatusText(const QString &text)
{
    plProgress_->setText(text);
}

void TfrmMain::SetProgressMax(qint64 value)
{
    // The bar counts in int: past that it counts kibibytes.
    barShift_ = value > std::numeric_limits<int>::max() ? 10 : 0;
    // For example, 3,000,000,000 bytes is above 2,147,483,647 and gives a maximum of 2,929,687. A
    // negative value gives 0.
    ProgressBar_->setMaximum(int(std::max<qint64>(0, value) >> barShift_));
}

void TfrmMain::SetProgress(qint64 value)
{
    // Uses the same shift as the maximum and clamps to it, so a file that outgrows the announced
    // length keeps the bar full.
    ProgressBar_->setValue(int(std::min<qint64>(value >> barShift_, ProgressBar_->maximum())));
}

void TfrmMain::AppendLog(const QString &line)
{
    memLog_->appendPlainText(line);
}

void TfrmMain::SetStopVisible(bool visible)
{
    btnStop_->setVisible(visible);
}

void TfrmMain::SetCloseVisible(bool visible)
{
    btnClose_->setVisible(visible);
}

void TfrmMain::CloseWindow()
{
    close();
}

void TfrmMain::ProcessEvents()
{
    // Runs pending events in place, including close requests and clicks, which can reenter the
    // controller.
    QCoreApplication::processEvents();
}

#include "companions/brixomente/BrixoMenteMain.h"

#include "ui_BrixoMenteMain.h"

#include <QCloseEvent>
#include <QScreen>
#include <QTimer>

TfrmBrixoMente::TfrmBrixoMente(TBrixoMenteContext context, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), ui_(std::make_unique<Ui::TfrmBrixoMente>()),
      controller_(std::move(context), *this)
{
    ui_->setupUi(this);
    connect(ui_->btnClose, &QPushButton::clicked, this, &TfrmBrixoMente::btnCloseClick);
}

TfrmBrixoMente::~TfrmBrixoMente() = default;

bool TfrmBrixoMente::FormCreate(const QStringList &arguments)
{
    return controller_.FormCreate(arguments);
}

void TfrmBrixoMente::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // No main form to centre on: the screen.
    if (const QScreen *s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
    // The work starts once the window is up.
    if (!controller_.Done)
        QTimer::singleShot(0, this, [this] { controller_.FormActivate(); });
}

void TfrmBrixoMente::closeEvent(QCloseEvent *event)
{
    // The close box does nothing while the associations are being written:
    // the work ends by itself and closes the window.
    if (controller_.Working) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    emit closed();
}

void TfrmBrixoMente::btnCloseClick()
{
    close();
}

void TfrmBrixoMente::SetStatus(const QString &text)
{
    ui_->lbStatus->setText(text);
}

void TfrmBrixoMente::Repaint()
{
    repaint();
}

void TfrmBrixoMente::EnableClose()
{
    ui_->btnClose->setEnabled(true);
}

void TfrmBrixoMente::CloseForm()
{
    close();
}

/*
 * Builds the catalogue notice's widgets and routes each control to the controller. The button and
 * the address link both start the download. The checkbox reports each tick at once. Every way of
 * closing reports the box's final state before the dialog closes.
 */
#include "main/settings/UnitNewsBord.h"

#include "shared/widgets/DialogKeys.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The controller is built from the context before any widget, so its catalogue address is ready
// for the link label. The address is read once here and HTML-escaped inside an anchor whose href
// the link handler ignores.
TfrmNewsBord::TfrmNewsBord(QWidget *owner, TNewsBordContext context) : QDialog(owner), ctrl_(std::move(context))
{
    setObjectName(QStringLiteral("frmNewsBord"));
    setWindowTitle(QString::fromUtf8(TNewsBordController::kCaption));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("商品ページのカタログPDFをご利用頂けます。"), this));
    const QString url = ctrl_.CatalogUrl();
    lbUrl = new QLabel(QStringLiteral("<a href=\"download\">") + url.toHtmlEscaped() + QStringLiteral("</a>"), this);
    lbUrl->setObjectName(QStringLiteral("lbUrl"));
    column->addWidget(lbUrl);
    column->addWidget(new QLabel(QStringLiteral("サイズ： 64.1 MB"), this));
    column->addWidget(new QLabel(QStringLiteral("注）インストールに必要なハードディスクの空き容量：260MB以上"), this));
    auto *row = new QHBoxLayout;
    btnDownload = new QPushButton(QStringLiteral("ダウンロード"), this);
    btnDownload->setObjectName(QStringLiteral("btnDownload"));
    row->addWidget(btnDownload);
    row->addStretch(1);
    cbxNoMore = new QCheckBox(QStringLiteral("次回から表示しない"), this);
    cbxNoMore->setObjectName(QStringLiteral("cbxNoMore"));
    row->addWidget(cbxNoMore);
    btnClose = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    row->addWidget(btnClose);
    column->addLayout(row);
    // Fixes the dialog at its layout's size hint, so the user can't resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnDownload, &QPushButton::clicked, this, [this] { ctrl_.DownloadClick(); });
    connect(lbUrl, &QLabel::linkActivated, this, [this] { ctrl_.DownloadClick(); });
    connect(cbxNoMore, &QCheckBox::clicked, this, [this](bool ticked) { ctrl_.NoMoreClick(ticked); });
    connect(btnClose, &QPushButton::clicked, this, &TfrmNewsBord::reject);
    NoAutoDefaultButtons(*this);
}

void TfrmNewsBord::reject()
{
    // The box's state goes to the controller before the base class closes the dialog, so the close
    // button, the close box and Escape all report it first.
    ctrl_.CloseClick(cbxNoMore->isChecked());
    QDialog::reject();
}

void TfrmNewsBord::showEvent(QShowEvent *event)
{
    // Centring runs after the base showEvent, once the dialog's own size is known. For example, an
    // owner frame centred at (500,400) and a 300×200 dialog, whose rect centre is (149,99), put
    // the dialog at (351,301). Without an owner the dialog isn't moved.
    QDialog::showEvent(event);
    // Centred on its owner.
    if (QWidget *owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
}

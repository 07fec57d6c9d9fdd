/*
 * Builds the estimate and order pop-up and passes page and price-table requests to
 * TPopOrderController. Only the first two buttons are registered with AddItem. The price page
 * field and the additional price list act through the controller and then close the pop-up with
 * reject rather than Choose. The guide link is handled in LabelClicked.
 */
#include "main/shell/UnitPopOrder.h"

#include "main/shell/PopFields.h"
#include "shared/widgets/CommKeyFilter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

TfrmPopOrder::TfrmPopOrder(QWidget *owner, TPopOrderContext context)
    : TfrmPopWinBase(QStringLiteral("　見積・発注"), owner), controller_(std::move(context))
{
    setObjectName(QStringLiteral("frmPopOrder"));
    tbtnOrderMan = ItemButton(QStringLiteral("tbtnOrderMan"), QStringLiteral("見積・発注リスト"));
    AddItem(1, tbtnOrderMan);
    Body()->addWidget(tbtnOrderMan);
    tbtnMitumoriIrai = ItemButton(QStringLiteral("tbtnMitumoriIrai"), QStringLiteral("規格外品の見積依頼"));
    AddItem(2, tbtnMitumoriIrai);
    Body()->addWidget(tbtnMitumoriIrai);

    // A plain heading that is not registered as an item.
    auto *pageLabel = new QLabel(QStringLiteral("■価格表参照（ガイドページを入力）"), this);
    Body()->addWidget(pageLabel);
    TPopField page = MakePopField(this, QStringLiteral("edtKakakuPage"), QStringLiteral("sbtnGoKakakuPage"),
                                  QStringLiteral("価格表表示"), QStringLiteral("MRUList"),
                                  [this] { return controller_.RecentPages(); });
    edtKakakuPage = page.Edit;
    sbtnGoKakakuPage = page.Button;
    MRUList = page.Recent;
    // The key filter allows only digits, and the length is capped by kPricePageMaxLength.
    edtKakakuPage->setMaxLength(kPricePageMaxLength);
    edtKakakuPage->setStatusTip(QStringLiteral("ガイドブックの掲載ページを入力します"));
    KeyCharFilter::install(edtKakakuPage, KeyCharKind::Number);
    connect(edtKakakuPage, &QLineEdit::returnPressed, this, &TfrmPopOrder::sbtnGoKakakuPageClick);
    connect(sbtnGoKakakuPage, &QToolButton::clicked, this, &TfrmPopOrder::sbtnGoKakakuPageClick);
    Body()->addWidget(page.Row);

    cmbTuikaPrice = new QComboBox(this);
    cmbTuikaPrice->setObjectName(QStringLiteral("cmbTuikaPrice"));
    // The combo's row index is what TuikaPriceChosen receives, so the rows' order must match what
    // the controller expects.
    cmbTuikaPrice->addItems(TuikaPriceRows());
    cmbTuikaPrice->setMaxVisibleItems(20);
    cmbTuikaPrice->setToolTip(
        QStringLiteral("追加版09,23ページの価格表はこちらから「ナビCode」を選択してください"));
    // activated fires even when the same row is picked again, which currentIndexChanged would not.
    connect(cmbTuikaPrice, &QComboBox::activated, this, &TfrmPopOrder::cmbTuikaPriceActivated);
    Body()->addWidget(cmbTuikaPrice);

    auto *note = new QLabel(QStringLiteral("発注リスト項目の「お客様注文番号」「ストーク」の指定値は、\n"
                                           "【ショッピングカート】に引き継がれませんので指定する場合は、\n"
                                           "ZORの注文画面にて直接入力してください。"),
                            this);
    note->setObjectName(QStringLiteral("lbNote"));
    Body()->addWidget(note);
    lbTokuchuGuide = LinkLabel(QStringLiteral("lbTokuchuGuide"), QStringLiteral("新規依頼方法はコチラ"));
    Body()->addWidget(lbTokuchuGuide);
}

void TfrmPopOrder::sbtnGoKakakuPageClick()
{
    // When the controller rejects the page, the pop-up stays open so the entry can be corrected.
    if (controller_.GoKakakuPage(edtKakakuPage->text()))
        reject();
}

void TfrmPopOrder::cmbTuikaPriceActivated(int row)
{
    // The pop-up closes after any row is picked, whatever TuikaPriceChosen does.
    controller_.TuikaPriceChosen(row);
    reject();
}

void TfrmPopOrder::LabelClicked(QLabel *label)
{
    // Clicks on any other label are ignored here.
    if (label == lbTokuchuGuide)
        controller_.OpenTokuchuGuide();
}

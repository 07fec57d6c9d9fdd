/*
 * Builds the search pop-up and hands its two searches to TPopKensakuController. Items are
 * registered with AddItem under 1, 2, 4, 5, 6 and 7 and added to the body in that order. A search
 * that the controller accepts closes the pop-up through Choose with the controller's Choice, and
 * ChoiceText then reports the controller's text. A rejected search leaves the pop-up open with the
 * text as typed.
 */
#include "main/shell/UnitPopKensaku.h"

#include "main/shell/PopFields.h"
#include "shared/widgets/EditValidators.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

TfrmPopKensaku::TfrmPopKensaku(QWidget *owner, TPopKensakuContext context)
    : TfrmPopWinBase(QStringLiteral("　商品検索"), owner), controller_(context)
{
    setObjectName(QStringLiteral("frmPopKensaku"));
    // Choice is set before any item is added.
    Choice = -1;

    tsbnPartsList = ItemButton(QStringLiteral("tsbnPartsList"), QStringLiteral("カテゴリから探す（商品一覧）"));
    AddItem(1, tsbnPartsList);
    Body()->addWidget(tsbnPartsList);

    TPopField code = MakePopField(this, QStringLiteral("edtNaviCode"), QStringLiteral("sbtnFindNavi"),
                                  QStringLiteral("コード検索"), QStringLiteral("MRUListNavi"),
                                  [this] { return controller_.RecentCodes(); });
    edtNaviCode = code.Edit;
    sbtnFindNavi = code.Button;
    MRUListNavi = code.Recent;
    // Unlike the design pop-up's code field, this one has no key filter, so the "*" wildcards
    // described in the tooltip can be typed.
    edtNaviCode->setMaxLength(kPopNaviCodeMaxLength);
    edtNaviCode->setToolTip(QStringLiteral("末尾の＊で前方一致、先頭の＊で部分一致の検索をします"));
    MakeUpperCaseField(edtNaviCode);
    // Enter starts a search even on an empty field; the controller decides what that finds.
    connect(edtNaviCode, &QLineEdit::returnPressed, this, &TfrmPopKensaku::sbtnFindNaviClick);
    connect(sbtnFindNavi, &QToolButton::clicked, this, &TfrmPopKensaku::sbtnFindNaviClick);
    AddItem(2, code.Row);
    Body()->addWidget(code.Row);

    TPopField name = MakePopField(this, QStringLiteral("edtPartsName"), QStringLiteral("sbtnFindName"),
                                  QStringLiteral("商品名検索"), QStringLiteral("MRUListName"),
                                  [this] { return controller_.RecentNames(); });
    edtPartsName = name.Edit;
    sbtnFindName = name.Button;
    MRUListName = name.Recent;
    // The name field is not upper-cased, so FindName receives the name exactly as typed.
    edtPartsName->setMaxLength(kPopPartsNameMaxLength);
    edtPartsName->setToolTip(
        QStringLiteral("常に部分一致検索となります（検索では、ひらがな、カタカナの区別をしません）"));
    connect(edtPartsName, &QLineEdit::returnPressed, this, &TfrmPopKensaku::sbtnFindNameClick);
    connect(sbtnFindName, &QToolButton::clicked, this, &TfrmPopKensaku::sbtnFindNameClick);
    AddItem(4, name.Row);
    Body()->addWidget(name.Row);

    tbtnPelt = ItemButton(QStringLiteral("tbtnPelt"), QStringLiteral("ブラケット設計"));
    AddItem(5, tbtnPelt);
    Body()->addWidget(tbtnPelt);
    tbtnRuijiKensaku = ItemButton(QStringLiteral("tbtnRuijiKensaku"), QStringLiteral("標準部品から類似検索"));
    AddItem(6, tbtnRuijiKensaku);
    Body()->addWidget(tbtnRuijiKensaku);
    lbPelt = LinkLabel(QStringLiteral("lbPelt"), QStringLiteral("ブラケットソルテアチョイスとは"));
    AddItem(7, lbPelt);
    Body()->addWidget(lbPelt);
}

void TfrmPopKensaku::sbtnFindNaviClick()
{
    // On success the pop-up closes with the controller's Choice, not with the number of the code
    // row.
    if (controller_.FindNavi(edtNaviCode->text()))
        Choose(controller_.Choice);
}

void TfrmPopKensaku::sbtnFindNameClick()
{
    if (controller_.FindName(edtPartsName->text()))
        Choose(controller_.Choice);
}

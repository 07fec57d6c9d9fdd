/*
 * Builds the maintenance pop-up: three item buttons numbered 1 to 3 and added to the body in the
 * same order.
 */
#include "main/shell/UnitPopMente.h"

#include <QToolButton>
#include <QVBoxLayout>

TfrmPopMente::TfrmPopMente(QWidget *owner) : TfrmPopWinBase(QStringLiteral("　メンテナンス"), owner)
{
    setObjectName(QStringLiteral("frmPopMente"));
    tbtnInpExp = ItemButton(QStringLiteral("tbtnInpExp"), QStringLiteral("登録部品のインポート・エクスポート"));
    tbtnSetting = ItemButton(QStringLiteral("tbtnSetting"), QStringLiteral("プロフィール設定・初期設定"));
    sbtnB1K1Check =
        ItemButton(QStringLiteral("sbtnB1K1Check"), QStringLiteral("設計済み型式確認\r\n（B1・K1型式確認）"));
    sbtnB1K1Check->setStatusTip(QStringLiteral("「B1-～」・「K1-～」の型式検索"));
    // Numbers follow the order of the list below, so reordering the list renumbers the choices.
    int choice = 1;
    for (QToolButton *button : {tbtnInpExp, tbtnSetting, sbtnB1K1Check}) {
        AddItem(choice++, button);
        Body()->addWidget(button);
    }
}

/*
 * Builds the saved-parts pop-up: five item buttons registered under choices 1, 2, 31, 32 and 33,
 * with a row between them that shows how many parts still lack a short code. The count comes from
 * ReadSavedPartsCount over the queue that was passed in. It is read once here and again on each
 * RefreshCount call.
 */
#include "main/shell/UnitPopKanri.h"

#include "main/shell/PopKanriController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TfrmPopKanri::TfrmPopKanri(QWidget *owner, const platform::IniFile *naviTan)
    : TfrmPopWinBase(QStringLiteral("　登録部品管理"), owner), naviTan_(naviTan)
{
    setObjectName(QStringLiteral("frmPopKanri"));
    // The button is created through the reference parameter, which sets the member pointer, and is
    // then registered and added to the body.
    const auto add = [this](QToolButton *&button, int choice, const char *name, const QString &text) {
        button = ItemButton(QLatin1String(name), text);
        AddItem(choice, button);
        Body()->addWidget(button);
    };
    add(tbtnReDesign, 1, "tbtnReDesign", QStringLiteral("ナビ短コード設定・登録部品一覧"));
    add(tbtnJisseki, 2, "tbtnJisseki", QStringLiteral("発注実績から探す"));

    // The count row is only a layout, so it takes no choice number.
    auto *countRow = new QHBoxLayout;
    lbCount = new QLabel(QStringLiteral("0"), this);
    lbCount->setObjectName(QStringLiteral("lbCount"));
    QFont bold = lbCount->font();
    bold.setBold(true);
    lbCount->setFont(bold);
    countRow->addWidget(lbCount);
    countRow->addWidget(new QLabel(QStringLiteral("件がナビ短コード未設定です"), this));
    countRow->addStretch();
    Body()->addLayout(countRow);

    add(tbtnFax, 31, "tbtnFax", QStringLiteral("ナビ短コードFAX依頼書作成"));
    add(tbtnFaxInput, 32, "tbtnFaxInput", QStringLiteral("FAX回答のナビ短コード入力"));
    add(tbtnFaxEdit, 33, "tbtnFaxEdit", QStringLiteral("FAX依頼の確認・編集"));
    // Made for each click of its button: this is each time it shows.
    RefreshCount();
}

void TfrmPopKanri::RefreshCount()
{
    const TSavedPartsCount count = ReadSavedPartsCount(naviTan_);
    lbCount->setText(QString::number(count.Count));
    // Red when the queue reports parts waiting, otherwise black; the number is shown in either
    // case.
    lbCount->setStyleSheet(count.Waiting ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
}

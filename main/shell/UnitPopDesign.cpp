/*
 * Builds the design pop-up's widgets and hands the entered code to TPopDesignController. Each item
 * is registered with AddItem under its choice number and added to the body in the same order. The
 * code row's recent-codes menu is filled from the controller when it is needed.
 */
#include "main/shell/UnitPopDesign.h"

#include "main/shell/PopFields.h"
#include "shared/widgets/CommKeyFilter.h"
#include "shared/widgets/EditValidators.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

TfrmPopDesign::TfrmPopDesign(QWidget *owner, TPopDesignContext context)
    : TfrmPopWinBase(QStringLiteral("　設　計"), owner), controller_(context)
{
    setObjectName(QStringLiteral("frmPopDesign"));

    TPopField code = MakePopField(this, QStringLiteral("edtInputCode"), QStringLiteral("sbtnGoOrun"),
                                  QStringLiteral("設計"), QStringLiteral("MRUList0"),
                                  [this] { return controller_.RecentCodes(); });
    codeRow_ = code.Row;
    edtInputCode = code.Edit;
    sbtnGoOrun = code.Button;
    MRUList0 = code.Recent;
    KeyCharFilter::install(edtInputCode, KeyCharKind::Code);
    MakeUpperCaseField(edtInputCode);
    // Enter on an empty or blank field does nothing, whereas a click on the button always runs the
    // design step.
    connect(edtInputCode, &QLineEdit::returnPressed, this, [this] {
        if (!edtInputCode->text().trimmed().isEmpty())
            sbtnGoOrunClick();
    });
    connect(sbtnGoOrun, &QToolButton::clicked, this, &TfrmPopDesign::sbtnGoOrunClick);
    Body()->addWidget(codeRow_);
    AddItem(1, codeRow_);

    tbtnPelt = ItemButton(QStringLiteral("tbtnPelt"), QStringLiteral("ブラケット設計"));
    AddItem(2, tbtnPelt);
    Body()->addWidget(tbtnPelt);
    tbtnReDesign = ItemButton(QStringLiteral("tbtnReDesign"), QStringLiteral("登録部品の再設計"));
    AddItem(3, tbtnReDesign);
    Body()->addWidget(tbtnReDesign);

    LMDSimpleLabel4 = LinkLabel(QStringLiteral("LMDSimpleLabel4"), QStringLiteral("ブラケットソルテアチョイスとは"));
    AddItem(4, LMDSimpleLabel4);
    Body()->addWidget(LMDSimpleLabel4);
}

QString TfrmPopDesign::ChoiceText() const
{
    return edtInputCode->text();
}

void TfrmPopDesign::sbtnGoOrunClick()
{
    // The code is passed as a local copy and written back afterwards, so the field shows the code
    // as it stands after GoOrun, whether or not a choice was made.
    QString code = edtInputCode->text();
    const bool chosen = controller_.GoOrun(code);
    edtInputCode->setText(code);
    // The pop-up closes with the controller's Choice only when GoOrun returned true; otherwise it
    // stays open.
    if (chosen)
        Choose(controller_.Choice);
}

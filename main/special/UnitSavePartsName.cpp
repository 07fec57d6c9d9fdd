/*
 * Builds the part-name dialog from its designer form. SetCode fills in the order code, and the
 * name field is limited to what the part record's user part name can hold. The save button stores
 * the typed name before accepting, so EnteredName stays empty when the dialog is closed any other
 * way.
 */
#include "main/special/UnitSavePartsName.h"
#include "ui_UnitSavePartsName.h"

#include "shared/records/OrunParts.h"
#include "shared/widgets/AnsiWidthEdits.h"
#include "shared/widgets/DialogKeys.h"

TfrmSavePartsName::TfrmSavePartsName(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TfrmSavePartsName>())
{
    ui_->setupUi(this);
    // The width never drops below 460 pixels, the height is the layout's own, and the size is then
    // fixed.
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
    ui_->edtSinacd->clear();
    ui_->edtSinaName->clear();
    // The name becomes the part's user part name.
    LimitToAnsiWidth(ui_->edtSinaName, decltype(brixo::TOrunParts::USER_SINANM)::capacity);
    ui_->edtSinaName->setFocus();
    connect(ui_->btnSave, &QPushButton::clicked, this, &TfrmSavePartsName::btnSaveClick);
    NoAutoDefaultButtons(*this);
}

TfrmSavePartsName::~TfrmSavePartsName() = default;

void TfrmSavePartsName::SetCode(const QString &code)
{
    ui_->edtSinacd->setText(code);
}

void TfrmSavePartsName::btnSaveClick()
{
    enteredName_ = ui_->edtSinaName->text();
    accept();
}

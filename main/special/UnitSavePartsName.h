#pragma once
// "部品名称登録保存": asks for a part name when the special-estimate list saves
// an answered special part as a part file. The name is read afterwards
// whichever way the dialog was closed (empty unless "部品保存" was pressed).
#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class TfrmSavePartsName;
}

class TfrmSavePartsName : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSavePartsName(QWidget *owner = nullptr);
    ~TfrmSavePartsName() override;

    // The order code shown in "図番：".
    void SetCode(const QString &code);
    QString EnteredName() const { return enteredName_; }

private:
    void btnSaveClick();

    std::unique_ptr<Ui::TfrmSavePartsName> ui_;
    QString enteredName_;
};

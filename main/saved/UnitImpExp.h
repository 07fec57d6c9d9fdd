#pragma once
// The import and export screen "インポート／エクスポート": a tab of the work
// window. The form shows what its controller tells it and hands every
// control's event to it.
#include "main/saved/ImpExpController.h"
#include "shared/widgets/BrixoCustomForm.h"
#include "shared/widgets/QtFileDialogs.h"
#include "shared/widgets/ZorLogMemo.h"

#include <functional>
#include <memory>

class TBrixoJobScreens;
class QTreeWidgetItem;

namespace Ui {
class TfrmImpExp;
}

class TfrmImpExp : public TBrixoCustomForm, public TImpExpView {
    Q_OBJECT
public:
    // Owner: the work window the screen is a tab of.
    explicit TfrmImpExp(QWidget *Owner, TImpExpContext context = {});
    ~TfrmImpExp() override;

    TImpExpController &Controller() { return *ctrl_; }

    // TImpExpView
    void SetFolderItems(const QStringList &folders, int current) override;
    void ShowRows(const QList<impexp::TImpExpRow> &rows) override;
    void SetRowChecked(int row, bool checked) override;
    void SetPartsCount(int count) override;
    void SetSelCount(int count) override;
    ILogSink &ImportLog() override { return *importLog_; }
    ILogSink &ExportLog() override { return *exportLog_; }
    void SetImportFile(const QString &path) override;
    void SetImportFolder(const QString &folder) override;
    void SetImportCount(int count) override;
    QString ExportFolder() const override;
    void SetExportFolder(const QString &folder) override;
    QString ExportFileName() const override;
    void SetExportFileName(const QString &name) override;
    void SetModified() override { Modified = true; }
    void SetBusy(bool busy) override;
    void SetTabCaption(const QString &caption) override;
    void CloseTabLater() override { TBrixoCustomForm::CloseTabLater(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void connectControls();
    void partsItemChanged(QTreeWidgetItem *item, int column);

    std::unique_ptr<Ui::TfrmImpExp> ui_;
    brixo::QtFileDialogs dialogs_;
    std::unique_ptr<TZorLogMemo> importLog_;
    std::unique_ptr<TZorLogMemo> exportLog_;
    std::unique_ptr<TBrixoBusyScope> busy_;
    // The list is being filled: its check changes are the controller's own.
    bool filling_ = false;
    // Last: it goes first, while the controls it speaks to still exist.
    std::unique_ptr<TImpExpController> ctrl_;
};

// Adds the import and export screen to the job screens; context gives each
// new screen what it works with (unset: the program's own).
void AddImpExpScreen(TBrixoJobScreens &screens, std::function<TImpExpContext()> context = {});

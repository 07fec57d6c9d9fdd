#pragma once
// The redesign screen "設計変更・追加工カパワン": the saved-parts base with the
// redesign sheet. For the part file selected in the list it shows the part,
// saves its drawing information, reopens it in a parts design tab, starts
// the add-on machining manager for it and shows its drawing. The form shows
// what its controller tells it and hands every control's event to it.
#include "main/saved/FileMenteCom.h"
#include "main/saved/ReDesignController.h"

#include <functional>
#include <memory>

class QAction;
class QLineEdit;

namespace Ui {
class TfrmReDesignKapa1;
}

class TfrmReDesignKapa1 : public TfrmFileMenteComm<TBrixoRedesignScreen>, public TReDesignView {
    Q_OBJECT
public:
    // Owner: the work window the screen is a tab of; jobs: the screens that
    // window can open; context: what the screen works with (left empty, the
    // program's own).
    TfrmReDesignKapa1(QWidget *Owner, const TBrixoJobFactory *jobs, TFileMenteContext context = {});
    ~TfrmReDesignKapa1() override;

    TReDesignController &Controller() { return *ctrl_; }

    // TBrixoRedesignScreen
    void ShowRedesignSheet() override;
    void LocateFile(const QString &path) override;

    // TReDesignView
    void ShowDisplay(const TReDesignDisplay &display) override;
    TReDesignFields Fields() const override;
    void ShowFields(const TReDesignFields &fields) override;
    void SetFieldsEditable(bool editable, const QString &label, bool labelRed) override;
    void SetCommandEnabled(TReDesignCommand command, bool enabled) override;
    bool CommandEnabled(TReDesignCommand command) const override;
    void SetReDesignCommandVisible(TReDesignCommand command, bool visible) override;
    void OpenMemberRegistration() override;

    // The drawing-information edits in their tab order.
    QList<QLineEdit *> FieldEdits() const;

    QMenu *popReDesignList = nullptr;

protected:
    void lvPartsListDblClick() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildListMenu();
    void setFieldRules();
    void connectSheet();
    QList<QWidget *> commandWidgets(TReDesignCommand command) const;

    std::unique_ptr<Ui::TfrmReDesignKapa1> sheet_;
    QWidget *sheetWidget_ = nullptr;
    QAction *mnuReDesign_ = nullptr;
    QAction *mnuKapa1_ = nullptr;
    QAction *mnuPreview_ = nullptr;
    QAction *mnuSwitch_[2] = {};
    std::unique_ptr<TReDesignController> ctrl_;
};

// Adds the redesign screen to the job screens; context gives each new screen
// what it works with (unset: the program's own).
void AddReDesignScreen(TBrixoJobScreens &screens, std::function<TFileMenteContext()> context = {});

#pragma once
// The short code and price screen "ナビ短コード発行・データ出力・価格確認": the
// saved-parts base with the short code and price sheet. The form shows what
// its controller tells it and hands every control's event to it.
#include "main/saved/FileMenteCom.h"
#include "main/saved/NaviCalcController.h"

#include <functional>
#include <map>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmNaviCalcExp : public TfrmFileMenteComm<TBrixoSavedPartsScreen>, public TNaviCalcView {
    Q_OBJECT
public:
    // Owner: the work window the screen is a tab of; jobs: the screens that
    // window can open; context: what the screen works with (left empty, the
    // program's own).
    TfrmNaviCalcExp(QWidget *Owner, const TBrixoJobFactory *jobs, TNaviCalcContext context = {});
    ~TfrmNaviCalcExp() override;

    TNaviCalcController &Controller() { return *ctrl_; }

    // TNaviCalcView
    void SetNaviCommandEnabled(TNaviCalcCommand command, bool enabled) override;
    bool NaviCommandEnabled(TNaviCalcCommand command) const override;
    void ShowInfo(const TNaviCalcInfo &info) override;
    void SetSheetEnabled(bool enabled) override;

    QPushButton *Button(TNaviCalcCommand command) const { return buttons_.at(command); }

    QGroupBox *gbxPriceInfo = nullptr;
    QLineEdit *edtSinacd = nullptr;
    QLineEdit *edtCatalogCode = nullptr;
    QPlainTextEdit *memSlideKakaku = nullptr;
    QPlainTextEdit *memStok = nullptr;
    QComboBox *cmbStok = nullptr;
    QMenu *popNaviCalcList = nullptr;

private:
    void buildSheet();
    void buildListMenu();
    void connectSheet();

    std::map<TNaviCalcCommand, QPushButton *> buttons_;
    std::map<TNaviCalcCommand, QAction *> items_;
    QAction *mnuSwitch_[2] = {};
    std::unique_ptr<TNaviCalcController> ctrl_;
};

// Adds the short code and price screen to the job screens; context gives each
// new screen what it works with (unset: the program's own).
void AddNaviCalcScreen(TBrixoJobScreens &screens, std::function<TNaviCalcContext()> context = {});

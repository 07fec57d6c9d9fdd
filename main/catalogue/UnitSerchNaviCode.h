#pragma once
// The similar-product window: a window of its own (its own taskbar button)
// with the type edit, the match mode, the hit list and the two ways to the
// navigator. It shows what TSerchNaviCodeController tells it and forwards
// its controls; its place and column layout persist in BrixoW.ini. It stays
// on top while the top window is active and is a normal window while the
// work window is (some window managers ignore the hint).
#include "main/catalogue/SerchNaviCodeController.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QTreeWidget;
class QWindow;

class TfrmSerchNaviCode : public QWidget, public TSerchNaviCodeView {
    Q_OBJECT
public:
    // workWindow: the window of the navigator that opened it.
    TfrmSerchNaviCode(TSerchNaviCodeHost &host, QWidget *workWindow, TSerchNaviCodeContext context = {});
    ~TfrmSerchNaviCode() override;

    TSerchNaviCodeController &Controller() { return *ctrl_; }

    // TSerchNaviCodeView
    QString TypeText() const override;
    void SetTypeText(const QString &text) override;
    int MatchMode() const override;
    void ShowRows(const std::vector<TSimilarRow> &rows) override;
    void SelectRow(int index) override;
    void SetResultText(const QString &text) override;
    void SetFindEnabled(bool find1, bool find2) override;
    void FocusList() override;
    void SetRecentEntries(const QStringList &entries) override;
    void SetSortIndicator(int column, bool ascending) override;
    void ApplyColumns(const std::vector<brixo::TColumnEntry> &layout) override;
    std::vector<brixo::TColumnEntry> Columns() const override;
    void HideWindow() override;

    QLineEdit *edtTypeCD = nullptr;
    QComboBox *cbxJoken = nullptr;
    QToolButton *sbtnKensaku = nullptr;
    QToolButton *sbtnClear = nullptr;
    QLabel *lbResult = nullptr;
    QTreeWidget *lvList = nullptr;
    QToolButton *sbtnFind1 = nullptr;
    QToolButton *sbtnFind2 = nullptr;
    QToolButton *lbClose = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void followActiveWindow(QWindow *active);

    QPointer<QWidget> workWindow_;
    QMenu *mru_ = nullptr;
    bool quiet_ = false;
    std::unique_ptr<TSerchNaviCodeController> ctrl_;
};

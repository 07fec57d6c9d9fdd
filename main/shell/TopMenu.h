#pragma once
// The top menu screen docked in the top window: the product list on the
// left, the maker's news page with its tool bar on the right and the row of
// shortcuts above it. Its rules are TTopMenuController's; the form shows and
// forwards.
#include "main/shell/TopMenuController.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QWebEngineView;
class TLinkCatchPage;
class TZorBrowserHost;

class TfrmBrixoTop : public QWidget, public TBrixoTopMenu, private TTopMenuView {
    Q_OBJECT
public:
    TfrmBrixoTop(QWidget *parent, TTopMenuContext context);
    ~TfrmBrixoTop() override;

    TTopMenuController &Controller() { return *ctrl_; }
    void btnZengamenClick() { ctrl_->btnZengamenClick(); }
    // TBrixoTopMenu
    void ShowNewsPage(const QString &url) override;

    QWidget *plLeft = nullptr;
    QWidget *plRight = nullptr;
    QWidget *plCenterTop = nullptr;
    QWidget *plButton = nullptr;
    QLabel *LMDSimpleLabel2 = nullptr;
    QWebEngineView *PartsListBrowser = nullptr;
    QWebEngineView *NewsBrowser = nullptr;
    TLinkCatchPage *PartsListPage = nullptr;
    TLinkCatchPage *NewsPage = nullptr;
    QPushButton *btnZengamen = nullptr;
    QToolButton *goBack = nullptr;
    QToolButton *goForward = nullptr;
    QToolButton *btnStop = nullptr;
    QToolButton *btnRefresh = nullptr;
    QToolButton *btnHome = nullptr;
    QLineEdit *edtKakakuPage = nullptr;
    QToolButton *sbtnGoKakakuPage = nullptr;
    QMenu *MRUList_Kakaku = nullptr;
    QPushButton *sbtnB1K1Check = nullptr;
    QPushButton *sbtnConvStd = nullptr;
    QPushButton *sbtnGoPELT = nullptr;
    QLabel *lbErno = nullptr;
    QLineEdit *edtErno = nullptr;
    QPushButton *sbtnErDisp = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildLeft();
    QWidget *buildCenterTop();
    QWidget *buildRight();
    void updateHistoryButtons();

    // TTopMenuView
    void LoadPartsList(const QUrl &url) override;
    void LoadNews(const QUrl &url) override;
    void SetAdminVisible(bool visible) override;
    IBrowserHost *NewsBrowserHost() override;
    void SetFullView(bool full) override;
    void SetButtonPanelStyle(int style) override;

    std::unique_ptr<TTopMenuController> ctrl_;
    std::unique_ptr<TZorBrowserHost> newsHost_;
    bool activatePending_ = false;
};

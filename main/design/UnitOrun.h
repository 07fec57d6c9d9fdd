#pragma once
// The parts design screen "部品設計": a tab of the work window in which one
// machined part is designed on the embedded parts page. The form shows what
// its controller tells it and hands every control's event to it.
#include "BrixoJobScreens.h"

#include <QString>

#include <memory>

class QLineEdit;
class QMenu;
class QTimer;
class QWebEngineView;
class TDesignWebPage;
class TBrixoWebPage;

namespace Ui {
class TfrmOrun;
}

class TfrmOrun : public TBrixoOrunScreen {
    Q_OBJECT
public:
    // The code (catalogue or order code, or the design code of a read part)
    // and the page state the design starts with.
    TfrmOrun(QWidget *Owner, const QString &Code, const QString &InputParts, const QString &StackPanel,
             const QString &Position);
    ~TfrmOrun() override;

    void OpenDesignPage() override;
    void ShowPartFile(const QString &path) override;
    void SetSkipFirstCheck(bool skip) override;
    void SetIsOrderCode(bool orderCode) override;

    Ui::TfrmOrun &Form() const { return *ui_; }
    // The nine title edits in their tab order.
    QList<QLineEdit *> TitleEdits() const;

    QWebEngineView *OrunBrowser = nullptr;
    TDesignWebPage *OrunPage = nullptr;
    // Holds the maker's control page and the order database manager's web
    // calls; out of sight off the left edge.
    QWebEngineView *CalcBrowser = nullptr;
    TBrixoWebPage *CalcPage = nullptr;
    QTimer *Timer1 = nullptr;
    QMenu *pmClear = nullptr;
    QMenu *MRUList1 = nullptr;
    QMenu *popCalcPrice = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void FormClose() override;

private:
    void buildBrowsers();
    void buildMenus();
    void setTitleFieldRules();

    std::unique_ptr<Ui::TfrmOrun> ui_;
    QString code_;
    QString inputParts_;
    QString stackPanel_;
    QString position_;
};

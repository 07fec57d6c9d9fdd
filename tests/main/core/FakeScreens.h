#pragma once
// Stand-ins for the screens the top and work windows open: a work window
// that records what it is asked to open and can be busy, and a factory that
// offers a chosen set of screens and records the modal forms it was asked for.
#include "main/core/BrixoScreens.h"
#include "main/shell/BrixoScreenKinds.h"

#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <set>
#include <vector>

// Records what the top window asks of the navigator.
class FakeNavigator : public TBrixoNavigator {
public:
    explicit FakeNavigator(QStringList &calls) : calls_(calls) {}
    void SelectNode(int index) override { calls_ << "SelectNode:" + QString::number(index); }
    void FindNaviCode(const QString &code) override { calls_ << "FindNaviCode:" + code; }
    void FindPartsName(const QString &name) override { calls_ << "FindPartsName:" + name; }
    void SelectCategoryByCode(const QString &code) override { calls_ << "SelectCategoryByCode:" + code; }
    bool ShowCatalogPage(const QString &page) override
    {
        calls_ << "ShowCatalogPage:" + page;
        return true;
    }

private:
    QStringList &calls_;
};

class FakeWorkWindow : public QWidget, public TBrixoWorkWindow {
public:
    QWidget *WorkWidget() override { return this; }
    void ShowWorkWindow() override
    {
        calls << "ShowWorkWindow";
        show();
    }
    void sbtnGotoTopClick() override { calls << "sbtnGotoTopClick"; }
    void SetIsOrderCode(bool orderCode) override { calls << QStringLiteral("SetIsOrderCode:%1").arg(orderCode); }
    // "Open:" and the class name of the kind's row.
    TBrixoCustomForm *Open(TBrixoScreen kind, const TBrixoOpenRequest &request) override
    {
        const TBrixoScreenKind *row = FindScreenKind(kind);
        calls << "Open:" + (row ? row->Name() : QStringLiteral("?"));
        requests.push_back({kind, request});
        return nullptr;
    }
    void LocateReDesignFile(const QString &file) override { calls << "LocateReDesignFile:" + file; }
    // Open once it was opened.
    TBrixoNavigator *Navigator() override
    {
        for (const Request &r : requests)
            if (r.kind == TBrixoScreen::BrixoGuide)
                return &navigator;
        return nullptr;
    }

    struct Request {
        TBrixoScreen kind;
        TBrixoOpenRequest request;
    };
    std::vector<Request> requests;
    FakeNavigator navigator{calls};

    bool busy = false; // a job screen refuses to close
    QStringList calls;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        calls << "close";
        if (busy) {
            event->ignore();
            return;
        }
        event->accept();
        // Freed later, as a closed window is.
        deleteLater();
    }
};

// The top menu screen: records the pages its news browser was asked for.
class FakeTopMenu : public QWidget, public TBrixoTopMenu {
public:
    using QWidget::QWidget;
    void ShowNewsPage(const QString &url) override { pages << url; }
    QStringList pages;
};

struct ModalCall {
    TBrixoScreen screen;
    TBrixoDialogArgs args;
};

class FakeScreens : public TBrixoScreens {
public:
    ~FakeScreens() override { delete work; }

    bool canShow(TBrixoScreen screen) const override { return offered.contains(screen); }
    TBrixoWorkWindow *WorkWindow() override { return work.data(); }
    TBrixoWorkWindow *EnsureWorkWindow(TBrixoTopLink *top) override
    {
        if (!offered.contains(TBrixoScreen::WorkWindow))
            return nullptr;
        if (!work) {
            work = new FakeWorkWindow;
            top->SetGotoSubEnabled(true);
        }
        return work.data();
    }
    QWidget *CreateTopMenu(QWidget *parent) override
    {
        if (!offered.contains(TBrixoScreen::TopMenu))
            return nullptr;
        topMenu = new FakeTopMenu(parent);
        return topMenu;
    }
    int ShowModal(TBrixoScreen screen, QWidget *, const TBrixoDialogArgs &args) override
    {
        modals.push_back({screen, args});
        return modalResult;
    }

    // The pages the form was shown with, in order.
    QList<int> pagesOf(TBrixoScreen screen) const
    {
        QList<int> pages;
        for (const ModalCall &call : modals)
            if (call.screen == screen)
                pages << call.args.Page;
        return pages;
    }

    std::set<TBrixoScreen> offered;
    QPointer<FakeWorkWindow> work;
    QPointer<FakeTopMenu> topMenu;
    std::vector<ModalCall> modals;
    int modalResult = QDialog::Rejected;
};

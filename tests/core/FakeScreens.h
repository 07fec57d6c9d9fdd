/*
 * Provides test doubles for the screens the top window opens. FakeScreens answers canShow and the
 * creation calls only for screens listed in offered. The first EnsureWorkWindow creates one
 * FakeWorkWindow and enables the top window's go-to-sub button; later calls return that same
 * window. Work-window calls and modal requests are only recorded, and ShowModal returns
 * modalResult. A busy work window ignores close, while an idle one accepts and schedules its own
 * deletion, which the QPointer fields then see as null.
 */
#pragma once
// Stand-ins for the screens the top window opens: a work window that records
// the openers and can be busy, and a factory that offers a chosen set of
// screens and records the modal forms it was asked for.
#include "BrixoScreens.h"

#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <set>

class FakeWorkWindow : public QWidget, public TBrixoWorkWindow {
public:
    QWidget *WorkWidget() override { return this; }
    void ShowWorkWindow() override
    {
        calls << "ShowWorkWindow";
        show();
    }
    void sbtnGotoTopClick() override { calls << "sbtnGotoTopClick"; }
    void SetIsOrderCode(bool) override { calls << "SetIsOrderCode"; }
    void OpenOrunForm(QWidget *, const QString &code, const QString &, const QString &, const QString &) override
    {
        calls << "OpenOrunForm:" + code;
    }
    void OpenPeltForm(QWidget *, const QString &) override { calls << "OpenPeltForm"; }
    void OpenBrixoGuide() override { calls << "OpenBrixoGuide"; }
    void OpenSTDChg() override { calls << "OpenSTDChg"; }
    void OpenImpExp() override { calls << "OpenImpExp"; }
    void OpenReDesignKapa1(QWidget *, const QString &folder, const QString &file) override
    {
        calls << "OpenReDesignKapa1:" + folder + "|" + file;
    }
    void LocateReDesignFile(const QString &file) override { calls << "LocateReDesignFile:" + file; }
    void OpenNaviCalcExp(QWidget *, const QString &, const QString &) override { calls << "OpenNaviCalcExp"; }
    void OpenEsteOrder(QWidget *, const QString &, const QString &) override { calls << "OpenEsteOrder"; }
    void OpenB1K1Check() override { calls << "OpenB1K1Check"; }
    void OpenOrderedGet() override { calls << "OpenOrderedGet"; }
    void OpenKikakugaiList(QWidget *, const QString &, const QString &, const TOrunParts *) override
    {
        calls << "OpenKikakugaiList";
    }

    bool busy = false; // a job screen refuses to close
    QStringList calls;

protected:
    // Every close attempt is logged, including the refused ones, so tests can see that a close was
    // tried.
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
    // Deletes the work window only if it still exists; QPointer is already null if the window
    // deleted itself after a close.
    ~FakeScreens() override { delete work; }

    bool canShow(TBrixoScreen screen) const override { return offered.contains(screen); }
    TBrixoWorkWindow *WorkWindow() override { return work.data(); }
    // Returns nullptr without touching top when the work window is not offered, so the go-to-sub
    // button stays as it was.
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
        // A new menu on every call; topMenu tracks only the latest one.
        topMenu = new FakeTopMenu(parent);
        return topMenu;
    }
    int ShowModal(TBrixoScreen screen, QWidget *, const TBrixoDialogArgs &args) override
    {
        modals.push_back({screen, args});
        return modalResult;
    }

    std::set<TBrixoScreen> offered;
    QPointer<FakeWorkWindow> work;
    QPointer<FakeTopMenu> topMenu;
    std::vector<ModalCall> modals;
    // Rejected unless a test sets Accepted, as the registration test does before pressing the
    // member button again.
    int modalResult = QDialog::Rejected;
};

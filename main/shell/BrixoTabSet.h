#pragma once
// The work window's tab set: the tabs with their close buttons on the left,
// the form display and the registry of the forms, kept in step. A tab's
// close button asks through closeRequested; the window decides.
#include "main/shell/BrixoTabRegistry.h"

#include <QObject>
#include <QString>

class QStackedWidget;
class QTabBar;
class TBrixoCustomForm;

class TBrixoTabSet : public QObject {
    Q_OBJECT
public:
    TBrixoTabSet(QTabBar *tabSet, QStackedWidget *frmDisplay, QObject *parent = nullptr);
    ~TBrixoTabSet() override;

    TBrixoTabRegistry Registry;

    // New tab captioned with the form's caption, made active; the form is
    // registered and shown for the first time.
    void AddForm(TBrixoCustomForm *Form, const QString &Code);
    // Docked kinds go into the display; the design screens load their page
    // when shown first.
    void ShowForm(TBrixoCustomForm *Form, bool First);
    int IndexOfForm(const TBrixoCustomForm *Form) const { return Registry.IndexOfForm(Form); }
    int Count() const { return Registry.Count(); }
    TBrixoCustomForm *FormAt(int index) const { return Registry.FormAt(index); }
    void Activate(int index);
    int ActiveIndex() const;

    // The close of one tab after its checks; false when the form stays (busy,
    // kept by the user, or its close work failed).
    bool CloseTab(int index);
    // Every form runs its close work without questions and goes, last first.
    void CloseAll();

    QString TabCaption(int index) const;
    void SetTabCaptionAt(int index, const QString &caption);

signals:
    void closeRequested(int index);
    // The active tab changed (not while SuppressChange): its caption.
    void activeCaptionChanged(const QString &caption);

private:
    void TabSetChange(int index);
    void TabSetTabMoved(int from, int to);
    void addCloseButton(int index);
    void removeForm(int index);

    QTabBar *tabSet_;
    QStackedWidget *frmDisplay_;
};

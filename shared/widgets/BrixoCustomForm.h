#pragma once
// The base of every job screen shown in a tab of the work window: the
// modified flag (closing asks first), the busy count (closing is refused
// while a server call or page request runs), the screen's own close work and
// the way to the tab that shows it.
#include <QPointer>
#include <QString>
#include <QWidget>

class TBrixoCustomForm;

// The window whose tabs show job forms (the work window).
class TBrixoTabHost {
public:
    virtual ~TBrixoTabHost() = default;
    // The caption of the form's tab, and of the window while that tab is
    // active; nothing for a form without a tab.
    virtual bool SetTabCaption(TBrixoCustomForm *Form, const QString &Caption) = 0;
    // Closes the form's tab after the current event, with the checks of its
    // close button.
    virtual void CloseTabLater(TBrixoCustomForm *Form) = 0;
};

class TBrixoCustomForm : public QWidget {
    Q_OBJECT
public:
    explicit TBrixoCustomForm(QWidget *parent = nullptr);
    ~TBrixoCustomForm() override;

    // The form holds changes that are not saved.
    bool Modified = false;

    // A page request or server call of the form is running.
    bool Busy() const { return busyCount_ > 0; }
    int BusyCount() const { return busyCount_; }

    // The name the work window counts and classifies the form by; the class
    // name unless a screen says otherwise.
    virtual QString ClassName() const;

    // Runs the form's close work once: the work window calls it when the tab
    // closes and when the window goes away.
    void RunCloseWork();
    bool CloseWorkDone() const { return closeWorkDone_; }

    // Set by the work window that takes the form into a tab; it owns the
    // form. Without one, the form's caption and close go nowhere.
    void SetTabHost(TBrixoTabHost *host) { tabHost_ = host; }
    // The caption of the form's tab.
    void SetTabCaption(const QString &caption);
    // Closes the form's tab after the current event, as its close box does.
    void CloseTabLater();

protected:
    // What the screen does when it closes (saving what it keeps); no questions.
    virtual void FormClose() {}

private:
    friend class TBrixoBusyScope;
    int busyCount_ = 0;
    bool closeWorkDone_ = false;
    TBrixoTabHost *tabHost_ = nullptr;
};

// Marks the form busy for its lifetime; scopes nest, and the form is busy
// until the last one ends, whichever way it ends.
class TBrixoBusyScope {
public:
    explicit TBrixoBusyScope(TBrixoCustomForm &form);
    ~TBrixoBusyScope();
    TBrixoBusyScope(const TBrixoBusyScope &) = delete;
    TBrixoBusyScope &operator=(const TBrixoBusyScope &) = delete;

private:
    QPointer<TBrixoCustomForm> form_; // the form may go while a nested wait runs
};

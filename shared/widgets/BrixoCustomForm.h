#pragma once
// The base of every job screen shown in a tab of the work window: the
// modified flag (closing asks first), the busy count (closing is refused
// while a server call or page request runs) and the screen's own close work.
#include <QPointer>
#include <QString>
#include <QWidget>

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

protected:
    // What the screen does when it closes (saving what it keeps); no questions.
    virtual void FormClose() {}

private:
    friend class TBrixoBusyScope;
    int busyCount_ = 0;
    bool closeWorkDone_ = false;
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

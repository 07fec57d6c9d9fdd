/*
 * Every recording screen writes "<caption>:<event>" lines into one FakeLog that it holds by
 * reference, so a test can compare the order of events across screens with indexOf. Because
 * destructors also write there, the log must outlive every screen. FakeJobFactory is where screens
 * get their captions and counts. FakeTopLink and FakeScreens keep the calls they get in lists and
 * counters and return null wherever a window is asked for.
 */
#pragma once
// Job screens that record what the work window does with them, the factory
// that makes them, and a top window and screen factory that record their calls.
#include "BrixoJobScreens.h"
#include "BrixoScreens.h"
#include "OrunParts.h"

#include <QShowEvent>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

// Every fake appends "<caption>:<event>" to one shared log.
struct FakeLog {
    QStringList lines;
    // Each line is keyed by the window title, so the caption set in the constructor is what tests
    // match against; changing the title later would change the key.
    void add(const QWidget *form, const QString &event) { lines << form->windowTitle() + ":" + event; }
    bool contains(const QString &line) const { return lines.contains(line); }
    // Gives -1 when the line is absent.
    int indexOf(const QString &line) const { return static_cast<int>(lines.indexOf(line)); }
};

// The parts shared by every fake screen.
template <class Base> class FakeScreen : public Base {
public:
    // The title is set in the constructor body, before any event can be logged, because every log
    // line reads it.
    FakeScreen(QString className, QString caption, FakeLog &log, QWidget *owner)
        : Base(owner), className_(std::move(className)), log_(log)
    {
        this->setWindowTitle(caption);
    }
    // "destroyed" is logged while the title is still set, which lets a test see that a refused
    // screen was freed.
    ~FakeScreen() override { log_.add(this, "destroyed"); }
    QString ClassName() const override { return className_; }
    // Runs in the form's close work (a form that closes another, say).
    std::function<void()> onClose;

protected:
    // The form's own line is logged before onClose runs, so a close that closes another screen
    // logs its own line first.
    void FormClose() override
    {
        log_.add(this, "close work");
        if (onClose)
            onClose();
    }
    // "shown" is the mark that tests compare with earlier request, file or folder lines, to prove
    // the window hands data over before it shows the screen.
    void showEvent(QShowEvent *event) override
    {
        log_.add(this, "shown");
        Base::showEvent(event);
    }
    // Subclasses reach the private log through this accessor.
    FakeLog &log() { return log_; }

private:
    QString className_;
    FakeLog &log_;
};

// Keeps what the work window passes. The optional fields stay empty until their setter runs, so a
// test can tell a call with false from no call at all.
class FakeOrun : public FakeScreen<TBrixoOrunScreen> {
public:
    using FakeScreen::FakeScreen;
    TBrixoJobArgs args;
    QString partFile;
    std::optional<bool> skipFirstCheck;
    std::optional<bool> orderCode;
    // Counts OpenDesignPage calls; tests expect 1 even after the tab is left and activated again.
    int pageLoads = 0;
    void OpenDesignPage() override { ++pageLoads; }
    void ShowPartFile(const QString &path) override { partFile = path; }
    void SetSkipFirstCheck(bool skip) override { skipFirstCheck = skip; }
    void SetIsOrderCode(bool code) override { orderCode = code; }
};

class FakePelt : public FakeScreen<TBrixoDesignScreen> {
public:
    using FakeScreen::FakeScreen;
    int pageLoads = 0;
    void OpenDesignPage() override { ++pageLoads; }
};

// Built for every kind with no interface of its own, such as BrixoGuide or STDChg.
class FakeSingleton : public FakeScreen<TBrixoCustomForm> {
public:
    using FakeScreen::FakeScreen;
};

class FakeSavedParts : public FakeScreen<TBrixoSavedPartsScreen> {
public:
    using FakeScreen::FakeScreen;
    void SetFolder(const QString &folder) override { log().add(this, "folder " + folder); }
    void SelectFile(const QString &fileName) override { log().add(this, "file " + fileName); }
    void ShowRedesignSheet() override { log().add(this, "redesign sheet"); }
    void LocateFile(const QString &path) override { log().add(this, "locate " + path); }
};

// Records the request data, plus a log line for each request and each SetNewRequest call.
class FakeKikakugai : public FakeScreen<TBrixoKikakugaiScreen> {
public:
    using FakeScreen::FakeScreen;
    QString code, name;
    std::optional<TOrunParts> part;
    void TakeRequest(const QString &catalogCode, const QString &partName, const TOrunParts *p) override
    {
        code = catalogCode;
        name = partName;
        // The part is copied, so it outlives the caller's object. A null part empties an earlier
        // one, so a second request without a part shows none.
        part = p ? std::optional<TOrunParts>(*p) : std::nullopt;
        log().add(this, "request " + catalogCode);
    }
    void SetNewRequest(bool newRequest) override { log().add(this, newRequest ? "new request" : "no request"); }
};

// Makes every kind; captions number the screens of a kind ("Orun1", "Orun2").
class FakeJobFactory : public TBrixoJobFactory {
public:
    explicit FakeJobFactory(FakeLog &log) : log_(log) {}
    // count tests only for the key, so a kind mapped to false in missing still counts as missing.
    bool canCreate(TBrixoScreen kind) const override { return !missing.count(kind); }
    TBrixoCustomForm *CreateJobScreen(TBrixoScreen kind, const TBrixoJobArgs &args, QWidget *owner) override;
    std::map<TBrixoScreen, bool> missing;
    // Class name a kind's screen claims; none: its own.
    std::map<TBrixoScreen, QString> wrongClass;
    int created = 0;

private:
    FakeLog &log_;
    // Per-kind caption counter, never reset for the factory's life.
    std::map<TBrixoScreen, int> serial_;
};

class FakeTopLink : public TBrixoTopLink {
public:
    // Every SetGotoSubEnabled value, in call order.
    QList<bool> gotoSub;
    int topShown = 0;
    void SetGotoSubEnabled(bool enabled) override { gotoSub << enabled; }
    void ShowTopWindow() override { ++topShown; }
    QWidget *TopWidget() override { return nullptr; }
};

class FakeScreens : public TBrixoScreens {
public:
    bool settingsExist = true;
    QList<int> settingsPages;
    // Only Setting can be shown, and only while settingsExist holds, so a test can take the
    // settings form away.
    bool canShow(TBrixoScreen screen) const override { return screen == TBrixoScreen::Setting && settingsExist; }
    TBrixoWorkWindow *WorkWindow() override { return nullptr; }
    TBrixoWorkWindow *EnsureWorkWindow(TBrixoTopLink *) override { return nullptr; }
    QWidget *CreateTopMenu(QWidget *) override { return nullptr; }
    // Records the page of each Setting dialog and always answers 0.
    int ShowModal(TBrixoScreen screen, QWidget *, const TBrixoDialogArgs &args) override
    {
        if (screen == TBrixoScreen::Setting)
            settingsPages << args.Page;
        return 0;
    }
};

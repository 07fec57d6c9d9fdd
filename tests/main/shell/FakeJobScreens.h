#pragma once
// Job screens that record what the work window does with them, the factory
// that makes them by their kinds' rows, and a top window that records its
// calls. The screens the work window shows beside them are those of the top
// window's tests (FakeScreens).
#include "main/core/BrixoScreens.h"
#include "main/shell/BrixoJobScreens.h"
#include "shared/records/OrunParts.h"
#include "tests/main/core/FakeScreens.h"

#include <QShowEvent>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

// Every fake appends "<caption>:<event>" to one shared log.
struct FakeLog {
    QStringList lines;
    void add(const QWidget *form, const QString &event) { lines << form->windowTitle() + ":" + event; }
    bool contains(const QString &line) const { return lines.contains(line); }
    int indexOf(const QString &line) const { return static_cast<int>(lines.indexOf(line)); }
};

// The parts shared by every fake screen.
template <class Base> class FakeScreen : public Base {
public:
    FakeScreen(QString className, QString caption, FakeLog &log, QWidget *owner)
        : Base(owner), className_(std::move(className)), log_(log)
    {
        this->setWindowTitle(caption);
    }
    ~FakeScreen() override { log_.add(this, "destroyed"); }
    QString ClassName() const override { return className_; }
    // Runs in the form's close work (a form that closes another, say).
    std::function<void()> onClose;

protected:
    void FormClose() override
    {
        log_.add(this, "close work");
        if (onClose)
            onClose();
    }
    void showEvent(QShowEvent *event) override
    {
        log_.add(this, "shown");
        Base::showEvent(event);
    }
    FakeLog &log() { return log_; }

private:
    QString className_;
    FakeLog &log_;
};

class FakeOrun : public FakeScreen<TBrixoOrunScreen> {
public:
    using FakeScreen::FakeScreen;
    TBrixoOpenRequest request; // what it was created with
    QString partFile;
    std::optional<bool> skipFirstCheck;
    std::optional<bool> orderCode;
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

class FakeSingleton : public FakeScreen<TBrixoCustomForm> {
public:
    using FakeScreen::FakeScreen;
};

class FakeGuide : public FakeScreen<TBrixoGuideScreen> {
public:
    using FakeScreen::FakeScreen;
    void SelectNode(int index) override { log().add(this, "node " + QString::number(index)); }
    void FindNaviCode(const QString &code) override { log().add(this, "code " + code); }
    void FindPartsName(const QString &name) override { log().add(this, "name " + name); }
    void SelectCategoryByCode(const QString &code) override { log().add(this, "category " + code); }
    bool ShowCatalogPage(const QString &page) override
    {
        log().add(this, "page " + page);
        return true;
    }
};

// The saved-parts screens' part of a fake.
template <class Base> class FakeSavedPartsOf : public FakeScreen<Base> {
public:
    using FakeScreen<Base>::FakeScreen;
    void SetFolder(const QString &folder) override { this->log().add(this, "folder " + folder); }
    void SelectFile(const QString &fileName) override { this->log().add(this, "file " + fileName); }
};
using FakeSavedParts = FakeSavedPartsOf<TBrixoSavedPartsScreen>;

class FakeRedesign : public FakeSavedPartsOf<TBrixoRedesignScreen> {
public:
    using FakeSavedPartsOf::FakeSavedPartsOf;
    void ShowRedesignSheet() override { log().add(this, "redesign sheet"); }
    void LocateFile(const QString &path) override { log().add(this, "locate " + path); }
};

class FakeKikakugai : public FakeScreen<TBrixoKikakugaiScreen> {
public:
    using FakeScreen::FakeScreen;
    QString code, name;
    std::optional<TOrunParts> part;
    void TakeRequest(const QString &catalogCode, const QString &partName, const TOrunParts *p) override
    {
        code = catalogCode;
        name = partName;
        part = p ? std::optional<TOrunParts>(*p) : std::nullopt;
        log().add(this, "request " + catalogCode);
    }
    void SetNewRequest(bool newRequest) override { log().add(this, newRequest ? "new request" : "no request"); }
};

// Makes every kind, with the interface its row names; captions are the class
// name without "Tfrm" and number the screens of a kind ("Orun1", "Orun2").
class FakeJobFactory : public TBrixoJobFactory {
public:
    explicit FakeJobFactory(FakeLog &log) : log_(log) {}
    bool canCreate(TBrixoScreen kind) const override { return !missing.count(kind); }
    TBrixoCustomForm *CreateJobScreen(TBrixoScreen kind, const TBrixoOpenRequest &request, QWidget *owner) override;
    std::map<TBrixoScreen, bool> missing;
    // Class name a kind's screen claims; none: its own.
    std::map<TBrixoScreen, QString> wrongClass;
    // Kinds whose screen lacks the interface of its row.
    std::map<TBrixoScreen, bool> plain;
    int created = 0;

private:
    FakeLog &log_;
    std::map<TBrixoScreen, int> serial_;
};

class FakeTopLink : public TBrixoTopLink {
public:
    QList<bool> gotoSub;
    int topShown = 0;
    void SetGotoSubEnabled(bool enabled) override { gotoSub << enabled; }
    void ShowTopWindow() override { ++topShown; }
    QWidget *TopWidget() override { return nullptr; }
    void SetMemberButton(bool registered) override { memberButton << registered; }
    void RebuildCaption() override { ++captionRebuilt; }
    QList<bool> memberButton;
    int captionRebuilt = 0;
};

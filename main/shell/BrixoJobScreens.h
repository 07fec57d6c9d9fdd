#pragma once
// What the work window needs of its job screens, and the factory that makes
// them by kind. Each concrete screen derives from the interface its kind's
// row names (BrixoScreenKinds) and adds its creator to the program's factory.
// The work window prepares a screen through these interfaces alone.
#include "main/core/BrixoScreens.h"
#include "shared/widgets/BrixoCustomForm.h"

#include <QString>

#include <functional>
#include <map>

// The two design screens: docked, then their design page is loaded.
class TBrixoDesignScreen : public TBrixoCustomForm {
    Q_OBJECT
public:
    using TBrixoCustomForm::TBrixoCustomForm;
    virtual void OpenDesignPage() = 0;
};

// The parts design screen, opened with what the opener hands over.
class TBrixoOrunScreen : public TBrixoDesignScreen {
    Q_OBJECT
public:
    using TBrixoDesignScreen::TBrixoDesignScreen;
    // The saved part file it was opened for: shown in its file label and
    // added to its recent files.
    virtual void ShowPartFile(const QString &path) = 0;
    // Its first drawing check counts as passed (the part was checked before).
    virtual void SetSkipFirstCheck(bool skip) = 0;
    // Its code is an order code (true) or a catalogue code.
    virtual void SetIsOrderCode(bool orderCode) = 0;
};

// The catalogue navigator.
class TBrixoGuideScreen : public TBrixoCustomForm, public TBrixoNavigator {
    Q_OBJECT
public:
    using TBrixoCustomForm::TBrixoCustomForm;
};

// The redesign, short-code and estimate screens over a folder of saved parts.
class TBrixoSavedPartsScreen : public TBrixoCustomForm {
    Q_OBJECT
public:
    using TBrixoCustomForm::TBrixoCustomForm;
    virtual void SetFolder(const QString &folder) = 0;
    virtual void SelectFile(const QString &fileName) = 0;
};

// The redesign screen.
class TBrixoRedesignScreen : public TBrixoSavedPartsScreen {
    Q_OBJECT
public:
    using TBrixoSavedPartsScreen::TBrixoSavedPartsScreen;
    // A new redesign screen starts on its redesign sheet.
    virtual void ShowRedesignSheet() = 0;
    // Selects a part file given by its full path (a file named on the
    // command line).
    virtual void LocateFile(const QString &path) = 0;
};

// The special-estimate list.
class TBrixoKikakugaiScreen : public TBrixoCustomForm {
    Q_OBJECT
public:
    using TBrixoCustomForm::TBrixoCustomForm;
    // The request in hand: the two texts and a copy of the part when one is
    // given (none: the list keeps no part).
    virtual void TakeRequest(const QString &catalogCode, const QString &partName, const TOrunParts *part) = 0;
    // The list opens the request dialog at its next activation.
    virtual void SetNewRequest(bool newRequest) = 0;
};

class TBrixoJobFactory {
public:
    virtual ~TBrixoJobFactory() = default;
    virtual bool canCreate(TBrixoScreen kind) const = 0;
    // A new screen of the kind with the given owner, derived from the
    // interface its row names; none when the kind has no screen. A design
    // screen takes its code, input, stack panel and position from the request.
    virtual TBrixoCustomForm *CreateJobScreen(TBrixoScreen kind, const TBrixoOpenRequest &request, QWidget *owner) = 0;
};

// The program's factory: each screen adds its creator.
class TBrixoJobScreens : public TBrixoJobFactory {
public:
    using Creator = std::function<TBrixoCustomForm *(const TBrixoOpenRequest &request, QWidget *owner)>;

    void Add(TBrixoScreen kind, Creator creator);
    bool canCreate(TBrixoScreen kind) const override;
    TBrixoCustomForm *CreateJobScreen(TBrixoScreen kind, const TBrixoOpenRequest &request, QWidget *owner) override;

private:
    std::map<TBrixoScreen, Creator> creators_;
};

// The one factory of the program.
TBrixoJobScreens &BrixoJobScreens();

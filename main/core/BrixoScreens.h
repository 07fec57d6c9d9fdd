#pragma once
// How the top window, the work window and the forms of later screens reach
// one another. The top window holds a TBrixoScreens; the program gives it the
// real one, tests give fakes. A screen whose form does not exist yet answers
// false from canShow, and the caller leaves its step or menu entry out.
#include <QString>

class QWidget;
class TBrixoCustomForm;
namespace brixo {
struct TOrunParts;
}
using brixo::TOrunParts;

// What the work window asks of the top window.
class TBrixoTopLink {
public:
    virtual ~TBrixoTopLink() = default;
    // The switch button to the work window and the colour of its panel:
    // enabled (yellow) while a work window exists.
    virtual void SetGotoSubEnabled(bool enabled) = 0;
    // Restore the top window when minimised and bring it to the front.
    virtual void ShowTopWindow() = 0;
    // The top window as a widget (parent of the work window's questions).
    virtual QWidget *TopWidget() = 0;
    // The member button: black "registered", or red "not registered".
    virtual void SetMemberButton(bool registered) = 0;
    // The caption built again from the application title and the switches
    // (offline mode), as at start.
    virtual void RebuildCaption() = 0;
    // Hands an installer a page offered to the updater and closes the
    // program (the top menu screen's downloads).
    virtual void StartDownloadAndClose(const QString &) {}
};

// Screens the top window and the work window open. The job screens' rules
// are their rows in BrixoScreenKinds.
enum class TBrixoScreen {
    WorkWindow,   // the work window with its job screens
    TopMenu,      // the top menu screen docked in the top window
    Setting,      // settings form, modal; Page selects the page
    KaiinTouroku, // member registration wizard, modal
    NewsBord,     // catalogue notice, modal
    NaviTanMan,   // short-code FAX request manager, modal; Mode 0, 1 or 2
    // Job screens of the work window, last: one row each in BrixoScreenKinds.
    Orun,
    Pelt,
    BrixoGuide,
    STDChg,
    ImpExp,
    ReDesignKapa1,
    NaviCalcExp,
    EsteOrder,
    B1K1Check,
    OrderedGet,
    KikakugaiList,
};

// The catalogue navigator as the top window drives it from its search
// pop-up.
class TBrixoNavigator {
public:
    virtual ~TBrixoNavigator() = default;
    // Selects a node of the category tree by its absolute index (0: the root).
    virtual void SelectNode(int Index) = 0;
    // The code or name goes into the navigator's field and its search runs.
    virtual void FindNaviCode(const QString &code) = 0;
    virtual void FindPartsName(const QString &name) = 0;
    // Selects the category of the code (its parent when characters 4 and 5
    // are "00") and runs its selection work; nothing when there is none.
    virtual void SelectCategoryByCode(const QString &code) = 0;
    // Shows the catalogue page by its number; false, after an error box,
    // when there is no such page.
    virtual bool ShowCatalogPage(const QString &page) = 0;
    // The similar-product window, made when it is not open.
    virtual void ShowSimilarSearch() {}
};

// What the top menu screen shows when the top window asks.
class TBrixoTopMenu {
public:
    virtual ~TBrixoTopMenu() = default;
    // The page in the news browser, switched to its full view.
    virtual void ShowNewsPage(const QString &path) = 0;
};

// What a job screen is opened with; each kind reads its own part. Sender:
// the screen that asks, or none (the top window and the redesign screen
// pass none).
struct TBrixoOpenRequest {
    QWidget *Sender = nullptr;
    // Design screens: the code, the part handed over, the stack panel and
    // the position the page starts with.
    QString Code;
    QString InputParts;
    QString StackPanel;
    QString Position;
    // Saved-parts screens: the folder shown and the file selected in it.
    QString Folder;
    QString FileName;
    // The special-estimate list: the request in hand (Part: none, or a
    // part the list copies).
    QString CatalogCode;
    QString PartName;
    const TOrunParts *Part = nullptr;
};

// What the top window asks of the work window.
class TBrixoWorkWindow {
public:
    virtual ~TBrixoWorkWindow() = default;
    // The window itself: shown, restored, closed (close() answers false while
    // a job screen is busy or the user keeps unsaved changes).
    virtual QWidget *WorkWidget() = 0;
    // Restore when minimised, show and bring to the front.
    virtual void ShowWorkWindow() = 0;
    // The switch back to the top window (button, status panel, Ctrl+Tab).
    virtual void sbtnGotoTopClick() = 0;

    // The next parts design screen's code is an order code (else a catalogue
    // code).
    virtual void SetIsOrderCode(bool orderCode) = 0;
    // The only way to open a job screen: a new one or the one that is open,
    // by the rule of its kind (BrixoScreenKinds.h). Answers the screen it
    // opened or activated, or none (a kind without a screen, a refusal at the
    // limit, a failure told to the user); a screen that hands over and then
    // closes its own tab asks this first.
    virtual TBrixoCustomForm *Open(TBrixoScreen kind, const TBrixoOpenRequest &request) = 0;
    // The redesign screen opened last shows the part file (LocateFile).
    virtual void LocateReDesignFile(const QString &FileName) = 0;
    // The catalogue navigator when it is open, else none.
    virtual TBrixoNavigator *Navigator() = 0;
};

// What a modal form is shown with: the settings form's page (0 profile, 1
// initial values, 2 other settings, 3 version); the registration wizard's
// page (0 login, 3 offline) with the stored login ID and password; the FAX
// request manager's mode.
struct TBrixoDialogArgs {
    int Page = 0;
    int Mode = 0;
    QString LoginId;
    QString PassWord;
};

class TBrixoScreens {
public:
    virtual ~TBrixoScreens() = default;
    // Whether the screen's form exists in this program.
    virtual bool canShow(TBrixoScreen screen) const = 0;
    // The work window when it exists, else none.
    virtual TBrixoWorkWindow *WorkWindow() = 0;
    // The work window, created (a top-level window of its own) when missing.
    virtual TBrixoWorkWindow *EnsureWorkWindow(TBrixoTopLink *top) = 0;
    // The top menu screen, created with the given parent; none when missing.
    virtual QWidget *CreateTopMenu(QWidget *parent) = 0;
    // A modal form: its result (QDialog::Accepted or Rejected).
    virtual int ShowModal(TBrixoScreen screen, QWidget *parent, const TBrixoDialogArgs &args) = 0;
    // The top window the modal forms tell of member and caption changes;
    // none while there is no top window.
    virtual void SetTopLink(TBrixoTopLink *) {}
};

#pragma once
// How the top window, the work window and the forms of later screens reach
// one another. The top window holds a TBrixoScreens; the program gives it the
// real one, tests give fakes. A screen whose form does not exist yet answers
// false from canShow, and the caller leaves its step or menu entry out.
#include <QString>

class QWidget;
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
};

// What the top window asks of the work window. Sender: the screen that asks,
// or none (the top window and the redesign screen pass none).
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

    virtual void SetIsOrderCode(bool orderCode) = 0;
    virtual void OpenOrunForm(QWidget *Sender, const QString &Code, const QString &InputParts,
                              const QString &StackPanel, const QString &Position) = 0;
    virtual void OpenPeltForm(QWidget *Sender, const QString &InputParts) = 0;
    virtual void OpenBrixoGuide() = 0;
    virtual void OpenSTDChg() = 0;
    virtual void OpenImpExp() = 0;
    virtual void OpenReDesignKapa1(QWidget *Sender, const QString &Folder, const QString &FileName) = 0;
    // The redesign screen opened last shows the part file (LocateFile).
    virtual void LocateReDesignFile(const QString &FileName) = 0;
    virtual void OpenNaviCalcExp(QWidget *Sender, const QString &Folder, const QString &FileName) = 0;
    virtual void OpenEsteOrder(QWidget *Sender, const QString &Folder, const QString &FileName) = 0;
    virtual void OpenB1K1Check() = 0;
    virtual void OpenOrderedGet() = 0;
    virtual void OpenKikakugaiList(QWidget *Sender, const QString &CatalogCode, const QString &PartName,
                                   const TOrunParts *Part) = 0;
};

// What the top window asks of its top menu screen (the widget that
// CreateTopMenu gives implements it).
class TBrixoTopMenu {
public:
    virtual ~TBrixoTopMenu() = default;
    // The news browser in full view (switched to it when it is not) with the page.
    virtual void ShowNewsPage(const QString &url) = 0;
};

// Screens the top window and the work window open.
enum class TBrixoScreen {
    WorkWindow,   // the work window with its job screens
    TopMenu,      // the top menu screen docked in the top window
    Setting,      // settings form, modal; Page selects the page
    KaiinTouroku, // member registration wizard, modal
    NewsBord,     // catalogue notice, modal
    NaviTanMan,   // short-code FAX request manager, modal; Mode 0, 1 or 2
    // Job screens of the work window, by their class names.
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
};

#pragma once
// The whole program as main.cpp builds it, in the test's process: a program
// folder of the road's own (the run folder's data and programs linked, its
// Browser.ini naming the maker's stand-in), a user who has logged in as
// user1, the stand-in on a free port, a recording opener first on PATH and
// recording stand-ins of Pagelens and Kapa1Man. The road answers only what a
// user answers (boxes and dialogs through the user-interface seam), clicks
// the real widgets and pages, and reads what the user got where the user
// reads it. Each road is a suite of its own, so CTest runs the roads apart.
#include "main/core/BrixoProgram.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/records/OrunParts.h"
#include "tests/support/MakerStandIn.h"
#include "tests/support/ScopedEnv.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <optional>

class QAbstractButton;
class QAbstractItemView;
class QTableView;
class THtmlGrid;
class QWebEnginePage;
class QWebEngineView;
class TBrixoCustomForm;
class TfrmBrixoWork;
class TfrmOrun;

namespace roads {

// The scripted answers, each given to its dialog shown as the program shows
// it (its show handler run, keys going where a shown dialog sends them).
// A road names every box it meets, in order, and answers every dialog: a box
// or a dialog it did not script fails the road, as does one it waited for in
// vain.
class ShownDialogsUserInterface : public platform::ScriptedUserInterface {
public:
    // The next box: its text holds `text`; the user presses `answer`, or
    // closes it when none is given.
    void expectBox(const QString &text, std::optional<platform::MessageAnswer> answer = std::nullopt);
    void queueDialogAnswer(DialogAnswer answer);
    void queueDialogClick(const QString &buttonText);
    // The boxes and dialogs scripted and not met yet, one a line.
    QString pending() const;
    // Drops what is still scripted (the road has failed already).
    void forgetPending();

    platform::MessageAnswer showMessage(const platform::MessageRequest &request) override;
    int runDialog(QDialog &dialog) override;

private:
    using ScriptedUserInterface::queueAnswer;
    struct ExpectedBox {
        QString text;
        std::optional<platform::MessageAnswer> answer;
    };
    std::deque<ExpectedBox> boxes_;
    int dialogAnswers_ = 0;
};

// One step of a road: what the user does, named as the user would say it.
struct Step {
    const char *what;
    std::function<void()> run;
};

class RoadFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs the steps in order and stops at the first that failed.
    static void walk(const QList<Step> &steps);

    // Lines of the user's BrixoW.ini [BrixoSetInfo] before the start.
    virtual QByteArray userSetInfo() const { return {}; }

    // The program ---------------------------------------------------------
    TBrixoProgram &program() const { return *program_; }
    TfrmBrixowMain &top() const;
    // The work window; none before a job screen opened.
    TfrmBrixoWork *work() const;
    // The tab shown in the work window, as a screen of the type.
    template <class Form> Form *activeTab() const { return qobject_cast<Form *>(activeTabWidget()); }
    QWidget *activeTabWidget() const;
    // A click on the form's tab in the work window's tab bar.
    void activateTab(QWidget *form) const;
    // The work window's size, as the user drags it.
    void resizeWork(int width, int height) const;
    int tabCount() const;
    // The shown tab's caption on the tab bar.
    QString activeTabText() const;

    // Steps a user takes -----------------------------------------------------
    // A toolbar button of the top window ("tbtnDesign", ...) whose pop-up is
    // answered by the step; the dialogs that the chosen item opens get the
    // further answers, in order.
    using DialogAnswers = QList<platform::ScriptedUserInterface::DialogAnswer>;
    void toolbar(const char *button, platform::ScriptedUserInterface::DialogAnswer answer,
                 const DialogAnswers &then = {});
    // The pop-up's item button with this text.
    void toolbarItem(const char *button, const QString &itemText, const DialogAnswers &then = {});
    // The design pop-up's code field with the code, then 設計: the parts tab,
    // its page loaded on the code.
    TfrmOrun *designCode(const QString &code);
    // コードチェック on the parts page: the status the page ends with.
    QString checkCode(TfrmOrun &screen);
    // Runs the click on a design page and waits until the page has shown the
    // end of its request in its status line: that text.
    static QString pageStatusAfter(QWebEnginePage &page, const TBrixoCustomForm &screen, const QString &click);
    static QString pageStatusAfter(QWebEngineView &view, const TBrixoCustomForm &screen, const QString &click);
    // 図面作成, answered "はい": the drawing window shows the drawing.
    void makeDrawing(TfrmOrun &screen);
    // 部品保存 with the save dialog's proposed name: the part file.
    QString savePart(TfrmOrun &screen);
    // All of the above, on a new tab: the saved part file.
    QString designAndSave(const QString &code);
    // Closes the active tab with its close button, answering no question.
    void closeActiveTab();
    // Waits until the parts page has sent all it sends by itself: nothing
    // left to send, none held, none being answered.
    static void waitUntilSettled(TfrmOrun &screen);

    // The saved-parts list of a screen: the row that shows the file's name
    // (-1: none), and a click on a row's check box.
    static int partRow(const QAbstractItemView &list, const QString &fileName);
    static void checkPartRow(QTableView &list, int row);
    // The list's rows as it shows them, one a line, for failures.
    static QString listText(const QAbstractItemView &list);
    // A saved-parts list's row as it shows it: the status and the eleven
    // columns after it; and the row a part should show, field by field.
    static QStringList partRowTexts(const QAbstractItemView &list, int row);
    static QStringList expectedPartRow(const brixo::TOrunParts &part);

    // Dialog answers as a user gives them ------------------------------------
    // The file dialog: the name typed over the proposed one (empty: the
    // proposed name kept; a full path: its folder chosen first), then the
    // save or open button pressed. The name the dialog proposed and its
    // folder go to *proposed.
    struct Proposed {
        QString folder;
        QString name;
    };
    static platform::ScriptedUserInterface::DialogAnswer fileDialogAnswer(const QString &name,
                                                                          Proposed *proposed = nullptr);
    // The program's folder picker: the folder chosen in its tree, then OK.
    static platform::ScriptedUserInterface::DialogAnswer folderDialogAnswer(const QString &folder);
    // The login form: the login the program filled in (else user1's), then
    // ログイン; a form that logs in by itself is left to it.
    static platform::ScriptedUserInterface::DialogAnswer loginDialogAnswer();
    // Types the text into the widget as a user does: key presses for ASCII,
    // the input method's committed text for Japanese.
    static void typeText(QWidget *widget, const QString &text);
    // Clicks the button (any kind) with this object name or shown text.
    static void clickButton(QWidget &parent, const QString &text);
    static QAbstractButton *button(QWidget &parent, const QString &textOrName);

    // A link of an HTML grid's cell (the catalogue's grids), clicked where the
    // user sees it: the grid is scrolled, a step at a time as its scroll bars
    // go, until the link lies in its view; false when it never does.
    static bool clickGridLink(THtmlGrid &grid, int col, int row, const QString &anchor);
    // The links of a cell, in the order its HTML names them.
    static QStringList gridLinks(const THtmlGrid &grid, int col, int row);
    // The first cell, row by row, whose state and links the test wants; col
    // -1 when none.
    struct GridCell {
        int col = -1, row = -1;
        QStringList links;
    };
    static GridCell findGridCell(const THtmlGrid &grid,
                                 const std::function<bool(const QString &state, const QStringList &links)> &wanted);

    // Pages -------------------------------------------------------------------
    static QString evaluate(QWebEnginePage &page, const QString &script);
    static QString evaluate(QWebEngineView &view, const QString &script);
    // Waits until the script's value is the text (a guard for the page's
    // script object first).
    static bool pageShows(QWebEnginePage &page, const QString &script, const QString &value, int ms = 30000);
    static bool pageShows(QWebEngineView &view, const QString &script, const QString &value, int ms = 30000);
    // The program's top-level browser window of the name (the order page's
    // "BrixoOrder"), once it shows a page with one of the titles; none when
    // it never does.
    static QWebEngineView *webWindow(const QString &name, const QStringList &titles);
    // The page's element (a CSS selector) clicked with the mouse where the
    // user sees it, scrolled into view first; false when there is none.
    static bool clickInPage(QWebEngineView &view, const QString &selector);
    // A click on the page's element (a CSS selector), then the keys typed
    // there, in the page's window made the active one as a user's click does.
    static void typeIntoPage(QWebEngineView &view, const QString &selector, const QString &text);

    // What the user got -------------------------------------------------------
    // The documents handed to the associated program, in order, each with a
    // copy of the file as it was then.
    struct Opened {
        QString target;
        QString copy;
    };
    QList<Opened> openedDocuments() const;
    // The screen's button clicked: a copy of the PDF it handed to the
    // associated program once the screen is done, as it was then (empty,
    // with a failure, when it handed none).
    QString documentOpenedBy(QWidget &screen, const QString &buttonTextOrName);
    // The starts of the recorded programs ("Pagelens", "Kapa1Man"): their
    // arguments, in order, and copies of the files they named.
    struct Started {
        QString program;
        QStringList arguments;
        QStringList copies;
    };
    QList<Started> startedPrograms() const;
    // A price sheet (its PDF) shows in its tier rows the tiers the
    // stand-in's price rule quotes for the code: quantities, unit price and
    // shipping day, row by row.
    static void expectPriceSheetTiers(const QString &sheet, const QString &code);
    // The user's parts and bracket folders.
    QString partsFolder() const;
    QString bracketFolder() const;
    // A part file as the program reads it.
    static brixo::TOrunFILE readPartFile(const QString &path);
    // Every field of a part as "name=value", in record order: numbers in
    // decimal, flag characters as themselves (empty for a zero byte), each
    // used price tier as "PriceTiers3=min,max,uri,sitanka,nouki,status,
    // supplier,memo", the blob as its length.
    static QStringList partFields(const brixo::TOrunParts &part);
    // Now as the sheets print the day, "2026年01月31日", or in another
    // format ("yyyyMMdd", the stamps' "yyMMddHHmmss").
    static QString today(const QString &format = QStringLiteral("yyyy年MM月dd日"));
    QStringList messageTexts() const;
    QString messagesText() const { return messageTexts().join(u'\n'); }
    // The dialogs run and the documents opened, one a line, for failures.
    QString dialogsText() const;
    // What a screen's server log shows.
    static QString serverLog(QWidget &screen);

    static inline testsupport::MakerStandIn *standIn = nullptr;
    QString folder;        // the road's own
    QString programFolder; // the program's folder
    ShownDialogsUserInterface ui;

private:
    void start();

    std::unique_ptr<platform::ScopedUserInterface> scope_;
    std::unique_ptr<testsupport::ScopedEnv> path_;
    std::unique_ptr<testsupport::ScopedEnv> noProxy1_;
    std::unique_ptr<testsupport::ScopedEnv> noProxy2_;
    std::unique_ptr<TBrixoProgram> program_;
};

} // namespace roads

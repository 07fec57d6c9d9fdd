/*
 * Builds test doubles and a fixture for the navigator's controller. RecordingGuideView and
 * RecordingPageView keep the last value each view call hands them, plus a few counters, in public
 * fields the tests read, while some getters return fields a test sets as if the user had typed
 * them. RecordingWorkLink keeps each work-link call as a line of text. SetUp writes the shared
 * catalogue tables into a fresh folder, a test may overwrite them, and only then does start()
 * build the controller over those tables, the recorders, a scripted user interface, the settings
 * and a registry kept in that folder.
 */
#pragma once
// The navigator's and the page's controllers over a catalogue folder of the
// test's own, with views and a work link that record what they are told and
// scripted answers to the questions.
#include "main/catalogue/BrixoGuideController.h"
#include "platform/AnsiQt.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/ScriptedUserInterface.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace guidetest {

class RecordingGuideView : public TBrixoGuideView {
public:
    void ShowCategoryTree(const TCategoryTree &tree) override { nodes = tree.Count(); }
    void SelectCategory(int index) override { selected = index; }
    void SetCategoryTreeEnabled(bool) override {}
    void ExpandCategories(bool all) override { expandedAll = all; }
    void SetExpandCaption(bool favorites, const QString &caption) override
    {
        (favorites ? favoritesCaption : categoriesCaption) = caption;
    }
    void ShowFavorites(const TFavoritesTree &tree, int id) override
    {
        favoriteLines = tree.Lines();
        favorite = id;
    }
    void EditFavorite(int id) override { editing = id; }
    void SetFavoriteActions(bool n, bool r, bool d, bool m) override { actions = {n, r, d, m}; }
    void SetFavoritesEnabled(bool) override {}
    // Offers each scripted target in order and stops at the first the controller accepts; if none
    // is accepted selNodeClosed stays false.
    void RunSelNode(const TFavoritesTree &, const std::function<bool(int)> &choose) override
    {
        for (int target : selNodeChoices)
            if (choose(target)) {
                selNodeClosed = true;
                return;
            }
    }
    void SetBreadcrumb(const QString &html) override { breadcrumb = html; }
    void ShowDisplay(TGuideDisplay d) override { display = d; }
    // Returns what ShowDisplay last set or what the test put there, so a test can put a display in
    // front before a command.
    TGuideDisplay Display() const override { return display; }
    void SetBackEnabled(bool enabled) override { back = enabled; }
    // naviCode, page and name act as the user's typing: tests set them before a command and read
    // what the controller writes back.
    QString NaviCodeText() const override { return naviCode; }
    void SetNaviCodeText(const QString &text) override { naviCode = text; }
    QString PageText() const override { return page; }
    void SetPageText(const QString &text) override { page = text; }
    QString PartsNameText() const override { return name; }
    void SetPartsNameText(const QString &text) override { name = text; }
    void SetFindNaviCaption(const QString &caption) override { findCaption = caption; }
    void ShowMatchList(const QStringList &codes) override { matchList = codes; }
    void HideMatchList() override { matchList.clear(); }
    void DropDownMatchList() override { ++dropDowns; }
    void SetRecentEntries(TGuideMru list, const QStringList &entries) override { recent[list] = entries; }
    // Fixed sizes, which FormClose stores in the settings.
    int LeftWidth() const override { return 240; }
    int FavoritesHeight() const override { return 180; }
    void SetLayout(int w, int h) override { layout = {w, h}; }
    // While visible, keeps the last maximum and the highest position reached; hiding only clears
    // the flag.
    void ShowProgress(bool visible, int position, int maximum) override
    {
        if (visible) {
            progressMax = maximum;
            progressTop = std::max(progressTop, position);
        }
        progressShown = visible;
    }
    void SetRuijiEnabled(bool enabled) override { ruijiEnabled = enabled; }
    void SetRuijiHighlight(bool yellow) override { ruijiYellow = yellow; }
    void ShowSimilarWindow() override { ++similarShown; }

    int progressMax = -1, progressTop = -1, similarShown = 0;
    bool progressShown = false, ruijiEnabled = true, ruijiYellow = false;
    // -1 marks a call never made.
    int nodes = 0, selected = -1, favorite = -1, editing = -1, dropDowns = 0;
    bool expandedAll = false, back = false, selNodeClosed = false;
    QString categoriesCaption, favoritesCaption, breadcrumb, naviCode, page, name, findCaption;
    std::vector<favorites::TFavoriteLine> favoriteLines;
    std::vector<bool> actions;
    std::vector<int> selNodeChoices;
    TGuideDisplay display = TGuideDisplay::Online;
    QStringList matchList;
    std::map<TGuideMru, QStringList> recent;
    std::pair<int, int> layout;
};

class RecordingPageView : public TPartsDispView {
public:
    void SetPageTitle(const QString &text) override { title = text; }
    void ShowGroupStrip(bool visible, const std::vector<TGridCell> &cells) override
    {
        stripVisible = visible;
        strip = cells;
    }
    void ShowMatrix(const TMatrixGrid &g) override { grid = g; }
    // Updates the matching cell of the last matrix shown; a cell not in it is ignored.
    void SetCell(const TGridCell &cell) override
    {
        for (TGridCell &c : grid.Cells)
            if (c.Row == cell.Row && c.Col == cell.Col)
                c = cell;
    }
    void SelectCell(int r, int c) override { cell = {r, c}; }
    // Row 0 means nothing selected, so a test clears the selection by setting cell to {0, 0}.
    bool SelectedCell(int &r, int &c) const override
    {
        r = cell.first;
        c = cell.second;
        return r > 0;
    }
    void ScrollToTop() override {}
    void FocusGrid() override {}
    void ShowMessageHint(const QString &text) override { hint = text; }
    void SetDrawingChosen(bool d) override { drawing = d; }

    // The cell at a row and column of the last matrix, or null when it has none there.
    const TGridCell *At(int row, int col) const
    {
        for (const TGridCell &c : grid.Cells)
            if (c.Row == row && c.Col == col)
                return &c;
        return nullptr;
    }

    QString title, hint;
    bool stripVisible = false, drawing = false;
    std::vector<TGridCell> strip;
    TMatrixGrid grid;
    std::pair<int, int> cell{0, 0};
};

class RecordingWorkLink : public TGuideWorkLink {
public:
    // Each call is recorded as its name plus argument, such as "orun SFC-2", in call order.
    void SetTabCaption(const QString &caption) override { calls << "caption " + caption; }
    void CloseTabLater() override { calls << "close"; }
    void OpenOrunForm(const QString &code) override { calls << "orun " + code; }
    void OpenPeltForm() override { calls << "pelt"; }
    QStringList calls;
};

// A navigator over the run folder's sample catalogue with the test's own
// settings and favourites file.
inline TBrixoGuideContext SampleGuideContext(platform::IniFile &ini, platform::Registry &mru, const QString &folder,
                                             const QString &runFolder)
{
    // Unlike start(), sets no user interface and no document opener.
    TBrixoGuideContext c;
    c.Ini = &ini;
    c.MruStore = &mru;
    c.FavoritesFile = folder + QStringLiteral("/BRIXOW_Tree.dat");
    c.Pages.ProgramFolder = runFolder;
    c.Pages.DocFolder = QStringLiteral("Doc/");
    return c;
}

// The fixture's tables: each a list of lines written in CP932 with CR LF.
inline void writeTable(const QString &folder, const QString &name, const QStringList &lines)
{
    // Lines are joined with CR LF, so the last line has no line end.
    testsupport::writeFile(folder + u'/' + name, platform::ansi::fromUnicode(lines.join(QStringLiteral("\r\n"))));
}

class GuideFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pages look in these subfolders; writeTables then runs as a virtual call, so a
        // subclass can replace the shared tables.
        QDir().mkpath(program + QStringLiteral("/brixodb"));
        QDir().mkpath(program + QStringLiteral("/Doc/catalogpdf"));
        QDir().mkpath(program + QStringLiteral("/Doc/Price"));
        writeTables();
    }

    // The tables most tests share; a test may write its own before start().
    virtual void writeTables()
    {
        // These six rows give the ten-node tree the controller tests count, with その他 a third level
        // beside 標準 under フラット.
        table("PARTS_INDEX_TBL.ini",
              {"[BUNRUI_INDEX]", "01100-0=シャフト,ストレート,,,1,,0,", "01101-0=シャフト,ストレート,溝付き,,2,,0,",
               "02100-0=プレート,フラット,,,3,,0,", "02101-0=プレート,フラット,標準,,4,,0,",
               "02100-1=プレート,フラット,その他,,5,,0,", "05200-0=ベアリング,ユニット,,,6,unit.html,0,"});
        // Pages 0101, 0201 and 0007, each with its category code and title.
        table("PARTS_PAGE_TBL.ini", {"[PAGE_NAME]", "CNT=3", "1=\"0101\",\"01101-0\",\"シャフト\"",
                                     "2=\"0201\",\"02101-0\",\"プレート\"", "3=\"0007\",\"02100-1\",\"小物\""});
        // Three groups on page 0101, shown in that order on its strip.
        table("PARTS_GROUP_TBL.ini", {"[GROUP]", "GA=0101,1,第一,,0,0,1", "GB=0101,2,第二,,0,0,2",
                                      "GC=0101,3,第三,,0,0,3"});
        table("PARTS_MATRIX_TBL.ini",
              {"[MATRIX]", "CNT=9", "1=MGA,0,1,S45C", "2=MGA,1縦軸,1,標準", "3=MGB,0,1,S45C", "4=MGB,1縦軸,1,標準",
               "5=MGC,0,1,S45C", "6=MGC,0,2,SUS", "7=MGC,1縦軸,1,標準", "8=M0201,0,1,A", "9=M0201,1縦軸,1,B"});
        // Each row names its page, group and matrix, then the row and column a search selects;
        // SFC-9 is the row the Hidden search case expects not to be found.
        table("PARTS_NAVICODE_TBL.ini",
              {"[NAVICODE]", "SFA-1=\"0101\",SFA,0,GA,0,MGA,1,1,SFA,軸,,1,0,0,P0101.pdf,P101-P.pdf",
               "SFB-1=\"0101\",SFB,0,GB,0,MGB,1,1,SFB,段,,1,0,0,P0101.pdf,P101-P.pdf",
               "SFC-1=\"0101\",SFC,0,GC,0,MGC,1,1,SFC,めねじ,注記,1,0,2,P0101.pdf,P101-P.pdf",
               "SFC-2=\"0101\",SFC,0,GC,0,MGC,1,2,,めねじ,,1,0,0,P0101.pdf,../x.pdf",
               "SFC-9=\"0101\",SFC,0,GC,0,MGC,1,2,,隠し,,1,1,0,P0101.pdf,P101-P.pdf",
               "PLA-1=\"0201\",PLA,0,,0,M0201,1,1,PLA,板,,1,0,0,P0201.pdf,P201-P.pdf",
               "TINY-1=\"0007\",T,0,,0,M0201,1,1,,小物,,1,0,0,,"});
    }

    void table(const char *name, const QStringList &lines)
    {
        writeTable(program + QStringLiteral("/brixodb"), QString::fromUtf8(name), lines);
    }

    // May run again in one test: the new controller replaces the old one and reads what it saved
    // to the settings and registry.
    void start(bool show = true)
    {
        TBrixoGuideContext c;
        c.Ui = &ui;
        c.Ini = &ini;
        c.MruStore = &mru;
        c.FavoritesFile = folder + QStringLiteral("/BRIXOW_Tree.dat");
        c.Pages.ProgramFolder = program;
        c.Pages.DocFolder = QStringLiteral("Doc/");
        // Records each file asked for and reports it started without starting anything.
        c.Pages.OpenDocument = [this](const QString &file) {
            opened << file;
            platform::StartResult r;
            r.started = true;
            return r;
        };
        guide = std::make_unique<TBrixoGuideController>(c, view, page, work);
        // start(false) leaves the first show to the test, as when SelectNode must run it.
        if (show)
            guide->FormShow();
    }

    // Texts of all messages shown through the scripted interface, in order.
    QStringList messages() const
    {
        QStringList texts;
        for (const platform::MessageRequest &m : ui.messages())
            texts << m.text;
        return texts;
    }

    // Members are built in declaration order: program needs folder, and scope needs ui.
    const QString folder = testsupport::freshFolder(QStringLiteral("guide"));
    const QString program = folder + QStringLiteral("/program");
    platform::IniFile ini;
    // The registry lives in the test folder, so recent lists outlast a restart of the controller.
    platform::Registry mru{folder + QStringLiteral("/registry")};
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope{ui};
    RecordingGuideView view;
    RecordingPageView page;
    RecordingWorkLink work;
    QStringList opened;
    // Declared last so it is destroyed first, while the view, page, work link and interface it was
    // given still exist.
    std::unique_ptr<TBrixoGuideController> guide;
};

} // namespace guidetest

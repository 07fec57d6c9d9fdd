// The similar-product window's controller with a scripted searcher and a
// recording navigator: the type check, the list and its sorting, the two
// ways to the navigator, the button's flashing and the column layout.
#include "main/catalogue/SerchNaviCodeController.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/status/SettingsKeys.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Rows as the table holds them: the key and items 1 to 8.
struct SimilarFixtureRow {
    // The key is matched by the searcher; `items` holds items 1 to 8 at indices 0 to 7.
    QString key;
    QStringList items;
};

// Searches the fixture rows in place of a table: each search is logged as "mode:code", keys are
// matched by mode, and every hit goes to the list sink with index 3 as its caption.
class ScriptedSimilarSearch : public TSimilarSearch {
public:
    // Keeps references only; the fixture owns the rows and the log and outlives each searcher.
    explicit ScriptedSimilarSearch(const std::vector<SimilarFixtureRow> &rows, QStringList &searched)
        : rows_(rows), searched_(searched)
    {
    }
    void SetMatchMode(quint8 mode) override { mode_ = mode; }
    void SetTypeCode(const QString &code) override { code_ = code; }
    void SetListView(TSerchListSink *list) override { list_ = list; }
    void SetCountLabel(TSerchCountLabel *label) override { label_ = label; }
    // The list is cleared inside one update each time, so a search with no hits leaves it empty;
    // the count goes to the label as "N 件".
    int Search() override
    {
        searched_ << QStringLiteral("%1:%2").arg(mode_).arg(code_);
        list_->BeginUpdate();
        list_->Clear();
        int hits = 0;
        for (const SimilarFixtureRow &r : rows_) {
            // Mode 0 is a prefix match, 1 a substring match, anything else exact, all
            // case-sensitive: "SFJ" in mode 0 hits the six SFJ keys and not HPJ, in mode 2 hits
            // none, and "hpj" hits nothing.
            const bool match = mode_ == 0 ? r.key.startsWith(code_) : mode_ == 1 ? r.key.contains(code_) : r.key == code_;
            if (!match)
                continue;
            const QStringList &i = r.items;
            // Index 3 is the caption, as "SFA", and the other seven items follow in order as its
            // subitems.
            list_->AddItem(i[3], {i[0], i[1], i[2], i[4], i[5], i[6], i[7]});
            ++hits;
        }
        list_->EndUpdate();
        label_->SetCaption(QStringLiteral("%1 件").arg(hits));
        return hits;
    }
    void Stop() override {}
    QString ErrorText() const override { return QString(); }

private:
    const std::vector<SimilarFixtureRow> &rows_;
    QStringList &searched_;
    quint8 mode_ = 0;
    QString code_;
    TSerchListSink *list_ = nullptr;
    TSerchCountLabel *label_ = nullptr;
};

// Keeps whatever the controller shows, reducing the rows to their captions so the tests can
// compare orders.
class RecordingSerchView : public TSerchNaviCodeView {
public:
    QString TypeText() const override { return type; }
    void SetTypeText(const QString &text) override { type = text; }
    int MatchMode() const override { return mode; }
    void ShowRows(const std::vector<TSimilarRow> &r) override
    {
        rows.clear();
        for (const TSimilarRow &row : r)
            rows << row.Caption;
    }
    // `selected` starts at -1, so a test can tell that no row was ever selected.
    void SelectRow(int index) override { selected = index; }
    void SetResultText(const QString &text) override { result = text; }
    void SetFindEnabled(bool f1, bool f2) override
    {
        find1 = f1;
        find2 = f2;
    }
    void FocusList() override {}
    void SetRecentEntries(const QStringList &entries) override { recent = entries; }
    void SetSortIndicator(int, bool) override {}
    void ApplyColumns(const std::vector<brixo::TColumnEntry> &layout) override { applied = layout; }
    // Hands the controller a fixed layout to write when the window closes.
    std::vector<brixo::TColumnEntry> Columns() const override { return columns; }
    void HideWindow() override { hidden = true; }

    QString type, result;
    int mode = 0, selected = -1;
    bool find1 = false, find2 = false, hidden = false;
    QStringList rows, recent;
    // The four entries begin with columns 3, 0, 1 and 2; closing writes them as
    // "3,200;0,80;1,150;2,60".
    std::vector<brixo::TColumnEntry> applied, columns{{3, 200}, {0, 80}, {1, 150}, {2, 60}};
};

// Logs each request as text, in order; selecting a category fails only for "99999-9", which gives
// the unknown-category case.
class RecordingSerchHost : public TSerchNaviCodeHost {
public:
    void FindNaviCode(const QString &code) override { calls << "navi " + code; }
    bool SelectCategoryAndClick(const QString &code) override
    {
        calls << "category " + code;
        return code != QStringLiteral("99999-9");
    }
    bool ShowLocalDocument(const QString &name) override
    {
        calls << "document " + name;
        return true;
    }
    bool FindPage(const QString &page) override
    {
        calls << "page " + page;
        return true;
    }
    void SetRuijiEnabled(bool enabled) override { calls << (enabled ? "ruiji on" : "ruiji off"); }
    void SetRuijiFlashing(bool on) override { calls << (on ? "flash" : "no flash"); }
    QStringList calls;
};

class SerchNaviCode : public ::testing::Test {
protected:
    // A new controller is built for each test, with the scripted UI, an empty ini and a registry
    // for recent entries; it gets a new searcher over the fixture table each time it asks for one.
    void SetUp() override
    {
        TSerchNaviCodeContext c;
        c.Ui = &ui;
        c.Ini = &ini;
        c.MruStore = &mru;
        c.NewSearch = [this] { return std::make_unique<ScriptedSimilarSearch>(table, searched); };
        ctrl = std::make_unique<TSerchNaviCodeController>(c, view, host);
    }

    // The text is put in the view before the search button is clicked, as if typed by the user.
    void search(const QString &type)
    {
        view.type = type;
        ctrl->sbtnKensakuClick();
    }

    // Selects the row whose caption is the type and clears the host's calls.
    void choose(const QString &caption)
    {
        // Captions are unique in the table, so at most one row is selected; clearing the calls
        // afterwards leaves only what the buttons ask of the host.
        for (int i = 0; i < int(ctrl->Rows().size()); ++i)
            if (ctrl->Rows()[size_t(i)].Caption == caption)
                ctrl->lvListSelect(i);
        host.calls.clear();
    }

    // The texts of the messages shown so far, in order.
    QStringList messages() const
    {
        QStringList texts;
        for (const platform::MessageRequest &m : ui.messages())
            texts << m.text;
        return texts;
    }

    // Captions mix letter case to test the sorting; SFJ20 has a navi code and category, SFJS20 a
    // digit page, SFJX a category and document, SFJQ an unknown category, SFJD only a document,
    // SFJN nothing, and HPJ lies outside the SFJ prefix.
    std::vector<SimilarFixtureRow> table{
        {"SFJ20", {"シャフト", "0101", "ストレート", "SFA", "SFA-S45C", "01101-0", "", ""}},
        {"SFJS20", {"シャフト", "0101", "ステンレス", "sfb", "", "", "0101", ""}},
        {"SFJX", {"シャフト", "0101", "ガイド付き", "SFC", "SFC-S45C", "05200-0", "guide.html", ""}},
        {"SFJQ", {"シャフト", "0101", "旧品", "Sfd", "", "99999-9", "", ""}},
        {"SFJD", {"シャフト", "0101", "案内", "SFE", "", "", "guide.html", ""}},
        {"SFJN", {"シャフト", "0101", "なし", "SFF", "", "", "", ""}},
        {"HPJ", {"プレート", "0201", "フラット", "PLA", "PLA-SS400", "02101-0", "", ""}},
    };
    QStringList searched;
    // `folder` is declared before `mru`, which is built from it, so it is set first.
    const QString folder = testsupport::freshFolder(QStringLiteral("serchnavi"));
    platform::IniFile ini;
    platform::Registry mru{folder + QStringLiteral("/registry")};
    platform::ScriptedUserInterface ui;
    RecordingSerchView view;
    RecordingSerchHost host;
    // Declared last, so the controller is destroyed before the view, host and UI it refers to.
    std::unique_ptr<TSerchNaviCodeController> ctrl;
};

struct TypeCheckCase {
    const char *name;
    QString typed;
    const char *searched; // empty: no search
    const char *message;  // empty: none
};

class SerchNaviCodeTypes : public SerchNaviCode, public ::testing::WithParamInterface<TypeCheckCase> {};

TEST_P(SerchNaviCodeTypes, AreTrimmedAndCheckedBeforeTheSearch)
{
    const TypeCheckCase &c = GetParam();
    search(c.typed);
    // An empty `searched` means the search must not run at all.
    EXPECT_EQ(searched, *c.searched ? QStringList{QString::fromUtf8(c.searched)} : QStringList{});
    EXPECT_EQ(messages(), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
}

// Line breaks are trimmed, so "HPJ\r\n" searches "0:HPJ"; letter case is kept, so "hpj" finds
// nothing; blanks alone do nothing; " SF J " trims to "SF J" and its inner space is named.
INSTANTIATE_TEST_SUITE_P(
    Table, SerchNaviCodeTypes,
    ::testing::Values(TypeCheckCase{"TrailingLineBreak", QStringLiteral("HPJ\r\n"), "0:HPJ", ""},
                      TypeCheckCase{"NotUpperCased", QStringLiteral("hpj"), "0:hpj",
                                    TSerchNaviCodeController::kNoHit},
                      TypeCheckCase{"Blanks", QStringLiteral("  "), "", ""},
                      TypeCheckCase{"FullWidthLetter", QStringLiteral("Ａ1"), "", "入力したコードに全角文字が含まれています"},
                      TypeCheckCase{"HalfWidthKana", QStringLiteral("ｱ1"), "",
                                    "入力したコードに不正な文字が含まれています→\"ｱ\""},
                      TypeCheckCase{"Underscore", QStringLiteral("SF_J"), "",
                                    "入力したコードに不正な文字が含まれています→\"_\""},
                      TypeCheckCase{"InnerBlank", QStringLiteral(" SF J "), "",
                                    "入力したコードに不正な文字が含まれています→\" \""}),
    [](const auto &info) { return std::string(info.param.name); });

// After creation the result reads "0 件"; a search of SFJ shows six rows, selects the first,
// enables both buttons and remembers SFJ; a mode change searches the same text again, mode 2
// finding nothing and mode 1 all six.
TEST_F(SerchNaviCode, HitsSelectTheFirstRowAndAreRememberedAndAModeChangeSearchesAgain)
{
    ctrl->FormCreate();
    EXPECT_EQ(view.result, QStringLiteral("0 件"));
    search(QStringLiteral("SFJ"));
    EXPECT_EQ(view.rows, (QStringList{"SFA", "sfb", "SFC", "Sfd", "SFE", "SFF"}));
    EXPECT_EQ(view.result, QStringLiteral("6 件"));
    EXPECT_EQ(view.selected, 0);
    EXPECT_TRUE(view.find1);
    EXPECT_TRUE(view.find2);
    EXPECT_EQ(view.recent, QStringList{"SFJ"});
    view.mode = 2;
    ctrl->cbxJokenChange();
    EXPECT_EQ(searched.last(), QStringLiteral("2:SFJ"));
    EXPECT_TRUE(view.rows.isEmpty());
    EXPECT_FALSE(view.find1);
    EXPECT_EQ(messages(), QStringList{TSerchNaviCodeController::kNoHit});
    view.mode = 1;
    ctrl->cbxJokenChange();
    EXPECT_EQ(view.rows.size(), 6);
}

// The rows are already in case-blind ascending order, so the first click on column 0 keeps them; a
// case-sensitive order would put "Sfd" after "SFF", since 'f' sorts after 'F'. The second click
// reverses it.
TEST_F(SerchNaviCode, ColumnClicksFlipTheOrderComparingWithoutLetterCase)
{
    search(QStringLiteral("SFJ"));
    choose(QStringLiteral("Sfd"));
    ctrl->lvListColumnClick(0);
    EXPECT_EQ(view.rows, (QStringList{"SFA", "sfb", "SFC", "Sfd", "SFE", "SFF"}));
    ctrl->lvListColumnClick(0);
    EXPECT_EQ(view.rows, (QStringList{"SFF", "SFE", "Sfd", "SFC", "sfb", "SFA"}));
    // The chosen row stays chosen.
    EXPECT_EQ(ctrl->Rows()[size_t(ctrl->Selected())].Caption, QStringLiteral("Sfd"));
    // After reversing, "Sfd" is the third row, so the view's selection moves to index 2 with it.
    EXPECT_EQ(view.selected, 2);
    // Ascending again, by product name: なし (hiragana) comes first.
    ctrl->lvListColumnClick(3);
    EXPECT_EQ(view.rows.first(), QStringLiteral("SFF"));
}

// Find one sends index 4 as the navi code, as "SFA-S45C", re-enables the button, leaves it
// flashing, hides the window and marks it used; "sfb" has no navi code, so nothing is sent and the
// no-hit message shows.
TEST_F(SerchNaviCode, FindOneSendsTheNaviCodeAndLeavesTheButtonFlashing)
{
    search(QStringLiteral("SFJ"));
    choose(QStringLiteral("SFA"));
    ctrl->sbtnFind1Click();
    EXPECT_EQ(host.calls, (QStringList{"navi SFA-S45C", "ruiji on", "flash"}));
    EXPECT_TRUE(view.hidden);
    EXPECT_TRUE(ctrl->Used());

    view.hidden = false;
    choose(QStringLiteral("sfb"));
    ctrl->sbtnFind1Click();
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_FALSE(view.hidden);
    EXPECT_EQ(messages(), QStringList{TSerchNaviCodeController::kNoHit});
}

struct FindTwoCase {
    const char *name;
    const char *caption;
    // The host calls made before the used flag's own calls are appended.
    QStringList calls;   // the navigator's, before the used flag's
    const char *message; // empty: none
    bool used;
};

class SerchNaviCodeFindTwo : public SerchNaviCode, public ::testing::WithParamInterface<FindTwoCase> {};

// Find two tries the category first and then a document, or a digit page; a document without a
// category, or a category the host rejects, ends with the no-similar message.
TEST_P(SerchNaviCodeFindTwo, GoesToTheCategoryThePageOrNowhere)
{
    const FindTwoCase &c = GetParam();
    search(QStringLiteral("SFJ"));
    choose(QString::fromUtf8(c.caption));
    ctrl->sbtnFind2Click();
    QStringList calls = c.calls;
    // A used search appends the same "ruiji on" and "flash" calls that find one makes.
    if (c.used)
        calls << "ruiji on" << "flash";
    EXPECT_EQ(host.calls, calls);
    EXPECT_EQ(ctrl->Used(), c.used);
    // The window is hidden only when the search was used.
    EXPECT_EQ(view.hidden, c.used);
    EXPECT_EQ(messages(), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Table, SerchNaviCodeFindTwo,
    ::testing::Values(FindTwoCase{"Category", "SFA", {"category 01101-0"}, "", true},
                      FindTwoCase{"CategoryWithDocument", "SFC", {"category 05200-0", "document guide.html"}, "", true},
                      FindTwoCase{"UnknownCategory", "Sfd", {"category 99999-9"},
                                  TSerchNaviCodeController::kNoSimilar, false},
                      FindTwoCase{"PageDigits", "sfb", {"page 0101"}, "", true},
                      FindTwoCase{"DocumentWithoutCategory", "SFE", {}, TSerchNaviCodeController::kNoSimilar, false},
                      FindTwoCase{"Neither", "SFF", {}, TSerchNaviCodeController::kNoSimilar, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Selecting SFF enables find one but not find two, SFE enables find two, and no selection (-1)
// disables both.
TEST_F(SerchNaviCode, TheFindButtonsFollowTheSelectedRow)
{
    search(QStringLiteral("SFJ"));
    choose(QStringLiteral("SFF"));
    EXPECT_TRUE(view.find1);
    EXPECT_FALSE(view.find2);
    choose(QStringLiteral("SFE"));
    EXPECT_TRUE(view.find2);
    ctrl->lvListSelect(-1);
    EXPECT_FALSE(view.find1);
    EXPECT_FALSE(view.find2);
}

// Creating and showing the window stop the flashing and disable the button; closing re-enables it,
// and flashes it as well only once a find was used. The HPJ search selects its only row by itself,
// so find one needs no choice first.
TEST_F(SerchNaviCode, TheWindowStopsTheFlashingAndGivesTheButtonBackFlashingOnlyWhenUsed)
{
    ctrl->FormCreate();
    ctrl->FormShow();
    EXPECT_EQ(host.calls, (QStringList{"no flash", "ruiji off", "no flash"}));
    host.calls.clear();
    ctrl->FormClose();
    EXPECT_EQ(host.calls, QStringList{"ruiji on"});
    search(QStringLiteral("HPJ"));
    ctrl->sbtnFind1Click();
    host.calls.clear();
    ctrl->FormClose();
    EXPECT_EQ(host.calls, (QStringList{"ruiji on", "flash"}));
}

// The layout written at close is read back and applied at creation; one missing column, a repeated
// column 0, a column 4 or text that is not numbers leaves nothing applied.
TEST_F(SerchNaviCode, TheColumnLayoutIsWrittenAtCloseAndReadAtCreationUnlessItIsBad)
{
    ctrl->FormClose();
    EXPECT_EQ(settings::read(ini, settings::SerchNaviCodeColumns), QStringLiteral("3,200;0,80;1,150;2,60"));
    ctrl->FormCreate();
    EXPECT_EQ(view.applied, view.columns);
    for (const char *bad : {"0,80;1,150;2,60", "0,80;0,150;2,60;3,10", "0,80;1,150;2,60;4,10", "x"}) {
        view.applied.clear();
        settings::write(ini, settings::SerchNaviCodeColumns, QString::fromUtf8(bad));
        ctrl->FormCreate();
        EXPECT_TRUE(view.applied.empty()) << bad;
    }
}

} // namespace

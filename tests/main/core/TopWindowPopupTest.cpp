// The toolbar's pop-up forms in the top window: each is shown below its
// button with the items whose screens exist, and its choice runs its row of
// the dispatch table.
#include "main/shell/UnitPopDesign.h"
#include "main/shell/UnitPopKanri.h"
#include "main/shell/UnitPopKensaku.h"
#include "main/shell/UnitPopMente.h"
#include "main/shell/UnitPopOrder.h"
#include "tests/main/core/TopWindowFixture.h"

#include <QComboBox>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <optional>
#include <set>

namespace topwindow {
namespace {

// Every screen the design pop-up reaches.
const std::set<TBrixoScreen> kDesignScreens = {TBrixoScreen::WorkWindow, TBrixoScreen::TopMenu, TBrixoScreen::Orun,
                                               TBrixoScreen::Pelt, TBrixoScreen::ReDesignKapa1};

// One choice made in the design pop-up and what it should leave behind.
struct PopupCase {
    const char *name;
    std::function<void(TfrmPopDesign &)> act; // as the user would
    QStringList calls;                        // of the work window; empty: none
    // Expected Code of the last request to the work window, trimmed and upper-cased from the typed
    // text.
    QString code;                             // the design screen's code
    // Whether the guide page went to the top menu screen.
    bool guidePage = false;
};

class DesignPopup : public TopWindowFixture, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(DesignPopup, CarriesOutTheChoice)
{
    const PopupCase &c = GetParam();
    // All design screens exist, so every item of the pop-up is available.
    screens.offered = kDesignScreens;
    start();
    auto *button = window->findChild<QToolButton *>("tbtnDesign");
    QPoint shownAt;
    bool checkedWhileShown = false;
    // The queued answer runs while the pop-up is shown modally, so its position and the button's
    // checked state are read inside it.
    ui.queueDialogAnswer([&](QDialog &dialog) {
        auto &popup = dynamic_cast<TfrmPopDesign &>(dialog);
        shownAt = popup.pos();
        checkedWhileShown = button->isChecked();
        c.act(popup);
    });
    button->click();
    ASSERT_EQ(ui.dialogs().size(), 1);
    EXPECT_EQ(ui.dialogs()[0].caption, "　設　計");
    // The pop-up sits two pixels right of the button's left edge and just below its bottom, in
    // screen coordinates.
    EXPECT_EQ(shownAt, button->mapToGlobal(QPoint(2, button->height())));
    // The button is checked only while its pop-up is open.
    EXPECT_TRUE(checkedWhileShown);
    EXPECT_FALSE(button->isChecked());
    // The pop-up never outlives the click.
    EXPECT_EQ(window->findChild<TfrmPopDesign *>(), nullptr);
    if (c.calls.isEmpty()) {
        EXPECT_FALSE(screens.work);
    } else {
        ASSERT_TRUE(screens.work);
        // Every choice first shows the work window, then makes its screen calls in order.
        EXPECT_EQ(screens.work->calls, QStringList{"ShowWorkWindow"} + c.calls);
        ASSERT_FALSE(screens.work->requests.empty());
        EXPECT_EQ(screens.work->requests.back().request.Code, c.code);
    }
    ASSERT_TRUE(screens.topMenu);
    // Among these cases, only the guide label sends a page to the top menu screen.
    EXPECT_EQ(screens.topMenu->pages.size(), c.guidePage ? 1 : 0);
    EXPECT_TRUE(screens.modals.empty());
}

void typeAndGo(TfrmPopDesign &popup, const QString &text)
{
    // Types into the code field and presses the go button, as the user would.
    popup.edtInputCode->setText(text);
    popup.sbtnGoOrun->click();
}

// The code is trimmed of spaces and line breaks and upper-cased before it reaches the work window,
// and it is marked as an order code. A code with a full-width digit, or only spaces, opens
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Toolbar, DesignPopup,
    ::testing::Values(
        PopupCase{"CodeOpensPartsDesignAsOrderCode",
                  [](TfrmPopDesign &p) { typeAndGo(p, " sfb10-l100\r\n"); },
                  {"SetIsOrderCode:1", "Open:TfrmOrun"},
                  "SFB10-L100"},
        PopupCase{"Bracket", [](TfrmPopDesign &p) { p.tbtnPelt->click(); }, {"Open:TfrmPelt"}, ""},
        PopupCase{"Redesign", [](TfrmPopDesign &p) { p.tbtnReDesign->click(); }, {"Open:TfrmReDesignKapa1"}, ""},
        PopupCase{
            "GuidePage", [](TfrmPopDesign &p) { QTest::mouseClick(p.LMDSimpleLabel4, Qt::LeftButton); }, {}, "", true},
        PopupCase{"Closed",
                  [](TfrmPopDesign &p) { QTest::mouseClick(p.findChild<QLabel *>("lbClose"), Qt::LeftButton); },
                  {},
                  ""},
        // Refused: the pop-up stays open until the user closes it.
        PopupCase{"RefusedCodeThenClosed", [](TfrmPopDesign &p) { typeAndGo(p, "SFB１0"); }, {}, ""},
        PopupCase{"EmptyCodeThenClosed", [](TfrmPopDesign &p) { typeAndGo(p, "  "); }, {}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TopWindowFixture, DesignPopupOffersOnlyTheScreensThatExist)
{
    // Only the work window and parts design screen exist, so the bracket and redesign items are
    // hidden.
    screens.offered = {TBrixoScreen::WorkWindow, TBrixoScreen::Orun};
    start();
    bool pelt = true, redesign = true, guide = true, code = false;
    ui.queueDialogAnswer([&](QDialog &dialog) {
        auto &popup = dynamic_cast<TfrmPopDesign &>(dialog);
        pelt = !popup.tbtnPelt->isHidden();
        redesign = !popup.tbtnReDesign->isHidden();
        guide = !popup.LMDSimpleLabel4->isHidden();
        code = !popup.edtInputCode->isHidden();
        // Lower-case input reaches the work window upper-cased.
        typeAndGo(popup, "abc");
    });
    window->findChild<QToolButton *>("tbtnDesign")->click();
    EXPECT_TRUE(code);
    EXPECT_FALSE(pelt);
    EXPECT_FALSE(redesign);
    EXPECT_TRUE(guide); // the guide page opens in the browser without the top menu screen
    ASSERT_TRUE(screens.work);
    EXPECT_EQ(screens.work->requests.back().request.Code, "ABC");
    EXPECT_TRUE(messageTexts().isEmpty());

    // The code was kept in the pop-up's recent list for the next time.
    QStringList recent;
    ui.queueDialogAnswer([&](QDialog &dialog) {
        auto &popup = dynamic_cast<TfrmPopDesign &>(dialog);
        // The test emits aboutToShow by hand, as the menu would on opening, before reading its
        // actions.
        emit popup.MRUList0->aboutToShow();
        for (QAction *a : popup.MRUList0->actions())
            recent << a->text();
    });
    window->findChild<QToolButton *>("tbtnDesign")->click();
    EXPECT_EQ(recent, QStringList{"ABC"});
}

TEST_F(TopWindowFixture, RefusedDesignCodeIsToldAndOpensNothing)
{
    screens.offered = kDesignScreens;
    start();
    // A slash is refused, and the message names the refused character in quotes.
    ui.queueDialogAnswer([](QDialog &dialog) { typeAndGo(dynamic_cast<TfrmPopDesign &>(dialog), "a/b"); });
    window->findChild<QToolButton *>("tbtnDesign")->click();
    EXPECT_EQ(messageTexts(), QStringList{"入力したコードに不正な文字が含まれています→\"/\""});
    EXPECT_FALSE(screens.work);
}

// Every screen the toolbar reaches.
const std::set<TBrixoScreen> kToolScreens = {
    TBrixoScreen::WorkWindow, TBrixoScreen::TopMenu,       TBrixoScreen::Setting,      TBrixoScreen::NaviTanMan,
    TBrixoScreen::Orun,       TBrixoScreen::Pelt,          TBrixoScreen::BrixoGuide,   TBrixoScreen::STDChg,
    TBrixoScreen::ImpExp,     TBrixoScreen::ReDesignKapa1, TBrixoScreen::NaviCalcExp,  TBrixoScreen::EsteOrder,
    TBrixoScreen::B1K1Check,  TBrixoScreen::OrderedGet,    TBrixoScreen::KikakugaiList};

// What one click of a toolbar button showed.
struct ShownPopup {
    QString caption;
    // The probed item numbers whose controls exist and are visible.
    QList<int> items; // the items shown
    QPoint pos;
    bool ran = false; // the pop-up was shown
};

class PopupFixture : public TopWindowFixture {
protected:
    // Clicks the button; in its pop-up, act runs (none: the pop-up is closed).
    ShownPopup clickTool(const char *name, std::function<void(TfrmPopWinBase &)> act)
    {
        ShownPopup shown;
        // shown is captured by reference; the lambda runs during click(), before clickTool returns
        // its copy.
        ui.queueDialogAnswer([&](QDialog &dialog) {
            auto &popup = dynamic_cast<TfrmPopWinBase &>(dialog);
            shown.ran = true;
            shown.caption = popup.windowTitle();
            shown.pos = popup.pos();
            // Items 1 to 7 and 31 to 33 are probed; an item a pop-up lacks gives a null control
            // and is skipped.
            for (int item : {1, 2, 3, 4, 5, 6, 7, 31, 32, 33})
                if (popup.ItemControl(item) && !popup.ItemControl(item)->isHidden())
                    shown.items << item;
            if (act)
                act(popup);
            else
                popup.reject();
        });
        window->findChild<QToolButton *>(name)->click();
        return shown;
    }
};

// The item's control used as the user would: a button clicked, a label
// clicked with the mouse, a field given the text and its button clicked.
void useItem(TfrmPopWinBase &popup, int item, const QString &text = QStringLiteral("SFB1"))
{
    // Item controls are a tool button, a label, or a container holding a line edit and its button.
    QWidget *control = popup.ItemControl(item);
    // ASSERT_NE returns from this void helper early when the item is missing.
    ASSERT_NE(control, nullptr) << item;
    if (auto *button = qobject_cast<QToolButton *>(control)) {
        button->click();
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        QTest::mouseClick(label, Qt::LeftButton);
    } else {
        control->findChild<QLineEdit *>()->setText(text);
        control->findChild<QToolButton *>()->click();
    }
}

TEST_F(PopupFixture, EachButtonShowsItsOwnPopupBelowIt)
{
    screens.offered = kToolScreens;
    start();
    const QList<std::pair<const char *, QString>> popups = {{"tbtnKensaku", "　商品検索"},
                                                            {"tbtnDesign", "　設　計"},
                                                            {"tbtnKanri", "　登録部品管理"},
                                                            {"tbtnOrder", "　見積・発注"},
                                                            {"tbtnMente", "　メンテナンス"}};
    for (const auto &[name, caption] : popups) {
        auto *button = window->findChild<QToolButton *>(name);
        // An empty action rejects each pop-up, so no screen opens.
        const ShownPopup shown = clickTool(name, {});
        EXPECT_TRUE(shown.ran) << name;
        EXPECT_EQ(shown.caption, caption);
        // Each pop-up is placed under its own button.
        EXPECT_EQ(shown.pos, button->mapToGlobal(QPoint(2, button->height()))) << name;
        EXPECT_FALSE(button->isChecked());
    }
    EXPECT_FALSE(screens.work);
    EXPECT_TRUE(screens.modals.empty());
    // Rejected pop-ups are not left behind as children of the window.
    EXPECT_EQ(window->findChild<TfrmPopWinBase *>(), nullptr);
}

TEST_F(PopupFixture, PopupsShowOnlyTheItemsWhoseScreensExist)
{
    // No screens are offered, so only the items that need no screen remain.
    start();
    // The guide page and the order pop-up's price tables need no screen.
    for (const char *name : {"tbtnKanri", "tbtnMente"})
        EXPECT_FALSE(window->findChild<QToolButton *>(name)->isEnabled()) << name;
    EXPECT_TRUE(window->findChild<QToolButton *>("tbtnOrder")->isEnabled());
    // Item 7 of the search pop-up and item 4 of the design pop-up are the guide page.
    EXPECT_EQ(clickTool("tbtnKensaku", {}).items, QList<int>{7});
    EXPECT_EQ(clickTool("tbtnDesign", {}).items, QList<int>{4});
    // The order pop-up shows none of the probed items, though its price tables still work.
    EXPECT_EQ(clickTool("tbtnOrder", {}).items, QList<int>{});
    // Tears down the window and data module before a start with a different screen set.
    window.reset();
    dm.reset();

    screens.offered = {TBrixoScreen::WorkWindow, TBrixoScreen::Pelt, TBrixoScreen::NaviTanMan,
                       TBrixoScreen::BrixoGuide};
    start();
    // With the bracket, fax list and guide screens, search gets items 1, 2, 4, 5 and 7, and the
    // saved-parts pop-up gets its three fax items.
    EXPECT_EQ(clickTool("tbtnKensaku", {}).items, (QList<int>{1, 2, 4, 5, 7}));
    EXPECT_EQ(clickTool("tbtnKanri", {}).items, (QList<int>{31, 32, 33}));
    // Maintenance stays disabled because none of its screens is offered.
    EXPECT_FALSE(window->findChild<QToolButton *>("tbtnMente")->isEnabled());
    clickTool("tbtnKensaku", [](TfrmPopWinBase &p) { useItem(p, 5); });
    ASSERT_TRUE(screens.work);
    EXPECT_EQ(screens.work->calls, (QStringList{"ShowWorkWindow", "Open:TfrmPelt"}));
    EXPECT_TRUE(window->findChild<QPushButton *>("sbtnGotoSub")->isEnabled());
}

struct ToolCase {
    const char *name;
    const char *button;
    int item;
    QString text;      // typed into the item's field
    QStringList calls; // of the work window; empty: no work window
    // The modal screen expected instead of, or alongside, work-window calls.
    std::optional<TBrixoScreen> modal;
    // Mode given to that modal screen; the fax items 31, 32 and 33 pass 0, 1 and 2.
    int mode = 0;
};

class ToolItem : public PopupFixture, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(ToolItem, RunsItsRowOfTheDispatchTable)
{
    const ToolCase &c = GetParam();
    screens.offered = kToolScreens;
    start();
    // c.text is used only by items with a field; the other items ignore it.
    const ShownPopup shown = clickTool(c.button, [&c](TfrmPopWinBase &p) { useItem(p, c.item, c.text); });
    EXPECT_TRUE(shown.items.contains(c.item));
    if (c.calls.isEmpty()) {
        EXPECT_FALSE(screens.work);
    } else {
        ASSERT_TRUE(screens.work);
        EXPECT_EQ(screens.work->calls, QStringList{"ShowWorkWindow"} + c.calls);
    }
    if (c.modal) {
        ASSERT_EQ(screens.modals.size(), 1u);
        EXPECT_EQ(screens.modals[0].screen, *c.modal);
        EXPECT_EQ(screens.modals[0].args.Mode, c.mode);
        // The maintenance item opens the settings on the version page.
        EXPECT_EQ(screens.modals[0].args.Page, *c.modal == TBrixoScreen::Setting ? 3 : 0);
    } else {
        EXPECT_TRUE(screens.modals.empty());
    }
    EXPECT_TRUE(messageTexts().isEmpty());
}

// Search text is trimmed, and full-width letters and digits become half-width, as SearchCode
// shows; a name keeps its own characters.
INSTANTIATE_TEST_SUITE_P(
    Toolbar, ToolItem,
    ::testing::Values(
        ToolCase{"SearchCatalogue", "tbtnKensaku", 1, "", {"Open:TfrmBrixoGuide", "SelectNode:0"}},
        ToolCase{"SearchCode", "tbtnKensaku", 2, " ＳＦＢ１ ", {"Open:TfrmBrixoGuide", "FindNaviCode:SFB1"}},
        ToolCase{"SearchName", "tbtnKensaku", 4, " シャフト ", {"Open:TfrmBrixoGuide", "FindPartsName:シャフト"}},
        ToolCase{"SearchBracket", "tbtnKensaku", 5, "", {"Open:TfrmPelt"}},
        ToolCase{"SearchStandardCode", "tbtnKensaku", 6, "", {"Open:TfrmSTDChg"}},
        ToolCase{"DesignCode", "tbtnDesign", 1, "sfb1", {"SetIsOrderCode:1", "Open:TfrmOrun"}},
        ToolCase{"DesignBracket", "tbtnDesign", 2, "", {"Open:TfrmPelt"}},
        ToolCase{"DesignRedesign", "tbtnDesign", 3, "", {"Open:TfrmReDesignKapa1"}},
        ToolCase{"SavedShortCodes", "tbtnKanri", 1, "", {"Open:TfrmNaviCalcExp"}},
        ToolCase{"SavedHistory", "tbtnKanri", 2, "", {"Open:TfrmOrderedGet"}},
        ToolCase{"SavedFax", "tbtnKanri", 31, "", {}, TBrixoScreen::NaviTanMan, 0},
        ToolCase{"SavedFaxInput", "tbtnKanri", 32, "", {}, TBrixoScreen::NaviTanMan, 1},
        ToolCase{"SavedFaxEdit", "tbtnKanri", 33, "", {}, TBrixoScreen::NaviTanMan, 2},
        ToolCase{"OrderEstimate", "tbtnOrder", 1, "", {"Open:TfrmEsteOrder"}},
        ToolCase{"OrderSpecial", "tbtnOrder", 2, "", {"Open:TfrmKikakugaiList"}},
        ToolCase{"MenteImpExp", "tbtnMente", 1, "", {"Open:TfrmImpExp"}},
        ToolCase{"MenteSetting", "tbtnMente", 2, "", {}, TBrixoScreen::Setting, 0},
        ToolCase{"MenteCodeCheck", "tbtnMente", 3, "", {"Open:TfrmB1K1Check"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The messages send users to "メンテナンス＞プロフィール設定・初期設定": the
// maintenance pop-up's settings item bears that name.
TEST_F(PopupFixture, TheSettingsItemBearsTheNameTheMessagesGive)
{
    screens.offered = kToolScreens;
    start();
    QString caption;
    clickTool("tbtnMente", [&](TfrmPopWinBase &p) {
        // Item 2 of the maintenance pop-up is the settings item, and its tool button text is read.
        auto *item = qobject_cast<QToolButton *>(p.ItemControl(2));
        ASSERT_TRUE(item);
        caption = item->text();
        p.reject();
    });
    EXPECT_EQ(caption, QStringLiteral("プロフィール設定・初期設定"));
}

TEST_F(PopupFixture, BlankSearchKeepsThePopupOpenWithoutAChoice)
{
    screens.offered = kToolScreens;
    start();
    int choice = 0;
    bool stillOpen = false;
    clickTool("tbtnKensaku", [&](TfrmPopWinBase &p) {
        auto &search = dynamic_cast<TfrmPopKensaku &>(p);
        // Spaces, full-width ones included, count as blank.
        search.edtNaviCode->setText(QStringLiteral(" 　 "));
        QTest::keyClick(search.edtNaviCode, Qt::Key_Return);
        search.edtPartsName->setText(QStringLiteral("  "));
        search.sbtnFindName->click();
        choice = p.Choice;
        stillOpen = p.result() == 0;
        p.reject();
    });
    // Neither Return in the code field nor the name button makes a choice for a blank entry.
    EXPECT_EQ(choice, -1);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(screens.work);
}

TEST_F(PopupFixture, BracketGuideItemsShowThePageInTheTopMenu)
{
    screens.offered = kToolScreens;
    start();
    ASSERT_TRUE(screens.topMenu);
    clickTool("tbtnKensaku", [](TfrmPopWinBase &p) { useItem(p, 7); });
    clickTool("tbtnDesign", [](TfrmPopWinBase &p) { useItem(p, 4); });
    // Both guide items sent the same page to the top menu screen.
    ASSERT_EQ(screens.topMenu->pages.size(), 2);
    EXPECT_TRUE(screens.topMenu->pages[0].endsWith("/yguide/yguide.html")) << screens.topMenu->pages[0].toStdString();
    EXPECT_EQ(screens.topMenu->pages[1], screens.topMenu->pages[0]);
    EXPECT_FALSE(screens.work);

    // Without the top menu screen the page opens in the user's browser.
    window.reset();
    dm.reset();
    // With no screens at all, the guide page goes to the fixture's document opener.
    screens.offered = {};
    start();
    clickTool("tbtnKensaku", [](TfrmPopWinBase &p) { useItem(p, 7); });
    const QString page = options.ProgramFolder + "/Doc/yguide/yguide.html";
    EXPECT_EQ(opened, QStringList{page});
}

TEST_F(PopupFixture, OrderPopupOpensThePriceTablesItself)
{
    start();
    // The price tables live under Doc/price in the program folder.
    const QString price = options.ProgramFolder + "/Doc/price/";
    clickTool("tbtnOrder", [](TfrmPopWinBase &p) {
        auto &order = dynamic_cast<TfrmPopOrder &>(p);
        order.edtKakakuPage->setText("7");
        // Return in the page field opens that page's PDF: 7 becomes P007-P.pdf, padded to three
        // digits.
        QTest::keyClick(order.edtKakakuPage, Qt::Key_Return);
    });
    EXPECT_EQ(opened, QStringList{price + "P007-P.pdf"});
    // The placeholder row closes the pop-up and opens nothing.
    const ShownPopup shown = clickTool("tbtnOrder", [](TfrmPopWinBase &p) {
        auto &order = dynamic_cast<TfrmPopOrder &>(p);
        // Index 0 of the extra price list is the placeholder row.
        emit order.cmbTuikaPrice->activated(0);
        EXPECT_EQ(p.result(), QDialog::Rejected);
    });
    EXPECT_TRUE(shown.ran);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_FALSE(screens.work);
}

TEST_F(PopupFixture, SavedPartsPopupCountsThePartsWaitingForAShortCode)
{
    screens.offered = kToolScreens;
    start();
    for (const auto &[count, colour] : {std::pair{3, "red"}, std::pair{0, "black"}}) {
        // MISHORI in the short-code settings file holds the count the pop-up shows.
        CommDataM->NaviTanIniCtrl->writeInteger("DATA", "MISHORI", count);
        QString text, style;
        clickTool("tbtnKanri", [&](TfrmPopWinBase &p) {
            auto &kanri = dynamic_cast<TfrmPopKanri &>(p);
            text = kanri.lbCount->text();
            style = kanri.lbCount->styleSheet();
            p.reject();
        });
        EXPECT_EQ(text, QString::number(count));
        // A non-zero count is styled red, and zero is styled black.
        EXPECT_TRUE(style.contains(QLatin1String(colour))) << style.toStdString();
    }
}

} // namespace
} // namespace topwindow

// The toolbar's pop-up forms in the top window: the design pop-up is shown
// below its button and its choice opens the job screen with the typed code.
#include "main/shell/UnitPopDesign.h"
#include "tests/main/core/TopWindowFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace topwindow {
namespace {

// Every screen the design pop-up reaches.
const std::set<TBrixoScreen> kDesignScreens = {TBrixoScreen::WorkWindow, TBrixoScreen::TopMenu,
                                               TBrixoScreen::PopDesign,  TBrixoScreen::Orun,
                                               TBrixoScreen::Pelt,       TBrixoScreen::ReDesignKapa1};

struct PopupCase {
    const char *name;
    std::function<void(TfrmPopDesign &)> act; // as the user would
    QStringList calls;                        // of the work window; empty: none
    QString code;                             // the design screen's code
    bool guidePage = false;
};

class DesignPopup : public TopWindowFixture, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(DesignPopup, CarriesOutTheChoice)
{
    const PopupCase &c = GetParam();
    screens.offered = kDesignScreens;
    start();
    auto *button = window->findChild<QToolButton *>("tbtnDesign");
    QPoint shownAt;
    bool checkedWhileShown = false;
    ui.queueDialogAnswer([&](QDialog &dialog) {
        auto &popup = dynamic_cast<TfrmPopDesign &>(dialog);
        shownAt = popup.pos();
        checkedWhileShown = button->isChecked();
        c.act(popup);
    });
    button->click();
    ASSERT_EQ(ui.dialogs().size(), 1);
    EXPECT_EQ(ui.dialogs()[0].caption, "　設　計");
    EXPECT_EQ(shownAt, button->mapToGlobal(QPoint(2, button->height())));
    EXPECT_TRUE(checkedWhileShown);
    EXPECT_FALSE(button->isChecked());
    // The pop-up never outlives the click.
    EXPECT_EQ(window->findChild<TfrmPopDesign *>(), nullptr);
    if (c.calls.isEmpty()) {
        EXPECT_FALSE(screens.work);
    } else {
        ASSERT_TRUE(screens.work);
        EXPECT_EQ(screens.work->calls, QStringList{"ShowWorkWindow"} + c.calls);
        ASSERT_FALSE(screens.work->requests.empty());
        EXPECT_EQ(screens.work->requests.back().request.Code, c.code);
    }
    ASSERT_TRUE(screens.topMenu);
    EXPECT_EQ(screens.topMenu->pages.size(), c.guidePage ? 1 : 0);
    EXPECT_TRUE(screens.modals.empty());
}

void typeAndGo(TfrmPopDesign &popup, const QString &text)
{
    popup.edtInputCode->setText(text);
    popup.sbtnGoOrun->click();
}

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
    screens.offered = {TBrixoScreen::WorkWindow, TBrixoScreen::PopDesign, TBrixoScreen::Orun};
    start();
    bool pelt = true, redesign = true, guide = true, code = false;
    ui.queueDialogAnswer([&](QDialog &dialog) {
        auto &popup = dynamic_cast<TfrmPopDesign &>(dialog);
        pelt = !popup.tbtnPelt->isHidden();
        redesign = !popup.tbtnReDesign->isHidden();
        guide = !popup.LMDSimpleLabel4->isHidden();
        code = !popup.edtInputCode->isHidden();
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
    ui.queueDialogAnswer([](QDialog &dialog) { typeAndGo(dynamic_cast<TfrmPopDesign &>(dialog), "a/b"); });
    window->findChild<QToolButton *>("tbtnDesign")->click();
    EXPECT_EQ(messageTexts(), QStringList{"入力したコードに不正な文字が含まれています→\"/\""});
    EXPECT_FALSE(screens.work);
}

} // namespace
} // namespace topwindow

// The toolbar's design pop-up: the code check, the recent codes and what the
// pop-up's controls do.
#include "main/shell/PopDesignController.h"
#include "main/shell/UnitPopDesign.h"
#include "platform/Registry.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/text/MruList.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// One row of the code-check table: the text as typed, the code CheckDesignCode must hand back
// after cleaning, the expected outcome and the expected error text, which stays empty unless the
// code is refused; name becomes the test's name suffix through the lambda passed to
// INSTANTIATE_TEST_SUITE_P.
struct CodeCase {
    const char *name;
    QString typed;
    QString cleaned;
    TDesignCodeOutcome outcome;
    QString error;
};

// Expected error for any full-width character in the cleaned code; unlike invalid() it names no
// character, as the FullWidthDigit, IdeographicBlankInside and FullWidthLetterNotFolded rows show.
const QString kDoubleByte = QStringLiteral("入力したコードに全角文字が含まれています");
// Builds the expected refusal for a character outside the code set: a fixed prefix, then the
// offending character in double quotes, so invalid("/") ends in "/" between quotes.
QString invalid(const QString &c)
{
    return QStringLiteral("入力したコードに不正な文字が含まれています→\"") + c + u'"';
}

class DesignCode : public ::testing::TestWithParam<CodeCase> {};

// All three fields are checked, so each row pins both the cleaning and the verdict; a refused code
// still comes back cleaned, as "sfb/10" returns "SFB/10".
TEST_P(DesignCode, IsCleanedThenChecked)
{
    const CodeCase &c = GetParam();
    const TDesignCodeCheck check = CheckDesignCode(c.typed);
    EXPECT_EQ(check.Code, c.cleaned);
    EXPECT_EQ(check.Outcome, c.outcome);
    EXPECT_EQ(check.Error, c.error);
}

using O = TDesignCodeOutcome;
// Cleaning as these rows fix it: blanks and tabs at either end are trimmed, line breaks are
// dropped wherever they stand, and ASCII letters are upper-cased, while full-width characters are
// never folded to half width. Blank-only input is Empty with no error text, whereas a blank inside
// the code is refused as an invalid character.
INSTANTIATE_TEST_SUITE_P(
    PopDesign, DesignCode,
    ::testing::Values(CodeCase{"Plain", "ABC-12.5", "ABC-12.5", O::Accepted, {}},
                      CodeCase{"TrimmedAndUpperCased", "  sfb10-l100 \t", "SFB10-L100", O::Accepted, {}},
                      CodeCase{"LineBreaksJoined", "sfb10\r\n-l100\n", "SFB10-L100", O::Accepted, {}},
                      CodeCase{"Empty", "", "", O::Empty, {}}, CodeCase{"OnlyBlanks", "   \r\n ", "", O::Empty, {}},
                      CodeCase{"FullWidthDigit", "SFB１0", "SFB１0", O::Refused, kDoubleByte},
                      CodeCase{"IdeographicBlankInside", "SFB\u30000", "SFB\u30000", O::Refused, kDoubleByte},
                      CodeCase{"FullWidthLetterNotFolded", "ａb", "ａB", O::Refused, kDoubleByte},
                      CodeCase{"Slash", "sfb/10", "SFB/10", O::Refused, invalid("/")},
                      CodeCase{"BlankInside", "SFB 10", "SFB 10", O::Refused, invalid(" ")},
                      // Single bytes in CP932, yet no code characters.
                      CodeCase{"HalfWidthKana", "SFBｱ", "SFBｱ", O::Refused, invalid("ｱ")},
                      // No letter becomes two: ß stays and is refused.
                      CodeCase{"SharpS", "ßa", "ßA", O::Refused, invalid("ß")}),
    [](const auto &info) { return std::string(info.param.name); });

// Each test gets a new folder with a Registry store over it, and context.MruStore points at that
// store so recent codes land there. scope makes ui the active user interface for the test, so
// message boxes are recorded in ui.messages() rather than shown; ui is declared before scope so it
// exists when scope is built.
class PopDesignFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testsupport::freshFolder("popdesign");
        store = std::make_unique<platform::Registry>(folder);
        context.MruStore = store.get();
    }

    QString folder;
    std::unique_ptr<platform::Registry> store;
    TPopDesignContext context;
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope{ui};
};

// GoOrun takes the text by reference and writes the cleaned code back even when it refuses: "
// ab/1\r\n" becomes "AB/1". A refusal leaves Choice at 0, shows exactly one error box with only an
// OK button and adds nothing to the recent codes. A blank-only entry afterwards is refused too,
// but shows no further message.
TEST_F(PopDesignFixture, RefusedCodeIsToldAndWrittenBackWithoutAChoice)
{
    TPopDesignController controller(context);
    QString text = QStringLiteral(" ab/1\r\n");
    EXPECT_FALSE(controller.GoOrun(text));
    EXPECT_EQ(text, "AB/1");
    EXPECT_EQ(controller.Choice, 0);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(ui.messages()[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(ui.messages()[0].text, invalid("/"));
    EXPECT_TRUE(controller.RecentCodes().isEmpty());

    text = QStringLiteral("  ");
    EXPECT_FALSE(controller.GoOrun(text));
    EXPECT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(controller.Choice, 0);
}

// Nine codes are accepted, each setting Choice to 1, then CODE-5 is chosen again. The list is
// capped at eight, so CODE-1, the oldest, drops out, and CODE-5 moves to the front instead of
// appearing twice. The inner block destroys the controller before the store is rebuilt.
TEST_F(PopDesignFixture, RecentCodesKeepTheNewestEightAndLastAcrossRuns)
{
    {
        TPopDesignController controller(context);
        for (int i = 1; i <= 9; ++i) {
            QString code = QStringLiteral("code-%1").arg(i);
            ASSERT_TRUE(controller.GoOrun(code));
            EXPECT_EQ(controller.Choice, 1);
        }
        // Chosen again: moved to the front, not kept twice.
        QString again = QStringLiteral("CODE-5");
        ASSERT_TRUE(controller.GoOrun(again));
    }
    // A new Registry over the same folder shows that the list was stored on disk, not only held in
    // memory.
    store = std::make_unique<platform::Registry>(folder);
    context.MruStore = store.get();
    const QStringList expected{"CODE-5", "CODE-9", "CODE-8", "CODE-7", "CODE-6", "CODE-4", "CODE-3", "CODE-2"};
    EXPECT_EQ(TPopDesignController(context).RecentCodes(), expected);
    // Under the pop-up's own section of the recent-entries key.
    EXPECT_EQ(TMruList(store.get(), MruListKey("frmPopDesign.MRUList0"), 8).Items(), expected);
    // The key "frmOrun.MRUList" stays empty, so the pop-up writes to no other section.
    EXPECT_TRUE(TMruList(store.get(), MruListKey("frmOrun.MRUList"), 10).Items().isEmpty());
}

// Clicks the label at its centre; labels here act as controls.
void clickLabel(QLabel *label)
{
    QTest::mouseClick(label, Qt::LeftButton);
}

// Each pop-up is created at (500, 40). 'L' puts its left edge at 500, 'R' its right edge, and 'C'
// centres it with (w + 1) / 2, so an odd width leans left: w = 101 gives left 449. Any other
// letter, such as 'X', is placed as 'L'.
TEST_F(PopDesignFixture, IsPlacedByItsAlignment)
{
    for (const QChar align : {u'L', u'R', u'C', u'X'}) {
        QWidget owner;
        std::unique_ptr<TfrmPopDesign> popup(TfrmPopWinBase::CreateAt<TfrmPopDesign>(&owner, align, QPoint(500, 40)));
        const int w = popup->width();
        ASSERT_GT(w, 0);
        int left = 500;
        if (align == u'R')
            left = 500 - w;
        else if (align == u'C')
            left = 500 - (w + 1) / 2;
        EXPECT_EQ(popup->pos(), QPoint(left, 40)) << QString(align).toStdString() << " width " << w;
        // Hiding items keeps the alignment.
        popup->ShowItems({1});
        // Only right alignment is checked after ShowItems changes the width: the right edge must
        // still sit at 500.
        if (align == u'R') {
            EXPECT_EQ(popup->x() + popup->width(), 500);
        }
    }
}

// Each row works one control on a new pop-up and checks the dialog result and Choice: 1 for the
// code, 2 Pelt, 3 ReDesign, 4 the guide label, 0 for close. Enter on a blank-only code rejects the
// dialog rather than accepting it.
TEST_F(PopDesignFixture, ControlsChooseTheirItems)
{
    struct Row {
        const char *name;
        std::function<void(TfrmPopDesign &)> act;
        int result;
        int choice;
    };
    const std::vector<Row> rows = {
        {"Pelt", [](TfrmPopDesign &p) { p.tbtnPelt->click(); }, QDialog::Accepted, 2},
        {"ReDesign", [](TfrmPopDesign &p) { p.tbtnReDesign->click(); }, QDialog::Accepted, 3},
        {"Guide", [](TfrmPopDesign &p) { clickLabel(p.LMDSimpleLabel4); }, QDialog::Accepted, 4},
        {"Close", [](TfrmPopDesign &p) { clickLabel(p.findChild<QLabel *>("lbClose")); }, QDialog::Rejected, 0},
        {"Code",
         [](TfrmPopDesign &p) {
             p.edtInputCode->setText("sfb10");
             p.sbtnGoOrun->click();
         },
         QDialog::Accepted, 1},
        {"EnterInCode",
         [](TfrmPopDesign &p) {
             p.edtInputCode->setText("sfb10");
             QTest::keyClick(p.edtInputCode, Qt::Key_Return);
         },
         QDialog::Accepted, 1},
        {"EnterOnBlanks",
         [](TfrmPopDesign &p) {
             p.edtInputCode->setText("   ");
             QTest::keyClick(p.edtInputCode, Qt::Key_Return);
         },
         QDialog::Rejected, 0},
    };
    for (const Row &row : rows) {
        TfrmPopDesign popup(nullptr, context);
        EXPECT_EQ(popup.windowTitle(), "　設　計");
        popup.show();
        row.act(popup);
        EXPECT_EQ(popup.result(), row.result) << row.name;
        EXPECT_EQ(popup.Choice, row.choice) << row.name;
        // Only the code item carries text, and ChoiceText gives the cleaned code, not the typed
        // "sfb10".
        if (row.choice == 1) {
            EXPECT_EQ(popup.ChoiceText(), "SFB10") << row.name;
        }
    }
}

// Typed keys are filtered as they arrive: the slash is dropped and letters become capitals, so
// "ab/c-1." leaves "ABC-1.". Once it is accepted, a second pop-up over the same context finds it
// in its recent menu, and triggering that entry puts the code back into the field.
TEST_F(PopDesignFixture, CodeFieldTakesCodeCharactersInCapitalsAndOffersRecentCodes)
{
    TfrmPopDesign popup(nullptr, context);
    popup.show();
    QTest::keyClicks(popup.edtInputCode, "ab/c-1.");
    EXPECT_EQ(popup.edtInputCode->text(), "ABC-1.");
    popup.sbtnGoOrun->click();
    EXPECT_EQ(popup.Choice, 1);

    TfrmPopDesign next(nullptr, context);
    // Emitting aboutToShow fills the menu without opening it; the menu is built from the stored
    // list at that moment.
    emit next.MRUList0->aboutToShow();
    ASSERT_EQ(next.MRUList0->actions().size(), 1);
    next.MRUList0->actions()[0]->trigger();
    EXPECT_EQ(next.edtInputCode->text(), "ABC-1.");
}

// ShowItems takes the item numbers to keep: 1, the code field, and 3, ReDesign, stay visible,
// while 2, Pelt, and 4, the guide label, are hidden.
TEST_F(PopDesignFixture, ShowsOnlyTheOfferedItems)
{
    TfrmPopDesign popup(nullptr, context);
    popup.ShowItems({1, 3});
    EXPECT_FALSE(popup.edtInputCode->isHidden());
    EXPECT_TRUE(popup.tbtnPelt->isHidden());
    EXPECT_FALSE(popup.tbtnReDesign->isHidden());
    EXPECT_TRUE(popup.LMDSimpleLabel4->isHidden());
}

} // namespace

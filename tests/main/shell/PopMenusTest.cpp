// The toolbar's search, saved-parts and order pop-ups: their rules without
// widgets, against a registry store and a scrambled catalogue table.
#include "main/shell/PopKanriController.h"
#include "main/shell/PopKensakuController.h"
#include "main/shell/PopOrderController.h"
#include "main/shell/UnitPopKanri.h"
#include "main/shell/UnitPopOrder.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "shared/catalogue/EncIniFiles.h"
#include "shared/text/MruList.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a fresh folder with a Registry store under "store" and a program tree holding an
// empty brixodb folder for the catalogue table. OpenDocument is replaced by a lambda that records
// each target in opened, so a test can check which file would open without opening anything.
class PopMenusFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testsupport::freshFolder("popmenus");
        store = std::make_unique<platform::Registry>(folder + "/store");
        QDir().mkpath(folder + "/program/brixodb");
        order.MruStore = store.get();
        order.ProgramFolder = folder + "/program";
        order.PriceFolder = folder + "/program/Doc/price";
        order.OpenDocument = [this](const QString &target) { opened << target; };
    }

    QString folder;
    std::unique_ptr<platform::Registry> store;
    TPopOrderContext order;
    QStringList opened;
};

// choice is the item number chosen: 2 for a code search, 4 for a name search.
struct SearchCase {
    const char *name;
    bool byName;
    QString typed;
    int choice; // -1: the pop-up stays open
    QString text;
};

class PopSearch : public PopMenusFixture, public ::testing::WithParamInterface<SearchCase> {};

// byName selects FindName or FindNavi. The return value says whether the pop-up closes, which is
// true exactly when a choice is made. The cleaned text becomes the single entry in the matching
// recent list, and a blank entry adds nothing to it.
TEST_P(PopSearch, ChoosesTheSearchWithItsText)
{
    const SearchCase &c = GetParam();
    TPopKensakuController controller({store.get()});
    const bool closes = c.byName ? controller.FindName(c.typed) : controller.FindNavi(c.typed);
    EXPECT_EQ(closes, c.choice != -1);
    EXPECT_EQ(controller.Choice, c.choice);
    EXPECT_EQ(controller.ChoiceText, c.text);
    const QStringList recent = c.byName ? controller.RecentNames() : controller.RecentCodes();
    EXPECT_EQ(recent, c.text.isEmpty() ? QStringList() : QStringList{c.text});
    // The other list is untouched.
    EXPECT_TRUE((c.byName ? controller.RecentCodes() : controller.RecentNames()).isEmpty());
}

// Code searches are trimmed and fold full-width letters and digits to half width, so " ＳＦＢ１ "
// gives "SFB1"; a wildcard is kept as typed, and an ideographic blank alone counts as blank. Name
// searches are only trimmed at both ends and keep the blank inside.
INSTANTIATE_TEST_SUITE_P(
    PopMenus, PopSearch,
    ::testing::Values(SearchCase{"CodeFoldedToHalfWidth", false, " ＳＦＢ１ ", 2, "SFB1"},
                      SearchCase{"CodeWithWildcard", false, "SFB*", 2, "SFB*"},
                      SearchCase{"BlankCode", false, " \t ", -1, ""},
                      SearchCase{"IdeographicBlankCode", false, "　", -1, ""},
                      SearchCase{"NameTrimmed", true, "  シャフト ホルダ ", 4, "シャフト ホルダ"},
                      SearchCase{"BlankName", true, "   ", -1, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Nine codes followed by C4 again leave the newest eight: C1 drops out and C4 moves to the front.
// Names go to their own key, which holds just "name"; both lists are read back through a new
// store.
TEST_F(PopMenusFixture, SearchListsKeepTheNewestEightEachInItsSection)
{
    {
        TPopKensakuController controller({store.get()});
        for (int i = 1; i <= 9; ++i)
            ASSERT_TRUE(controller.FindNavi(QStringLiteral("C%1").arg(i)));
        ASSERT_TRUE(controller.FindNavi("C4"));
        ASSERT_TRUE(controller.FindName("name"));
    }
    store = std::make_unique<platform::Registry>(folder + "/store");
    const QStringList codes{"C4", "C9", "C8", "C7", "C6", "C5", "C3", "C2"};
    EXPECT_EQ(TPopKensakuController({store.get()}).RecentCodes(), codes);
    EXPECT_EQ(TMruList(store.get(), MruListKey("frmPopKensaku.MRUListNavi"), 8).Items(), codes);
    EXPECT_EQ(TMruList(store.get(), MruListKey("frmPopKensaku.MRUListName"), 8).Items(), QStringList{"name"});
}

struct PageCase {
    const char *name;
    QString typed;
    QString file; // empty: nothing opens, the pop-up stays
};

class PricePage : public PopMenusFixture, public ::testing::WithParamInterface<PageCase> {};

// GoKakakuPage is true only when a file opens. The name is "P", the page number padded to at least
// three digits, then "-P.pdf", under PriceFolder: "7" gives P007, "1234" gives P1234 and " 0012 "
// gives P012, its leading zeros dropped before padding. Letters, blanks, full-width digits, a sign
// and five digits are refused. The recent list keeps the typed text trimmed, so " 0012 " is stored
// as "0012".
TEST_P(PricePage, OpensTheGuidePagesTable)
{
    const PageCase &c = GetParam();
    TPopOrderController controller(order);
    EXPECT_EQ(controller.GoKakakuPage(c.typed), !c.file.isEmpty());
    if (c.file.isEmpty()) {
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(controller.RecentPages().isEmpty());
    } else {
        EXPECT_EQ(opened, QStringList{folder + "/program/Doc/price/" + c.file});
        EXPECT_EQ(controller.RecentPages(), QStringList{c.typed.trimmed()});
    }
}

INSTANTIATE_TEST_SUITE_P(PopMenus, PricePage,
                         ::testing::Values(PageCase{"OneDigit", "7", "P007-P.pdf"},
                                           PageCase{"FourDigits", "1234", "P1234-P.pdf"},
                                           PageCase{"LeadingZeros", " 0012 ", "P012-P.pdf"},
                                           PageCase{"Letter", "7a", ""}, PageCase{"Empty", "  ", ""},
                                           PageCase{"FullWidthDigit", "７", ""}, PageCase{"Negative", "-7", ""},
                                           PageCase{"FiveDigits", "12345", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

// Row 0 is the placeholder, followed by 377 catalogue rows, 263 of them in code=value form.
// Repeated rows are kept, so a row's index always matches its position in the combo box.
TEST(PopMenusRows, SupplementListHoldsThePlaceholderAndItsRowsInOrder)
{
    const QStringList rows = TuikaPriceRows();
    ASSERT_EQ(rows.size(), 378);
    EXPECT_EQ(rows.first(), "追加版の価格表はこちらから選択");
    EXPECT_EQ(rows[1], "TFMB");
    EXPECT_EQ(rows.last(), "ANGLS=9995");
    EXPECT_EQ(rows.filter("=").size(), 263);
    // Repeats are kept where they stand.
    EXPECT_EQ(rows.count("TFMD-0200"), 2);
}

struct TuikaCase {
    const char *name;
    QString row;  // the row chosen; empty: the placeholder
    QString file; // empty: nothing opens
};

class TuikaPrice : public PopMenusFixture, public ::testing::WithParamInterface<TuikaCase> {};

// Each case first writes the scrambled table with TEncMemIniFile; UpdateFile puts it on disk, and
// the block closes the object before the controller reads it. The chosen row is passed by its
// index in TuikaPriceRows, with the placeholder at 0.
TEST_P(TuikaPrice, OpensTheCataloguesTableForTheRow)
{
    const TuikaCase &c = GetParam();
    {
        TEncMemIniFile table(folder + "/program/brixodb/QEX_TYPE_CHECK.ini");
        table.WriteString("TUIKA_PRICE_PDF", "TFMB", "T01");
        table.WriteString("TUIKA_PRICE_PDF", "LWMC-0100", "T23C01");
        table.WriteString("TUIKA_PRICE_PDF", "TFMC", "../x");
        table.WriteString("TUIKA_PRICE_PDF", "TFMD", "a\\b");
        table.WriteString("TUIKA_PRICE_PDF", "TFME", "");
        table.WriteString("KAPA1", "TFMF", "K");
        table.UpdateFile();
    }
    const int row = c.row.isEmpty() ? 0 : int(TuikaPriceRows().indexOf(c.row));
    ASSERT_GE(row, 0);
    TPopOrderController(order).TuikaPriceChosen(row);
    EXPECT_EQ(opened, c.file.isEmpty() ? QStringList() : QStringList{folder + "/program/Doc/price/" + c.file});
}

// The row "TFMB" opens PT01-P.pdf, from its value T01 in section TUIKA_PRICE_PDF, and
// "LWMC-0100=T23C01" opens PT23C01-P.pdf. A value with "..", a value with a backslash, an empty
// value, a key found only in another section and a row missing from the table all open nothing.
INSTANTIATE_TEST_SUITE_P(PopMenus, TuikaPrice,
                         ::testing::Values(TuikaCase{"Placeholder", "", ""},
                                           TuikaCase{"PlainRow", "TFMB", "PT01-P.pdf"},
                                           TuikaCase{"CodeGroupRow", "LWMC-0100=T23C01", "PT23C01-P.pdf"},
                                           TuikaCase{"ValueLeavingTheFolder", "TFMC", ""},
                                           TuikaCase{"ValueWithBackslash", "TFMD", ""},
                                           TuikaCase{"EmptyValue", "TFME", ""},
                                           TuikaCase{"OnlyInAnotherSection", "TFMF", ""},
                                           TuikaCase{"NotInTheTable", "TFMG", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

// Without the table file, choosing row 1 opens nothing.
TEST_F(PopMenusFixture, SupplementWithoutTheTableOpensNothing)
{
    TPopOrderController(order).TuikaPriceChosen(1);
    EXPECT_TRUE(opened.isEmpty());
}

// The combo box lists every row and shows 20 at a time. Choosing any row, the placeholder
// included, closes the pop-up as rejected. In the page field, invalid text keeps the pop-up open,
// while Enter on "23" opens P023-P.pdf and closes it with Choice left at 0.
TEST_F(PopMenusFixture, OrderPopupClosesAfterEachPriceTable)
{
    TfrmPopOrder popup(nullptr, order);
    ASSERT_EQ(popup.cmbTuikaPrice->count(), 378);
    EXPECT_EQ(popup.cmbTuikaPrice->maxVisibleItems(), 20);
    popup.show();
    // The placeholder taken again (it is the row shown) still closes.
    emit popup.cmbTuikaPrice->activated(0);
    EXPECT_EQ(popup.result(), QDialog::Rejected);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_TRUE(opened.isEmpty());

    TfrmPopOrder again(nullptr, order);
    again.show();
    // A paste gets past the key filter: nothing happens, the pop-up stays.
    again.edtKakakuPage->setText("7a");
    again.sbtnGoKakakuPage->click();
    EXPECT_TRUE(again.isVisible());
    again.edtKakakuPage->setText("23");
    QTest::keyClick(again.edtKakakuPage, Qt::Key_Return);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(again.Choice, 0);
    EXPECT_EQ(opened, QStringList{folder + "/program/Doc/price/P023-P.pdf"});
}

// ReadSavedPartsCount takes MISHORI from section [DATA]; with no file the count is 0 and Waiting
// is false. The pop-up shows the count in red at 3 and in black at 0, and each new pop-up reads
// the file as it was just rewritten.
TEST_F(PopMenusFixture, SavedPartsCountIsRedWhilePartsWait)
{
    const QString file = folder + "/NaviTan_Data.ini";
    platform::IniFile naviTan(file, platform::IniFile::Mode::WriteThrough);
    EXPECT_EQ(ReadSavedPartsCount(&naviTan).Count, 0); // no file
    EXPECT_FALSE(ReadSavedPartsCount(&naviTan).Waiting);
    testsupport::writeFile(file, "[DATA]\r\nMISHORI=3\r\n");
    {
        TfrmPopKanri popup(nullptr, &naviTan);
        EXPECT_EQ(popup.lbCount->text(), "3");
        EXPECT_EQ(popup.lbCount->styleSheet(), "color: red;");
    }
    testsupport::writeFile(file, "[DATA]\r\nMISHORI=0\r\n");
    TfrmPopKanri popup(nullptr, &naviTan);
    EXPECT_EQ(popup.lbCount->text(), "0");
    EXPECT_EQ(popup.lbCount->styleSheet(), "color: black;");
}

} // namespace

// What the parts design form adds to its controller: the title edits' limits
// and typing rules, Enter moving on, and what a user sees at the start.
#include "UnitOrun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// Each test gets a new form built from a catalog code and three empty strings, shown at a fixed
// size and made the active window so that focus and key clicks reach its edits.
class OrunForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TfrmOrun>(nullptr, QStringLiteral("SFA-S45C-D20-L150"), QString(), QString(),
                                          QString());
        form->resize(900, 540);
        form->show();
        QApplication::setActiveWindow(form.get());
        // Key clicks go to the focused widget only once the window is active, so the test stops
        // here if activation never comes.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Looks a child up by object name and records a non-fatal failure carrying that name when none
    // is found, so a failure says which control it was.
    template <class T = QWidget> T *control(const char *name) const
    {
        T *w = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    std::unique_ptr<TfrmOrun> form;
};

TEST_F(OrunForm, TitleEditsTakeNoMoreThanTheirFields)
{
    // Each title edit with the longest text it accepts.
    const struct {
        const char *edit;
        int limit;
    } rows[] = {{"edtUSinanm", 60}, {"edtUSinacd", 74}, {"edtBuban", 4},  {"edtSuryo", 5},  {"edtCompany", 30},
                {"edtKenzu", 10},   {"edtSekkei", 10},  {"edtSeizu", 10}, {"memBikou", 200}};
    for (const auto &row : rows) {
        auto *edit = control<QLineEdit>(row.edit);
        edit->setFocus();
        // Nines: the quantity takes digits only, and 99999 is above its range.
        QTest::keyClicks(edit, QString(row.limit + 3, u'9'));
        // Each edit gets three characters past its limit, e.g. 63 nines into the 60-character
        // name, which keeps 60; the quantity stops at 9999, since a fifth nine would make 99999.
        EXPECT_EQ(edit->text().size(), row.edit == std::string_view("edtSuryo") ? 4 : row.limit) << row.edit;
    }
}

// Upper-casing, the quantity's digits-only rule and its 16-bit ceiling, checked through real key
// clicks.
TEST_F(OrunForm, TypedTextFollowsTheFieldsRules)
{
    const struct {
        const char *edit;
        const char *typed;
        const char *shown;
    } rows[] = {
        {"edtUSinacd", "sfa-s45c-d20", "SFA-S45C-D20"}, // the drawing number is upper case
        {"edtUSinanm", "shaft-a", "shaft-a"},           // names are not
        {"edtSuryo", "65535", "65535"},
        {"edtSuryo", "65536", "6553"}, // the record holds 16 bits
        {"edtSuryo", "7x0", "70"},
    };
    for (const auto &row : rows) {
        auto *edit = control<QLineEdit>(row.edit);
        // Three rows type into the quantity, so each row starts from an empty edit instead of
        // adding to the previous row's text.
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, QString::fromUtf8(row.typed));
        EXPECT_EQ(edit->text(), QString::fromUtf8(row.shown)) << row.edit << " " << row.typed;
    }

    // Pasted text as well: upper case, and the comment stays one line.
    QApplication::clipboard()->setText(QStringLiteral("ab-cd"));
    auto *code = control<QLineEdit>("edtUSinacd");
    code->clear();
    // Pasting goes through the same rule as typing, so the lower-case clipboard text comes out in
    // upper case.
    code->paste();
    EXPECT_EQ(code->text(), QStringLiteral("AB-CD"));
    // Two lines joined by CR LF; neither break may survive the paste.
    QApplication::clipboard()->setText(QStringLiteral("一行目\r\n二行目"));
    auto *comment = control<QLineEdit>("memBikou");
    comment->clear();
    comment->paste();
    EXPECT_FALSE(comment->text().contains(u'\n'));
    EXPECT_FALSE(comment->text().contains(u'\r'));
}

TEST_F(OrunForm, EnterMovesOnThroughTheTitleEdits)
{
    const QStringList order = {u"edtUSinanm"_qs, u"edtUSinacd"_qs, u"edtBuban"_qs,  u"edtSuryo"_qs, u"edtCompany"_qs,
                               u"edtKenzu"_qs,   u"edtSekkei"_qs,  u"edtSeizu"_qs, u"memBikou"_qs};
    // Both the main Return key and the keypad Enter key must move focus.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Stops at the pair ending in the last edit, which has no edit after it in the list.
        for (int i = 0; i + 1 < order.size(); ++i) {
            auto *edit = form->findChild<QLineEdit *>(order[i]);
            edit->setFocus();
            edit->setText(QStringLiteral("7"));
            QTest::keyClick(edit, key);
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), order[i + 1]) << "key " << key;
            EXPECT_EQ(edit->text(), QStringLiteral("7"));
        }
    }
}

TEST_F(OrunForm, AtTheStartOnlyReadingSettingsClearAndCloseCanBeUsed)
{
    // These stay visible but disabled until something has been read.
    for (const char *name : {"btnSaveNew", "btnCalcPrice", "btnPrint", "btnDXF", "btnKikakugai", "btnOpenOrder"}) {
        EXPECT_FALSE(control(name)->isEnabled()) << name;
        EXPECT_TRUE(control(name)->isVisible()) << name;
    }
    for (const char *name : {"btnKapa1", "imgYa2", "plNavitan", "lbSinaName", "btnDebugInput", "sbtnWeightCalc",
                             "sbtnCalcPrice"})
        EXPECT_FALSE(control(name)->isVisible()) << name;
    for (const char *name : {"sbtnReadParts", "btnClear", "sbtnClose", "LMDButton1"})
        EXPECT_TRUE(control(name)->isVisible() && control(name)->isEnabled()) << name;

    // The page shows alone: the log sheets have no tabs to reach them.
    auto *pages = control<QTabWidget>("PageControl");
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("shtBrowser"));
    EXPECT_FALSE(pages->tabBar()->isVisible());
    // The log sheets keep their tab titles even though the tab bar is hidden.
    EXPECT_EQ(pages->tabText(1), QStringLiteral("ログ"));
    EXPECT_EQ(pages->tabText(2), QStringLiteral("Web連携ログ"));

    // The calculation browser is there for its pages, out of the user's sight.
    auto *calc = control<QWebEngineView>("CalcBrowser");
    // The calculation view is placed outside the form's own rectangle and kept tiny.
    EXPECT_FALSE(form->rect().intersects(calc->geometry()));
    EXPECT_EQ(calc->size(), QSize(24, 14));
    // Both views share one web engine profile, so they share its storage, such as cookies.
    EXPECT_EQ(calc->page()->profile(), control<QWebEngineView>("OrunBrowser")->page()->profile());
}

} // namespace

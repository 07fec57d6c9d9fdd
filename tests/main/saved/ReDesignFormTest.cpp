// The redesign screen as a tab of the work window, offscreen, on a folder of
// part files: what its controls show and call, and the redesign that opens a
// parts design tab on the design page.
#include "SampleCatalogue.h"
#include "main/saved/UnitReDesignKapa1.h"
#include "shared/widgets/ElidedLabel.h"
#include "tests/main/design/OrunTabFixture.h"
#include "tests/main/saved/SavedPartsFixture.h"
#include "tests/shared/web/WebPageWaits.h"
#include "tests/support/FieldEdits.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>

namespace redesignformtest {

using savedfixture::part;
using savedfixture::readPart;
using savedfixture::u8;
using savedfixture::writePart;

// The run folder of the sample catalogue; it serves as the program folder of both contexts and is
// where the Kapa1Man check below looks.
const QString kRunDir = QString::fromUtf8(samplecatalogue::kRunDir);

// Registers the redesign screen with a factory for its file-maintenance context, then runs the
// base setup; documents and programs are recorded in opened and started instead of being launched.
class RedesignTab : public OrunTabFixture {
protected:
    void SetUp() override
    {
        // The parts folder is made before it becomes the status's part folder, with a trailing
        // slash appended.
        QDir().mkpath(parts);
        statusFolder.status->Ini.PartFolder = parts + u'/';
        // The lambda builds a fresh context each time it is called and captures this, so every
        // context shares the fixture's status, ini and recording lists.
        AddReDesignScreen(jobs, [this] {
            TFileMenteContext c;
            c.Status = statusFolder.status.get();
            c.Ini = &statusFolder.ini;
            c.ProgramFolder = kRunDir;
            c.UserFolder = folder + QStringLiteral("/user");
            // No internet is ever reported, so nothing in these tests depends on the network.
            c.CheckInternet = [] { return false; };
            // Each document asked for is appended to opened and reported as started with an empty
            // message.
            c.OpenDocument = [this](const QString &file) {
                opened << file;
                return platform::StartResult{true, QString()};
            };
            // The program and its arguments are stored as one space-joined line, e.g. "tool -a b".
            c.StartProgram = [this](const QString &program, const QStringList &arguments) {
                started << program + u' ' + arguments.join(u' ');
                return platform::StartResult{true, QString()};
            };
            return c;
        });
        OrunTabFixture::SetUp();
    }

    // Adds the run folder and the NaviTan ini to whatever context the base fixture gives.
    TOrunScreenContext context() override
    {
        TOrunScreenContext c = OrunTabFixture::context();
        c.Screen.ProgramFolder = kRunDir;
        c.Screen.NaviTanIni = &naviTan;
        return c;
    }

    TfrmReDesignKapa1 *openOn(const QString &dir)
    {
        TBrixoOpenRequest request;
        request.Folder = dir;
        // The request carries only the folder; the window decides whether a new tab is made or an
        // existing one is reused.
        auto *form = qobject_cast<TfrmReDesignKapa1 *>(window->Open(TBrixoScreen::ReDesignKapa1, request));
        // A non-fatal check, so callers repeat it with ASSERT before they use the form.
        EXPECT_NE(form, nullptr);
        // Lets queued work from the open settle before the test reads the controls.
        QCoreApplication::processEvents();
        return form;
    }

    template <class T> static T *child(QWidget &form, const char *name)
    {
        // Looks the child up by object name and type; a wrong type is as absent as a wrong name.
        T *found = form.findChild<T *>(QString::fromLatin1(name));
        // Records which name was missing but still returns null, so a caller that dereferences it
        // crashes after the failure is logged.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static QString text(QWidget &form, const char *name) { return child<QLineEdit>(form, name)->text(); }

    // A click on the label of a row of the list.
    static void clickRow(TfrmReDesignKapa1 &form, int row)
    {
        QTableView *list = form.lvPartsList;
        // Column 2 is the row's label; a click on its centre avoids the box column.
        const QRect rect = list->visualRect(list->model()->index(row, 2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // The fields are built in declaration order from the base fixture's folder, so every path sits
    // in the test's own folder.
    const QString parts = folder + QStringLiteral("/parts");
    orunscreen::StatusFolder statusFolder{folder + QStringLiteral("/status")};
    platform::IniFile naviTan{folder + QStringLiteral("/NaviTan_Data.ini")};
    QStringList opened;
    QStringList started;
};

// A folder deeper than the label's room keeps its own name in sight: the
// path is shortened in its middle, and the hint holds it whole.
TEST_F(RedesignTab, ALongFolderPathShowsItsStartAndTheFolderItself)
{
    // Eight nested levels of a long full-width name make a path far wider than the label.
    QString deep = parts;
    for (int level = 0; level < 8; ++level)
        deep += u8("/設計データ保管用フォルダー") + QString::number(level);
    deep += u8("/最後の部品");
    QDir().mkpath(deep);
    writePart(deep + "/a.nvf", part("SFA-S45C-D20-L150"));
    TfrmReDesignKapa1 *form = openOn(deep);
    ASSERT_NE(form, nullptr);
    auto *label = child<TElidedLabel>(*form, "lbFilePath");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->FullText(), deep);
    EXPECT_EQ(label->toolTip(), deep);
    const QString shown = label->text();
    // U+2026 is the ellipsis that marks the dropped middle.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(u8("最後の部品"))) << shown.toStdString();
    // Only the first four characters of the test folder are checked, enough to show the start
    // survives.
    EXPECT_TRUE(shown.startsWith(folder.left(4))) << shown.toStdString();
    // The shortened text fits the label's content width.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
}

TEST_F(RedesignTab, OpensOnTheFolderAndShowsThePartOfTheClickedRow)
{
    writePart(parts + "/a.nvf", part("SFA-S45C-D20-L150"));
    // Status '4' together with the memo makes the part that the checks below show as not editable.
    brixo::TOrunParts special = part("T1-SFA-S45C-D20-L150", '4');
    special.MEMO.setText(QStringLiteral("特注"));
    writePart(parts + "/b.nvf", special);
    TfrmReDesignKapa1 *form = openOn(parts);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(window->TabSet()->TabCaption(0), u8("設計変更・追加工カパワン"));
    // The count label reflects both files in the folder.
    EXPECT_EQ(child<QLabel>(*form, "lbPartsCount")->text(), u8("2点"));
    EXPECT_EQ(child<TElidedLabel>(*form, "lbFilePath")->FullText(), parts);
    EXPECT_EQ(text(*form, "edtSinacd"), QStringLiteral("SFA-S45C-D20-L150"));
    EXPECT_EQ(text(*form, "edtMate"), QStringLiteral("S45C"));
    EXPECT_FALSE(child<QLineEdit>(*form, "edtUserSinaname")->isReadOnly());
    EXPECT_TRUE(child<QAbstractButton>(*form, "sbtnReDesign")->isEnabled());
    // The list has no boxes on this screen; the file commands are offered,
    // the screens this program lacks are not.
    EXPECT_FALSE(form->lvPartsList->model()->data(form->lvPartsList->model()->index(0, 0), Qt::CheckStateRole).isValid());
    EXPECT_TRUE(child<QWidget>(*form, "sbtnCopy")->isVisibleTo(form));
    EXPECT_TRUE(child<QWidget>(*form, "sbtnSelAll")->isVisibleTo(form));
    // Every menu entry whose text has this ending must be hidden.
    for (QAction *item : form->PopupMenu1->actions()) {
        if (item->text().endsWith(u8("系画面へ"))) {
            EXPECT_FALSE(item->isVisible()) << item->text().toStdString();
        }
    }
    // The button follows whether the Kapa1Man executable exists in the run folder, so the check
    // holds with or without it.
    EXPECT_EQ(child<QWidget>(*form, "sbtnKapa1")->isVisibleTo(form),
              QFileInfo(kRunDir + "/Kapa1Man").isExecutable());

    // Row 1 holds the second file's part.
    clickRow(*form, 1);
    EXPECT_EQ(text(*form, "edtSinacd"), QStringLiteral("T1-SFA-S45C-D20-L150"));
    EXPECT_EQ(text(*form, "memZuBikou"), u8("特注"));
    QLabel *info = child<QLabel>(*form, "lbDrawInfo");
    EXPECT_EQ(info->text(), u8("図面情報（編集不可）：特注部品は編集できません"));
    // The notice is painted red through the label's palette.
    EXPECT_EQ(info->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(child<QLineEdit>(*form, "edtUserSinaname")->isReadOnly());
    EXPECT_FALSE(child<QAbstractButton>(*form, "sbtnReDesign")->isEnabled());
    EXPECT_TRUE(child<QAbstractButton>(*form, "sbtnPreview")->isEnabled());
    // The click leaves exactly one row selected.
    EXPECT_EQ(form->lvPartsList->selectionModel()->selectedRows().size(), 1);
    // No message was raised; on failure the texts of every message are listed.
    EXPECT_TRUE(ui.messages().isEmpty()) << messageTexts().join(" | ").toStdString();
}

TEST_F(RedesignTab, TypedDrawingInformationIsSavedByTheUpdateButton)
{
    // writePart returns the path the part was written to, which is read back after the save.
    const QString path = writePart(parts + "/a.nvf", part("SFA-S45C-D20-L150"));
    TfrmReDesignKapa1 *form = openOn(parts);
    ASSERT_NE(form, nullptr);
    QAbstractButton *update = child<QAbstractButton>(*form, "sbtnZuKousin");
    // The update button stays off until something is edited.
    EXPECT_FALSE(update->isEnabled());

    QLineEdit *name = child<QLineEdit>(*form, "edtUserSinaname");
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Shaft"));
    EXPECT_TRUE(update->isEnabled());
    EXPECT_TRUE(form->Modified);
    // Counts above 65535 cannot be typed; a pasted line break is dropped.
    QLineEdit *quantity = child<QLineEdit>(*form, "edtSuryo");
    QTest::keyClicks(quantity, QStringLiteral("70000"));
    // "70000" would exceed 65535, so its last digit is refused and "7000" stays.
    EXPECT_EQ(quantity->text(), QStringLiteral("7000"));
    QLineEdit *weight = child<QLineEdit>(*form, "edtWeight");
    QTest::keyClicks(weight, QStringLiteral("65535"));
    // 65535 itself is accepted, so the bound is inclusive.
    EXPECT_EQ(weight->text(), QStringLiteral("65535"));
    // The CR and LF of the inserted text are dropped, leaving "ab".
    child<QLineEdit>(*form, "memZuBikou")->insert(QStringLiteral("a\r\nb"));
    // Full-width text keeps what the field's 30 bytes hold.
    testsupport::typeText(child<QLineEdit>(*form, "edtShamei"), QString(20, u'社'));

    // Saving writes the part and clears both the button and the modified flag.
    update->click();
    EXPECT_FALSE(update->isEnabled());
    EXPECT_FALSE(form->Modified);
    const brixo::TOrunParts saved = readPart(path);
    EXPECT_EQ(saved.USER_SINANM.text(), QStringLiteral("Shaft"));
    EXPECT_EQ(saved.AMOUNT.get(), 7000);
    EXPECT_EQ(saved.weight.get(), 65535);
    EXPECT_EQ(saved.MEMO.text(), QStringLiteral("ab"));
    // Each full-width character takes two bytes, so 20 characters against 30 bytes keep 15.
    EXPECT_EQ(saved.COMPANY_NAME.text(), QString(15, u'社'));
    EXPECT_EQ(text(*form, "edtShamei"), QString(15, u'社'));
}

// Each drawing text takes what the user types, pastes or commits up to the
// CP932 bytes of the part's field it fills; a longer stored text shows whole.
// The comment's label keeps its text.
TEST_F(RedesignTab, TheDrawingInformationTakesTheBytesOfThePartsFields)
{
    writePart(parts + "/a.nvf", part("SFA-S45C-D20-L150"));
    TfrmReDesignKapa1 *form = openOn(parts);
    ASSERT_NE(form, nullptr);
    using P = brixo::TOrunParts;
    // Maps each edit's object name to the byte capacity of the part field it fills.
    const struct {
        const char *edit;
        qsizetype bytes;
    } rows[] = {
        {"edtUserSinaname", decltype(P::USER_SINANM)::capacity},
        {"edtUserSinacd", decltype(P::USER_SINACD)::capacity},
        {"edtBuban", decltype(P::DRAW_PART_NO)::capacity},
        {"edtKenzu", decltype(P::DRAWING_CHECK)::capacity},
        {"edtSekkei", decltype(P::DESIGN)::capacity},
        {"edtSeizu", decltype(P::DRAFTING)::capacity},
        {"edtShamei", decltype(P::COMPANY_NAME)::capacity},
        {"memZuBikou", decltype(P::MEMO)::capacity},
    };
    // The helper types, pastes and commits into each edit and checks the cut at that byte count.
    for (const auto &row : rows)
        testsupport::ExpectEditTakesItsBytes(*form, row.edit, row.bytes);
    // Any label with exactly this text counts, wherever it sits in the form.
    bool label = false;
    for (const QLabel *l : form->findChildren<QLabel *>())
        label = label || l->text() == u8("(半角200文字以内。改行はできません)");
    EXPECT_TRUE(label);
}

TEST_F(RedesignTab, ThePartFileOfTheCommandLineIsSelected)
{
    const QString other = folder + "/other";
    // The files sit outside the parts folder, so only the located file can bring them into view.
    writePart(other + "/x.nvf", part("PLA-SS400-W10"));
    writePart(other + "/y.nvf", part("PLA-SS400-W20"));
    // An empty request opens the tab before the file is located in it.
    window->Open(TBrixoScreen::ReDesignKapa1, TBrixoOpenRequest());
    window->LocateReDesignFile(other + "/y.nvf");
    // FormAt(0) is the only tab open at this point.
    auto *form = qobject_cast<TfrmReDesignKapa1 *>(window->TabSet()->FormAt(0));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(text(*form, "edtSinacd"), QStringLiteral("PLA-SS400-W20"));
    EXPECT_EQ(child<QLabel>(*form, "lbFileName")->text(), QStringLiteral("y.nvf"));
    // Opened again, the one tab is activated on the folder asked for.
    openOn(parts);
    EXPECT_EQ(window->TabSet()->Count(), 1);
    EXPECT_EQ(child<TElidedLabel>(*form, "lbFilePath")->FullText(), parts);
}

TEST_F(RedesignTab, TheRedesignOpensADesignTabOnThePageWithThePartsCodeAndFile)
{
    brixo::TOrunParts p = part("SFA-S45C-D20-L150");
    const QString path = writePart(parts + "/a.nvf", p);
    TfrmReDesignKapa1 *form = openOn(parts);
    ASSERT_NE(form, nullptr);
    child<QAbstractButton>(*form, "sbtnReDesign")->click();
    // The design tab is added after the redesign tab, at index 1.
    ASSERT_EQ(window->TabSet()->Count(), 2);
    auto *design = qobject_cast<TfrmOrun *>(window->TabSet()->FormAt(1));
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->FilePath(), path);
    EXPECT_EQ(design->Controller().Code, QStringLiteral("SFA-S45C-D20-L150"));
    EXPECT_FALSE(design->Controller().isOrderCode);
    // The hand-over is used once.
    EXPECT_TRUE(window->PartFilePath.isEmpty());
    EXPECT_FALSE(window->SkipFirstCheck);
    // Only the end of the requested path is checked, so the test does not depend on where the run
    // folder lies.
    EXPECT_TRUE(design->OrunBrowser->page()->requestedUrl().path().endsWith(QStringLiteral("orun/ORUN.html")))
        << design->OrunBrowser->page()->requestedUrl().toString().toStdString();
    // The page asks for its start values and takes the part's code.
    QString value;
    // Polls the page for up to 60000 ms; the typeof guard yields an empty string until the page
    // script has defined Orun.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            value = webwaits::evaluate(*design->OrunBrowser->page(),
                                       QStringLiteral("typeof Orun === 'undefined' ? '' : Orun.state.sinacd"));
            return value == QStringLiteral("SFA-S45C-D20-L150");
        },
        60000))
        << value.toStdString();
}

// ---------------------------------------------- the list's boxes and clicks

class SavedListBoxes : public savedfixture::SavedParts {};

TEST_F(SavedListBoxes, APressOnABoxChangesItsRowAndAPressOnTheLabelSelectsTheRow)
{
    // Three parts whose codes are SFA-a, SFA-b and SFA-c.
    for (const char *name : {"a", "b", "c"})
        writePart(parts + u'/' + name + ".nvf", part(QStringLiteral("SFA-") + name));
    // The controller is built directly, without a tab, and is driven through its form events in
    // order.
    auto c = std::make_unique<TFileMenteController>(context(), view, work, 2);
    c->FormCreate();
    c->FormShow();
    // The list shares the controller's model and selection, so marks and the current part follow
    // its clicks.
    TPartsListView list;
    list.setModel(&c->Model());
    list.setSelectionModel(&c->Selection());
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A press on a box flips that row's mark by passing the opposite of IsMarked.
    list.CheckBoxPressed = [&c](int row) { c->CheckBoxClicked(row, !c->IsMarked(row)); };
    list.resize(600, 300);
    list.show();
    ASSERT_TRUE(testsupport::waitUntilExposed(&list));

    // Eight pixels into column 0 at the row's vertical centre is where the box is drawn.
    const auto boxOf = [&list](int row) {
        const QRect rect = list.visualRect(list.model()->index(row, 0));
        return QPoint(rect.left() + 8, rect.center().y());
    };
    // Checks that the point really hits row 2's box before any click relies on it.
    ASSERT_EQ(list.checkBoxRowAt(boxOf(2)), 2);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, boxOf(2));
    // Row 0 is already marked after the form is shown, so marking row 2 gives {0, 2}.
    EXPECT_EQ(c->MarkedRows(), (std::vector<int>{0, 2}));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, boxOf(0));
    // A second press on row 0's box unmarks it, leaving only row 2.
    EXPECT_EQ(c->MarkedRows(), (std::vector<int>{2}));
    // A double click on a box is two clicks on it, whether the second press
    // comes before the double click or the double click stands for it.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, boxOf(1));
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, boxOf(1));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, boxOf(1));
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, boxOf(1));
    // The click and the double click toggle row 1 twice, so it ends unmarked.
    EXPECT_EQ(c->MarkedRows(), (std::vector<int>{2}));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, boxOf(1));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, boxOf(1));
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, boxOf(1));
    EXPECT_EQ(c->MarkedRows(), (std::vector<int>{2}));

    // Column 3 is a label cell; clicking it selects row 0 alone, so the marks become {0} and the
    // current part is SFA-a.
    const QRect label = list.visualRect(list.model()->index(0, 3));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, label.center());
    EXPECT_EQ(c->MarkedRows(), (std::vector<int>{0}));
    EXPECT_EQ(c->CurrentPart().sinacd.text(), QStringLiteral("SFA-a"));
}

} // namespace redesignformtest

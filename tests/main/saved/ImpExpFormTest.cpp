// The import and export tab in the work window, offscreen: both pages run
// with scripted dialogs against a folder of part files.
#include "main/saved/UnitImpExp.h"
#include "main/saved/UnitReDesignKapa1.h"
#include "main/shell/BrixoJobScreens.h"
#include "main/shell/BrixoTabSet.h"
#include "main/shell/BrixoWork.h"
#include "tests/main/saved/ImpExpFixture.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using impexptest::ImpExpFixture;

namespace {

// Runs the real form inside a work window, with the fixture's fakes reached through the screen's
// context.
class ImpExpTab : public ImpExpFixture {
protected:
    void SetUp() override
    {
        // The lambda calls context() each time it runs, so the screen gets pointers to this
        // fixture's fakes.
        AddImpExpScreen(jobs, [this] { return context(); });
        TBrixoWorkContext work;
        work.Jobs = &jobs;
        work.Ini = &ini;
        work.SetInfo = &setInfo;
        work.WorkTopGamen = &topGamen;
        // window is a QPointer, so it turns null if the window is deleted by a close instead of by
        // TearDown.
        window = new TfrmBrixoWork(work);
        window->resize(900, 600);
        window->show();
        // Written in name order a, b, c, which is the row order the tests expect; b has status '2'
        // and a comment.
        writePart(parts, "a.nvf", {"SFA-D20-L100", "B1-000001", "SFA-D20-L100-CAT"});
        writePart(parts, "b.nvf", {"PLB-SS41", "", "", '2', "外"});
        writePart(parts, "c.nvf", {"SFB-D10"});
    }

    void TearDown() override
    {
        // Flushing the deferred deletes ends objects queued with deleteLater before the next test
        // makes a new folder.
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The form's controls by their names.
    struct Controls {
        explicit Controls(TfrmImpExp *form) : form_(form) {}

    private:
        TfrmImpExp *form_; // first: the controls below are found through it

    public:
        // Searches by object name anywhere under the form; a missing control records a failure
        // that names it and yields null.
        template <class T> T *get(const char *name) const
        {
            T *w = form_->findChild<T *>(QString::fromLatin1(name));
            EXPECT_TRUE(w) << name;
            return w;
        }
        QComboBox *cmbSavePath = get<QComboBox>("cmbSavePath");
        QLabel *lbPartsCnt = get<QLabel>("lbPartsCnt");
        QLabel *lbSelCount = get<QLabel>("lbSelCount");
        QLabel *lbOK = get<QLabel>("lbOK");
        QLineEdit *edtSaveDir = get<QLineEdit>("edtSaveDir");
        QLineEdit *estFileName = get<QLineEdit>("estFileName");
        QLineEdit *openImp = get<QLineEdit>("openImp");
        QLineEdit *edtImpSavet = get<QLineEdit>("edtImpSavet");
        QTreeWidget *PartsListView = get<QTreeWidget>("PartsListView");
        QPlainTextEdit *memStatus = get<QPlainTextEdit>("memStatus");
        QPlainTextEdit *memImpExp = get<QPlainTextEdit>("memImpExp");
        QAbstractButton *sbtnExp = get<QAbstractButton>("sbtnExp");
        QAbstractButton *sbtnSelAll = get<QAbstractButton>("sbtnSelAll");
        QAbstractButton *openImpButton = get<QAbstractButton>("openImpButton");
        QAbstractButton *sbtnSelIDir = get<QAbstractButton>("sbtnSelIDir");
        QAbstractButton *sbtnImp = get<QAbstractButton>("sbtnImp");
        QAbstractButton *sbtnClose = get<QAbstractButton>("sbtnClose");
    };

    TfrmImpExp *open()
    {
        window->Open(TBrixoScreen::ImpExp, {});
        QCoreApplication::processEvents();
        // The screen's tab is the last one; qobject_cast gives null if that form is not a
        // TfrmImpExp, which the callers' ASSERT_TRUE catches.
        return qobject_cast<TfrmImpExp *>(window->TabSet()->FormAt(window->TabSet()->Count() - 1));
    }

    // No trailing slash, unlike Ini.PartFolder, and the folder box is expected to show this form.
    const QString parts = root + QStringLiteral("/parts");
    TBrixoJobScreens jobs;
    TBrixoSetInfo setInfo;
    bool topGamen = false;
    QPointer<TfrmBrixoWork> window;
};

} // namespace

TEST_F(ImpExpTab, OpensOnceAsATabAndListsThePartFolder)
{
    TfrmImpExp *form = open();
    ASSERT_TRUE(form);
    EXPECT_EQ(window->TabSet()->Count(), 1);
    EXPECT_EQ(window->TabSet()->TabCaption(0), "インポート／エクスポート");
    // Opening the same screen again must not add a second tab.
    window->Open(TBrixoScreen::ImpExp, {});
    EXPECT_EQ(window->TabSet()->Count(), 1);

    const Controls f(form);
    EXPECT_EQ(f.cmbSavePath->currentText(), parts);
    EXPECT_EQ(f.lbPartsCnt->text(), "3点");
    EXPECT_EQ(f.edtSaveDir->text(), root + "/export");
    // The digits after the prefix come from the fixed clock's time.
    EXPECT_EQ(f.estFileName->text(), "EXPORT_BRIXO_PARTS_260102030405.csv");
    QTreeWidget *list = f.PartsListView;
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_TRUE(list->isColumnHidden(3));
    QTreeWidgetItem *a = list->topLevelItem(0);
    EXPECT_EQ(a->text(0), "SFA-D20-L100");
    EXPECT_EQ(a->text(2), "B1-000001");
    EXPECT_EQ(a->textAlignment(2), int(Qt::AlignCenter));
    ASSERT_EQ(a->childCount(), 1);
    // a has status '1', so its detail line is marked standard and blue, while b with status '2' is
    // red.
    EXPECT_EQ(a->child(0)->text(0), "○規格内＞備考：\nファイル名：a.nvf");
    EXPECT_TRUE(a->child(0)->isFirstColumnSpanned());
    EXPECT_EQ(a->child(0)->foreground(0).color(), QColor(Qt::blue));
    EXPECT_EQ(list->topLevelItem(1)->child(0)->foreground(0).color(), QColor(Qt::red));
    // Detail rows carry no check box, so only the top-level rows count as selections.
    EXPECT_FALSE(a->child(0)->flags() & Qt::ItemIsUserCheckable);
}

TEST_F(ImpExpTab, ExportPageWritesTheCheckedParts)
{
    TfrmImpExp *form = open();
    ASSERT_TRUE(form);
    const Controls f(form);
    QDir().mkpath(root + "/export");
    f.PartsListView->topLevelItem(2)->setCheckState(0, Qt::Checked);
    // Checking in the tree reaches the controller's rows at once, without an export.
    EXPECT_TRUE(form->Controller().Rows()[2].Checked);
    f.estFileName->setText(QStringLiteral("mine"));
    f.sbtnExp->click();
    // The export appends ".csv" to a name that has none.
    EXPECT_EQ(f.estFileName->text(), "mine.csv");
    EXPECT_EQ(f.lbSelCount->text(), "1");
    EXPECT_EQ(files(root + "/export"), QStringList{"mine.csv"});
    EXPECT_TRUE(f.memStatus->toPlainText().contains("1件を出力しました。"));
    EXPECT_TRUE(form->Modified);
    EXPECT_FALSE(form->Busy());

    // Select all follows the first row, which is unchecked.
    f.sbtnSelAll->click();
    // Row 2 was already checked, so all three checked shows that the click sets rows to one state
    // instead of flipping each.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.PartsListView->topLevelItem(i)->checkState(0), Qt::Checked);
}

// A part outside the standard whose comment and file name hold "○" is
// neither blue nor exported: its status decides, not the detail's text.
TEST_F(ImpExpTab, AMarkInTheCommentOrFileNameMakesNoPartStandard)
{
    writePart(parts, "d○.nvf", {"PLB-SS41-X", "", "", '2', "○印あり"});
    TfrmImpExp *form = open();
    ASSERT_TRUE(form);
    const Controls f(form);
    // "d○.nvf" sorts after "c.nvf", so it is row 3.
    QTreeWidgetItem *d = f.PartsListView->topLevelItem(3);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->child(0)->text(0), "×規格外＞備考：○印あり\nファイル名：d○.nvf");
    EXPECT_EQ(d->child(0)->foreground(0).color(), QColor(Qt::red));

    QDir().mkpath(root + "/export");
    f.estFileName->setText(QStringLiteral("all.csv"));
    f.sbtnExp->click(); // nothing checked: every part within the standard
    // a and c have status '1'; b and d have status '2' and are left out.
    EXPECT_EQ(f.lbSelCount->text(), "2");
    EXPECT_EQ(d->checkState(0), Qt::Unchecked);
    const QByteArray csv = testsupport::readFile(root + "/export/all.csv");
    EXPECT_TRUE(csv.contains("SFA-D20-L100")) << csv.toStdString();
    // PLB-SS41 is a prefix of PLB-SS41-X, so this one check covers both b and d.
    EXPECT_FALSE(csv.contains("PLB-SS41")) << csv.toStdString();

    // Checked by hand it is taken out with the warning.
    d->setCheckState(0, Qt::Checked);
    // The answers are taken in order: first the warning, then the overwrite question, since the
    // first export already made all.csv.
    ui.queueAnswer(platform::MessageAnswer::Ok);  // the warning
    ui.queueAnswer(platform::MessageAnswer::Yes); // write over all.csv
    f.sbtnExp->click();
    EXPECT_EQ(d->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(messageTexts().join(u'|').contains("規格外の部品\r\nPLB-SS41-X")) << messageTexts().join(u'|').toStdString();
}

// Back on the tab after another: what was saved or deleted meanwhile shows,
// the checks of the files still there kept.
TEST_F(ImpExpTab, ItsTabClickedAgainListsTheFolderAsItIsNow)
{
    // A second screen lets another tab take the focus; it shares the fake ui, so the final message
    // check covers both screens.
    AddReDesignScreen(jobs, [this] {
        TFileMenteContext c;
        c.Ui = &ui;
        c.Status = &status();
        c.Ini = &ini;
        c.ProgramFolder = catalogue.base;
        c.CheckInternet = [] { return false; };
        return c;
    });
    TfrmImpExp *form = open();
    ASSERT_TRUE(form);
    const Controls f(form);
    f.PartsListView->topLevelItem(0)->setCheckState(0, Qt::Checked);
    ASSERT_NE(window->Open(TBrixoScreen::ReDesignKapa1, {}), nullptr);
    QCoreApplication::processEvents();
    ASSERT_FALSE(form->isVisible());
    // The folder changes while the form is hidden: d is added and b removed.
    writePart(parts, "d.nvf", {"SFD-1"});
    ASSERT_TRUE(QFile::remove(parts + "/b.nvf"));

    window->TabSet()->Activate(window->TabSet()->IndexOfForm(form));
    QCoreApplication::processEvents();
    QTreeWidget *list = f.PartsListView;
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "SFA-D20-L100");
    // a keeps its check across the relisting, c moves up to row 1 and the new d starts unchecked.
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(list->topLevelItem(1)->text(0), "SFB-D10");
    EXPECT_EQ(list->topLevelItem(2)->text(0), "SFD-1");
    EXPECT_EQ(list->topLevelItem(2)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(f.lbPartsCnt->text(), "3点");
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'|').toStdString();
}

TEST_F(ImpExpTab, ImportPageMakesTheFilesOfTheChosenFile)
{
    TfrmImpExp *form = open();
    ASSERT_TRUE(form);
    const Controls f(form);
    const QString csv =
        writeCsv({QStringLiteral("\"A-1\",\"SFA-1\",\"\",\"\",\"\",\"\",\"1\",\"\",\"\",\"\",\"\",\"\",\"\""),
                  QStringLiteral("\"A-2\",\"SFA-2\",\"\",\"\",\"\",\"\",\"1\",\"\",\"\",\"\",\"\",\"\",\"\"")});
    const QString dest = root + QStringLiteral("/made");
    // Answers go to dialogs in call order: openImpButton takes the file and sbtnSelIDir the
    // folder, so swapping the clicks swaps them.
    dialogs.answers = {csv, dest};
    f.openImpButton->click();
    f.sbtnSelIDir->click();
    EXPECT_EQ(f.openImp->text(), csv);
    EXPECT_EQ(f.edtImpSavet->text(), dest);
    ui.queueAnswer(platform::MessageAnswer::Yes); // make the missing folder
    f.sbtnImp->click();
    // Each file is named after the first field of its line.
    EXPECT_EQ(files(dest), (QStringList{"IMPORT_A-1.nvf", "IMPORT_A-2.nvf"}));
    EXPECT_EQ(f.lbOK->text(), "処理件数：2");
    EXPECT_TRUE(f.memImpExp->toPlainText().endsWith("インポート完了"));
    EXPECT_EQ(messageTexts().last(), "インポート完了");
}

TEST_F(ImpExpTab, FolderComboListsTheChosenFolder)
{
    const QString other = root + QStringLiteral("/other");
    writePart(other, "x.nvf", {"SFA-X"});
    // CNT gives the number of numbered folder entries the combo box lists.
    ini.writeString("PARTSMAN", "CNT", "2");
    ini.writeString("PARTSMAN", "1", parts);
    ini.writeString("PARTSMAN", "2", other);
    TfrmImpExp *form = open();
    ASSERT_TRUE(form);
    const Controls f(form);
    ASSERT_EQ(f.cmbSavePath->count(), 2);
    f.cmbSavePath->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so the
    // test emits it to trigger the reload.
    emit f.cmbSavePath->activated(1);
    ASSERT_EQ(f.PartsListView->topLevelItemCount(), 1);
    EXPECT_EQ(f.PartsListView->topLevelItem(0)->text(0), "SFA-X");
}

TEST_F(ImpExpTab, CloseButtonClosesTheTab)
{
    // A QPointer, so the wait can see the form being deleted.
    QPointer<TfrmImpExp> form = open();
    ASSERT_TRUE(form);
    Controls(form).sbtnClose->click();
    // The last tab's close may take the window with it.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
            // Deferred deletes are flushed on each poll; the window being gone also counts as
            // closed.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !form && (!window || window->TabSet()->Count() == 0);
        },
        10000));
}

// The print options dialog and the batch print dialog, offscreen.
#include "pagelens/BatchPrintForm.h"
#include "pagelens/PrintOptionForm.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUserInterface.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

TEST(PagelensPrintOptionForm, ModesAndPagesAsChosen)
{
    TPrintOptionForm form;
    EXPECT_EQ(form.windowTitle(), "印刷設定");
    // The defaults (mode 1, 5.0 by 3.0, all pages) are the same ones the controller prints with
    // when it skips this dialog.
    const TPrintOptions defaults = form.options();
    EXPECT_EQ(defaults.mode, 1);
    EXPECT_EQ(defaults.width, 5.0);
    EXPECT_EQ(defaults.height, 3.0);
    EXPECT_EQ(defaults.pages, TPageChoice::All);
    EXPECT_TRUE(form.edPage->isReadOnly());
    // The width-and-height choice and both size fields start out hidden.
    EXPECT_TRUE(form.SpecificWidthAndHeightRB->isHidden());
    EXPECT_TRUE(form.WidthFld->isHidden());
    EXPECT_TRUE(form.HeightFld->isHidden());

    // Each size radio button maps to a mode number. The width field is enabled only for modes 2
    // and 4, and the height field only for modes 3 and 4. FullPage comes last, which leaves the
    // form at its default mode.
    const struct {
        QRadioButton *button;
        int mode;
        bool width, height;
    } rows[] = {
        {form.OriginalSizeRB, 0, false, false},  {form.StetchToPageRB, 5, false, false},
        {form.SpecificWidthRB, 2, true, false},  {form.SpecificHeightRB, 3, false, true},
        {form.SpecificWidthAndHeightRB, 4, true, true}, {form.FullPageRB, 1, false, false},
    };
    for (const auto &row : rows) {
        row.button->setChecked(true);
        EXPECT_EQ(form.options().mode, row.mode);
        EXPECT_EQ(form.WidthFld->isEnabled(), row.width) << row.mode;
        EXPECT_EQ(form.HeightFld->isEnabled(), row.height) << row.mode;
    }

    // Button 2 of the page group picks a given page and makes the page field editable; button 1
    // picks the current page and locks the field again.
    form.rgpSetPage->button(2)->setChecked(true);
    EXPECT_FALSE(form.edPage->isReadOnly());
    // Text that is empty or not a number gives page 0; surrounding spaces are ignored.
    const struct {
        const char *text;
        int page;
    } pages[] = {{"3", 3}, {"", 0}, {"x", 0}, {" 12 ", 12}};
    for (const auto &p : pages) {
        form.edPage->setText(p.text);
        EXPECT_EQ(form.GivenPage(), p.page) << p.text;
        EXPECT_EQ(form.options().givenPage, p.page) << p.text;
    }
    EXPECT_EQ(form.options().pages, TPageChoice::Given);
    form.rgpSetPage->button(1)->setChecked(true);
    EXPECT_EQ(form.options().pages, TPageChoice::Current);
    EXPECT_TRUE(form.edPage->isReadOnly());
}

TEST(PagelensBatchDialog, LogsTheRunAndClosesAfterIt)
{
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope(ui);
    const QString path = testsupport::freshFolder() + "/batch.ini";
    {
        platform::IniFile ini(path);
        ini.writeInteger("TIFFILES", "CNT", 2);
        ini.writeString("TIFFILES", "F1", "C:\\a.tif");
        ini.writeString("TIFFILES", "F2", "C:\\b.tif");
        ini.updateFile();
    }
    QStringList printed;
    // The dialog is built around a print function and exposes its run, which the test drives
    // directly.
    TfrmPrint dialog([&](const QString &p) { printed << p; });
    dialog.run().BatchPath = path;
    EXPECT_EQ(dialog.windowTitle(), "一括印刷");
    EXPECT_EQ(dialog.BitBtn1->text(), "キャンセル");
    dialog.show();
    dialog.run().FormActivate();
    EXPECT_EQ(printed, (QStringList{"C:\\a.tif", "C:\\b.tif"}));
    EXPECT_TRUE(dialog.mmStatus->toPlainText().endsWith("*** 印刷終了"));
    EXPECT_EQ(dialog.BitBtn1->text(), "閉じる");
    // Once the run has ended, the button closes the dialog. processEvents lets queued events run
    // before visibility is checked.
    dialog.BitBtn1->click();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible());
}

TEST(PagelensBatchDialog, CloseBoxDuringTheRunCancels)
{
    TfrmPrint dialog([](const QString &) {});
    dialog.show();
    dialog.reject(); // Escape or the close box
    // Rejecting the dialog mid-run only marks the run cancelled, and the dialog stays visible.
    EXPECT_TRUE(dialog.run().Cancelled);
    EXPECT_TRUE(dialog.isVisible());
}

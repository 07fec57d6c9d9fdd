// The window itself, offscreen: what it shows, one real print to PDF and the
// keys of its dialogs.
#include "pagelens/BatchPrintForm.h"
#include "pagelens/ImageView.h"
#include "pagelens/MainForm.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUserInterface.h"
#include "tests/pagelens/PagelensFixtures.h"
#include "tests/support/EnterButtons.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace fixtures;

namespace {

struct PagelensWindow : ::testing::Test {
    QString dir = testsupport::freshFolder();
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope{ui};

    std::unique_ptr<TfrmMain> open(const QStringList &args)
    {
        TfrmMainOptions options;
        options.settingsFolder = dir + "/NOVARI CORP/Pagelens";
        options.args = args;
        return std::make_unique<TfrmMain>(options);
    }

    QString drawing(int pages, QSize size = QSize(400, 300))
    {
        QList<QImage> list;
        for (int i = 0; i < pages; ++i)
            list << bilevelPage(size.width(), size.height(), i + 1);
        const QString path = dir + "/drawing" + QString::number(pages) + ".tif";
        writeTiff(path, list, COMPRESSION_CCITTFAX4);
        return path;
    }
};

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool popplerMissing()
{
    return QStandardPaths::findExecutable("pdfinfo").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty();
}

// The dark pixels of the PDF's first page, drawn at 30 DPI in grey.
int darkPixelsOf(const QString &pdf, int *total = nullptr)
{
    const QString base = QFileInfo(pdf).absolutePath() + "/" + QFileInfo(pdf).baseName() + "-page";
    run("pdftoppm", {"-gray", "-r", "30", "-singlefile", pdf, base});
    QImage page(base + ".pgm");
    if (total)
        *total = page.width() * page.height();
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    return dark;
}

QAction *menuItem(QMainWindow &window, const QString &text)
{
    for (QAction *top : window.menuBar()->actions())
        for (QAction *a : top->menu()->actions())
            if (a->text() == text)
                return a;
    return nullptr;
}

} // namespace

TEST_F(PagelensWindow, MenusInOrderWithTheirShortcuts)
{
    const auto window = open({});
    QStringList seen;
    const std::function<void(QMenu *, const QString &)> walk = [&](QMenu *menu, const QString &indent) {
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            seen << indent + a->text() + (a->shortcut().isEmpty() ? "" : " " + a->shortcut().toString());
            if (a->menu())
                walk(a->menu(), indent + "  ");
        }
    };
    for (QAction *top : window->menuBar()->actions()) {
        seen << top->text();
        walk(top->menu(), "  ");
    }
    const QStringList expected{
        "ファイル(&F)", "  開く(&O) Ctrl+O", "  保存(&S) Ctrl+S", "  名前を付けて保存(&A)", "  印刷(&P)",
        "  印刷設定(&R)", "  終了(&E)", "編集(&E)", "  元に戻す(&Z) Ctrl+Z", "  コピー(&C) Ctrl+C",
        "  ペースト(&P) Ctrl+V", "表示(&V)", "  アンチエイリアス(&i)", "  中央寄せ(&C)", "  マウスモード(&M)",
        "    ドラッグ(&D)", "    範囲選択(&S)", "  実寸表示(&A)", "  全体表示(&F)", "  横幅全体表示(&W)",
        "  縦幅全体表示(&H)", "  ページ全体表示(&P)", "イメージ(&I)", "  回転(&R)", "    &90度回転",
        "    &180度回転", "    &270度回転", "    角度指定(&A)", "  反転(&F)", "    水平(&H)", "    垂直(&V)",
        "  色の反転(&N)", "  リサイズ(&Z)"};
    EXPECT_EQ(seen, expected);
    // Without a picture only opening and the set-up are offered.
    EXPECT_FALSE(window->SaveBtn->isEnabled());
    EXPECT_FALSE(window->spbp90->isEnabled());
    EXPECT_FALSE(window->sbtnNext->isEnabled());
    EXPECT_EQ(window->windowTitle(), "Pagelens");
}

TEST_F(PagelensWindow, OpensPagesAndKeepsItsState)
{
    const QString path = drawing(12);
    {
        const auto window = open({path});
        window->show();
        QApplication::processEvents();
        EXPECT_EQ(window->windowTitle(), "Pagelens -  " + path);
        EXPECT_EQ(window->lbALLPage->text(), "/12");
        EXPECT_EQ(window->PageEdit->maximum(), 12);
        EXPECT_TRUE(window->PageEdit->wrapping());
        EXPECT_TRUE(window->SaveBtn->isEnabled());
        window->PageEdit->setValue(2);
        EXPECT_TRUE(sameBilevel(window->imageBox()->picture(), bilevelPage(400, 300, 2)));
        // Typed with a thousands separator, as the page field allows.
        window->PageEdit->findChild<QLineEdit *>()->setText("1,1");
        window->PageEdit->interpretText();
        EXPECT_EQ(window->controller().Page, 11);
        // Beyond the last page, or no number: the field keeps its page.
        for (const char *text : {"99", "x", ""}) {
            window->PageEdit->findChild<QLineEdit *>()->setText(text);
            window->PageEdit->interpretText();
            EXPECT_EQ(window->controller().Page, 11) << text;
        }
        // Up from the last page wraps to the first.
        window->PageEdit->setValue(12);
        window->PageEdit->stepUp();
        EXPECT_EQ(window->controller().Page, 1);
        window->resize(640, 400);
        window->move(10, 20);
        window->close();
    }
    const platform::IniFile ini(dir + "/NOVARI CORP/Pagelens/Pagelens.ini");
    EXPECT_EQ(ini.readString("STATUS", "Width", ""), "640");
    EXPECT_EQ(ini.readString("STATUS", "FIniDir", ""), dir);
    EXPECT_TRUE(ui.messages().isEmpty());
}

// At the default size, with a multi-page drawing of a /DISP list shown,
// every control of the tool bar shows in its row (none behind the
// extension button), and the two sizes stand a blank apart.
TEST_F(PagelensWindow, EveryToolBarControlShowsAtTheDefaultSize)
{
    const auto window = open({"/DISP", drawing(12), drawing(3)});
    window->show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return window->lbPage->text() == "P1"; }));
    QApplication::processEvents();
    ASSERT_EQ(window->size(), QSize(700, 480));
    EXPECT_EQ(window->XLbl->text(), "X: 400");
    EXPECT_EQ(window->lbALLPage->text(), "/12");
    // A selection across the drawing, as the selection label shows it.
    window->BandLabel->setText(TPagelensController::BandText(QRect(QPoint(100, 100), QPoint(399, 299))));
    QApplication::processEvents();
    QStringList hidden;
    int shown = 0;
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        auto *extension = bar->findChild<QToolButton *>("qt_toolbar_ext_button");
        EXPECT_FALSE(extension && extension->isVisible()) << bar->objectName().toStdString();
        for (QAction *a : bar->actions()) {
            QWidget *w = bar->widgetForAction(a);
            if (a->isSeparator() || !a->isVisible() || !w)
                continue; // the progress bar shows only while an edit runs
            ++shown;
            if (!w->isVisible() || w->geometry().right() >= bar->width())
                hidden << w->objectName();
        }
    }
    EXPECT_EQ(hidden, QStringList());
    // The file buttons, zoom, sizes and page; the views, list keys and labels.
    EXPECT_EQ(shown, 20);
    const int textEnd = window->XLbl->x() + window->XLbl->contentsMargins().left() +
                        window->XLbl->fontMetrics().horizontalAdvance(window->XLbl->text());
    const int textStart = window->YLbl->x() + window->YLbl->contentsMargins().left();
    EXPECT_GE(textStart - textEnd, window->YLbl->fontMetrics().horizontalAdvance(u' '));
}

// A large drawing fitted into the window goes below 5 %: the zoom field shows
// that zoom, and a zoom of 5 % or more typed in still works.
TEST_F(PagelensWindow, TheZoomFieldShowsZoomsBelowFivePercent)
{
    const QString path = drawing(1, QSize(12000, 200));
    const auto window = open({path});
    window->resize(400, 300);
    window->show();
    QApplication::processEvents();
    const double zoom = window->imageBox()->zoom();
    ASSERT_LT(zoom, 4.5) << "the fit should go below 5 %";
    EXPECT_EQ(window->ZoomEdit->value(), std::max(1, int(std::lround(zoom))));
    EXPECT_EQ(window->ZoomEdit->text(), QString::number(window->ZoomEdit->value()) + "%");
    window->ZoomEdit->setValue(50);
    EXPECT_DOUBLE_EQ(window->imageBox()->zoom(), 50.0);
    EXPECT_EQ(window->ZoomEdit->minimum(), 5);
}

TEST_F(PagelensWindow, PrintsOnePageToPdf)
{
    if (popplerMissing())
        GTEST_SKIP() << "poppler-utils are not installed";
    const auto window = open({drawing(1)});
    const QString pdf = dir + "/out.pdf";
    window->printer().setOutputFormat(QPrinter::PdfFormat);
    window->printer().setOutputFileName(pdf);
    window->controller().PrintMenuClick(false);
    ASSERT_TRUE(ui.messages().isEmpty()) << ui.messages().value(0).text.toStdString();
    const QString info = run("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Pagelens\\n"))) << info.toStdString();
    // The drawing's frame is on the page: dark pixels where it stands, the
    // rest white.
    int total = 0;
    const int dark = darkPixelsOf(pdf, &total);
    ASSERT_GT(total, 0);
    EXPECT_GT(dark, 20);
    EXPECT_LT(dark, total / 4);
    // The 1-bit page went into the PDF as 1 bit per pixel, not widened.
    const QStringList images = run("pdfimages", {"-list", pdf}).split('\n').mid(2);
    ASSERT_FALSE(images.isEmpty());
    const QStringList columns = images[0].split(' ', Qt::SkipEmptyParts);
    ASSERT_GE(columns.size(), 8) << images[0].toStdString();
    EXPECT_EQ(columns[3], "400");
    EXPECT_EQ(columns[7], "1") << images[0].toStdString();
}

// A print that failed leaves nothing behind: 印刷設定 then chooses a PDF
// file, and the next 印刷 writes the page there. The box said why the first
// one failed.
TEST_F(PagelensWindow, AfterAFailedPrintThePrintSetupChoosesTheNextPrint)
{
    if (popplerMissing())
        GTEST_SKIP() << "poppler-utils are not installed";
    const auto window = open({drawing(1)});
    window->show();
    QApplication::processEvents();
    const auto print = [&] {
        ui.queueDialogAnswer([](QDialog &options) { options.findChild<QPushButton *>("btnOK")->click(); });
        window->PrintBtn->click();
    };

    // No printer set up: Qt then prints to a PDF without a file, which
    // refuses the job (and kept Qt's printer in the job for good).
    window->printer().setOutputFormat(QPrinter::PdfFormat);
    print();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, "印刷を開始できません：プリンターが設定されていません。「印刷設定」でプリンターか"
                                     "「PDF ファイルに出力」を選んでください。");

    const QString pdf = dir + "/chosen.pdf";
    ui.queueDialogAnswer([&](QDialog &setup) {
        setup.show(); // Qt fills in the printers as it shows the dialog
        auto *printers = setup.findChild<QComboBox *>("printers");
        auto *file = setup.findChild<QLineEdit *>("filename");
        auto *buttons = setup.findChild<QDialogButtonBox *>();
        ASSERT_TRUE(printers && file && buttons);
        // The PDF file comes last in Qt's list.
        printers->setCurrentIndex(printers->count() - 1);
        file->setText(pdf);
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    QAction *setup = menuItem(*window, "印刷設定(&R)");
    ASSERT_TRUE(setup);
    setup->trigger();

    print();
    ASSERT_EQ(ui.messages().size(), 1) << ui.messages().last().text.toStdString();
    EXPECT_TRUE(run("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
    EXPECT_GT(darkPixelsOf(pdf), 20);
}

TEST_F(PagelensWindow, QuickSelectionAndDrag)
{
    const auto window = open({drawing(1, QSize(1200, 900))});
    window->resize(500, 400);
    window->show();
    QApplication::processEvents();
    TImageView *box = window->imageBox();
    box->fit(TFitMode::Actual);
    box->setCentred(false);
    box->setMouseMode(TImageView::MouseMode::Select);
    QWidget *vp = box->viewport();
    ui.queueAnswer(platform::MessageAnswer::Yes);
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseMove(vp, QPoint(60, 50));
    EXPECT_EQ(window->BandLabel->text(), "(10,20),(60,50)");
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(60, 50));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(50, 30));

    // Drag: the picture follows the hand.
    box->setMouseMode(TImageView::MouseMode::Drag);
    EXPECT_EQ(vp->cursor().shape(), Qt::OpenHandCursor);
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(vp->cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseMove(vp, QPoint(170, 180));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(170, 180));
    EXPECT_EQ(box->horizontalScrollBar()->value(), 30);
    EXPECT_EQ(box->verticalScrollBar()->value(), 20);
    EXPECT_EQ(vp->cursor().shape(), Qt::OpenHandCursor);
}

// No dialog of the viewer has a button that Enter presses: the print
// options, the size and the batch print take OK or キャンセル by a click or
// Space only.
TEST_F(PagelensWindow, NoDialogHasAButtonThatEnterPresses)
{
    const auto window = open({drawing(1)});
    window->show();
    QApplication::processEvents();
    const struct {
        const char *name;
        std::function<void()> open;
    } dialogs[] = {
        {"print options", [&] { window->controller().PrintMenuClick(true); }},
        {"size", [&] { window->controller().ResizeMenuClick(); }},
    };
    for (const auto &d : dialogs) {
        QStringList enter{"<not shown>"};
        ui.queueDialogAnswer([&](QDialog &dialog) {
            dialog.show();
            QApplication::processEvents();
            enter = testsupport::EnterButtons(dialog);
            dialog.reject();
        });
        d.open();
        EXPECT_EQ(enter, QStringList()) << d.name;
    }
    TfrmPrint batch([](const QString &) {});
    batch.show();
    EXPECT_EQ(testsupport::EnterButtons(batch), QStringList());
}

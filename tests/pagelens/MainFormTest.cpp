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
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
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
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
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
    run("pdftoppm", {"-gray", "-r", "30", "-singlefile", pdf, dir + "/page"});
    QImage page(dir + "/page.pgm");
    ASSERT_FALSE(page.isNull());
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20);
    EXPECT_LT(dark, page.width() * page.height() / 4);
    // The 1-bit page went into the PDF as 1 bit per pixel, not widened.
    const QStringList images = run("pdfimages", {"-list", pdf}).split('\n').mid(2);
    ASSERT_FALSE(images.isEmpty());
    const QStringList columns = images[0].split(' ', Qt::SkipEmptyParts);
    ASSERT_GE(columns.size(), 8) << images[0].toStdString();
    EXPECT_EQ(columns[3], "400");
    EXPECT_EQ(columns[7], "1") << images[0].toStdString();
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

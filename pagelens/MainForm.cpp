/*
 * Builds the main window around an image view, two rows of tool bar controls and a menu bar, with
 * every command forwarded to a TPagelensController. The window implements the controller's view
 * interface, and the controller calls back into it to show pictures, page numbers and progress,
 * and to ask for angles, sizes and print options. The widgets are built first, then the controller
 * with its context, then the signal connections. Next the saved window state is read and the
 * controller is started. Closing asks the controller first and then writes the window state back
 * to the settings file.
 */
#include "pagelens/MainForm.h"

#include "pagelens/BatchPrintForm.h"
#include "pagelens/ImageView.h"
#include "pagelens/PrintOptionForm.h"
#include "pagelens/WindowState.h"
#include "platform/IniFile.h"
#include "platform/UserInterface.h"
#include "shared/text/CommMessages.h"
#include "shared/text/CommWait.h"
#include "shared/widgets/DialogKeys.h"
#include "shared/widgets/ScreenCursors.h"

#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFormLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPrintDialog>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {
// The smallest zoom the field takes from the user, in percent.
constexpr int kMinTypedZoom = 5;
} // namespace

QValidator::State TPageSpinBox::validate(QString &text, int &) const
{
    // Commas and blanks are stripped first, so "1,024" reads as 1024. Any other non-digit makes
    // the text Invalid, and that keystroke is refused.
    QString digits = text;
    digits.remove(u',').remove(u' ');
    // An empty field is allowed while typing, but it is not accepted.
    if (digits.isEmpty())
        return QValidator::Intermediate;
    for (QChar c : digits)
        if (!c.isDigit())
            return QValidator::Invalid;
    // A page beyond the file is never taken: the field goes back.
    const std::optional<int> page = TPagelensController::PageNumberOf(digits);
    // An empty result from PageNumberOf is treated like an out-of-range page.
    return page && *page >= minimum() && *page <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

int TPageSpinBox::valueFromText(const QString &text) const
{
    // A text PageNumberOf cannot read keeps the current page.
    return TPagelensController::PageNumberOf(text).value_or(value());
}

// fileDialogs_ starts by pointing at qtDialogs_, which is declared earlier and so is already
// constructed.
TfrmMain::TfrmMain(const TfrmMainOptions &options, QWidget *parent)
    : QMainWindow(parent), settingsFolder_(options.settingsFolder), qtDialogs_(this), fileDialogs_(&qtDialogs_)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Pagelens"));
    // The drag mode's hands, and the pointing hand as cursor 1.
    SetScreenCursor(100, LoadCursorResource(QStringLiteral("HANDOPENEDCURSOR")));
    SetScreenCursor(101, LoadCursorResource(QStringLiteral("HANDCLOSEDCURSOR")));
    SetScreenCursor(1, LoadCursorResource(QStringLiteral("HANDCURSOR")));

    // Created before the menus, which read its anti-alias, centring and mouse mode for their
    // initial checks.
    ImageScrollBox = new TImageView(this);
    setCentralWidget(ImageScrollBox);
    buildToolBar();
    buildMenus();

    TPagelensContext context;
    // The controller reaches dialogs, clipboard, printer and waiting only through this context.
    // setPrintPort and setFileDialogs replace entries in it later.
    context.fileDialogs = fileDialogs_;
    context.clipboard = &clipboard_;
    context.printer = &printPort_;
    context.wait = [](int ms) { WaitWithMessages(ms); };
    context.limits = options.limits;
    // The controller is created before the connections and fit calls below, which use it.
    controller_ = std::make_unique<TPagelensController>(*this, std::move(context));

    connect(ImageScrollBox, &TImageView::zoomChanged, this, [this](double percent) {
        // Blocked so that setValue does not emit valueChanged, which would call setZoom and end
        // the current fit mode.
        const QSignalBlocker block(ZoomEdit);
        // A fit of a large picture may go below the field's 5 %: the field
        // shows it all the same (typed zooms still start at 5 %).
        const int shown = std::max(1, int(std::lround(percent)));
        // For example, a fit at 3.4 % shows 3, and the minimum drops to 3 so that setValue is not
        // clamped up to 5.
        ZoomEdit->setMinimum(std::min(kMinTypedZoom, shown));
        ZoomEdit->setValue(shown);
    });
    connect(ImageScrollBox, &TImageView::selectionChanged, this,
            [this](const QRect &r) { BandLabel->setText(TPagelensController::BandText(r)); });
    connect(ImageScrollBox, &TImageView::selectionFinished, this,
            [this](const QRect &r) { controller_->SelectionFinished(r); });
    // Paste follows the clipboard.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { updateActions(); });

    // Creates the settings folder so that the save at close has a place to write the ini file.
    QDir().mkpath(settingsFolder_);
    TWindowState state;
    try {
        const platform::IniFile ini(PagelensIniPath(settingsFolder_));
        state = LoadWindowState(ini);
    } catch (const std::exception &e) {
        ShowErrorMessage(ErrorMessageOf(e));
    }
    move(state.normal.topLeft());
    // At least 200×150, so a tiny saved size still gives a usable window.
    resize(state.normal.size().expandedTo(QSize(200, 150)));
    if (state.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    // FitWidth is set before Start, so the first picture Start shows is already fitted.
    ImageScrollBox->fit(TFitMode::FitWidth);
    controller_->Start(options.args, state.lastFolder);
    // Brings the controls in line with whether Start left a picture loaded.
    updateActions();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::setPrintPort(TPrintPort *port)
{
    // A null port restores the window's own printer port.
    controller_->context().printer = port ? port : &printPort_;
}

void TfrmMain::setFileDialogs(brixo::IFileDialogs *dialogs)
{
    // Both the window's pointer and the controller's context are updated, so the two always agree.
    // A null pointer restores the Qt dialogs.
    fileDialogs_ = dialogs ? dialogs : &qtDialogs_;
    controller_->context().fileDialogs = fileDialogs_;
}

void TfrmMain::buildToolBar()
{
    // Two rows, so that every control shows in the default 700 pixels: the
    // file commands with the zoom, size and page fields, then the views, the
    // list keys and the selection.
    const auto row = [this](const char *name) {
        // Each call adds a fixed, named tool bar, which becomes one row.
        auto *b = addToolBar(QString::fromLatin1(name));
        b->setObjectName(QString::fromLatin1(name));
        b->setMovable(false);
        return b;
    };
    QToolBar *bar = row("TopPanel");
    // Captures bar by reference, so each button goes into whichever row bar points at when it is
    // called. bar is switched to the second row further down.
    const auto button = [&](const char *name, const QString &text, const QString &hint, QStyle::StandardPixmap icon,
                            const std::function<void()> &slot) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        // SP_CustomBase serves as the marker for a text-only button.
        if (icon != QStyle::SP_CustomBase)
            b->setIcon(style()->standardIcon(icon));
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    OpenBtn = button("OpenBtn", QStringLiteral("開く"), QStringLiteral("開く"), QStyle::SP_DialogOpenButton,
                     [this] { controller_->OpenMenuClick(); });
    SaveBtn = button("SaveBtn", QStringLiteral("保存"), QStringLiteral("保存"), QStyle::SP_DialogSaveButton,
                     [this] { controller_->SaveMenuClick(); });
    CopyBtn = button("CopyBtn", QStringLiteral("コピー"), QStringLiteral("コピー"), QStyle::SP_CustomBase,
                     [this] { controller_->CopyMenuClick(); });
    PasteBtn = button("PasteBtn", QStringLiteral("貼り付け"), QStringLiteral("貼り付け"), QStyle::SP_CustomBase,
                      [this] { controller_->PasteMenuClick(); });
    PrintBtn = button("PrintBtn", QStringLiteral("印刷"), QStringLiteral("印刷"), QStyle::SP_CustomBase,
                      [this] { controller_->PrintMenuClick(true); });
    bar->addSeparator();
    ZoomEdit = new QSpinBox(bar);
    ZoomEdit->setObjectName(QStringLiteral("ZoomEdit"));
    // Typed zooms run from kMinTypedZoom to 999 %. The zoomChanged handler may lower the minimum
    // for fits.
    ZoomEdit->setRange(kMinTypedZoom, 999);
    ZoomEdit->setValue(100);
    ZoomEdit->setSuffix(QStringLiteral("%"));
    // Without keyboard tracking, valueChanged fires on Enter, on focus loss or on the arrows, not
    // on each digit. Typing 150 therefore does not zoom to 1 % and then 15 % first.
    ZoomEdit->setKeyboardTracking(false);
    // A zoom from the field goes through setZoom, which ends any fit mode.
    connect(ZoomEdit, &QSpinBox::valueChanged, this, [this](int v) { ImageScrollBox->setZoom(v); });
    bar->addWidget(ZoomEdit);
    XLbl = new QLabel(bar);
    XLbl->setObjectName(QStringLiteral("XLbl"));
    YLbl = new QLabel(bar);
    YLbl->setObjectName(QStringLiteral("YLbl"));
    // "X: 400 Y: 300": a blank's width before each size.
    for (QLabel *size : {XLbl, YLbl})
        size->setContentsMargins(size->fontMetrics().horizontalAdvance(u' '), 0, 0, 0);
    bar->addWidget(XLbl);
    bar->addWidget(YLbl);
    bar->addSeparator();
    PageEdit = new TPageSpinBox(bar);
    PageEdit->setObjectName(QStringLiteral("PageEdit"));
    // A single page until setPageControl gives the real count.
    PageEdit->setRange(1, 1);
    // Stepping past the last page goes to the first, and the reverse.
    PageEdit->setWrapping(true);
    PageEdit->setKeyboardTracking(false);
    // Wide enough for five digits, plus room for the arrows.
    PageEdit->setMinimumWidth(PageEdit->fontMetrics().horizontalAdvance(QStringLiteral("99999")) + 30);
    connect(PageEdit, &QSpinBox::valueChanged, this, [this](int v) { controller_->PageEditChange(v); });
    bar->addWidget(PageEdit);
    lbALLPage = new QLabel(QStringLiteral("/1"), bar);
    lbALLPage->setObjectName(QStringLiteral("lbALLPage"));
    bar->addWidget(lbALLPage);
    // Makes the next tool bar start a new row.
    addToolBarBreak();
    bar = row("ViewPanel");
    const auto none = QStyle::SP_CustomBase;
    spbJitu = button("spbJitu", QStringLiteral("実"), QStringLiteral("実寸表示"), none,
                     [this] { fit(TFitMode::Actual); });
    spbZen = button("spbZen", QStringLiteral("全"), QStringLiteral("全体表示"), none,
                    [this] { fit(TFitMode::FullPage); });
    spbYoko = button("spbYoko", QStringLiteral("横"), QStringLiteral("横幅全体表示"), none,
                     [this] { fit(TFitMode::FitWidth); });
    spbTate = button("spbTate", QStringLiteral("縦"), QStringLiteral("縦幅全体表示"), none,
                     [this] { fit(TFitMode::FitHeight); });
    // −90 is passed to the controller as a 270-degree rotation.
    spbm90 = button("spbm90", QStringLiteral("-90"), QStringLiteral("-90"), none, [this] { controller_->Rotate(270); });
    spbp90 = button("spbp90", QStringLiteral("+90"), QStringLiteral("+90"), none, [this] { controller_->Rotate(90); });
    bar->addSeparator();
    sbtnPrior = button("sbtnPrior", QStringLiteral("←"), QStringLiteral("前"), none,
                       [this] { controller_->sbtnPriorClick(); });
    sbtnNext = button("sbtnNext", QStringLiteral("→"), QStringLiteral("次"), none,
                      [this] { controller_->sbtnNextClick(); });
    // The list buttons stay off until setListControls enables them.
    sbtnPrior->setEnabled(false);
    sbtnNext->setEnabled(false);
    lbPage = new QLabel(bar);
    lbPage->setObjectName(QStringLiteral("lbPage"));
    bar->addWidget(lbPage);
    bar->addSeparator();
    BandLabel = new QLabel(bar);
    BandLabel->setObjectName(QStringLiteral("BandLabel"));
    bar->addWidget(BandLabel);
    ProgressBar = new QProgressBar(bar);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setMaximumWidth(160);
    // A widget in a tool bar is hidden through the action returned here, so setProgress toggles
    // this action, not the bar.
    progressAction_ = bar->addWidget(ProgressBar);
    progressAction_->setVisible(false);
}

QAction *TfrmMain::addItem(QMenu *menu, const QString &text, const QKeySequence &key,
                           const std::function<void()> &slot)
{
    QAction *a = menu->addAction(text);
    // An empty sequence leaves the action without a shortcut.
    if (!key.isEmpty())
        a->setShortcut(key);
    connect(a, &QAction::triggered, this, slot);
    return a;
}

void TfrmMain::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    addItem(file, QStringLiteral("開く(&O)"), QKeySequence(QStringLiteral("Ctrl+O")),
            [this] { controller_->OpenMenuClick(); });
    QAction *save = addItem(file, QStringLiteral("保存(&S)"), QKeySequence(QStringLiteral("Ctrl+S")),
                            [this] { controller_->SaveMenuClick(); });
    QAction *saveAs = addItem(file, QStringLiteral("名前を付けて保存(&A)"), {}, [this] { controller_->SaveAsMenuClick(); });
    QAction *print = addItem(file, QStringLiteral("印刷(&P)"), {}, [this] { controller_->PrintMenuClick(true); });
    addItem(file, QStringLiteral("印刷設定(&R)"), {}, [this] { PrintSetupMenuClick(); });
    addItem(file, QStringLiteral("終了(&E)"), {}, [this] { close(); });

    QMenu *edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    undoAction_ = addItem(edit, QStringLiteral("元に戻す(&Z)"), QKeySequence(QStringLiteral("Ctrl+Z")),
                          [this] { controller_->UndoMenuClick(); });
    QAction *copy = addItem(edit, QStringLiteral("コピー(&C)"), QKeySequence(QStringLiteral("Ctrl+C")),
                            [this] { controller_->CopyMenuClick(); });
    pasteAction_ = addItem(edit, QStringLiteral("ペースト(&P)"), QKeySequence(QStringLiteral("Ctrl+V")),
                           [this] { controller_->PasteMenuClick(); });

    QMenu *view = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    antiAliasAction_ = addItem(view, QStringLiteral("アンチエイリアス(&i)"), {},
                               [this] { ImageScrollBox->setAntiAlias(antiAliasAction_->isChecked()); });
    antiAliasAction_->setCheckable(true);
    antiAliasAction_->setChecked(ImageScrollBox->antiAlias());
    centreAction_ = addItem(view, QStringLiteral("中央寄せ(&C)"), {},
                            [this] { ImageScrollBox->setCentred(centreAction_->isChecked()); });
    centreAction_->setCheckable(true);
    centreAction_->setChecked(ImageScrollBox->centred());
    QMenu *mouse = view->addMenu(QStringLiteral("マウスモード(&M)"));
    // The group is exclusive, so checking one mouse mode unchecks the other.
    auto *modes = new QActionGroup(this);
    dragAction_ = addItem(mouse, QStringLiteral("ドラッグ(&D)"), {},
                          [this] { ImageScrollBox->setMouseMode(TImageView::MouseMode::Drag); });
    selectAction_ = addItem(mouse, QStringLiteral("範囲選択(&S)"), {},
                            [this] { ImageScrollBox->setMouseMode(TImageView::MouseMode::Select); });
    for (QAction *a : {dragAction_, selectAction_}) {
        a->setCheckable(true);
        modes->addAction(a);
    }
    // The initial checks mirror the view's current mode.
    dragAction_->setChecked(ImageScrollBox->mouseMode() == TImageView::MouseMode::Drag);
    selectAction_->setChecked(!dragAction_->isChecked());
    QList<QAction *> fits;
    fits << addItem(view, QStringLiteral("実寸表示(&A)"), {}, [this] { fit(TFitMode::Actual); });
    fits << addItem(view, QStringLiteral("全体表示(&F)"), {}, [this] { fit(TFitMode::FullPage); });
    fits << addItem(view, QStringLiteral("横幅全体表示(&W)"), {}, [this] { fit(TFitMode::FitWidth); });
    fits << addItem(view, QStringLiteral("縦幅全体表示(&H)"), {}, [this] { fit(TFitMode::FitHeight); });
    fits << addItem(view, QStringLiteral("ページ全体表示(&P)"), {}, [this] { fit(TFitMode::FitPage); });

    QMenu *image = menuBar()->addMenu(QStringLiteral("イメージ(&I)"));
    QMenu *rotate = image->addMenu(QStringLiteral("回転(&R)"));
    QList<QAction *> edits;
    edits << addItem(rotate, QStringLiteral("&90度回転"), {}, [this] { controller_->Rotate(90); });
    edits << addItem(rotate, QStringLiteral("&180度回転"), {}, [this] { controller_->Rotate(180); });
    edits << addItem(rotate, QStringLiteral("&270度回転"), {}, [this] { controller_->Rotate(270); });
    edits << addItem(rotate, QStringLiteral("角度指定(&A)"), {}, [this] { controller_->RotateByAngle(); });
    QMenu *flip = image->addMenu(QStringLiteral("反転(&F)"));
    edits << addItem(flip, QStringLiteral("水平(&H)"), {}, [this] { controller_->Flip(true); });
    edits << addItem(flip, QStringLiteral("垂直(&V)"), {}, [this] { controller_->Flip(false); });
    edits << addItem(image, QStringLiteral("色の反転(&N)"), {}, [this] { controller_->Negative(); });
    edits << addItem(image, QStringLiteral("リサイズ(&Z)"), {}, [this] { controller_->ResizeMenuClick(); });
    // These actions need a picture and are switched as a group by updateActions. Open, print
    // setup, exit, undo and paste are not among them, and undo and paste are handled on their own.
    pictureActions_ << save << saveAs << print << copy << fits << edits;
}

void TfrmMain::setCaption(const QString &text)
{
    setWindowTitle(text);
}

void TfrmMain::showPicture(const QImage &picture)
{
    ImageScrollBox->setPicture(picture);
    // The labels show the new picture's size in pixels.
    XLbl->setText(QStringLiteral("X: %1").arg(picture.width()));
    YLbl->setText(QStringLiteral("Y: %1").arg(picture.height()));
}

void TfrmMain::setPageControl(int page, int pageCount)
{
    // Blocked so that the new range and value do not emit valueChanged and call back into
    // PageEditChange.
    const QSignalBlocker block(PageEdit);
    // At least 1, so a zero page count still gives a valid range, while the label shows the raw
    // count, for example "/0".
    PageEdit->setRange(1, qMax(1, pageCount));
    PageEdit->setValue(page);
    lbALLPage->setText(QStringLiteral("/") + QString::number(pageCount));
}

void TfrmMain::setListControls(bool enabled)
{
    sbtnPrior->setEnabled(enabled);
    sbtnNext->setEnabled(enabled);
}

void TfrmMain::setListLabel(const QString &text)
{
    lbPage->setText(text);
}

void TfrmMain::fit(TFitMode mode)
{
    ImageScrollBox->fit(mode);
}

void TfrmMain::setProgress(int percent)
{
    // 100 or more hides the bar, and any lower value shows it.
    const bool show = percent < 100;
    progressAction_->setVisible(show);
    if (show) {
        ProgressBar->setValue(percent);
        // The bar is drawn while the transform runs on this thread.
        ProgressBar->repaint();
    }
}

void TfrmMain::updateActions()
{
    // A missing controller_ counts as no picture, no paste and no undo.
    const bool picture = controller_ && controller_->hasPicture();
    for (QAction *a : std::as_const(pictureActions_))
        a->setEnabled(picture);
    // The tool buttons are not actions, so they are enabled separately from pictureActions_.
    for (QWidget *w : {static_cast<QWidget *>(CopyBtn), static_cast<QWidget *>(SaveBtn),
                       static_cast<QWidget *>(PrintBtn), static_cast<QWidget *>(spbJitu),
                       static_cast<QWidget *>(spbZen), static_cast<QWidget *>(spbYoko),
                       static_cast<QWidget *>(spbTate), static_cast<QWidget *>(spbm90),
                       static_cast<QWidget *>(spbp90)})
        w->setEnabled(picture);
    // Also re-run whenever the clipboard changes, through the connection in the constructor.
    const bool paste = controller_ && controller_->canPaste();
    pasteAction_->setEnabled(paste);
    PasteBtn->setEnabled(paste);
    undoAction_->setEnabled(controller_ && controller_->canUndo());
}

std::optional<QString> TfrmMain::inputAngle(const QString &defaultText)
{
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("RotateAngleDialog"));
    dialog.setWindowTitle(QStringLiteral("回転"));
    dialog.setLabelText(QStringLiteral("回転角度を指定してください。"));
    dialog.setTextValue(defaultText);
    // Anything but Accepted is reported as no input.
    if (platform::UserInterface::current().runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QSize> TfrmMain::inputSize(QSize current)
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("ResizeDialog"));
    dialog.setWindowTitle(QStringLiteral("リサイズ"));
    auto *layout = new QFormLayout(&dialog);
    auto *width = new QSpinBox(&dialog);
    width->setObjectName(QStringLiteral("edWidth"));
    auto *height = new QSpinBox(&dialog);
    height->setObjectName(QStringLiteral("edHeight"));
    for (QSpinBox *s : {width, height})
        s->setRange(1, 65535);
    width->setValue(current.width());
    height->setValue(current.height());
    layout->addRow(QStringLiteral("幅："), width);
    layout->addRow(QStringLiteral("高さ："), height);
    layout->addRow(OkCancelRow(dialog));
    if (platform::UserInterface::current().runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return QSize(width->value(), height->value());
}

std::optional<TPrintOptions> TfrmMain::askPrintOptions()
{
    TPrintOptionForm form(this);
    if (platform::UserInterface::current().runDialog(form) != QDialog::Accepted)
        return std::nullopt;
    return form.options();
}

void TfrmMain::runBatchDialog(const QString &batchPath)
{
    TfrmPrint dialog([this](const QString &path) { controller_->PrintFileForBatch(path); }, this);
    // The batch path is set on the dialog's run data before the dialog is shown.
    dialog.run().BatchPath = batchPath;
    platform::UserInterface::current().runDialog(dialog);
}

void TfrmMain::closeWindow()
{
    // Deferred until the event loop runs again, so the caller returns before the window closes.
    QTimer::singleShot(0, this, &QWidget::close);
}

void TfrmMain::PrintSetupMenuClick()
{
    // The dialog edits the print port's printer directly, and the next print uses it.
    QPrintDialog dialog(&printPort_.printer(), this);
    dialog.setWindowTitle(QStringLiteral("印刷設定"));
    platform::UserInterface::current().runDialog(dialog);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // shown_ makes FormShow run only on the first show. FormActivate is queued so that it runs
    // after this show event has finished.
    if (shown_)
        return;
    shown_ = true;
    controller_->FormShow();
    QTimer::singleShot(0, this, [this] { controller_->FormActivate(); });
}

void TfrmMain::SaveWindowStateNow()
{
    TWindowState state;
    state.maximized = isMaximized();
    state.normal = QRect(pos(), size());
    state.lastFolder = controller_->LastFolder;
    try {
        platform::IniFile ini(PagelensIniPath(settingsFolder_));
        SaveWindowState(ini, state);
        // Writes the ini file to disk. Any failure is shown, and the close still goes ahead.
        ini.updateFile();
    } catch (const std::exception &e) {
        ShowErrorMessage(ErrorMessageOf(e));
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // When the controller refuses, the event is ignored, the window stays open and no state is
    // saved.
    if (!controller_->FormCloseQuery()) {
        event->ignore();
        return;
    }
    SaveWindowStateNow();
    QMainWindow::closeEvent(event);
}

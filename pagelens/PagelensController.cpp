/*
 * Drives the viewer's main window through the TPagelensView interface. Start records the command
 * line in mode fields, FormActivate runs that mode once (list browsing, display, print-all or
 * batch), and FormShow applies a pending quarter turn. Opening keeps the TImageDoc in doc_, while
 * Picture holds the shown and possibly edited page and UndoImage holds the picture before the last
 * change. Edits go through apply, which sets Changed, and ConfirmSaveChanges guards the paging,
 * opening, pasting and closing steps that would drop unsaved changes. Saving goes through writeTo,
 * which may make the written file the new page source; printing takes the shown page from Picture
 * and the other pages from doc_.
 */
#include "pagelens/PagelensController.h"

#include "pagelens/ImageOps.h"
#include "pagelens/ImageSave.h"
#include "platform/IniFile.h"
#include "platform/UserInterface.h"
#include "shared/text/CommMessages.h"

#include <QFileInfo>

namespace {

// Put before the opened path in the window caption; after Save As the caption is the bare file
// name, without this prefix.
const QString kCaptionPrefix = QStringLiteral("Pagelens -  ");

// Shows a message with the fixed caption and returns the button pressed; callers test for Yes and
// treat any other answer as a refusal.
platform::MessageAnswer ask(platform::MessageKind kind, const QString &text, platform::MessageButtons buttons)
{
    platform::MessageRequest request;
    request.kind = kind;
    request.caption = QStringLiteral("Pagelens");
    request.text = text;
    request.buttons = buttons;
    return platform::UserInterface::current().showMessage(request);
}

} // namespace

TPagelensController::TPagelensController(TPagelensView &view, TPagelensContext context)
    : view_(view), context_(std::move(context))
{
}

TPagelensController::~TPagelensController() = default;

// Only records what the command line asks for, and the work runs later in FormActivate or
// FormShow; File mode is the one case that opens at once.
void TPagelensController::Start(const QStringList &args, const QString &lastFolder)
{
    LastFolder = lastFolder;
    const TCommandLine line = ParseCommandLine(args);
    switch (line.mode) {
    case TStartMode::Batch:
        BatchFile = line.batchFile;
        break;
    case TStartMode::PrintAll:
    case TStartMode::Display:
        FileList = line.files;
        DispMode = line.mode == TStartMode::Display;
        PrintAllMode = !DispMode;
        break;
    case TStartMode::List:
        ListMode = true;
        ListFile = line.listFile;
        // A missing list file leaves listIni_ null and ListCount at 0, so the list shows nothing
        // and the prior and next buttons do nothing.
        if (!ListFile.isEmpty() && QFileInfo(ListFile).isFile()) {
            try {
                listIni_ = std::make_unique<platform::IniFile>(ListFile);
                // A negative CNT is clamped to 0.
                ListCount = qMax(0, listIni_->readInteger(QStringLiteral("DATA"), QStringLiteral("CNT"), 0));
            } catch (const std::exception &e) {
                ShowErrorMessage(ErrorMessageOf(e));
            }
        }
        break;
    case TStartMode::File:
        try {
            OpenImageFile(line.file);
            // RotateOnShow is set only when the open succeeded, because a throw skips this line.
            RotateOnShow = line.yoko;
        } catch (const std::exception &e) {
            ShowErrorMessage(ErrorMessageOf(e));
        }
        break;
    case TStartMode::None:
        break;
    }
}

void TPagelensController::FormShow()
{
    // The turn goes through apply like any edit; clearing Changed afterwards keeps the close query
    // from asking about it.
    if (RotateOnShow)
        Rotate(90);
    view_.fit(TFitMode::FitWidth);
    Changed = false;
}

void TPagelensController::FormActivate()
{
    // Activation repeats each time the window regains focus; activated_ makes the mode run only
    // the first time.
    if (activated_)
        return;
    activated_ = true;
    if (ListMode) {
        view_.setListControls(true);
        ListIndex = 0;
        showList();
        return;
    }
    // The batch dialog runs only while a batch file is given and not yet done; otherwise display
    // or print-all mode takes over.
    if (BatchFile.isEmpty() || BatchDone) {
        if (DispMode && !FileList.isEmpty()) {
            view_.setListControls(true);
            ListIndex = 0;
            showList();
        } else if (PrintAllMode) {
            // Each file is opened, fitted and printed with the default options, which cover all of
            // its pages. A failing file is reported and the loop goes on, pausing one second
            // between files when a wait function is set, and the window closes at the end.
            for (const QString &path : std::as_const(FileList)) {
                try {
                    OpenImageFile(path);
                    view_.fit(TFitMode::FullPage);
                    PrintPages(TPrintOptions());
                } catch (const std::exception &e) {
                    ShowErrorMessage(ErrorMessageOf(e));
                }
                if (context_.wait)
                    context_.wait(1000);
            }
            view_.closeWindow();
        }
        return;
    }
    if (ask(platform::MessageKind::Information, QStringLiteral("一括印刷を実行します"),
            platform::MessageButtons::YesCancel) == platform::MessageAnswer::Yes) {
        view_.runBatchDialog(BatchFile);
        // On Cancel the batch is skipped, and activated_ keeps it from being offered again.
        BatchDone = true;
    }
}

bool TPagelensController::FormCloseQuery()
{
    return ConfirmSaveChanges();
}

// Opening and loading page 1, the steps that can throw, run before any field changes, so a failure
// leaves the previous document and picture in place.
void TPagelensController::OpenImageFile(const QString &path)
{
    platform::BusyCursor busy;
    TImageDoc doc = TImageDoc::Open(path, context_.limits);
    QImage first = doc.loadPage(1);
    view_.setCaption(kCaptionPrefix + path);
    doc_ = std::move(doc);
    Picture = std::move(first);
    UndoImage = QImage();
    PageCount = doc_.pageCount();
    Page = 1;
    view_.setPageControl(Page, PageCount);
    view_.showPicture(Picture);
    // A single-page file is saved back to its own path. With several pages SaveTarget stays empty,
    // so the next save goes to Save As, and PageSource keeps the path so other pages can be
    // loaded.
    SaveTarget = PageCount == 1 ? path : QString();
    PageSource = PageCount == 1 ? QString() : path;
    Changed = false;
    LastFolder = QFileInfo(path).absolutePath();
    // In display mode the caller fits the picture itself, as showList does with FullPage.
    if (!DispMode)
        view_.fit(TFitMode::FitWidth);
    view_.updateActions();
}

void TPagelensController::openShowingError(const QString &path)
{
    try {
        OpenImageFile(path);
    } catch (const std::exception &e) {
        ShowErrorMessage(ErrorMessageOf(e));
    }
}

// For "1,024 " the comma and spaces are dropped, giving 1024; "12a" fails toInt and gives nothing.
std::optional<int> TPagelensController::PageNumberOf(const QString &text)
{
    QString digits = text;
    digits.remove(u',').remove(u' ');
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

void TPagelensController::PageEditChange(int page)
{
    // Only multi-page documents have a PageSource, so a single-page file, a page out of range or
    // the page already shown does nothing.
    if (PageSource.isEmpty() || page < 1 || page > PageCount || page == Page)
        return;
    // Another page replaces the edited one: ask first, as opening does.
    if (!ConfirmSaveChanges()) {
        // After a cancel the page field goes back to the page still shown.
        view_.setPageControl(Page, PageCount);
        return;
    }
    // Saving inside ConfirmSaveChanges runs writeTo, which can change PageCount and switch to page
    // 1, so the request is checked again.
    if (page > PageCount || page == Page)
        return;
    try {
        QImage image = doc_.loadPage(page);
        Picture = std::move(image);
        Page = page;
        // The new page has no edits, and undo would bring back another page.
        UndoImage = QImage();
        Changed = false;
        view_.showPicture(Picture);
    } catch (const std::exception &e) {
        ShowErrorMessage(ErrorMessageOf(e));
    }
    // Also runs after a failed load, so the field shows the page that is still on screen.
    view_.setPageControl(Page, PageCount);
    view_.updateActions();
}

QString TPagelensController::listEntry(int index) const
{
    // List-file keys run from 1 to CNT under DATA, so index 0 reads key "1". An index out of range
    // gives an empty string in either mode.
    if (ListMode)
        return listIni_ ? listIni_->readString(QStringLiteral("DATA"), QString::number(index + 1), QString())
                        : QString();
    return FileList.value(index);
}

void TPagelensController::showList()
{
    const QString path = listEntry(ListIndex);
    // An empty entry (or a list without entries) shows nothing new.
    if (!path.isEmpty()) {
        openShowingError(path);
        view_.fit(TFitMode::FullPage);
    }
    // The label counts from 1 and is set even when nothing was opened.
    view_.setListLabel(QStringLiteral("P") + QString::number(ListIndex + 1));
}

void TPagelensController::sbtnPriorClick()
{
    const int count = ListMode ? ListCount : int(FileList.size());
    if (count <= 0 || !ConfirmSaveChanges())
        return;
    // Wraps from the first entry to the last; with 3 entries, index 0 becomes 2.
    ListIndex = ListIndex > 0 ? ListIndex - 1 : count - 1;
    showList();
}

void TPagelensController::sbtnNextClick()
{
    const int count = ListMode ? ListCount : int(FileList.size());
    if (count <= 0 || !ConfirmSaveChanges())
        return;
    // Wraps from the last entry back to index 0.
    ListIndex = ListIndex + 1 < count ? ListIndex + 1 : 0;
    showList();
}

void TPagelensController::OpenMenuClick()
{
    // Unsaved changes are asked about before the dialog opens, so a cancel there keeps the current
    // picture.
    if (!ConfirmSaveChanges() || !context_.fileDialogs)
        return;
    brixo::FileDialogOptions options;
    options.title = QStringLiteral("開く");
    options.filter = TImageDoc::ReadFilter();
    options.startDir = LastFolder;
    const QString path = context_.fileDialogs->openFile(options);
    if (!path.isEmpty())
        openShowingError(path);
}

bool TPagelensController::ConfirmSaveChanges()
{
    if (!Changed)
        return true;
    switch (ask(platform::MessageKind::Confirmation, QStringLiteral("画像が変更されています。保存しますか?"),
                platform::MessageButtons::YesNoCancel)) {
    case platform::MessageAnswer::Yes:
        // Yes counts as consent only if the save succeeds; a failed or cancelled save stops the
        // caller from going on.
        return SaveMenuClick();
    case platform::MessageAnswer::No:
        return true;
    default:
        return false;
    }
}

// SaveImagePages throws before any field changes, so a failed save leaves Changed set.
void TPagelensController::writeTo(const QString &target)
{
    platform::BusyCursor busy;
    TSaveRequest request;
    request.target = target;
    request.picture = Picture;
    request.shownPage = Page;
    request.pageSource = PageSource;
    request.pageCount = PageCount;
    SaveImagePages(request);
    // Paging switches to the written file only for a TIFF target holding a black-and-white picture
    // from a multi-page source; in every other case doc_ and PageSource stay as they were.
    const bool allPages = IsTiffName(target) && PixelFormatOf(Picture) == TPixelFormat::BlackWhite &&
                          PageCount > 1 && !PageSource.isEmpty();
    if (allPages) {
        // The written file now holds every page, edits included: page from it
        // from here on, so that a later save cannot bring back an old page.
        doc_ = TImageDoc::Open(target, context_.limits);
        PageSource = target;
        PageCount = doc_.pageCount();
    }
    Changed = false;
    // A multi-page document goes back to page 1 after saving. Changed is already false, so
    // PageEditChange loads the page without asking.
    if (!PageSource.isEmpty() && Page != 1) {
        PageEditChange(1);
    } else {
        view_.setPageControl(Page, PageCount);
    }
}

bool TPagelensController::SaveMenuClick()
{
    if (Picture.isNull())
        return false;
    // With no target, as for a multi-page source or a pasted picture, the save goes to Save As.
    if (SaveTarget.isEmpty())
        return SaveAsMenuClick();
    try {
        writeTo(SaveTarget);
        return true;
    } catch (const std::exception &e) {
        ShowErrorMessage(ErrorMessageOf(e));
        return false;
    }
}

bool TPagelensController::SaveAsMenuClick()
{
    if (Picture.isNull() || !context_.fileDialogs)
        return false;
    brixo::FileDialogOptions options;
    options.title = QStringLiteral("名前を付けて保存");
    options.filter = WriteFilter();
    options.startDir = LastFolder;
    options.proposedName = SaveTarget;
    // Overwriting is asked about below, after the extension check, not by the dialog.
    options.confirmOverwrite = false;
    const QString name = context_.fileDialogs->saveFile(options);
    if (name.isEmpty())
        return false;
    // The extension selects the file format, so a name without one is refused.
    if (QFileInfo(name).suffix().isEmpty()) {
        ask(platform::MessageKind::Warning,
            QStringLiteral("An extension must be specifed to indicate\r the file format."),
            platform::MessageButtons::Ok);
        return false;
    }
    if (QFileInfo::exists(name) &&
        ask(platform::MessageKind::Confirmation, QStringLiteral("File ") + name + QStringLiteral(" exists.\r") +
                                                     QStringLiteral(" Overwrite ?"),
            platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes)
        return false;
    try {
        writeTo(name);
    } catch (const std::exception &e) {
        ShowErrorMessage(ErrorMessageOf(e));
        return false;
    }
    // Only a successful write makes this name the new save target and caption.
    SaveTarget = name;
    view_.setCaption(name);
    return true;
}

// Runs the transform under a busy cursor while it reports percentages to the view, then sets
// progress to 100 to hide the bar. A null result is reported as lack of memory and leaves the
// picture unchanged; otherwise the old picture becomes the single undo step.
void TPagelensController::apply(const std::function<QImage(const TProgress &)> &transform)
{
    if (Picture.isNull())
        return;
    QImage result;
    {
        platform::BusyCursor busy;
        result = transform([this](int percent) { view_.setProgress(percent); });
    }
    view_.setProgress(100);
    if (result.isNull()) {
        ShowErrorMessage(QStringLiteral("画像を変換できません（メモリが足りません）"));
        return;
    }
    UndoImage = Picture;
    Picture = std::move(result);
    Changed = true;
    view_.showPicture(Picture);
    view_.updateActions();
}

void TPagelensController::Rotate(int degrees)
{
    // The lambda captures this and reads Picture when apply calls it.
    apply([degrees, this](const TProgress &p) { return RotateQuarter(Picture, degrees, p); });
}

void TPagelensController::RotateByAngle()
{
    if (Picture.isNull())
        return;
    const std::optional<QString> text = view_.inputAngle(QStringLiteral("45"));
    if (!text)
        return;
    bool ok = false;
    // Any decimal is accepted, so " 12.5 " gives 12.5; text that does not parse shows a warning
    // and changes nothing.
    const double angle = text->trimmed().toDouble(&ok);
    if (!ok) {
        ask(platform::MessageKind::Warning, QStringLiteral("指定角度が無効です。"), platform::MessageButtons::Ok);
        return;
    }
    apply([angle, this](const TProgress &p) { return RotateAngle(Picture, angle, p); });
}

void TPagelensController::Flip(bool horizontal)
{
    apply([horizontal, this](const TProgress &) { return FlipImage(Picture, horizontal); });
}

void TPagelensController::Negative()
{
    apply([this](const TProgress &) { return NegativeImage(Picture); });
}

void TPagelensController::ResizeMenuClick()
{
    if (Picture.isNull())
        return;
    const std::optional<QSize> size = view_.inputSize(Picture.size());
    // A cancelled dialog or a size with a zero or negative side does nothing.
    if (!size || size->isEmpty())
        return;
    apply([size, this](const TProgress &p) { return ResizeImage(Picture, *size, p); });
}

void TPagelensController::UndoMenuClick()
{
    if (UndoImage.isNull())
        return;
    // Undo has one level: UndoImage is emptied, so a second undo does nothing. Changed and the
    // page are left as they are.
    Picture = std::move(UndoImage);
    UndoImage = QImage();
    view_.showPicture(Picture);
    view_.updateActions();
}

void TPagelensController::CopyMenuClick()
{
    if (!Picture.isNull() && context_.clipboard)
        context_.clipboard->setImage(Picture);
}

bool TPagelensController::canPaste() const
{
    return context_.clipboard && context_.clipboard->hasImage();
}

void TPagelensController::PasteMenuClick()
{
    // A paste replaces the picture the way opening does, so unsaved changes are asked about first.
    if (!ConfirmSaveChanges() || !canPaste())
        return;
    const QImage pasted = context_.clipboard->image();
    if (pasted.isNull())
        return;
    UndoImage = Picture;
    Picture = pasted;
    Changed = true;
    // The pasted picture has no file of its own; clearing SaveTarget sends the next save to Save
    // As.
    SaveTarget.clear();
    view_.showPicture(Picture);
    view_.updateActions();
}

QString TPagelensController::BandText(const QRect &selection)
{
    if (selection.isEmpty())
        return {};
    // Right and bottom are left+width and top+height, one past the last pixel, so a 10x5 selection
    // at (2,3) reads "(2,3),(12,8)".
    return QStringLiteral("(%1,%2),(%3,%4)")
        .arg(selection.left())
        .arg(selection.top())
        .arg(selection.left() + selection.width())
        .arg(selection.top() + selection.height());
}

void TPagelensController::SelectionFinished(const QRect &selection)
{
    // The selection is clipped to the picture first, so one lying wholly outside it does nothing.
    const QRect area = selection.intersected(Picture.rect());
    if (area.isEmpty() || !context_.clipboard)
        return;
    if (ask(platform::MessageKind::Confirmation, QStringLiteral("選択範囲をクリップボードにコピーしますか?"),
            platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes)
        context_.clipboard->setImage(Picture.copy(area));
}

void TPagelensController::PrintPages(const TPrintOptions &options)
{
    if (Picture.isNull() || !context_.printer)
        return;
    const QList<int> pages = PagesToPrint(options.pages, options.givenPage, Page, PageCount);
    for (int n : pages) {
        // The page shown is printed as shown (edits included); the others
        // come from the file, without leaving the page shown.
        if (n == Page || PageSource.isEmpty()) {
            context_.printer->printPicture(Picture, options);
        } else {
            const QImage page = doc_.loadPage(n);
            context_.printer->printPicture(page, options);
        }
    }
}

void TPagelensController::PrintMenuClick(bool withSender)
{
    if (Picture.isNull())
        return;
    TPrintOptions options;
    // Without a sender the default options apply, and they print every page of a multi-page file.
    if (withSender) {
        const std::optional<TPrintOptions> chosen = view_.askPrintOptions();
        if (!chosen)
            return;
        options = *chosen;
    }
    try {
        PrintPages(options);
    } catch (const std::exception &e) {
        ShowErrorMessage(ErrorMessageOf(e));
    }
}

void TPagelensController::PrintFileForBatch(const QString &path)
{
    // Unlike the print menu, this lets failures propagate to the batch caller.
    OpenImageFile(path);
    view_.fit(TFitMode::FullPage);
    PrintPages(TPrintOptions());
}

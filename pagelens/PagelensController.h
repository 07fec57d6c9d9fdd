#pragma once
// What the viewer's main window does, without widgets: the command-line
// modes, opening and paging, list browsing, the edits with one-level undo,
// the clipboard, saving and printing. The window (TfrmMain) shows what this
// tells it and forwards its controls.
#include "pagelens/CommandLine.h"
#include "pagelens/ImageDoc.h"
#include "pagelens/ImageOps.h"
#include "pagelens/PrintLayout.h"
#include "shared/records/FileDialogs.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class IniFile;
}

enum class TFitMode { Actual, FullPage, FitWidth, FitHeight, FitPage };

class TPagelensView {
public:
    virtual ~TPagelensView() = default;
    virtual void setCaption(const QString &text) = 0;
    // The image box now holds this picture.
    virtual void showPicture(const QImage &picture) = 0;
    // The page field's range and value, without a page change.
    virtual void setPageControl(int page, int pageCount) = 0;
    virtual void setListControls(bool enabled) = 0;
    virtual void setListLabel(const QString &text) = 0;
    virtual void fit(TFitMode mode) = 0;
    // Below 100 the progress bar shows the percentage; 100 hides it.
    virtual void setProgress(int percent) = 0;
    // The picture, undo picture or clipboard changed: enable the actions.
    virtual void updateActions() = 0;
    // The angle box ("回転"); none when cancelled.
    virtual std::optional<QString> inputAngle(const QString &defaultText) = 0;
    // The resize dialog filled with the current size; none when cancelled.
    virtual std::optional<QSize> inputSize(QSize current) = 0;
    // The print options dialog; none unless OK.
    virtual std::optional<TPrintOptions> askPrintOptions() = 0;
    // The batch print dialog, modal.
    virtual void runBatchDialog(const QString &batchPath) = 0;
    virtual void closeWindow() = 0;
};

class TClipboardPort {
public:
    virtual ~TClipboardPort() = default;
    virtual bool hasImage() const = 0;
    virtual QImage image() const = 0;
    virtual void setImage(const QImage &image) = 0;
};

// One printed picture is one print job. Throws TBrixoError on failure.
class TPrintPort {
public:
    virtual ~TPrintPort() = default;
    virtual void printPicture(const QImage &picture, const TPrintOptions &options) = 0;
};

struct TPagelensContext {
    brixo::IFileDialogs *fileDialogs = nullptr;
    TClipboardPort *clipboard = nullptr;
    TPrintPort *printer = nullptr;
    // Waits while events are handled (the pause between "/ALL" files).
    std::function<void(int milliseconds)> wait;
    TImageLimits limits;
};

class TPagelensController {
public:
    TPagelensController(TPagelensView &view, TPagelensContext context);
    ~TPagelensController();

    // FormCreate: the command line, with the last folder from the settings.
    void Start(const QStringList &args, const QString &lastFolder);
    void FormShow();
    // The command-line mode; runs once, at the first activation.
    void FormActivate();
    // Whether the window may close (unsaved changes asked about).
    bool FormCloseQuery();

    // Opens the file and shows page 1; throws TImageError and keeps the
    // previous picture.
    void OpenImageFile(const QString &path);
    void PageEditChange(int page);
    // The page field's text: "," and " " dropped, then a number or nothing.
    static std::optional<int> PageNumberOf(const QString &text);
    void sbtnPriorClick();
    void sbtnNextClick();

    void OpenMenuClick();
    bool SaveMenuClick();
    bool SaveAsMenuClick();
    bool ConfirmSaveChanges();

    void Rotate(int degrees);
    void RotateByAngle();
    void Flip(bool horizontal);
    void Negative();
    void ResizeMenuClick();
    void UndoMenuClick();
    void CopyMenuClick();
    void PasteMenuClick();
    // A finished quick selection, in picture pixels.
    void SelectionFinished(const QRect &selection);
    static QString BandText(const QRect &selection);

    // With a sender: the options dialog first; without: the defaults.
    // Failures are shown.
    void PrintMenuClick(bool withSender);
    // Prints the shown file with these options; throws on failure.
    void PrintPages(const TPrintOptions &options);
    // One batch entry: open, full page, print with the defaults. Throws.
    void PrintFileForBatch(const QString &path);

    // The ports in use; tests put their own in place.
    TPagelensContext &context() { return context_; }

    bool hasPicture() const { return !Picture.isNull(); }
    bool canUndo() const { return !UndoImage.isNull(); }
    bool canPaste() const;

    // Fields as the window knows them.
    QImage Picture;
    QImage UndoImage;
    bool Changed = false;
    QString SaveTarget;
    QString PageSource;
    QString LastFolder;
    bool ListMode = false;
    QString ListFile;
    int ListCount = 0;
    QStringList FileList;
    bool DispMode = false;
    bool PrintAllMode = false;
    int ListIndex = 0;
    QString BatchFile;
    bool BatchDone = false;
    bool RotateOnShow = false;
    int Page = 0;
    int PageCount = 0;

private:
    void openShowingError(const QString &path);
    void showList();
    QString listEntry(int index) const;
    void apply(const std::function<QImage(const TProgress &)> &transform);
    void writeTo(const QString &target);

    TPagelensView &view_;
    TPagelensContext context_;
    TImageDoc doc_;
    std::unique_ptr<platform::IniFile> listIni_;
    bool activated_ = false;
};

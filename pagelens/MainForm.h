#pragma once
// The viewer's main window TfrmMain: tool bar, menus, the image box. It
// shows what TPagelensController tells it and forwards its controls.
#include "pagelens/PagelensController.h"
#include "pagelens/QtPorts.h"
#include "shared/widgets/QtFileDialogs.h"

#include <QMainWindow>
#include <QPrinter>
#include <QSpinBox>

class QAction;
class QLabel;
class QProgressBar;
class QToolButton;
class TImageView;

// The page field: wraps at both ends; "," and blanks in a typed number are
// ignored, and a text that is no number is never taken.
class TPageSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString &text, int &pos) const override;
    int valueFromText(const QString &text) const override;
};

struct TfrmMainOptions {
    QString settingsFolder; // where "Pagelens.ini" lives (created when missing)
    QStringList args;       // the command line after the program's name
    TImageLimits limits;
};

class TfrmMain : public QMainWindow, public TPagelensView {
    Q_OBJECT
public:
    explicit TfrmMain(const TfrmMainOptions &options, QWidget *parent = nullptr);
    ~TfrmMain() override;

    TPagelensController &controller() { return *controller_; }
    TImageView *imageBox() const { return ImageScrollBox; }
    // The printer 印刷設定 sets up, which the next print uses.
    QPrinter &printer() { return printPort_.printer(); }
    // The printer port; tests may put their own in place.
    void setPrintPort(TPrintPort *port);
    void setFileDialogs(brixo::IFileDialogs *dialogs);

    // TPagelensView
    void setCaption(const QString &text) override;
    void showPicture(const QImage &picture) override;
    void setPageControl(int page, int pageCount) override;
    void setListControls(bool enabled) override;
    void setListLabel(const QString &text) override;
    void fit(TFitMode mode) override;
    void setProgress(int percent) override;
    void updateActions() override;
    std::optional<QString> inputAngle(const QString &defaultText) override;
    std::optional<QSize> inputSize(QSize current) override;
    std::optional<TPrintOptions> askPrintOptions() override;
    void runBatchDialog(const QString &batchPath) override;
    void closeWindow() override;

    void PrintSetupMenuClick();

    QToolButton *OpenBtn, *SaveBtn, *CopyBtn, *PasteBtn, *PrintBtn;
    QSpinBox *ZoomEdit;
    QLabel *XLbl, *YLbl;
    TPageSpinBox *PageEdit;
    QLabel *lbALLPage;
    QToolButton *spbJitu, *spbZen, *spbYoko, *spbTate, *spbm90, *spbp90, *sbtnPrior, *sbtnNext;
    QLabel *lbPage, *BandLabel;
    QProgressBar *ProgressBar;
    TImageView *ImageScrollBox;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolBar();
    void buildMenus();
    QAction *addItem(QMenu *menu, const QString &text, const QKeySequence &key, const std::function<void()> &slot);
    void SaveWindowStateNow();

    QString settingsFolder_;
    TQtClipboard clipboard_;
    TQtPrintPort printPort_;
    brixo::QtFileDialogs qtDialogs_;
    brixo::IFileDialogs *fileDialogs_;
    std::unique_ptr<TPagelensController> controller_;
    QList<QAction *> pictureActions_;
    QAction *undoAction_ = nullptr, *pasteAction_ = nullptr, *progressAction_ = nullptr;
    QAction *antiAliasAction_ = nullptr, *centreAction_ = nullptr, *dragAction_ = nullptr, *selectAction_ = nullptr;
    bool shown_ = false;
};

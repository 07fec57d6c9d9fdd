#pragma once
// The drawing check window "確認用設計図面": one window of its own (with its
// own taskbar entry) shared by every screen that shows a drawing. PDFs show
// in a PDF view, other addresses in a browser view. Closing frees it.
#include "main/design/DispDrawController.h"
#include "shared/drawing/DrawingWindow.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QPdfDocument;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QWebEngineView;
class TElidedLabel;
class TPdfPane;
namespace platform {
class IniFile;
}

class TfrmDispDraw : public QWidget, public TDispDrawView {
    Q_OBJECT
public:
    // onTop: the style it starts with (the callers pass the normal one).
    explicit TfrmDispDraw(bool onTop = false, TDispDrawContext context = {}, platform::IniFile *ini = nullptr);
    ~TfrmDispDraw() override;

    TDispDrawController &Controller() { return ctrl_; }

    // TDispDrawView
    void SetCodeLabel(const QString &code) override;
    bool Loading() const override { return loading_; }
    bool ShowPdf(const QString &path) override;
    void ShowPage(const QString &url) override;
    void ShowNothing() override;
    bool StayOnTop() const override;
    void SetStayOnTop(bool onTop) override;
    void PrintPdf() override;
    void PrintPreviewPage() override;

    QPdfDocument *Document() const;

    TElidedLabel *lbSinacd = nullptr;
    QToolButton *lbChageDisp = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnClose = nullptr;
    QCheckBox *cbxStayTop = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    platform::IniFile *ini() const;
    QWebEngineView *pageView();

    platform::IniFile *ini_;
    QStackedWidget *stack_ = nullptr;
    TPdfPane *pdfView_ = nullptr;
    QWebEngineView *webView_ = nullptr;
    bool loading_ = false;
    bool placeLoaded_ = false;
    TDispDrawController ctrl_;
};

// The program's drawing window behind the seam: made with the first drawing,
// gone once the user or a design screen closes it.
class TDrawingWindowHost : public IDrawingWindow {
public:
    explicit TDrawingWindowHost(TDispDrawContext context = {}, platform::IniFile *ini = nullptr);
    ~TDrawingWindowHost() override;

    bool ShowDrawing(const QString &pdfPath, const QString &orderCode) override;
    void Blank() override;
    void Close() override;
    bool IsOpen() const override;

    TfrmDispDraw *Window() const { return window_.data(); }

private:
    TDispDrawContext ctx_;
    platform::IniFile *ini_;
    QPointer<TfrmDispDraw> window_;
};

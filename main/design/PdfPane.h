#pragma once
// The PDF view of the program's own windows (the drawing window and the
// document window) and their printing.
#include <QImage>
#include <QPdfView>
#include <QString>

#include <functional>

class QPdfDocument;
class QPdfDocumentRenderOptions;
class QPrinter;

// Every page of the document one under the other, each fitted into the view.
class TPdfPane : public QPdfView {
public:
    explicit TPdfPane(QWidget *parent = nullptr);
    ~TPdfPane() override;

    QPdfDocument *Document() const { return document_; }
    // False when the file does not load or has no page.
    bool Load(const QString &file);
    void Clear();
    // The shown document through the print dialog; a job that fails is told.
    void Print();

private:
    QPdfDocument *document_;
};

// Renders one band of a page: the image of clip within the page scaled to
// the options' size; null when the page cannot be rendered.
using TPdfBandRender = std::function<QImage(int page, const QSize &band, const QPdfDocumentRenderOptions &options)>;

// The pages of the document on the printer (its page range, else every
// page), each fitted to the page. A page is rendered in bands of a few
// megabytes, so that memory stays bounded at any printer resolution. A page
// that cannot be rendered stops the job, is never counted as printed, and
// error names it; a page that does not render at all stops the job before
// anything is printed. The pages printed.
int PrintPdfDocument(QPdfDocument &document, QPrinter &printer, QString *error = nullptr,
                     const TPdfBandRender &render = {});

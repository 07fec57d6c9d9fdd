#pragma once
// The document window: a document the program made (the price sheet, the
// rough estimate) when no program opens it, with its pages, 印刷 and 閉じる,
// captioned with the file's name. A window of its own per document, apart
// from the drawing window; closing frees it.
#include "shared/drawing/DocumentWindow.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QPushButton;
class TPdfPane;

class TfrmDispDoc : public QWidget {
public:
    TfrmDispDoc();

    // False when the file does not show.
    bool ShowFile(const QString &path);
    const QString &FilePath() const { return path_; }

    TPdfPane *PdfView = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnClose = nullptr;

private:
    QString path_;
};

// The document windows behind the seam; a document shown again brings its
// window to the front.
class TDocumentWindowHost : public IDocumentWindow {
public:
    TDocumentWindowHost() = default;
    ~TDocumentWindowHost() override;
    TDocumentWindowHost(const TDocumentWindowHost &) = delete;
    TDocumentWindowHost &operator=(const TDocumentWindowHost &) = delete;

    bool ShowDocument(const QString &path) override;
    // The open windows, oldest first.
    QList<TfrmDispDoc *> Windows() const;
    void CloseAll();

private:
    QList<QPointer<TfrmDispDoc>> windows_;
};

/*
 * Builds the document window, which is a row with 印刷 and 閉じる above a PDF pane, and the host that
 * keeps one window per file. ShowDocument first drops windows that have been closed. It then
 * reuses the window whose absolute path matches, or makes a new one. A new window is kept only if
 * its file loads. The host follows its windows through QPointer, so a window deleted on close
 * reads as null, and its destructor deletes the windows still open.
 */
#include "main/design/UnitDispDoc.h"

#include "main/design/PdfPane.h"
#include "shared/widgets/ModalGuest.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDispDoc::TfrmDispDoc() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("frmDispDoc"));
    // Closing deletes the window, and the host's QPointer to it turns null, so Windows() no longer
    // lists it.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 600);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(6, 4, 6, 4);
    btnPrint = new QPushButton(QStringLiteral("印刷"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnClose = new QPushButton(QStringLiteral("閉じる"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    top->addStretch(1);
    top->addWidget(btnPrint);
    top->addWidget(btnClose);
    layout->addLayout(top);
    PdfView = new TPdfPane(this);
    layout->addWidget(PdfView, 1);

    connect(btnPrint, &QPushButton::clicked, this, [this] { PdfView->Print(); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

bool TfrmDispDoc::ShowFile(const QString &path)
{
    // On a failed load, path_ and the title keep their old values, so a reused window still names
    // the file it showed before.
    if (!PdfView->Load(path))
        return false;
    const QFileInfo info(path);
    // ShowDocument compares this absolute form, so "a.pdf" and "./a.pdf" lead to the same window.
    path_ = info.absoluteFilePath();
    setWindowTitle(info.fileName());
    return true;
}

TDocumentWindowHost::~TDocumentWindowHost()
{
    // Windows() returns only the windows still alive, so no pointer is deleted twice.
    for (TfrmDispDoc *w : Windows())
        delete w;
}

QList<TfrmDispDoc *> TDocumentWindowHost::Windows() const
{
    QList<TfrmDispDoc *> open;
    for (const QPointer<TfrmDispDoc> &w : windows_)
        if (w)
            open << w.data();
    return open;
}

void TDocumentWindowHost::CloseAll()
{
    for (TfrmDispDoc *w : Windows())
        w->close();
}

bool TDocumentWindowHost::ShowDocument(const QString &path)
{
    // Closed windows leave the list.
    const QList<TfrmDispDoc *> open = Windows();
    // Rebuilding the list from the live windows keeps it from growing with null entries.
    windows_ = {open.begin(), open.end()};
    const QString full = QFileInfo(path).absoluteFilePath();
    TfrmDispDoc *window = nullptr;
    for (TfrmDispDoc *w : open)
        if (w->FilePath() == full)
            window = w;
    const bool fresh = !window;
    if (fresh)
        window = new TfrmDispDoc;
    if (!window->ShowFile(path)) {
        // A new window is deleted before it ever joins windows_. A reused window is closed
        // instead, which deletes it and nulls its entry.
        if (fresh)
            delete window;
        else
            window->close();
        return false;
    }
    if (fresh)
        windows_ << window;
    // A minimized window is restored first, so that raise() and activateWindow() bring forward a
    // window the user can see.
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    AdmitToActiveModal(*window);
    return true;
}

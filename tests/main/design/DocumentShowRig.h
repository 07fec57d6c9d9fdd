#pragma once
// The program's own windows as a machine without a PDF program meets them: a
// drawing open in the one drawing window, the document windows installed,
// and a document window that cannot show anything to put in their place;
// and a command's document as the desktop's opener decides it.
#include "main/design/PdfPane.h"
#include "main/design/UnitDispDoc.h"
#include "main/design/UnitDispDraw.h"
#include "platform/IniFile.h"
#include "shared/drawing/DocumentWindow.h"
#include "shared/drawing/DrawingWindow.h"
#include "tests/support/DesktopOpener.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace docshow {

// A PDF of the given pages, each with its number.
inline QString WritePdf(const QString &path, int pages = 1)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i)
            writer.newPage();
        painter.drawText(200, 200, QStringLiteral("page %1").arg(i + 1));
    }
    painter.end();
    return path;
}

// What the system's opener answers where no program opens PDF files.
inline platform::StartResult NoOpener(const QString &)
{
    return {false, QStringLiteral("関連付けされたプログラムを起動できません（xdg-open がありません）"), 0};
}

// The error box of a document that neither the opener nor a window showed.
inline QString NotShownText(const QString &file)
{
    return QStringLiteral("起動に失敗しました：") + file + QStringLiteral("\r\n") + NoOpener(file).error;
}

// A document window that shows nothing.
class RefusingDocumentWindow : public IDocumentWindow {
public:
    QStringList asked;
    bool ShowDocument(const QString &path) override
    {
        asked << path;
        return false;
    }
};

class ProgramWindows {
public:
    explicit ProgramWindows(const QString &folder)
        : ini_(folder + QStringLiteral("/BrixoW-windows.ini"), platform::IniFile::Mode::WriteThrough),
          drawings_({}, &ini_)
    {
        drawing_ = WritePdf(folder + QStringLiteral("/QEX_checked.pdf"));
        brixo::SetDrawingWindow(&drawings_);
        brixo::SetDocumentWindow(&documents_);
        drawings_.ShowDrawing(drawing_, DrawingCode());
    }
    ~ProgramWindows()
    {
        brixo::SetDocumentWindow(nullptr);
        brixo::SetDrawingWindow(nullptr);
    }
    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

    // From here on the document window cannot show anything.
    RefusingDocumentWindow &Refuse()
    {
        brixo::SetDocumentWindow(&refusing_);
        return refusing_;
    }

    TDocumentWindowHost &Documents() { return documents_; }

    // One document window shows a file of the folder with its pages, under
    // the file's name; the drawing window still shows its drawing.
    ::testing::AssertionResult ShowOneDocumentOf(const QString &folder) const
    {
        const QList<TfrmDispDoc *> windows = documents_.Windows();
        if (windows.size() != 1)
            return ::testing::AssertionFailure() << windows.size() << " document windows";
        const TfrmDispDoc *w = windows.front();
        const QFileInfo file(w->FilePath());
        if (file.absolutePath() != QDir(folder).absolutePath() || !file.isFile())
            return ::testing::AssertionFailure() << "shows " << w->FilePath().toStdString();
        if (w->windowTitle() != file.fileName() || !w->isVisible())
            return ::testing::AssertionFailure() << "caption " << w->windowTitle().toStdString();
        if (w->PdfView->Document()->pageCount() < 1)
            return ::testing::AssertionFailure() << "no page shows";
        TfrmDispDraw *d = drawings_.Window();
        if (!d || !d->isVisible() || d->Controller().Sinacd != DrawingCode() || d->Controller().LastUrl != drawing_ ||
            d->Document()->pageCount() != 1 || d->windowTitle() != QStringLiteral("確認用設計図面"))
            return ::testing::AssertionFailure() << "the drawing window lost its drawing";
        return ::testing::AssertionSuccess();
    }

    static QString DrawingCode() { return QStringLiteral("SFA-S45C-D20-L150"); }

private:
    platform::IniFile ini_;
    TDrawingWindowHost drawings_;
    TDocumentWindowHost documents_;
    RefusingDocumentWindow refusing_;
    QString drawing_;
};

// The command's document with the system's opener, on a desktop of the
// test's own: a PDF program that fails only after the command is done still
// shows the document in one document window of the folder; one that
// succeeds shows nothing more; with no program for PDF files the window
// shows it at once and no opener starts. The command tells nothing.
inline void ExpectShownOnTheDesktop(ProgramWindows &windows, const QString &folder,
                                    const std::function<void()> &command)
{
    using testsupport::DesktopOpener;
    const auto closeDocuments = [&windows] {
        windows.Documents().CloseAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    {
        DesktopOpener desktop;
        desktop.Plan(DesktopOpener::AtGate());
        command();
        ASSERT_TRUE(testsupport::waitUntil([&] { return desktop.Calls() == 1; })) << "no opener started";
        EXPECT_TRUE(QFileInfo(desktop.Targets()[0]).absolutePath() == QDir(folder).absolutePath())
            << desktop.Targets()[0].toStdString();
        EXPECT_TRUE(windows.Documents().Windows().isEmpty()) << "shown while the program was opening it";
        desktop.OpenGate(0, 3);
        ASSERT_TRUE(testsupport::waitUntil([&] { return desktop.Ended(0); }));
        EXPECT_TRUE(windows.ShowOneDocumentOf(folder)) << "after a late failure";
        closeDocuments();

        command();
        ASSERT_TRUE(testsupport::waitUntil([&] { return desktop.Calls() == 2; }));
        desktop.OpenGate(1, 0);
        ASSERT_TRUE(testsupport::waitUntil([&] { return desktop.Ended(1); }));
        EXPECT_TRUE(windows.Documents().Windows().isEmpty()) << "shown although the program opened it";
    }
    const DesktopOpener desktop(false);
    command();
    EXPECT_TRUE(windows.ShowOneDocumentOf(folder)) << "without a PDF program";
    EXPECT_EQ(desktop.Calls(), 0);
    closeDocuments();
}

} // namespace docshow

#pragma once
// BrixoW put together as a user gets it: the data module over the program's
// folders, the one drawing window and the document windows, the program's screens, the special-order
// request dialog, the top window and its stop. The program's main runs it
// under its event loop; the road tests run it in theirs.
#include "shared/status/CommData.h"

#include <QObject>
#include <QStringList>

#include <memory>

class TBrixoProgramScreens;
class TBrixoStop;
class TDocumentWindowHost;
class TDrawingWindowHost;
class TRemdbSql;
class TfrmBrixowMain;

struct TBrixoProgramOptions {
    // The folders and stores; the session and the login form are the
    // program's own.
    TCommDataOptions Data;
    QStringList Arguments; // the command line, program first
};

class TBrixoProgram : public QObject {
    Q_OBJECT
public:
    // The installed program's folders and stores for this user.
    static TBrixoProgramOptions InstalledOptions(const QStringList &arguments);
    // The program, not yet shown; a data module that cannot start is told
    // ("DM:" and the reason) and gives none.
    static std::unique_ptr<TBrixoProgram> Create(TBrixoProgramOptions options);
    ~TBrixoProgram() override;

    // Shows the top window: its start-up runs within, and its boxes wait in
    // loops of their own, so the window may close before this returns.
    void Show();
    // The stop, whatever waits (a stop signal, the end of the session).
    void RequestStop();
    // The top window has closed: the run is over.
    bool Closed() const { return closed_; }

    TfrmBrixowMain &MainForm() const { return *mainForm_; }
    TBrixoProgramScreens &Screens() const { return *screens_; }
    TDrawingWindowHost &DrawingWindow() const { return *drawingWindow_; }
    TDocumentWindowHost &DocumentWindows() const { return *documentWindows_; }

signals:
    void closed();

private:
    TBrixoProgram() = default;

    std::unique_ptr<TRemdbSql> sql_; // outlives the data module, which releases it
    std::unique_ptr<TCommDataM> dataModule_;
    std::unique_ptr<TDrawingWindowHost> drawingWindow_;
    std::unique_ptr<TDocumentWindowHost> documentWindows_;
    std::unique_ptr<TBrixoProgramScreens> screens_;
    std::unique_ptr<TfrmBrixowMain> mainForm_;
    std::unique_ptr<TBrixoStop> stopping_;
    bool closed_ = false;
};

/*
 * Supplies a gtest fixture that builds the import and export controller over recording fakes, so a
 * test can drive it and then read back what it showed, logged, asked and wrote. RecordingView
 * stores every value the controller pushes into public fields, and its two RecordingLogs collect
 * the log lines. QueuedDialogs and the scripted user interface answer prompts in the order the
 * test queued them, and the fixed clock makes time-based names repeatable. The controller is built
 * on the first controller() call from a context that points at the fixture's own members, so
 * answers and ini values must be in place before the calls that read them. writePart, writeCsv and
 * readPart make and check the part and exchange files the tests use.
 */
#pragma once
// The import and export screen's controller over a form that records what it
// is told, dialogs and message answers from queues, a fixed clock, a program
// folder with its own catalogue tables and a run-time status over the test's
// own folders.
#include "main/saved/ImpExpController.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/orders/ZorDBMan.h"
#include "shared/records/BrixoNVF.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/Clock.h"
#include "tests/shared/pages/OrunFixtures.h"
#include "tests/support/StatusFolder.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <deque>

namespace impexptest {

class RecordingLog : public ILogSink {
public:
    int lineCount() const override { return int(lines.size()); }
    void clear() override { lines.clear(); }
    void appendLine(const QString &line) override { lines << line; }
    // The lines without their time stamps.
    QStringList texts() const
    {
        QStringList out;
        for (const QString &line : lines)
            out << (line.startsWith(u'[') ? line.mid(line.indexOf(u']') + 1) : line);
        return out;
    }
    // Public so a test can also read the raw lines with their stamps.
    QStringList lines;
};

// Each setter stores its argument for the test to read, and the two getters hand back whatever was
// last set or put there by the test.
class RecordingView : public TImpExpView {
public:
    void SetFolderItems(const QStringList &items, int current) override
    {
        folders = items;
        folderIndex = current;
    }
    void ShowRows(const QList<impexp::TImpExpRow> &shown) override
    {
        rows = shown;
        ++shows;
    }
    // Changes the copy that the last ShowRows stored, so checks are only tracked after a list has
    // been shown.
    void SetRowChecked(int row, bool checked) override { rows[row].Checked = checked; }
    void SetPartsCount(int count) override { partsCount = count; }
    void SetSelCount(int count) override { selCount = count; }
    ILogSink &ImportLog() override { return importLog; }
    ILogSink &ExportLog() override { return exportLog; }
    void SetImportFile(const QString &path) override { importFile = path; }
    void SetImportFolder(const QString &folder) override { importFolder = folder; }
    // Appends rather than overwrites, so a test sees every count the import reported, in order.
    void SetImportCount(int count) override { importCounts << count; }
    QString ExportFolder() const override { return exportFolder; }
    void SetExportFolder(const QString &folder) override { exportFolder = folder; }
    QString ExportFileName() const override { return exportFileName; }
    void SetExportFileName(const QString &name) override { exportFileName = name; }
    void SetModified() override { modified = true; }
    void SetBusy(bool on) override
    {
        busy = on;
        // busy holds only the latest state, while busyRuns counts each switch to on.
        if (on)
            ++busyRuns;
    }
    void SetTabCaption(const QString &caption) override { tabCaption = caption; }
    void CloseTabLater() override { ++closeRequests; }

    QStringList folders;
    // The -1 values show that the controller never set them.
    int folderIndex = -1;
    QList<impexp::TImpExpRow> rows;
    int shows = 0;
    int partsCount = -1;
    int selCount = -1;
    RecordingLog importLog, exportLog;
    QString importFile, importFolder;
    QList<int> importCounts;
    QString exportFolder, exportFileName;
    bool modified = false;
    bool busy = false;
    int busyRuns = 0;
    QString tabCaption;
    int closeRequests = 0;
};

// Answers each dialog from its queue (an empty queue cancels) and keeps what
// it was shown.
class QueuedDialogs : public brixo::IFileDialogs {
public:
    QString openFile(const brixo::FileDialogOptions &options) override { return next(options); }
    QString saveFile(const brixo::FileDialogOptions &options) override { return next(options); }
    QString chooseFolder(const brixo::FileDialogOptions &options) override { return next(options); }

    // Each call takes the front answer; shown records the options of every call in order,
    // including the ones answered empty.
    std::deque<QString> answers;
    QList<brixo::FileDialogOptions> shown;

private:
    QString next(const brixo::FileDialogOptions &options)
    {
        shown << options;
        if (answers.empty())
            return QString();
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
};

// The exchange file's header line as the export writes it.
inline QByteArray headerLine()
{
    // Each name is wrapped in double quotes, the names are joined by commas, converted with
    // platform::ansi::fromUnicode and ended with CRLF, so names A and B give "A","B" followed by
    // CRLF.
    return "\"" + platform::ansi::fromUnicode(impexp::HeaderNames().join(QStringLiteral("\",\""))) + "\"\r\n";
}

// The fields of a saved part as a test names them.
struct PartValues {
    // An empty catalogue makes writePart use the code, and the status defaults to '1'.
    PartValues(QString code, QString shortCode = {}, QString catalogue = {}, char checkstatus = '1',
               QString comment = {})
        : sinacd(std::move(code)), naviTan(std::move(shortCode)), catalog(std::move(catalogue)), status(checkstatus),
          memo(std::move(comment))
    {
    }
    QString sinacd;
    QString naviTan;
    QString catalog;
    char status = '1';
    QString memo;
    // Fixed stamps keep the written files identical except for the fields a test gives.
    QString created = QStringLiteral("250304050607");
    QString updated = QStringLiteral("250304060708");
};

class ImpExpFixture : public ::testing::Test {
protected:
    // statusFolder and the ini file are built from root, which is why root is declared before
    // them.
    ImpExpFixture() : root(testsupport::freshFolder(QStringLiteral("impexp"))), statusFolder(root)
    {
        // The type names and the add-on rule the import reads.
        catalogue.scrambled(QStringLiteral("TB_TYPE_INFO.ini"),
                            {QStringLiteral("[DATA]"), QStringLiteral("SFA=1,2,\"ストレート シャフト\",4"),
                             QStringLiteral("PLB=1,2,プレート,4")});
        // Written through the catalogue folder, whose base context() passes as ProgramFolder, so
        // the controller reads these tables from there.
        catalogue.scrambled(QStringLiteral("QEX_TYPE_CHECK.ini"),
                            {QStringLiteral("[KAPA1]"), QStringLiteral("SFA=1"), QStringLiteral("PLB=0")});
        // Both folders end with '/', while MyDocuments does not.
        status().Ini.PartFolder = root + QStringLiteral("/parts/");
        status().Ini.ExportFolder = root + QStringLiteral("/export/");
        status().Ini.MyDocuments = root + QStringLiteral("/docs");
    }

    TWorkStatus &status() { return *statusFolder.status; }

    // Each call builds a new context pointing at the fixture's members, so those members must
    // outlive whatever receives it; the lambdas capture this and read or change online, opened and
    // processed when they are called.
    virtual TImpExpContext context()
    {
        TImpExpContext c;
        c.Ui = &ui;
        c.Clock = &clock;
        c.Status = &status();
        c.Ini = &ini;
        c.Dialogs = &dialogs;
        c.ProgramFolder = catalogue.base;
        c.CheckInternet = [this] { return online; };
        c.OpenDocument = [this](const QString &target) {
            opened << target;
            // Records the target and always reports the start as succeeded.
            return platform::StartResult{true, {}, 1};
        };
        c.ProcessMessages = [this] { ++processed; };
        return c;
    }

    TImpExpController &controller()
    {
        // Built once, so a context changed after the first call never reaches this controller.
        if (!ctrl)
            ctrl = std::make_unique<TImpExpController>(view, context());
        return *ctrl;
    }

    // A part file in folder with one part of these values.
    QString writePart(const QString &folder, const QString &name, const PartValues &v)
    {
        brixo::TOrunFILE image;
        image.PartCount.set(1);
        image.Parts.resize(1);
        brixo::TOrunParts &p = image.Parts.front();
        p.sinacd.setText(v.sinacd);
        p.NaviTanCode.setText(v.naviTan);
        // With an empty catalogue the catalogue code falls back to the code, so {"SFB-D10"} writes
        // SFB-D10 to both.
        p.catalogcd.setText(v.catalog.isEmpty() ? v.sinacd : v.catalog);
        p.checkstatus.setCh(v.status);
        p.MEMO.setText(v.memo);
        p.CreatedStamp.setText(v.created);
        p.UpdatedStamp.setText(v.updated);
        return writeImage(folder, name, image);
    }

    QString writeImage(const QString &folder, const QString &name, brixo::TOrunFILE &image)
    {
        // mkpath creates any missing parents, so a test can name a folder that does not exist yet.
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        brixo::TBrixoNVF nvf(brixo::PartFileEnv{});
        nvf.WriteFile(path, image);
        return path;
    }

    // The first part of a part file; fails the test when it does not read.
    brixo::TOrunParts readPart(const QString &path, brixo::TOrunFILE *file = nullptr)
    {
        brixo::TBrixoNVF nvf(brixo::PartFileEnv{});
        brixo::TOrunFILE image;
        // EXPECT rather than ASSERT, so the test goes on; an image with no parts gives a default
        // part.
        EXPECT_EQ(nvf.ReadFile(path, image), brixo::kPartFileRead) << path.toStdString();
        if (file)
            *file = image;
        return image.Parts.empty() ? brixo::TOrunParts() : image.Parts.front();
    }

    // An exchange file of the header and these lines (each already quoted).
    QString writeCsv(const QStringList &lines, const QString &name = QStringLiteral("in.csv"))
    {
        // Lines end in CRLF like the header, and the file goes straight under root rather than
        // into the part folder.
        QByteArray bytes = headerLine();
        for (const QString &line : lines)
            bytes += platform::ansi::fromUnicode(line) + "\r\n";
        const QString path = root + u'/' + name;
        testsupport::writeFile(path, bytes);
        return path;
    }

    // Only files, sorted by name, so subfolders never appear in the comparison.
    QStringList files(const QString &folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const platform::MessageRequest &m : ui.messages())
            texts << m.text;
        return texts;
    }

    // Must stay declared first, since statusFolder and ini are initialized from it in member
    // order.
    const QString root;
    orunfixtures::Folder catalogue;
    testsupport::StatusFolder statusFolder;
    platform::IniFile ini{root + QStringLiteral("/BrixoW-screen.ini")};
    TFixedClock clock{QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))};
    platform::ScriptedUserInterface ui;
    QueuedDialogs dialogs;
    RecordingView view;
    bool online = false;
    QStringList opened;
    int processed = 0;
    std::unique_ptr<TImpExpController> ctrl;
};

} // namespace impexptest

/*
 * Gives the saved-parts tests a gtest base whose context() ties every callback of the screens to a
 * member the test sets beforehand and reads afterwards. A test writes part files under parts, sets
 * flags such as online, openWorks or startWorks, drives a controller, then checks the recorded
 * messages, drawing runs, openings, started programs and file bytes. part(), writePart() and
 * readPart() make and read one-part files with the part-file writer and reader that the screens
 * use. redesign() destroys any earlier controller before it builds the next one, so only one
 * screen uses the view and the work window at a time.
 */
#pragma once
// The saved-parts controllers over fakes: a form that records what it is
// told, a work window that records what it is asked, a drawing driver with
// scripted results, scripted answers, a fixed clock, a run-time status and
// a folder of part files of the test's own.
#include "main/saved/ReDesignController.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/records/BrixoNVF.h"
#include "shared/text/Clock.h"
#include "shared/text/NewFileNames.h"
#include "shared/widgets/BrixoCustomForm.h"
#include "tests/main/design/OrunScreenFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace savedfixture {

// Turns a UTF-8 literal into a QString, such as the Japanese texts the tests compare.
inline QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// A part as the design screen saves it.
inline brixo::TOrunParts part(const QString &sinacd, char status = '1')
{
    brixo::TOrunParts p;
    p.SysVersionNo.set(300);
    p.sinacd.setText(sinacd);
    p.catalogcd.setText(sinacd);
    // navicode is the code up to its first hyphen: "SFA-S45C-D20-L100" gives "SFA", and a code
    // with no hyphen gives the whole code.
    p.navicode.setText(sinacd.section(u'-', 0, 0));
    p.checkstatus.setCh(status);
    p.mode.setCh('0');
    p.partsname.setText(QStringLiteral("シャフト"));
    p.CreatedStamp.setText(QStringLiteral("261201101112"));
    p.UpdatedStamp.setText(QStringLiteral("261202111213"));
    return p;
}

// Writes a part file of one part; its path.
inline QString writePart(const QString &path, const brixo::TOrunParts &p)
{
    brixo::TOrunFILE file;
    // PartCount is kept equal to the single entry put into Parts.
    file.PartCount.set(1);
    file.Parts = {p};
    // The folder is made first, so a path such as parts + "/sub/a.nvf" can be written before sub
    // exists.
    QDir().mkpath(QFileInfo(path).absolutePath());
    brixo::PartFileEnv env;
    brixo::TBrixoNVF nvf(env);
    nvf.WriteFile(path, file);
    return path;
}

inline brixo::TOrunParts readPart(const QString &path)
{
    brixo::PartFileEnv env;
    brixo::TBrixoNVF nvf(env);
    brixo::TOrunFILE file;
    // A failed read is recorded as a test failure but does not stop the test; an empty Parts then
    // gives a default part, so callers can still compare its fields.
    EXPECT_EQ(nvf.ReadFile(path, file), brixo::kPartFileRead) << path.toStdString();
    return file.Parts.empty() ? brixo::TOrunParts() : file.Parts.front();
}

// Implements both view interfaces on one object, so redesign() can hand the same fake to the
// controller twice. Each setter records its argument and each getter returns a field, so a test
// both scripts what the screen reports and reads what it was told.
class FakeView : public TFileMenteView, public TReDesignView {
public:
    // The form is deleted through the QPointer, which turns null if the form was destroyed
    // elsewhere; the delete is then a no-op.
    ~FakeView() override { delete form.data(); }

    QPointer<TBrixoCustomForm> form{new TBrixoCustomForm};
    QString caption = QStringLiteral("設計変更・追加工カパワン");
    QStringList treeFolders;
    QString filePath;
    QString partsCount;
    QList<int> scrolled;
    int focused = 0;
    // Twelve columns in their natural order, the layout reported until SetColumnLayout replaces
    // it.
    std::vector<int> order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    std::vector<int> widths = savedparts::DefaultColumnWidths();
    int treeWidth = 0;
    bool guide = false;
    QString flowCaption;
    QList<QPair<QString, QString>> favorites; // caption, folder
    bool pasteEnabled = true;
    int favoriteEdits = 0;
    std::map<TFileMenteCommand, bool> commands;
    bool formEnabled = true;
    QStringList navigations;
    QObject browserObject;
    IBrowserHost *browser = nullptr; // the screen's small browser, when a test gives one
    // The redesign sheet.
    TReDesignDisplay display;
    TReDesignFields fields;
    bool editable = false;
    QString drawInfo;
    bool drawInfoRed = false;
    std::map<TReDesignCommand, bool> enabled, visible;
    int memberRegistrations = 0;

    // A command that was never set counts as disabled.
    bool on(TReDesignCommand c) const { return enabled.count(c) && enabled.at(c); }

    // TFileMenteView
    TBrixoCustomForm &Form() override { return *form; }
    QString Caption() const override { return caption; }
    void SelectTreeFolder(const QString &folder) override { treeFolders << folder; }
    // A new folder named as the folder dialogs' tree names it.
    QString MakeTreeFolder(const QString &under) override
    {
        const QString path = brixo::FreeFilePath(under, QStringLiteral("新しいフォルダー"));
        // Answers an empty string when the folder cannot be made.
        return QDir().mkdir(path) ? path : QString();
    }
    void SetFilePath(const QString &folder) override { filePath = folder; }
    void SetPartsCount(const QString &text) override { partsCount = text; }
    void ScrollToRow(int row) override { scrolled << row; }
    void FocusList() override { ++focused; }
    void SetColumnLayout(const std::vector<int> &o, const std::vector<int> &w) override
    {
        order = o;
        widths = w;
    }
    std::vector<int> ColumnOrder() const override { return order; }
    std::vector<int> ColumnWidths() const override { return widths; }
    int TreeWidth() const override { return treeWidth; }
    void SetTreeWidth(int width) override { treeWidth = width; }
    bool GuideVisible() const override { return guide; }
    void SetGuide(bool v, const QString &c) override
    {
        guide = v;
        flowCaption = c;
    }
    void ClearFavorites() override { favorites.clear(); }
    void AddFavorite(const QString &c, const QString &folder) override { favorites.append({c, folder}); }
    // Only the folder half of each favorite, in the order the favorites were added.
    QStringList FavoriteFolders() const override
    {
        QStringList folders;
        for (const auto &f : favorites)
            folders << f.second;
        return folders;
    }
    void EditFavorites() override { ++favoriteEdits; }
    void SetPasteEnabled(bool e) override { pasteEnabled = e; }
    void SetCommandVisible(TFileMenteCommand c, bool v) override { commands[c] = v; }
    void SetFormEnabled(bool e) override { formEnabled = e; }
    // Null unless a test assigns browser, while BrowserObject always answers a live QObject.
    IBrowserHost *Browser() override { return browser; }
    QObject *BrowserObject() override { return &browserObject; }
    void NavigateBrowser(const QString &url) override { navigations << url; }

    // TReDesignView
    void ShowDisplay(const TReDesignDisplay &d) override { display = d; }
    TReDesignFields Fields() const override { return fields; }
    void ShowFields(const TReDesignFields &f) override { fields = f; }
    void SetFieldsEditable(bool e, const QString &label, bool red) override
    {
        editable = e;
        drawInfo = label;
        drawInfoRed = red;
    }
    void SetCommandEnabled(TReDesignCommand c, bool e) override { enabled[c] = e; }
    bool CommandEnabled(TReDesignCommand c) const override { return on(c); }
    void SetReDesignCommandVisible(TReDesignCommand c, bool v) override { visible[c] = v; }
    void OpenMemberRegistration() override { ++memberRegistrations; }
};

// Records tab captions, deferred closes, screen openings and Orun hand-overs; CanOpen allows only
// the kinds in screens, so a test removes a kind to make that screen unavailable.
class FakeWork : public TFileMenteWorkLink {
public:
    QStringList tabCaptions;
    int closeLater = 0;
    std::set<TBrixoScreen> screens{TBrixoScreen::Orun, TBrixoScreen::ReDesignKapa1, TBrixoScreen::NaviCalcExp,
                                   TBrixoScreen::EsteOrder};
    QStringList opened; // "kind|folder|file"
    QList<TOrunHandOver> handOvers;
    // What OpenOrunForPart answers; false makes the hand-over fail.
    bool orunOpens = true;

    void SetTabCaption(const QString &caption) override { tabCaptions << caption; }
    void CloseTabLater() override { ++closeLater; }
    bool CanOpen(TBrixoScreen kind) const override { return screens.count(kind) > 0; }
    void OpenSavedParts(TBrixoScreen kind, const QString &folder, const QString &fileName) override
    {
        // Each opening is kept as "kind|folder|file", with the screen kind as its integer.
        opened << QStringLiteral("%1|%2|%3").arg(int(kind)).arg(folder, fileName);
    }
    bool OpenOrunForPart(const TOrunHandOver &handOver) override
    {
        handOvers << handOver;
        return orunOpens;
    }
};

// The drawing programs: what each run was given and what it answers.
struct QexRecord {
    // One line per run, such as "check SFA-A" or "print SFA-A SFA-A", so a test checks both the
    // order of runs and their arguments.
    QStringList runs;
    QList<TQexPrintData> jobs;
    // Every run answers this one value; message is what LastMessage gives back.
    int result = 0;
    QString message = QStringLiteral("形状IDが見当たらない(Code=6)");
    QString pdf;
    QString dxf;
};

// Owns its print job but shares the record by reference, so the record must outlive the driver;
// the fixture's NewQex makes a new driver on each call, all writing into the same qex.
class FakeQex : public IQexDriver {
public:
    explicit FakeQex(QexRecord &record) : r_(record) {}
    TQexPrintData &PrintData() override { return job_; }
    int RunCheck(const QString &code) override
    {
        r_.runs << QStringLiteral("check ") + code;
        return r_.result;
    }
    int RunPrint(const QString &code, const QString &catalog, bool) override
    {
        r_.runs << QStringLiteral("print %1 %2").arg(code, catalog);
        // The job is appended as it stands at the run, after the controller filled it through
        // PrintData().
        r_.jobs << job_;
        return r_.result;
    }
    int RunDxf(const QString &code, const QString &catalog, bool) override
    {
        r_.runs << QStringLiteral("dxf %1 %2").arg(code, catalog);
        r_.jobs << job_;
        return r_.result;
    }
    QString GetPdfName() override { return r_.pdf; }
    QString GetDxfName() override { return r_.dxf; }
    QString LastMessage() const override { return r_.message; }

private:
    QexRecord &r_;
    TQexPrintData job_;
};

// Save dialogs that answer with a path in a folder.
class SaveDialogs : public brixo::IFileDialogs {
public:
    QString folder;
    QStringList proposed;
    // The folder dialog's answer (empty: cancelled) and the titles it showed.
    QString chosenFolder;
    QStringList folderTitles;
    QString openFile(const brixo::FileDialogOptions &) override { return {}; }
    // Records the dialog's title and answers chosenFolder.
    QString chooseFolder(const brixo::FileDialogOptions &options) override
    {
        folderTitles << options.title;
        return chosenFolder;
    }
    QString saveFile(const brixo::FileDialogOptions &options) override
    {
        proposed << options.proposedName;
        // With no folder set, the save is cancelled; otherwise folder "/out" and proposed name
        // "a.pdf" give "/out/a.pdf".
        return folder.isEmpty() ? QString() : folder + u'/' + options.proposedName;
    }
};

class SavedParts : public ::testing::Test {
protected:
    // statusFolder is built from root, which works only because root is declared before it.
    SavedParts() : root(testsupport::freshFolder(QStringLiteral("saved"))), statusFolder(root)
    {
        parts = root + QStringLiteral("/parts");
        QDir().mkpath(parts);
        // PartFolder keeps a trailing slash.
        status().Ini.PartFolder = parts + u'/';
        status().UserInfo.MemberType = 1;
        status().UserInfo.CST_NO = QStringLiteral("C0001");
        program = catalogue.base;
        // Writes the catalogue files that the screens read: two in scrambled form and the material
        // table in plain form, each taking its lines from the design fixture's sources.
        for (const char *name : {"QEX_TYPE_CHECK.ini", "TB_TYPE_INFO.ini"})
            catalogue.scrambled(QString::fromLatin1(name),
                                orunfixtures::Folder::sourceLines(QString::fromLatin1(name)));
        catalogue.plain(QStringLiteral("TB_NAME_MATERIAL_M.ini"),
                        orunfixtures::Folder::sourceLines(QStringLiteral("TB_NAME_MATERIAL_M.ini")));
    }

    TWorkStatus &status() { return *statusFolder.status; }
    platform::IniFile &ini() { return statusFolder.ini; }

    // Each call builds a new context whose callbacks capture this, so a flag such as online or
    // loginOk is read when the callback runs, not when the context was built.
    TFileMenteContext context()
    {
        TFileMenteContext c;
        c.Ui = &ui;
        c.Clock = &clock;
        c.Status = &status();
        c.Ini = &ini();
        c.ProgramFolder = program;
        c.UserFolder = root + QStringLiteral("/user");
        c.Dialogs = &dialogs;
        c.CheckInternet = [this] { return online; };
        c.Login = [this] {
            ++logins;
            return loginOk;
        };
        c.NewQex = [this] { return std::make_unique<FakeQex>(qex); };
        // With systemOpener set, OpenDocument is left as a default-constructed context holds it,
        // and opened records nothing.
        if (!systemOpener)
            c.OpenDocument = [this](const QString &file) {
                opened << file;
                platform::StartResult r;
                r.started = openWorks;
                return r;
            };
        c.StartProgram = [this](const QString &program, const QStringList &arguments) {
            // started keeps the program's file name followed by its arguments joined with spaces;
            // startedArguments keeps the list unjoined, so an argument that holds spaces can still
            // be checked.
            started << QFileInfo(program).fileName() + u' ' + arguments.join(u' ');
            startedArguments << arguments;
            platform::StartResult r;
            r.started = startWorks;
            return r;
        };
        c.UseAssociatedPdfProgram = [] { return true; };
        return c;
    }

    // A new redesign screen, created and shown.
    TReDesignController &redesign()
    {
        // The old controller is destroyed before the new one is built, so two controllers never
        // hold the view and work at once.
        screen.reset();
        screen = std::make_unique<TReDesignController>(context(), view, view, work);
        screen->FormCreate();
        screen->FormShow();
        return *screen;
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const platform::MessageRequest &m : ui.messages())
            texts << m.text;
        return texts;
    }

    // File names only, in the screen's current row order; needs redesign() to have run, since it
    // reads screen.
    QStringList rowPaths() const
    {
        QStringList paths;
        for (int row = 0; row < screen->RowCount(); ++row)
            paths << QFileInfo(screen->Row(row).Path()).fileName();
        return paths;
    }

    const QString root;
    orunfixtures::Folder catalogue;
    orunscreen::StatusFolder statusFolder;
    platform::ScriptedUserInterface ui;
    // Declared after ui, so it is built after ui and destroyed before it.
    platform::ScopedUserInterface scope{ui};
    TFixedClock clock{QDateTime(QDate(2026, 12, 16), QTime(10, 20, 30))};
    FakeView view;
    FakeWork work;
    QexRecord qex;
    SaveDialogs dialogs;
    QString parts;
    QString program;
    QStringList opened;
    QStringList started;
    QList<QStringList> startedArguments;
    bool online = false;
    bool loginOk = true;
    bool openWorks = true;
    bool systemOpener = false; // the system's opener in place of the recorder
    bool startWorks = true;
    int logins = 0;
    // Declared last, so the controller is destroyed before the view, work and fakes that it was
    // given.
    std::unique_ptr<TReDesignController> screen;
};

} // namespace savedfixture

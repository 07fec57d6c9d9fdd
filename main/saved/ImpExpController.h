#pragma once
// "インポート／エクスポート": the saved parts of a folder that are within the
// standard go into one exchange CSV file, and each line of such a file
// becomes a part file in a folder. The screen's rules without its widgets.
#include "main/saved/ImpExpRows.h"
#include "platform/ProgramStarter.h"
#include "platform/UserInterface.h"
#include "shared/records/BrixoRWFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ILogSink;
class TClock;
class TWorkStatus;

namespace platform {
class IniFile;
}

// What the screen works with; left empty, the program's own.
struct TImpExpContext {
    platform::UserInterface *Ui = nullptr;  // none: the current one
    const TClock *Clock = nullptr;          // none: the system's
    TWorkStatus *Status = nullptr;          // none: the run-time status
    platform::IniFile *Ini = nullptr;       // BrixoW.ini; none: the data module's
    brixo::IFileDialogs *Dialogs = nullptr; // none: every dialog is cancelled
    QString ProgramFolder;                  // empty: the status's
    // Where the import's file dialog starts; empty: the status's documents.
    QString DocumentsFolder;
    // Unset: the status's check.
    std::function<bool()> CheckInternet;
    // Opens a file or address with its associated program; unset: the system's.
    std::function<platform::StartResult(const QString &fileOrUrl)> OpenDocument;
    // Runs after each imported line so that the window follows; unset: the
    // event loop's pending events.
    std::function<void()> ProcessMessages;
};

// What the controller asks of its form.
class TImpExpView {
public:
    virtual ~TImpExpView() = default;
    // "部品保存先：" and its chosen entry.
    virtual void SetFolderItems(const QStringList &folders, int current) = 0;
    virtual void ShowRows(const QList<impexp::TImpExpRow> &rows) = 0;
    virtual void SetRowChecked(int row, bool checked) = 0;
    virtual void SetPartsCount(int count) = 0;
    virtual void SetSelCount(int count) = 0;
    virtual ILogSink &ImportLog() = 0;
    virtual ILogSink &ExportLog() = 0;
    virtual void SetImportFile(const QString &path) = 0;
    virtual void SetImportFolder(const QString &folder) = 0;
    // "処理件数："
    virtual void SetImportCount(int count) = 0;
    virtual QString ExportFolder() const = 0;
    virtual void SetExportFolder(const QString &folder) = 0;
    virtual QString ExportFileName() const = 0;
    virtual void SetExportFileName(const QString &name) = 0;
    virtual void SetModified() = 0;
    // The form counts as busy (its tab does not close) while set.
    virtual void SetBusy(bool busy) = 0;
    virtual void SetTabCaption(const QString &caption) = 0;
    virtual void CloseTabLater() = 0;
};

class TImpExpController {
public:
    static constexpr int kMaxLogLines = 2000;
    static constexpr const char *kCaption = "インポート／エクスポート";

    TImpExpController(TImpExpView &view, TImpExpContext context = {});

    // First show: the favourite folders, the listed folder, the export folder
    // and a new export file name; each later show (the tab activated) lists
    // the folder again. Every activation: the tab's caption.
    void FormShow();
    void FormActivate();

    // Export page.
    void cmbSavePathCloseUp(int index);
    void sbtnSelFolderClick();
    void edtSaveDirButtonClick();
    void sbtnSelAllClick();
    void RowChecked(int row, bool checked);
    void sbtnExpClick();

    // Import page.
    void openImpButtonClick();
    void sbtnSelIDirClick();
    void sbtnImpClick();

    void sbtnErrOrunClick();
    void sbtnCloseClick();

    // The part files of the folder (".nvf" in any case), each read as the
    // saved-parts screens read it; files that do not read are left out.
    void ListExportFolder(const QString &folder);
    // The checked rows in list order, with the header, into fileName, each
    // from its file read again: a file gone, unreadable or no longer within
    // the standard is left out and named in the log.
    bool WriteExportCsv(const QString &fileName);
    // Each line of fileName after its header becomes a part file in folder;
    // the first line that fails ends the import, the files made before it stay.
    bool ImportCsv(const QString &fileName, const QString &folder);
    // One line's part file in folder; never replaces a file.
    bool ImportRow(const QStringList &fields, const QString &folder);

    const QList<impexp::TImpExpRow> &Rows() const { return rows_; }
    const QStringList &Folders() const { return folders_; }
    QString ImportFile() const { return importFile_; }
    QString ImportFolder() const { return importFolder_; }
    bool Running() const { return running_; }

private:
    class TRunMark;

    platform::UserInterface &Ui() const;
    const TClock &Clock() const;
    TWorkStatus *Status() const;
    platform::IniFile *Ini() const;
    QString ProgramFolder() const;
    QString PartFolder() const;
    brixo::PartFileEnv PartFiles() const;
    QString chooseFolder(const QString &title, const QString &start) const;

    platform::MessageAnswer tell(platform::MessageKind kind, const QString &text,
                                 platform::MessageButtons buttons = platform::MessageButtons::Ok) const;
    void logImport(const QString &text);
    void logExport(const QString &text);
    // The rows of the folder's part files, unchecked.
    QList<impexp::TImpExpRow> readRows(const QString &folder) const;
    // Lists the chosen folder again, keeping the checks of the files still
    // listed and the log; nothing while an export or import runs.
    void relist();
    // Adds the folder when it is not in the combo yet, selects and lists it.
    void selectFolder(const QString &folder);
    void setChecked(int row, bool checked);
    // Makes the folder with its parents; false (told) when it cannot.
    bool makeFolder(const QString &folder);
    // "ファイル作成失敗：CSV=..." and false.
    bool importFailed(const QString &line, const QString &folder);

    TImpExpView &view_;
    TImpExpContext ctx_;
    QStringList folders_;
    int folderIndex_ = -1;
    QList<impexp::TImpExpRow> rows_;
    QString importFile_;
    QString importFolder_;
    bool shown_ = false;
    // An export or import runs; the window's events are served meanwhile.
    bool running_ = false;
};

#pragma once
// The saved-parts base screen without its widgets: the part files of a
// folder as rows (read, sorted, coloured, marked), the list settings and
// favourite folders, the switches to the other saved-parts screens, the
// drawing, DXF and stored drawing of the part in hand, its price text and
// material names, and the error report. The redesign, short-code and estimate
// screens derive from it; what they add to the select step goes through the
// protected hooks. The form (TFileMenteView) shows what it is told and hands
// its clicks in; the work window is reached through TFileMenteWorkLink.
#include "main/core/BrixoScreens.h"
#include "main/saved/SavedPartRows.h"
#include "main/saved/SavedPartsModel.h"
#include "platform/ProgramStarter.h"
#include "platform/UserInterface.h"
#include "shared/catalogue/MaterialNames.h"
#include "shared/drawing/QexDriver.h"
#include "shared/records/BrixoRWFile.h"
#include "shared/records/OrunParts.h"
#include "shared/status/SettingsKeys.h"

#include <QItemSelectionModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IBrowserHost;
class IZorDBMan;
class TBrixoCustomForm;
class TClock;
class TWorkStatus;

namespace brixo {
class IFileDialogs;
}
namespace platform {
class IniFile;
}

// What the form shows or hides by what this program has.
enum class TFileMenteCommand {
    FavoriteEditor,  // "「お気に入り」の整理"
    SwitchReDesign,  // "設計変更・カパワン系画面へ"
    SwitchNaviCalc,  // "データ出力系画面へ"
    SwitchEsteOrder, // "見積・発注系画面へ"
    // Copy, cut, paste, move and delete of part files (buttons, menu items,
    // keys) and the folder commands that change folders.
    FileCommands,
};

// What the controller tells its form.
class TFileMenteView {
public:
    virtual ~TFileMenteView() = default;

    // The screen itself: its busy count and modified flag are the work
    // window's to read.
    virtual TBrixoCustomForm &Form() = 0;
    // The form's caption, which becomes its tab's.
    virtual QString Caption() const = 0;

    // The folder tree shows the folder as its selection.
    virtual void SelectTreeFolder(const QString &folder) = 0;
    // A new folder under the folder, selected in the tree and in its name
    // editor; its path, empty when none could be made.
    virtual QString MakeTreeFolder(const QString &under) = 0;
    virtual void SetFilePath(const QString &folder) = 0;  // lbFilePath
    virtual void SetPartsCount(const QString &text) = 0; // lbPartsCount
    virtual void ScrollToRow(int row) = 0;
    virtual void FocusList() = 0;

    // The list's columns: the column shown at each position, and the width
    // of each column.
    virtual void SetColumnLayout(const std::vector<int> &order, const std::vector<int> &widths) = 0;
    virtual std::vector<int> ColumnOrder() const = 0;
    virtual std::vector<int> ColumnWidths() const = 0;

    virtual int TreeWidth() const = 0;
    virtual void SetTreeWidth(int width) = 0;
    // The operation-flow panel and its button's caption.
    virtual bool GuideVisible() const = 0;
    virtual void SetGuide(bool visible, const QString &buttonCaption) = 0;

    // The favourite folders after the menu's three fixed items; each item
    // keeps its folder apart from its caption.
    virtual void ClearFavorites() = 0;
    virtual void AddFavorite(const QString &caption, const QString &folder) = 0;
    virtual QStringList FavoriteFolders() const = 0;
    // The favourite-folder editor over the menu; it saves through the screen.
    virtual void EditFavorites() = 0;

    virtual void SetPasteEnabled(bool enabled) = 0;
    virtual void SetCommandVisible(TFileMenteCommand command, bool visible) = 0;
    // The whole form, while a drawing program runs.
    virtual void SetFormEnabled(bool enabled) = 0;

    // The screen's small browser: the login and the server operations run on
    // it; none when the form has none.
    virtual IBrowserHost *Browser() = 0;
    virtual QObject *BrowserObject() = 0;
    virtual void NavigateBrowser(const QString &url) = 0;
};

// A saved part reopened in a parts design tab opened without a Sender.
struct TOrunHandOver {
    QString Code;
    bool IsOrderCode = false;
    QString PartFilePath;
    bool SkipFirstCheck = false;
    QString InputParts;
    QString StackPanel;
    QString Position;
    bool operator==(const TOrunHandOver &) const = default;
};

// What the screen asks of the work window.
class TFileMenteWorkLink {
public:
    virtual ~TFileMenteWorkLink() = default;
    virtual void SetTabCaption(const QString &caption) = 0;
    // Closes this screen's tab after the current event, with the usual checks.
    virtual void CloseTabLater() = 0;
    // Whether the program has the screen.
    virtual bool CanOpen(TBrixoScreen kind) const = 0;
    // A saved-parts screen on a folder, or on the file selected in it.
    virtual void OpenSavedParts(TBrixoScreen kind, const QString &folder, const QString &fileName) = 0;
    // A new parts design tab for a saved part; false when none opened.
    virtual bool OpenOrunForPart(const TOrunHandOver &handOver) = 0;
};

// What the controller works with; the program passes its own, tests fakes.
struct TFileMenteContext {
    platform::UserInterface *Ui = nullptr; // none: the current one
    const TClock *Clock = nullptr;         // none: the system's
    TWorkStatus *Status = nullptr;         // none: the run-time status
    platform::IniFile *Ini = nullptr;      // BrixoW.ini; none: the data module's
    QString ProgramFolder;                 // empty: the status's
    QString UserFolder;                    // the per-user folder; empty: the data module's
    // The part files' folders and dialogs; unset: the program's, with Dialogs.
    std::function<brixo::PartFileEnv()> PartFiles;
    brixo::IFileDialogs *Dialogs = nullptr;
    // Unset: the status's check and login (the login on the screen's browser).
    std::function<bool()> CheckInternet;
    std::function<bool()> Login;
    // A driver of the drawing programs for one job; unset: a TQexInterMan.
    std::function<std::unique_ptr<IQexDriver>()> NewQex;
    // Opens a file or address with its associated program; unset: the system's.
    std::function<platform::StartResult(const QString &fileOrUrl)> OpenDocument;
    // Starts a program by its path with an argument list; unset: the
    // system's (never through a shell, never elevated).
    std::function<platform::StartResult(const QString &program, const QStringList &arguments)> StartProgram;
    // The user's switch for the PDF's associated program; unset: the data
    // module's.
    std::function<bool()> UseAssociatedPdfProgram;
    // The choice of how drawings are shown; unset: the data module's question.
    std::function<void()> AskPdfViewer;
    // The order database manager of one server job; unset: the real one over
    // the status's remote SQL interface.
    std::function<std::unique_ptr<IZorDBMan>()> NewDBMan;
};

class TFileMenteController : public QObject {
    Q_OBJECT
public:
    enum class TDrawingOutput { Drawing, Dxf };

    // mode: 1 redesign, 2 short code and price, 3 estimate and order; it
    // picks the digit of the list settings' keys.
    TFileMenteController(TFileMenteContext context, TFileMenteView &view, TFileMenteWorkLink &work, int mode,
                         QObject *parent = nullptr);
    ~TFileMenteController() override;

    // Fields of the screen.
    QStringList Clipboard;        // full paths collected by copy, cut and move
    std::vector<int> ColumnOrder; // the column at each display position
    bool SortAscending = true;
    int SortColumn = 1; // 0: the status column, n: sub-item n-1
    bool Loading = false;
    bool ChangingFolder = false;
    quint8 ClipMode = 0; // 0 none, 1 copy, 2 cut, 3 paste, 4 move, 5 delete
    QString PendingFolder;
    QString PendingFile;
    int FClickColumn = 1;
    bool FSortjun = true;
    int ReportPage = 1;         // 1 redesign, 2 short code and price, 3 estimate and order
    brixo::TOrunFILE FileImage; // the file of the row last loaded; its first part is the part in hand
    const int Mode;
    bool Closing = false;
    bool Shown = false;

    TSavedPartsModel &Model() { return model_; }
    QItemSelectionModel &Selection() { return selection_; }
    TFileMenteView &View() { return view_; }
    TFileMenteWorkLink &Work() { return work_; }
    const TFileMenteContext &Context() const { return ctx_; }

    // Creation, display, activation and closing.
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormCloseQuery();
    void FormClose();
    void sbtnCloseClick();

    // Folders. SetFolder and SelectFile are the openers'; TreeChange is the
    // user's choice in the tree.
    void SetFolder(const QString &folder);
    void SelectFile(const QString &fileName);
    void SelectRow(const QString &fileName);
    void ListFolder(const QString &folder);
    QString CurrentFolder() const { return currentFolder_; }
    void TreeChange(const QString &folder);
    void sbtnUpdateClick();
    void tlbRefleshClick();
    void tlbOneUpClick();
    // "エクスプローラで開く"
    void OpenFolderClick();

    // File commands on the marked rows' files (FileMenteCommands.cpp).
    void sbtnCopyClick();
    void sbtnCutClick();
    void sbtnPasteClick();
    void sbtnMoveClick();
    void sbtnDeleteClick();
    // Folder commands on the folder shown; the folder clipboard is apart
    // from Clipboard.
    QString FolderClipboard;
    bool FolderClipCut = false;
    void tlbMakeFolderClick();
    // A folder of the tree renamed in place, told as it is renamed: the files
    // and folder collected by copy or cut follow the new name at once; the
    // list, its folder and its selected part follow it at ShowRenamedFolder,
    // once the name editor has closed (the tree's moves meanwhile are not
    // the user's and list nothing).
    void FolderRenamed(const QString &oldPath, const QString &newPath);
    void ShowRenamedFolder();
    void tlbCopyFolderClick();
    void tlbCutFolderClick();
    void tlbPasteFolderClick();
    // target empty: the folder dialog asks for one.
    void tlbMoveFolderClick(const QString &target = QString());
    void tlbDeleteFolderClick();
    // Dragged rows over a folder of the tree, and dropped there (copy: Ctrl
    // held at the drop).
    bool CanDropOn(const QString &folder) const;
    void DropOn(const QString &folder, bool copy);
    // A folder of the tree dragged onto another folder is moved into it;
    // never into itself, below itself or where it already is.
    bool CanDropFolderOn(const QString &source, const QString &target) const;
    void DropFolderOn(const QString &source, const QString &target);

    // Rows, marks and keys.
    int RowCount() const { return model_.rowCount(); }
    const savedparts::TSavedPartRow &Row(int row) const { return model_.Rows()[std::size_t(row)]; }
    int CurrentRow() const;
    // The first selected row in list order; -1 when none.
    int SelectedRow() const;
    // The marked (selected) rows in list order, and their files.
    std::vector<int> MarkedRows() const;
    QStringList MarkedPaths() const;
    bool IsMarked(int row) const;
    // The select step: the first selected row's file becomes FileImage.
    void SelectionChanged();
    void CheckBoxClicked(int row, bool checked);
    void sbtnSelAllClick();
    // A key pressed on the list; true when it was the screen's.
    bool ListKeyPress(int key, Qt::KeyboardModifiers modifiers);
    void EscapePressed();
    void ColumnClick(int column);
    void ColumnsMoved();

    // Part files.
    bool LoadPartFile(brixo::TOrunFILE &image, const QString &path);
    bool SavePartFile(brixo::TOrunFILE &image, const QString &path);
    // The file of the part in hand while it is the selected part's: empty
    // when no row is selected or the selected file did not read. A command
    // that writes a part keys on it, never on a row position, so that a
    // re-sort or a refresh never changes which file it writes.
    QString PartPath() const;
    // A part file as it is now, read fresh for a command that writes only
    // its own fields into it (another tab may have written it since it was
    // selected). False, told, when the file is gone or does not read.
    bool ReadPartFresh(const QString &path, brixo::TOrunFILE &image);
    // The same without telling: why says why the file did not read.
    bool ReadPartNow(const QString &path, brixo::TOrunFILE &image, QString &why) const;
    // The row of a file in the list; -1 when the list has none.
    int RowOfPath(const QString &path) const { return rowOfPath(path, false); }
    void UpdatePartRow(const QString &path, int index, const brixo::TOrunFILE &image);

    // Settings and favourites.
    void LoadSettings();
    void RebuildFavorites();
    // The list settings and the favourite menu as it stands (the favourites
    // editor calls it after rebuilding the menu).
    void SaveSettings();
    // The list settings alone (on close).
    void SaveListSettings();
    // An item of the favourite menu: Tag 1 adds the current folder, Tag 2 the
    // editor, Tags 4 and up go to the item's folder.
    void N12Click(int tag, const QString &folder = QString());
    // The stored favourite folders (keys "1" to CNT, empty ones left out).
    QStringList StoredFavorites() const;
    QString PartFolder() const;

    // Screens.
    bool Offered(TFileMenteCommand command) const;
    TBrixoScreen OwnScreen() const;
    void SwitchScreen(TBrixoScreen kind);
    void sbtnFlowClick();

    // The part in hand.
    const brixo::TOrunParts &CurrentPart() const;
    void ShowPartDrawingOrDxf(TDrawingOutput output);
    void FillDrawingJob(TQexPrintData &data) const;
    void ShowStoredDrawing();
    bool StartPagelens(const std::vector<std::uint8_t> &data, qint32 length, char blobKind);
    static QString MakePriceText(const brixo::TOrunFILE &image);
    brixo::TMaterialNames ReadMaterialNames(const QString &catalogCode) const;
    void lbChageDispClick();
    void sbtnErrOrunClick();
    static QString ReportPageName(int page);

    // What the screens share.
    platform::UserInterface &Ui() const;
    const TClock &Clock() const;
    TWorkStatus *Status() const;
    platform::IniFile *Ini() const;
    QString ProgramFolder() const;
    QString BrixodbDir() const;
    QString UserFolder() const;
    brixo::PartFileEnv PartFiles() const;
    bool CheckInternet();
    bool Login();
    QString ControlPageUrl() const;
    platform::MessageAnswer Tell(platform::MessageKind kind, const QString &text,
                                 platform::MessageButtons buttons = platform::MessageButtons::Ok,
                                 std::optional<platform::MessageAnswer> focused = std::nullopt) const;
    void ShowError(const std::exception &e) const;
    // Opens a file or address with its associated program; a failed start is
    // told.
    bool OpenDocument(const QString &fileOrUrl) const;
    // Whether the screen still exists (after a wait or an outside program).
    bool Alive() const;
    // A driver of the drawing programs for one job.
    std::unique_ptr<IQexDriver> NewQex() const;
    // The order database manager of one server job.
    std::unique_ptr<IZorDBMan> NewDBMan() const;
    // A manager bound to the screen's browser, without a log, the job's start
    // logged.
    std::unique_ptr<IZorDBMan> StartDBMan() const;

    // Prices of the marked rows' files on the server (mode as
    // CalcPriceAtWeb's); false when it failed or a file got no prices, which
    // is told in one warning (FileMentePrices.cpp).
    bool CalcCheckedPrices(int mode);
    // The entries CalcCheckedPrices sends for the files, each read as it is
    // at the click (another tab may have saved another part under its name)
    // and its row refreshed from it: one part each, its codes and stamps as
    // its row shows them, its file as its source. A file that does not read
    // is left out, why in unread.
    brixo::TOrunFILERec CheckedPriceEntries(const QStringList &paths, QStringList &unread);
    // A row's update time "20yy/mm/dd hh:nn:ss" as the stamp "yymmddhhnnss".
    static QString RowStamp(const QString &updated);

protected:
    // The select step of a subclass, after the base read the row's file
    // (loaded false: it could not be read, FileImage is as it was).
    virtual void RowSelected(int row, bool loaded);
    // No row is selected any more.
    virtual void NoRowSelected();
    // Runs the select step again for the selected row, its file read anew.
    void RunSelectHandler();
    // Shows the folder in the tree and lists it; a missing folder is told
    // when tellMissing, else listed as empty.
    bool showFolder(const QString &folder, bool tellMissing);
    // Makes the row the only selected and the current one.
    void selectOnly(int row);

private:
    // How files reach a folder: copies, copies whose sources then go to
    // the trash, or moves.
    enum class TTransfer { Copy, CutPaste, Move };
    // Refuses a target that is a source's own folder or a system folder;
    // asks before an existing file is replaced (No leaves it out, Cancel
    // ends). False when refused, cancelled or a file failed (the failure is
    // told); arrived: the sources that reached the folder.
    bool transferFiles(const QStringList &sources, const QString &folder, TTransfer how,
                       QStringList *arrived = nullptr);
    // Moves the files to the trash; those it refuses are named in one error.
    void trashFiles(const QStringList &paths);
    bool refusedTarget(const QString &folder) const;
    void moveFolderInto(const QString &source, const QString &target);
    void afterFileCommand(const QString &showFolder);
    void applyColumnLayout();
    void markHeaders();
    void resort();
    int rowOfPath(const QString &path, bool last) const;
    void addFavorites();
    void writeFavorites(const QStringList &folders);
    platform::IniFile &settingsIni() const;
    const settings::PartsListKeys &listKeys() const;

    TFileMenteContext ctx_;
    TFileMenteView &view_;
    TFileMenteWorkLink &work_;
    QPointer<TBrixoCustomForm> form_;
    TSavedPartsModel model_;
    QItemSelectionModel selection_;
    QString currentFolder_;
    QString shownPath_;
    bool selectingTree_ = false;
    QString renamedFolder_; // the shown folder under its new name, until shown
    bool resorting_ = false;
    std::unique_ptr<platform::IniFile> ownIni_;
};

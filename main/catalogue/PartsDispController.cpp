/*
 * Drives the catalogue page: it finds a page by number or by navi code, loads it into a TPartsPage
 * and shows either one product matrix or a group strip with one matrix per group. The state of
 * each shown cell is kept by position so that the links of a cell (selecting an entry, switching
 * between photo and drawing, catalogue and price PDFs, design, favourites) can act on its selected
 * code. A search sets searched_ only for the length of ShowPageOrCode; LoadPage replays group
 * clicks until showMatrix reports the code found, with replaying_ keeping those clicks out of the
 * back history. The tables are opened again for each use, and picture paths are built anew from
 * the program and document folders each time.
 */
#include "main/catalogue/PartsDispController.h"

#include "platform/IniFile.h"
#include "platform/UserInterface.h"
#include "shared/records/BrixoRWFile.h"
#include "shared/status/CommData.h"
#include "shared/status/SettingsKeys.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/CommMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

QString unquoted(QString text)
{
    // Removes every double quote, so a quoted table value such as "\"12\"" becomes "12".
    return text.remove(u'"');
}

QString withSlash(QString folder)
{
    // "C:\\App" becomes "C:/App/"; an empty folder stays empty.
    folder.replace(u'\\', u'/');
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

TPartsDispController::TPartsDispController(TPartsDispContext context, TPartsDispView &view, TPartsDispHost &host)
    : ctx_(std::move(context)), view_(view), host_(host)
{
    // Without a caller's opener, documents open through the platform's opener.
    if (!ctx_.OpenDocument)
        ctx_.OpenDocument = [](const QString &file) { return platform::openDocument(file); };
    if (platform::IniFile *i = ini())
        dispChged_ = settings::read(*i, settings::PartsDispChged);
    // Single-shot: each start restarts the 300 ms wait, so the swap hint shows once, after the
    // last matrix is shown.
    timer1_.setSingleShot(true);
    timer1_.setInterval(300);
    connect(&timer1_, &QTimer::timeout, this, [this] { view_.ShowMessageHint(QString::fromUtf8(kSwapHint)); });
}

platform::IniFile *TPartsDispController::ini() const
{
    if (ctx_.Ini)
        return ctx_.Ini;
    // Null when the context gives no ini and there is no data module; callers then skip the
    // setting.
    return CommDataM ? CommDataM->IniCtrl.get() : nullptr;
}

QString TPartsDispController::BrixodbFolder() const
{
    QString folder = ctx_.ProgramFolder;
    if (folder.isEmpty() && WorkStatus)
        folder = WorkStatus->ExeDir;
    // With no program folder at all the result is the relative "brixodb".
    return withSlash(folder) + QStringLiteral("brixodb");
}

partstables::TPartsTables TPartsDispController::tables() const
{
    return partstables::OpenPartsTables(BrixodbFolder());
}

QString TPartsDispController::ProgramFolder() const
{
    if (ctx_.ProgramFolder.isEmpty() && WorkStatus)
        return WorkStatus->ExeDir;
    return ctx_.ProgramFolder;
}

void TPartsDispController::SelectFirstProduct()
{
    view_.SelectCell(1, 1);
}

TCellPaths TPartsDispController::paths() const
{
    const QString program = ProgramFolder();
    QString doc = ctx_.DocFolder;
    if (doc.isEmpty())
        doc = WorkStatus ? WorkStatus->Ini.DocFolder : QStringLiteral("Doc/");
    TCellPaths p;
    // cleanPath drops the trailing slash, so withSlash adds it back; "C:/App" and "Doc/" give
    // "C:/App/Doc/". Each call gives a new TCellPaths, so its folder checks start afresh.
    p.DocFolder = withSlash(QDir::cleanPath(withSlash(program) + withSlash(doc)));
    p.Drawing = drawing_;
    return p;
}

void TPartsDispController::error(const QString &text) const
{
    platform::MessageRequest request;
    request.kind = platform::MessageKind::Error;
    request.caption = QGuiApplication::applicationDisplayName();
    request.text = text;
    (ctx_.Ui ? *ctx_.Ui : platform::UserInterface::current()).showMessage(request);
}

bool TPartsDispController::ShowPageOrCode(const QString &Page, const QString &NaviCode, QStringList *Matches)
{
    // The Clear guard empties searched_ and found_ on every return, so both hold only while
    // LoadPage and showMatrix run inside this call.
    searched_ = NaviCode;
    found_ = false;
    if (Matches)
        Matches->clear();
    struct Clear {
        TPartsDispController *c;
        ~Clear()
        {
            c->searched_.clear();
            c->found_ = false;
        }
    } clear{this};
    QString page = Page;
    if (page.isEmpty() && !NaviCode.isEmpty()) {
        const partstables::TPartsTables t = tables();
        if (!t.Navi->Exists) {
            error(QStringLiteral("PARTS_NAVICODE_TBL.ini ファイルが見つかりません。"));
            return false;
        }
        const QString notFound = NaviCode + QStringLiteral("は見つかりませんでした。");
        // A leading '*' searches within codes and any other '*' only by prefix; every '*' is
        // removed first, so "*AB*" searches for "AB" anywhere and "AB*" for codes that start with
        // "AB". Only rows whose column 12 is "0" take part.
        if (NaviCode.contains(u'*')) {
            const bool substring = NaviCode.startsWith(u'*');
            QString code = NaviCode;
            code.remove(u'*');
            searched_ = code;
            QStringList matches;
            for (const partstables::TTableRow &row : t.Navi->Navi.Rows) {
                if (row.Column(12) != QStringLiteral("0"))
                    continue;
                const bool match = substring ? row.Key.contains(code, Qt::CaseInsensitive)
                                             : row.Key.startsWith(code, Qt::CaseInsensitive);
                if (match)
                    matches << row.Key;
            }
            if (matches.isEmpty()) {
                error(notFound);
                return false;
            }
            if (Matches)
                *Matches = matches;
            // The first match is the code shown and searched for in the grid; the others go to
            // Matches only.
            searched_ = matches.first();
            page = unquoted(t.Navi->Navi.Find(matches.first())->Column(0));
        } else {
            const partstables::TTableRow *row = t.Navi->Navi.Find(NaviCode);
            // An exact code is refused only when its column 12 is "1".
            if (!row || row->Column(12) == QStringLiteral("1")) {
                error(notFound);
                return false;
            }
            page = unquoted(row->Column(0));
        }
    }
    // An empty page and no code shows nothing and tells nothing.
    if (page.isEmpty())
        return false;
    const TGuideDisplay before = host_.FrontDisplay();
    // The page display comes to the front before loading and goes back to the previous one when
    // the page cannot be shown.
    host_.BringToFront(TGuideDisplay::Page);
    if (LoadPage(page)) {
        SetPageTitle(GetPageName(page));
        BuildPageBreadcrumb(page);
        return true;
    }
    host_.BringToFront(before);
    // The number is read as an integer: "012" is told as 12, a text that is no number as 0.
    error(QString::number(page.toInt()) + QStringLiteral("ページは、見つかりませんでした。"));
    return false;
}

bool TPartsDispController::LoadPage(const QString &Page)
{
    try {
        // Loaded into a local page first, so page_ and current_ stay as they were when the load
        // fails or throws.
        TPartsPage page;
        if (!page.Load(tables(), Page, swapped_))
            return false;
        page_ = std::move(page);
        current_ = Page;
        // With fewer than two groups there is no strip: the one matrix is shown at once and
        // marked_ is -1.
        if (page_.Groups.size() < 2) {
            view_.ShowGroupStrip(false, {});
            marked_ = -1;
            BuildPageBreadcrumb(Page);
            showMatrix(page_.SingleMatrixId());
        } else {
            marked_ = page_.ColumnOfGroup(page_.Groups.front().GroupId);
            showStrip(marked_);
            // The page's own clicks leave no back entries: back goes to what
            // was shown before the page.
            replaying_ = true;
            struct Replayed {
                bool &flag;
                ~Replayed() { flag = false; }
            } replayedScope{replaying_};
            bool replayed = false;
            // During a search each group is clicked in turn until showMatrix finds the code; if
            // none has it, the last group's matrix stays shown.
            if (!searched_.isEmpty()) {
                for (const TGroupInfo &g : page_.Groups) {
                    sgdTopAnchorClick(g.GroupId, page_.ColumnOfGroup(g.GroupId));
                    replayed = true;
                    if (found_)
                        break;
                }
            }
            // Without a search, the group in column 0 is shown.
            if (!replayed) {
                const int group = page_.GroupOfColumn(0);
                sgdTopAnchorClick(page_.Groups[size_t(group)].GroupId, 0);
            }
        }
        return true;
    } catch (const std::exception &e) {
        ShowErrorMessage(ErrorMessageOf(e));
        return false;
    }
}

void TPartsDispController::showStrip(int markedColumn)
{
    marked_ = markedColumn;
    view_.ShowGroupStrip(true, page_.StripCells(markedColumn, paths()));
}

void TPartsDispController::showMatrix(const QString &matrixId)
{
    // The searched code goes to Fill so the grid can report where it lies; states_ is rebuilt so
    // that it matches only the cells now shown.
    grid_ = page_.Fill(matrixId, searched_, paths());
    states_.clear();
    for (const TGridCell &cell : grid_.Cells)
        states_[{cell.Row, cell.Col}] = cell.State;
    view_.ShowMatrix(grid_);
    view_.ScrollToTop();
    // Row 0 means not found; a found cell is selected and sets found_, which stops LoadPage's
    // replay.
    if (grid_.FoundRow > 0) {
        found_ = true;
        view_.SelectCell(grid_.FoundRow, grid_.FoundCol);
    }
    // The hint waits for the first swap, which sets dispChged_.
    if (!dispChged_)
        timer1_.start();
}

QString TPartsDispController::GetPageName(const QString &Page) const
{
    const partstables::TPartsTables t = tables();
    const partstables::TPageRow *row = t.Pages->FindPage(Page);
    return row ? unquoted(row->Name) : QString();
}

void TPartsDispController::SetPageTitle(const QString &Text)
{
    view_.SetPageTitle(Text);
}

void TPartsDispController::BuildPageBreadcrumb(const QString &Page)
{
    const partstables::TPartsTables t = tables();
    // Without the pages table there is no breadcrumb at all; a page missing from the table gives
    // an empty category.
    if (!t.Pages->Exists) {
        error(QStringLiteral("PARTS_PAGE_TBL.ini ファイルが見つかりません。"));
        return;
    }
    const partstables::TPageRow *row = t.Pages->FindPage(Page);
    host_.ShowPageBreadcrumb(row ? unquoted(row->Category) : QString());
}

void TPartsDispController::sgdTopAnchorClick(const QString &groupId, int column)
{
    // The group that was marked becomes a back entry of kind 2, for example marked column 2 with
    // group "G5" gives "2,G5" on the current page. Replayed clicks push nothing.
    if (!replaying_ && marked_ >= 0 && marked_ < int(page_.Groups.size())) {
        const int group = page_.GroupOfColumn(marked_);
        if (group >= 0)
            host_.PushHistory(QString::number(marked_) + u',' + page_.Groups[size_t(group)].GroupId, 2, current_);
    }
    // The switch goes back to what it was: back holds it for its whole run,
    // and a page it loads replays a group click of its own first.
    struct Restore {
        TPartsDispHost &host;
        const bool was;
        ~Restore() { host.SetNavigating(was); }
    } restore{host_, host_.Navigating()};
    host_.SetNavigating(true);
    showStrip(column);
    // A group's matrix id is 'M' plus its id: "G5" shows "MG5".
    showMatrix(u'M' + groupId);
    view_.FocusGrid();
}

QString TPartsDispController::CellState(int row, int col) const
{
    const auto it = states_.find({row, col});
    return it == states_.end() ? QString() : it->second;
}

QString TPartsDispController::codeOfCell(int row, int col) const
{
    return partscells::SelectedCode(CellState(row, col));
}

void TPartsDispController::sgdDetailAnchorClick(int row, int col, const QString &anchor)
{
    // A click that arrives while another is handled returns at once; the Done guard clears the
    // flag on every return.
    if (inAnchor_)
        return;
    inAnchor_ = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{inAnchor_};
    view_.SelectCell(row, col);
    view_.FocusGrid();
    const QString select = QString::fromUtf8(partscells::kSelectAnchor);
    if (anchor.startsWith(select)) {
        bool ok = false;
        // The index follows kSelectAnchor: "クリックして選択2" selects entry 2. The rebuilt cell replaces
        // the one in states_, in grid_ and in the view.
        const int n = anchor.mid(select.size()).toInt(&ok);
        TGridCell cell;
        if (ok && page_.SelectEntry(grid_, row, col, n, paths(), cell)) {
            states_[{row, col}] = cell.State;
            for (TGridCell &c : grid_.Cells)
                if (c.Row == row && c.Col == col)
                    c = cell;
            view_.SetCell(cell);
        }
        return;
    }
    if (anchor == QString::fromUtf8(partscells::kToggleAnchor)) {
        rbtnPhotoClick(!drawing_);
        return;
    }
    // Any other anchor that does not start with one of the four button prefixes is ignored.
    const QString kind = anchor.left(3);
    if (kind != QStringLiteral("CT:") && kind != QStringLiteral("YN:") && kind != QStringLiteral("DE:") &&
        kind != QStringLiteral("FV:"))
        return;
    // The code comes from the cell's state, not from the link, so it is the entry selected now.
    const QString code = codeOfCell(row, col);
    if (code.isEmpty()) {
        error(QStringLiteral("ナビCodeの取得が出来ませんでした"));
        return;
    }
    if (kind == QStringLiteral("DE:")) {
        host_.OpenDesign(code);
        return;
    }
    if (kind == QStringLiteral("FV:")) {
        addToFavorites(code);
        return;
    }
    const partstables::TPartsTables t = tables();
    const partstables::TTableRow *navi = t.Navi->Navi.Find(code);
    // Catalogue links read column 14 and price links column 15; a code missing from the table
    // gives an empty name, which openPdf reports as a missing file.
    const QString name = navi ? navi->Column(kind == QStringLiteral("CT:") ? 14 : 15) : QString();
    openPdf(kind == QStringLiteral("CT:") ? QStringLiteral("catalogpdf/") : QStringLiteral("Price/"), name);
}

void TPartsDispController::openPdf(const QString &folder, const QString &name) const
{
    const QString path = paths().DocFolder + folder + name;
    // The name must be a plain file name and the file must exist; otherwise the missing file is
    // reported and nothing opens.
    if (!IsSafeFileName(name) || !QFileInfo(path).isFile()) {
        error(brixo::fileMissingText(path));
        return;
    }
    const platform::StartResult result = ctx_.OpenDocument(path);
    // The opener's own error, when it gives one, follows the path on a new line.
    if (!result.started)
        error(QStringLiteral("ファイルを開けませんでした：") + path +
              (result.error.isEmpty() ? QString() : QStringLiteral("\r\n") + result.error));
}

void TPartsDispController::AddSelectedToFavorites()
{
    int row = 0, col = 0;
    // Nothing selected, or a cell without a product state, is reported rather than added.
    if (!view_.SelectedCell(row, col)) {
        error(QStringLiteral("商品を選択してください"));
        return;
    }
    const QString code = codeOfCell(row, col);
    if (code.isEmpty()) {
        error(QStringLiteral("ナビCodeの取得が出来ませんでした"));
        return;
    }
    addToFavorites(code);
}

void TPartsDispController::addToFavorites(const QString &code)
{
    const partstables::TPartsTables t = tables();
    const partstables::TTableRow *row = t.Navi->Navi.Find(code);
    if (!row) {
        error(QStringLiteral("ナビCode=") + code + QStringLiteral(" の取得が出来ませんでした"));
        return;
    }
    // The leaf text is the code, the page name and the table's columns 8, 9 and 10 in brackets:
    // key "AB1", page "Brackets", "X", "Y" and an empty column 10 give "AB1: Brackets [X Y]".
    QString text = row->Key + QStringLiteral(": ") + GetPageName(current_) + QStringLiteral(" [");
    if (!row->Column(8).isEmpty())
        text += row->Column(8) + u' ';
    text += row->Column(9);
    if (!row->Column(10).isEmpty())
        text += u'(' + row->Column(10) + u')';
    text += u']';
    host_.AddFavorite(row->Key, text);
}

void TPartsDispController::rbtnPhotoClick(bool drawing)
{
    drawing_ = drawing;
    view_.SetDrawingChosen(drawing);
    // With no matrix shown only the choice is remembered; the next matrix uses it through paths().
    if (grid_.MatrixId.isEmpty())
        return;
    int row = 0, col = 0;
    const bool selected = view_.SelectedCell(row, col);
    // The cells are built again from the records, with their selections.
    const std::vector<TGridCell> fresh = page_.Fill(grid_.MatrixId, QString(), paths()).Cells;
    for (TGridCell &cell : grid_.Cells) {
        const auto state = partscells::ParseProductState(cell.State);
        TGridCell rebuilt;
        // A product cell keeps its selected entry; a cell with no product state, or one
        // SelectEntry refuses, takes the fresh cell at its position.
        if (state && page_.SelectEntry(grid_, cell.Row, cell.Col, state->Selected, paths(), rebuilt)) {
            cell = rebuilt;
            continue;
        }
        for (const TGridCell &f : fresh)
            if (f.Row == cell.Row && f.Col == cell.Col)
                cell = f;
    }
    view_.ShowMatrix(grid_);
    // The selection made before the rebuild is put back.
    if (selected)
        view_.SelectCell(row, col);
}

void TPartsDispController::sbtnChgXYClick()
{
    // Once the axes are swapped the hint is no longer shown, now and after closing.
    dispChged_ = true;
    swapped_ = !swapped_;
    const auto state = partscells::ParseProductState(CellState(1, 1));
    // Without a product at cell (1,1) the flag flips but nothing is reloaded; the next page loads
    // with the new axes.
    if (!state || state->Entries.empty())
        return;
    // The first code of cell (1,1) is searched again, so the reloaded page lands on that product.
    ShowPageOrCode(QString(), state->Entries.front().first);
}

void TPartsDispController::FormCloseQuery()
{
    // No ini means nothing is saved; a failing write is shown and the close goes on.
    platform::IniFile *i = ini();
    if (!i)
        return;
    try {
        settings::write(*i, settings::PartsDispChged, dispChged_);
    } catch (const std::exception &e) {
        ShowErrorMessage(ErrorMessageOf(e));
    }
}

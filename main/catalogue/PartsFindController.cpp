/*
 * Fills the finder's category strip and page grid, either from one node of the category tree
 * (ShowNode) or from a name search over the page and navi tables (FindByName). Both paths clear
 * and refill categories_ and pages_, then call present, which turns them into HTML cells for the
 * view. present also stores pageCols_, which sgdDetailAnchorClick needs to map a clicked cell back
 * to its pages_ entry. Folded search texts are cached in one function-local static, so repeated
 * searches over the same tables fold nothing again. A page opened from the grid starts a
 * single-shot 100 ms timer whose tick selects the page's first product.
 */
#include "main/catalogue/PartsFindController.h"

#include "main/catalogue/CategoryTree.h"
#include "platform/AnsiQt.h"
#include "platform/UserInterface.h"
#include "shared/catalogue/PartsTables.h"
#include "shared/text/CommText.h"

#include <QGuiApplication>
#include <QSet>

#include <algorithm>

namespace partsfind {

QString FoldForSearch(const QString &text)
{
    // Katakana conversion runs before half-width conversion. The search key and every searched
    // text go through this same call, so contains() compares texts folded alike.
    return ToHalfWidth(ToKatakana(text));
}

QString WrapTitle(const QString &title)
{
    constexpr qsizetype kLine = 26;
    // No character takes more than two bytes, an ASCII one takes one: a short
    // title needs no measuring.
    qsizetype most = 0;
    // most is an upper bound on the CP932 byte length. For example, 10 ASCII characters and 8
    // others give 26, so the title is escaped whole and ansiLength is never called.
    for (QChar c : title)
        most += c.unicode() < 0x80 ? 1 : 2;
    if (most <= kLine)
        return cellhtml::esc(title);
    QStringList pieces;
    QString rest = title;
    // There are at most two breaks, so a title gives at most three pieces. Whatever remains after
    // the second break stays in the last piece, however long it is. rest advances by the QChar
    // length of the cut piece.
    for (int breaks = 0; breaks < 2 && platform::ansi::ansiLength(rest) > kLine; ++breaks) {
        const QString line = platform::ansi::cutToAnsiWidth(rest, kLine);
        pieces << line;
        rest = rest.mid(line.size());
    }
    pieces << rest;
    // Pieces are escaped only after cutting, so widths are measured on the title's own characters.
    for (QString &piece : pieces)
        piece = cellhtml::esc(piece);
    return pieces.join(QStringLiteral("<BR>"));
}

int PageColumns(int width, int scrollBar)
{
    // For example, width 800 with a 17-pixel scroll bar gives 783 / 151 = 5 columns. A width too
    // small for one column still gives 1.
    return std::max(1, (width - scrollBar) / 151);
}

} // namespace partsfind

namespace {

QString finderUnquoted(QString text)
{
    // Every double quote is removed, not only the surrounding pair.
    return text.remove(u'"');
}

// A page as a number (leading zeros dropped); a page that is no number as it stands.
QString finderPageNumber(const QString &page)
{
    bool ok = false;
    const int n = page.toInt(&ok);
    // toInt also fails outside the int range, so such a page also comes back unchanged.
    return ok ? QString::number(n) : page;
}

// The codes a search remembers, once each (letter case ignored); a search
// over thousands of rows asks the set, not the list.
struct TFinderCodes {
    QStringList Codes;
    QSet<QString> Given; // as given, to fold each text once
    QSet<QString> Seen;  // folded
    void remember(const QString &code)
    {
        // An exact repeat stops here without being folded. "ab" followed by "AB" passes this
        // check, but "AB" folds to "ab", which is already in Seen, so Codes keeps only the first
        // spelling.
        if (Given.contains(code))
            return;
        Given.insert(code);
        const QString folded = code.toCaseFolded();
        if (!Seen.contains(folded)) {
            Seen.insert(folded);
            Codes << code;
        }
    }
};

// The tables' search texts folded once per table read: a name search over
// thousands of rows then only looks for its key.
struct TFinderFoldedTexts {
    // Compared by pointer, so a new table object is folded again even if its content is equal.
    std::shared_ptr<const partstables::TPartsPageTable> Pages;
    std::shared_ptr<const partstables::TPartsNaviTable> Navi;
    std::vector<QString> Titles; // by page row
    std::vector<QString> Texts;  // by navi row: its three name columns
    // Lets the navi loop test "page already taken" with a vector index instead of a string lookup.
    std::vector<int> PageIds;    // by navi row: its page as an index into QuotedPages
    QStringList QuotedPages;     // the pages the navi rows name, once each, with their quotes
};

// One cache is shared by every caller. Each half is rebuilt only when its own table pointer
// changes. The returned reference is refilled by a later call with other tables.
const TFinderFoldedTexts &finderFoldedTexts(const partstables::TPartsTables &tables)
{
    static TFinderFoldedTexts folded;
    if (folded.Pages != tables.Pages) {
        folded.Pages = tables.Pages;
        folded.Titles.clear();
        for (const partstables::TPageRow &page : tables.Pages->Pages)
            folded.Titles.push_back(partsfind::FoldForSearch(page.Row.Column(2)));
    }
    if (folded.Navi != tables.Navi) {
        folded.Navi = tables.Navi;
        folded.Texts.clear();
        folded.PageIds.clear();
        folded.QuotedPages.clear();
        QHash<QString, int> ids;
        // Joining the three columns with this character means a key can only match across the seam
        // between two columns if the key itself contains that character.
        const QChar joint(u'\x01');
        for (const partstables::TTableRow &row : tables.Navi->Navi.Rows) {
            folded.Texts.push_back(
                partsfind::FoldForSearch(row.Column(8) + joint + row.Column(9) + joint + row.Column(10)));
            // The quoted form is what RowsOfQuotedPage is later asked with.
            const QString quoted = u'"' + row.Column(0) + u'"';
            // The first sighting of a page gets the next id. For example, pages A, B, A give
            // PageIds 0, 1, 0 and QuotedPages [A, B].
            const auto id = ids.constFind(quoted);
            if (id != ids.cend()) {
                folded.PageIds.push_back(*id);
                continue;
            }
            folded.PageIds.push_back(int(folded.QuotedPages.size()));
            ids.insert(quoted, int(folded.QuotedPages.size()));
            folded.QuotedPages << quoted;
        }
    }
    return folded;
}

QString finderPicture(const TCellPaths &paths, const char *folder, const QString &name)
{
    const QString file = name + QStringLiteral(".jpg");
    // A name that fails IsSafeFileName, or a file that is not present, gets the no_data120.jpg
    // picture instead. folder carries its own trailing slash.
    if (IsSafeFileName(name) && paths.Exists(QLatin1String(folder), file))
        return paths.Url(QLatin1String(folder) + file);
    return paths.Url(QStringLiteral("no_data120.jpg"));
}

} // namespace

TPartsFindController::TPartsFindController(TPartsFindContext context, TPartsFindView &view, TPartsFindHost &host)
    : ctx_(context), view_(view), host_(host)
{
    // Single-shot, so each page opened in sgdDetailAnchorClick causes exactly one
    // SelectFirstProduct call, 100 ms later.
    timer_.setSingleShot(true);
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &TPartsFindController::TimerTimer);
}

void TPartsFindController::error(const QString &text) const
{
    platform::MessageRequest request;
    request.kind = platform::MessageKind::Error;
    request.caption = QGuiApplication::applicationDisplayName();
    request.text = text;
    (ctx_.Ui ? *ctx_.Ui : platform::UserInterface::current()).showMessage(request);
}

TCategoryInfo TPartsFindController::categoryInfo(int index, const TCellPaths &paths) const
{
    const TCategoryNode &node = host_.CategoryTree().Node(index);
    return TCategoryInfo{index, node.Data.Code, node.Text, finderPicture(paths, "bunrui/", node.Data.Code)};
}

void TPartsFindController::addPagesOf(int index, const partstables::TPartsPageTable &table, const TCellPaths &paths)
{
    const QString code = host_.CategoryTree().Node(index).Data.Code;
    // When the code's fourth and fifth characters are "00", only its first three characters are
    // matched. For example, "12300" takes every page whose column 1 starts with "123"; any other
    // code must be the column's prefix in full.
    const QString prefix = code.mid(3, 2) == QStringLiteral("00") ? code.left(3) : code;
    for (const partstables::TPageRow &page : table.Pages) {
        const partstables::TTableRow &row = page.Row;
        // Rows with an empty value, a column 6 of "1", or another category are skipped.
        if (row.Value.isEmpty() || row.Column(6) == QStringLiteral("1") || !row.Column(1).startsWith(prefix))
            continue;
        TPageInfo info;
        info.Index = index;
        info.Page = row.Column(0);
        info.Category = code;
        info.Series = row.Column(7);
        info.Icon = row.Column(5);
        info.Caption = row.Column(8);
        info.Title = info.Series.isEmpty() ? row.Column(2) : info.Series + QStringLiteral(" - ") + row.Column(2);
        info.Picture = finderPicture(paths, "page/", info.Page);
        pages_.push_back(std::move(info));
    }
}

void TPartsFindController::ShowNode(int index)
{
    // Both lists are cleared first, so an invalid index leaves them empty and returns without
    // calling present.
    categories_.clear();
    pages_.clear();
    const TCategoryTree &tree = host_.CategoryTree();
    if (!tree.Valid(index))
        return;
    const partstables::TPartsTables tables = partstables::OpenPartsTables(host_.BrixodbFolder());
    const TCellPaths paths = host_.CellPaths();
    const TCategoryNode &node = tree.Node(index);
    // A leaf shows its own pages. A node with children shows one strip cell per child and each
    // child's pages, in child order.
    if (node.Children.empty()) {
        addPagesOf(index, *tables.Pages, paths);
    } else {
        for (int child : node.Children) {
            categories_.push_back(categoryInfo(child, paths));
            addPagesOf(child, *tables.Pages, paths);
        }
    }
    present();
}

bool TPartsFindController::FindByName(const QString &text)
{
    categories_.clear();
    pages_.clear();
    const QString key = partsfind::FoldForSearch(text);
    const TCategoryTree &tree = host_.CategoryTree();
    const partstables::TPartsTables tables = partstables::OpenPartsTables(host_.BrixodbFolder());
    const partstables::TPartsPageTable &pageTable = *tables.Pages;
    const partstables::TPartsNaviTable &naviTable = *tables.Navi;
    // The bar's range; position below advances once per page row and once per navi row.
    const int maximum = tree.Count() - 1 + int(pageTable.Pages.size()) + int(naviTable.Navi.Rows.size());
    int position = 0;
    host_.ShowProgress(true, 0, maximum);
    // The destructor hides the progress bar on every return below, including the error returns.
    struct HideProgress {
        TPartsFindHost &host;
        ~HideProgress() { host.ShowProgress(false, 0, 0); }
    } hideProgress{host_};

    if (!pageTable.Exists) {
        error(QStringLiteral("PARTS_PAGE_TBL.ini ファイルが見つかりません。"));
        return false;
    }
    const TCellPaths paths = host_.CellPaths();
    TFinderCodes remembered;
    QSet<QString> found;
    // Each page is added once, by its exact page string. Page "007" with title "X" gets the title
    // "P7 - X"; with series "S" it gets "S-(7) - X". Index stays at -1.
    const auto addPage = [&](const QString &page, const QString &series, const QString &title) {
        if (found.contains(page))
            return;
        found.insert(page);
        TPageInfo info;
        info.Page = page;
        info.Series = series;
        info.Title = series.isEmpty()
                         ? u'P' + finderPageNumber(page) + QStringLiteral(" - ") + title
                         : series + QStringLiteral("-(") + finderPageNumber(page) + QStringLiteral(") - ") + title;
        info.Picture = finderPicture(paths, "page/", page);
        pages_.push_back(std::move(info));
    };
    const TFinderFoldedTexts &folded = finderFoldedTexts(tables);
    // folded.Titles is indexed by the same row numbers, since the cache was just built or checked
    // against these tables.
    for (size_t i = 0; i < pageTable.Pages.size(); ++i) {
        host_.ShowProgress(true, ++position, maximum);
        const partstables::TTableRow &row = pageTable.Pages[i].Row;
        if (!folded.Titles[i].contains(key) || row.Column(6) == QStringLiteral("1"))
            continue;
        // Column 1 of a matching row is remembered as the category code for the strip.
        remembered.remember(row.Column(1));
        addPage(row.Column(0), row.Column(7), row.Column(2));
    }

    // A missing navi table also drops the pages already found by title.
    if (!naviTable.Exists) {
        error(QStringLiteral("PARTS_NAVICODE_TBL.ini ファイルが見つかりません。"));
        pages_.clear();
        return false;
    }
    // A page that several navi rows name gives the same codes and page each
    // time: each is taken once.
    std::vector<bool> pageTaken(size_t(folded.QuotedPages.size()), false);
    for (size_t n = 0; n < naviTable.Navi.Rows.size(); ++n) {
        host_.ShowProgress(true, ++position, maximum);
        if (!folded.Texts[n].contains(key))
            continue;
        const int pageId = folded.PageIds[n];
        // Only the first matching navi row of each page opens that page's rows.
        if (pageTaken[size_t(pageId)])
            continue;
        pageTaken[size_t(pageId)] = true;
        // The rows of the page, hidden or not.
        for (qsizetype i : pageTable.RowsOfQuotedPage(folded.QuotedPages[pageId])) {
            const partstables::TPageRow &page = pageTable.Pages[size_t(i)];
            // The page rows' Category, Page and Name fields are stored with quotes, so they are
            // stripped before use.
            remembered.remember(finderUnquoted(page.Category));
            addPage(finderUnquoted(page.Page), QString(), finderUnquoted(page.Name));
        }
    }

    // Codes are sorted case-insensitively. Only an index above 0 is kept, so a code that
    // FindByCode returns as 0 or below gives no strip cell.
    QStringList &codes = remembered.Codes;
    std::sort(codes.begin(), codes.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString &code : codes) {
        const int index = tree.FindByCode(code);
        if (index > 0)
            categories_.push_back(categoryInfo(index, paths));
    }
    // Stable sort, so pages that compare equal keep their find order: title hits first, then navi
    // hits.
    std::stable_sort(pages_.begin(), pages_.end(), [](const TPageInfo &a, const TPageInfo &b) {
        return a.Page.compare(b.Page, Qt::CaseInsensitive) < 0;
    });

    if (pages_.empty()) {
        categories_.clear();
        view_.ResetGrids(false);
        // The message shows the folded key, not the text as typed.
        error(QStringLiteral("「") + key + QStringLiteral("」は見つかりませんでした"));
        return false;
    }
    host_.BringToFront(TGuideDisplay::Finder);
    present();
    return true;
}

void TPartsFindController::present()
{
    using cellhtml::anchor, cellhtml::centred, cellhtml::esc, cellhtml::img;
    const TCellPaths paths = host_.CellPaths();
    // The strip is shown only when there are categories to put in it.
    view_.ResetGrids(!categories_.empty());

    if (!categories_.empty()) {
        TFinderGrid strip;
        strip.Header = QStringLiteral("■カテゴリーの一覧 （%1件一致）").arg(categories_.size());
        strip.Cols = int(categories_.size());
        strip.Rows = 1;
        // One row of 201 pixels plus 26 for the header gives 227.
        strip.FixedHeight = 201 * strip.Rows + 26;
        strip.SingleColWidth = strip.Cols == 1 ? 230 : 0;
        for (int i = 0; i < strip.Cols; ++i) {
            const TCategoryInfo &c = categories_[size_t(i)];
            // The href is the node index, which sgdTopAnchorClick parses back.
            const QString href = QString::number(c.Index);
            TGridCell cell;
            cell.Row = 1;
            cell.Col = i;
            cell.State = c.Code;
            cell.Html = centred(anchor(href, img(c.Picture, 120), c.Name) + QStringLiteral("<BR>") +
                                anchor(href, esc(c.Name), c.Name));
            strip.Cells.push_back(std::move(cell));
        }
        view_.ShowStrip(strip);
    }

    TFinderGrid grid;
    grid.Header = QStringLiteral("■ページの一覧 （%1件一致） ").arg(pages_.size());
    // Stored so that sgdDetailAnchorClick can invert the row and column arithmetic below.
    grid.Cols = pageCols_ = partsfind::PageColumns(view_.PageGridWidth(), view_.ScrollBarHeight());
    // Ceiling division: 7 pages in 3 columns give 3 rows.
    grid.Rows = int((pages_.size() + size_t(grid.Cols) - 1) / size_t(grid.Cols));
    const QString spacer = img(paths.Url(QStringLiteral("img/spacer.bmp")));
    for (int i = 0; i < int(pages_.size()); ++i) {
        const TPageInfo &p = pages_[size_t(i)];
        const QString icon = paths.EventIcon(p.Icon);
        TGridCell cell;
        // Cells start at row 1, below the header. With 3 columns, page 4 goes to row 2, column 1.
        cell.Row = 1 + i / grid.Cols;
        cell.Col = i % grid.Cols;
        cell.State = p.Title;
        // A page without an event icon gets the spacer in its place, so thumbnails stay aligned.
        QString picture = icon.isEmpty() ? spacer : img(icon);
        // The page code is the href, which sgdDetailAnchorClick passes to LoadPage.
        picture.append(anchor(p.Page, img(p.Picture, 120), p.Title)).append(spacer);
        QString html = centred(picture);
        html.append(centred(esc(p.Caption)))
            .append(QLatin1String("<BR><P align=\"left\">"))
            .append(anchor(p.Page, partsfind::WrapTitle(p.Title)))
            .append(QLatin1String("</P>"));
        cell.Html = std::move(html);
        grid.Cells.push_back(std::move(cell));
    }
    view_.ShowPages(grid);
    view_.FocusPages();
}

void TPartsFindController::sgdTopAnchorClick(const QString &anchor)
{
    bool ok = false;
    const int index = anchor.toInt(&ok);
    // An anchor that is not a number selects index -1.
    host_.SelectNode(ok ? index : -1);
    view_.FocusPages();
}

void TPartsFindController::sgdDetailAnchorClick(int col, int row, const QString &anchor)
{
    // Inverse of present's layout: row 2, column 1 with 3 columns gives index 4. An index outside
    // pages_ gives an empty title.
    const int index = (row - 1) * pageCols_ + col;
    const QString title = index >= 0 && index < int(pages_.size()) ? pages_[size_t(index)].Title : QString();
    // Read before navigation, which may change the selected category.
    const int from = host_.SelectedCategory();
    host_.SetNavigating(true);
    host_.BringToFront(TGuideDisplay::Page);
    host_.SetPageTitle(title);
    const bool loaded = host_.LoadPage(anchor);
    host_.SetNavigating(false);
    // On failure the finder returns to the front, and neither history nor the timer is touched.
    if (!loaded) {
        host_.BringToFront(TGuideDisplay::Finder);
        error(finderPageNumber(anchor) + QStringLiteral("ページは、見つかりませんでした。"));
        return;
    }
    // The way back is the category the finder showed.
    host_.PushHistory(QString::number(from), 0, QString());
    // SelectFirstProduct runs only after control returns to the event loop, once the page is
    // loaded.
    timer_.start();
}

void TPartsFindController::RightClickOutside()
{
    if (host_.BackEnabled())
        host_.sbtnBackClick();
}

void TPartsFindController::TimerTimer()
{
    // Stopping is harmless for a single-shot timer and guards against a direct call.
    timer_.stop();
    host_.SelectFirstProduct();
}

#pragma once
// The thumbnail finder "分類表示" without its widgets: for a category of the
// navigator's tree, a strip of its sub-categories and a grid of the pages
// under them; the same two grids show a search by part name. A sub-category
// selects its node in the navigator, a page opens in the page form. The
// navigator is reached through TPartsFindHost, the form through
// TPartsFindView.
#include "main/catalogue/BrixoGuideController.h"
#include "main/catalogue/PartsDispCells.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <vector>

class TCategoryTree;
namespace platform {
class UserInterface;
}

// What the finder asks of the navigator.
class TPartsFindHost {
public:
    virtual ~TPartsFindHost() = default;
    virtual const TCategoryTree &CategoryTree() const = 0;
    virtual int SelectedCategory() const = 0;
    virtual void SelectNode(int Index) = 0;
    virtual void PushHistory(const QString &key, int kind, const QString &page) = 0;
    virtual bool BackEnabled() const = 0;
    virtual void sbtnBackClick() = 0;
    virtual void SetNavigating(bool on) = 0;
    virtual void BringToFront(TGuideDisplay display) = 0;
    // The progress bar: shown from 0 to maximum at position, or hidden.
    virtual void ShowProgress(bool visible, int position, int maximum) = 0;
    // The page form: a page loaded, its title, and its product grid's
    // selection on cell (1,1) alone.
    virtual bool LoadPage(const QString &Page) = 0;
    virtual void SetPageTitle(const QString &Text) = 0;
    virtual void SelectFirstProduct() = 0;
    // Where the tables and the pictures lie.
    virtual QString BrixodbFolder() const = 0;
    virtual TCellPaths CellPaths() const = 0;
};

// A grid as the finder fills it: a header row of one caption over the
// columns, then the cells from row 1.
struct TFinderGrid {
    QString Header;
    int Cols = 1, Rows = 0;
    std::vector<TGridCell> Cells;
    int FixedHeight = 0;     // the strip's height; 0: the page grid fills the rest
    int SingleColWidth = 0;  // the width of a lone column; 0: none
};

class TPartsFindView {
public:
    virtual ~TPartsFindView() = default;
    // Both grids emptied; the strip shown only when it has sub-categories.
    virtual void ResetGrids(bool withStrip) = 0;
    virtual int PageGridWidth() const = 0;
    virtual int ScrollBarHeight() const = 0;
    virtual void ShowStrip(const TFinderGrid &grid) = 0;
    virtual void ShowPages(const TFinderGrid &grid) = 0;
    virtual void FocusPages() = 0;
};

struct TCategoryInfo {
    int Index = 0; // the node's absolute index
    QString Code, Name, Picture;
};

struct TPageInfo {
    int Index = -1; // the node it was found under; -1 for a name search
    QString Page, Category, Title, Picture, Series, Icon, Caption;
};

struct TPartsFindContext {
    platform::UserInterface *Ui = nullptr; // none: the current one
};

class TPartsFindController : public QObject, public TGuideFinderPlace {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "分類表示";
    static constexpr const char *kBackHint = "ここを「右クリック」すると前の画面に戻ります";

    TPartsFindController(TPartsFindContext context, TPartsFindView &view, TPartsFindHost &host);

    // TGuideFinderPlace
    void ShowNode(int index) override;
    bool FindByName(const QString &text) override;

    void sgdTopAnchorClick(const QString &anchor);
    void sgdDetailAnchorClick(int col, int row, const QString &anchor);
    // A right click outside the cells of either grid.
    void RightClickOutside();
    void TimerTimer();

    const std::vector<TCategoryInfo> &Categories() const { return categories_; }
    const std::vector<TPageInfo> &Pages() const { return pages_; }
    QTimer &Timer() { return timer_; }

private:
    void addPagesOf(int index, const partstables::TPartsPageTable &table, const TCellPaths &paths);
    TCategoryInfo categoryInfo(int index, const TCellPaths &paths) const;
    void present();
    void error(const QString &text) const;

    TPartsFindContext ctx_;
    TPartsFindView &view_;
    TPartsFindHost &host_;
    std::vector<TCategoryInfo> categories_;
    std::vector<TPageInfo> pages_;
    int pageCols_ = 1;
    QTimer timer_;
};

namespace partsfind {
// The search text and each searched text folded alike: hiragana to katakana,
// then full width to half width.
QString FoldForSearch(const QString &text);
// A page title for its thumbnail: broken with "<BR>" after 26 bytes of its
// CP932 form (25 where a double-byte character would be split), once more
// when 27 bytes or more remain; each piece escaped.
QString WrapTitle(const QString &title);
// The page grid's columns for its width: (width - scroll bar) / 151, at least 1.
int PageColumns(int width, int scrollBar);
} // namespace partsfind

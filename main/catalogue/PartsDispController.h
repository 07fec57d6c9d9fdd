#pragma once
// The catalogue page "TfrmPartsDisp" without its widgets: a page by number
// or by navi code (exact or with "*"), its group strip and product matrices,
// the photo and drawing switch, the axes swap, and the links of a product
// (catalogue and price PDFs, design, favourites). The navigator is reached
// through TPartsDispHost, the form through TPartsDispView.
#include "main/catalogue/PartsPage.h"
#include "platform/ProgramStarter.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>

namespace platform {
class IniFile;
class UserInterface;
} // namespace platform

// The forms the navigator's display holds.
enum class TGuideDisplay { Online, Finder, Page };

// What the page asks of the navigator.
class TPartsDispHost {
public:
    virtual ~TPartsDispHost() = default;
    // A back entry: kind 0 a category node's index, kind 2 "column,group id"
    // of this page.
    virtual void PushHistory(const QString &key, int kind, const QString &page) = 0;
    virtual bool BackEnabled() const = 0;
    virtual void sbtnBackClick() = 0;
    virtual bool Navigating() const = 0;
    virtual void SetNavigating(bool on) = 0;
    // Selects the category of the code without its selection work and shows
    // its breadcrumb.
    virtual void ShowPageBreadcrumb(const QString &categoryCode) = 0;
    virtual TGuideDisplay FrontDisplay() const = 0;
    virtual void BringToFront(TGuideDisplay display) = 0;
    // A leaf for the code under the selected favourite, or the leaf the code
    // has already (selected, with the warning).
    virtual void AddFavorite(const QString &code, const QString &leafText) = 0;
    // A parts design tab on the code as an order code.
    virtual void OpenDesign(const QString &code) = 0;
};

class TPartsDispView {
public:
    virtual ~TPartsDispView() = default;
    // lbPageName and its hint.
    virtual void SetPageTitle(const QString &text) = 0;
    virtual void ShowGroupStrip(bool visible, const std::vector<TGridCell> &cells) = 0;
    virtual void ShowMatrix(const TMatrixGrid &grid) = 0;
    virtual void SetCell(const TGridCell &cell) = 0;
    // Selected and scrolled into view.
    virtual void SelectCell(int row, int col) = 0;
    // The selected data cell; false when none.
    virtual bool SelectedCell(int &row, int &col) const = 0;
    virtual void ScrollToTop() = 0;
    virtual void FocusGrid() = 0;
    // The message hint in the page header.
    virtual void ShowMessageHint(const QString &text) = 0;
    virtual void SetDrawingChosen(bool drawing) = 0;
};

struct TPartsDispContext {
    platform::UserInterface *Ui = nullptr; // none: the current one
    platform::IniFile *Ini = nullptr;      // BrixoW.ini; none: the data module's
    QString ProgramFolder;                 // empty: the status's
    QString DocFolder;                     // relative; empty: the status's
    std::function<platform::StartResult(const QString &)> OpenDocument; // unset: the system's
};

class TPartsDispController : public QObject {
    Q_OBJECT
public:
    static constexpr const char *kSwapHint = "表示行列の入れ替へが出来ます。\r\n見やすい形でご覧ください。";

    TPartsDispController(TPartsDispContext context, TPartsDispView &view, TPartsDispHost &host);

    // A page by number, or the page of a navi code; Matches gets the codes of
    // a search with "*". True when a page is shown.
    bool ShowPageOrCode(const QString &Page, const QString &NaviCode, QStringList *Matches = nullptr);
    bool LoadPage(const QString &Page);
    QString GetPageName(const QString &Page) const;
    void SetPageTitle(const QString &Text);
    void BuildPageBreadcrumb(const QString &Page);

    void sgdTopAnchorClick(const QString &groupId, int column);
    void sgdDetailAnchorClick(int row, int col, const QString &anchor);
    void rbtnPhotoClick(bool drawing);
    void sbtnChgXYClick();
    // "選択中の部品を「お気に入り」に登録"
    void AddSelectedToFavorites();
    // The close query: FDispChged.
    void FormCloseQuery();

    const TPartsPage &Page() const { return page_; }
    const QString &CurrentPage() const { return current_; }
    bool Swapped() const { return swapped_; }
    bool DispChanged() const { return dispChged_; }
    bool Drawing() const { return drawing_; }
    const TMatrixGrid &Grid() const { return grid_; }
    // The hidden state of a data cell of the product grid.
    QString CellState(int row, int col) const;
    QTimer &HintTimer() { return timer1_; }
    QString BrixodbFolder() const;
    // The program folder; where the pictures lie.
    QString ProgramFolder() const;
    TCellPaths CellPaths() const { return paths(); }
    // The product grid's selection on cell (1,1) alone.
    void SelectFirstProduct();

private:
    partstables::TPartsTables tables() const;
    TCellPaths paths() const;
    void error(const QString &text) const;
    void showMatrix(const QString &matrixId);
    void showStrip(int markedColumn);
    QString codeOfCell(int row, int col) const;
    void openPdf(const QString &folder, const QString &name) const;
    void addToFavorites(const QString &code);
    platform::IniFile *ini() const;

    TPartsDispContext ctx_;
    TPartsDispView &view_;
    TPartsDispHost &host_;
    TPartsPage page_;
    TMatrixGrid grid_;
    std::map<std::pair<int, int>, QString> states_;
    int marked_ = -1;
    QString current_;
    QString searched_;
    bool found_ = false;
    bool swapped_ = false;
    bool dispChged_ = false;
    bool drawing_ = false;
    bool inAnchor_ = false;
    bool replaying_ = false;
    QTimer timer1_;
};

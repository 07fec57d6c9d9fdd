#pragma once
// The similar-product window "メカニカル標準部品型式のTYPEからブリクソの類似商品を探す"
// without its widgets: the user types another maker's type, the
// similar-product search lists the products of the catalogue it names, and
// a chosen row goes to the navigator: its navi code to the navi-code search
// (①), its category to the category tree (②, with the row's local document
// in the product search page) or its page to the page search. The navigator
// is reached through TSerchNaviCodeHost, the window through
// TSerchNaviCodeView.
#include "shared/catalogue/SimilarSearch.h"
#include "shared/text/ColumnLayout.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class IniFile;
class Registry;
class UserInterface;
} // namespace platform

// What the similar-product window asks of the navigator.
class TSerchNaviCodeHost {
public:
    virtual ~TSerchNaviCodeHost() = default;
    // The code in the navi-code edit and its search run.
    virtual void FindNaviCode(const QString &code) = 0;
    // The category node whose code equals the code selected and its tree
    // click run; false when there is none.
    virtual bool SelectCategoryAndClick(const QString &code) = 0;
    // The product search page on a document of "Doc/products"; false when
    // it cannot be shown (the reason told).
    virtual bool ShowLocalDocument(const QString &name) = 0;
    // The page in the page edit and its search run; true when a page is shown.
    virtual bool FindPage(const QString &page) = 0;
    // The button "類似商品検索" and its panel's flashing.
    virtual void SetRuijiEnabled(bool enabled) = 0;
    virtual void SetRuijiFlashing(bool on) = 0;
};

// One hit as the list shows it: the caption in the first column, the
// sub-items in the other three and, hidden, the navi code (3), the category
// code (4), the page or document (5) and one more item (6).
struct TSimilarRow {
    QString Caption;
    QStringList SubItems;
    QString Column(int column) const { return column == 0 ? Caption : SubItems.value(column - 1); }
};

class TSerchNaviCodeView {
public:
    virtual ~TSerchNaviCodeView() = default;
    virtual QString TypeText() const = 0;
    virtual void SetTypeText(const QString &text) = 0;
    // cbxJoken: 0 "で始まる", 1 "を含む", 2 "と一致する".
    virtual int MatchMode() const = 0;
    // The rows in the order shown; the selected one (-1: none).
    virtual void ShowRows(const std::vector<TSimilarRow> &rows) = 0;
    virtual void SelectRow(int index) = 0;
    virtual void SetResultText(const QString &text) = 0;
    virtual void SetFindEnabled(bool find1, bool find2) = 0;
    virtual void FocusList() = 0;
    virtual void SetRecentEntries(const QStringList &entries) = 0;
    virtual void SetSortIndicator(int column, bool ascending) = 0;
    virtual void ApplyColumns(const std::vector<brixo::TColumnEntry> &layout) = 0;
    virtual std::vector<brixo::TColumnEntry> Columns() const = 0;
    // Hidden, not closed: the navigator shows it again.
    virtual void HideWindow() = 0;
};

struct TSerchNaviCodeContext {
    platform::UserInterface *Ui = nullptr;  // none: the current one
    platform::IniFile *Ini = nullptr;       // BrixoW.ini; none: the data module's
    platform::Registry *MruStore = nullptr; // none: the data module's
    // A new searcher per search; unset: NewSimilarSearch.
    std::function<std::unique_ptr<TSimilarSearch>()> NewSearch;
};

class TSerchNaviCodeController : public TSerchListSink, public TSerchCountLabel {
public:
    static constexpr const char *kCaption = "メカニカル標準部品型式のTYPEからブリクソの類似商品を探す";
    static constexpr const char *kNoHit =
        "ＴＹＰＥがないか、ブリクソの類似商品がありません。\r\n※ＴＹＰＥの先頭２～３文字で検索するとヒットしやすくなります。";
    static constexpr const char *kNoSimilar = "ブリクソの類似コードがありませんでした";
    static constexpr const char *kMruSection = "frmSerchNaviCode.StdTypeCode";
    static constexpr int kColumns = 4;
    static constexpr int kMruMax = 8;

    TSerchNaviCodeController(TSerchNaviCodeContext context, TSerchNaviCodeView &view, TSerchNaviCodeHost &host);

    // The window made: no flashing, not used, the column layout read.
    void FormCreate();
    // Each time the window is shown.
    void FormShow();
    // The layout written, the navigator's button back (flashing when used).
    void FormClose();

    void sbtnKensakuClick();
    void cbxJokenChange();
    void sbtnClearClick();
    void RecentEntryChoose(const QString &entry);
    void lvListSelect(int index);
    void lvListColumnClick(int column);
    void sbtnFind1Click();
    void sbtnFind2Click();

    const std::vector<TSimilarRow> &Rows() const { return rows_; }
    int Selected() const { return selected_; }
    bool Used() const { return used_; }
    QStringList RecentEntries() const;
    platform::IniFile *Ini() const;

    // TSerchListSink, TSerchCountLabel
    void BeginUpdate() override;
    void EndUpdate() override;
    void Clear() override;
    void AddItem(const QString &caption, const QStringList &subItems) override;
    void SetCaption(const QString &caption) override;

private:
    void error(const QString &text) const;
    void show();
    void used();
    platform::Registry *mruStore() const;

    TSerchNaviCodeContext ctx_;
    TSerchNaviCodeView &view_;
    TSerchNaviCodeHost &host_;
    std::vector<TSimilarRow> rows_;
    int selected_ = -1;
    int sortColumn_ = -1;
    bool ascending_ = false;
    bool used_ = false;
    int updating_ = 0;
    TSimilarSearch *running_ = nullptr;
};

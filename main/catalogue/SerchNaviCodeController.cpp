/*
 * Controller of the similar-product window. It serves as both the list sink and the count label of
 * each TSimilarSearch, so hits arrive through Clear, AddItem and SetCaption into rows_ and are
 * shown unless inside BeginUpdate and EndUpdate. selected_ indexes rows_ and drives the two find
 * buttons. A successful find passes the row to the host and then calls used(), which hides the
 * window and makes the navigator's button flash, also after FormClose.
 */
#include "main/catalogue/SerchNaviCodeController.h"

#include "main/shell/PopDesignController.h"
#include "platform/IniFile.h"
#include "platform/UserInterface.h"
#include "shared/status/CommData.h"
#include "shared/status/SettingsKeys.h"
#include "shared/text/BrixoError.h"
#include "shared/text/CommText.h"
#include "shared/text/MruList.h"

#include <QGuiApplication>

#include <algorithm>

namespace {

// The hidden sub-items of a row.
constexpr int kNaviCodeItem = 3;
// These index SubItems, not list columns; value() returns empty for a row with fewer items, which
// the finders treat as missing.
constexpr int kCategoryItem = 4;
constexpr int kPageItem = 5;

} // namespace

TSerchNaviCodeController::TSerchNaviCodeController(TSerchNaviCodeContext context, TSerchNaviCodeView &view,
                                                   TSerchNaviCodeHost &host)
    : ctx_(std::move(context)), view_(view), host_(host)
{
    if (!ctx_.NewSearch)
        ctx_.NewSearch = [] { return NewSimilarSearch(); };
}

platform::IniFile *TSerchNaviCodeController::Ini() const
{
    if (ctx_.Ini)
        return ctx_.Ini;
    // Null when neither exists; the callers then skip the layout.
    return CommDataM ? CommDataM->IniCtrl.get() : nullptr;
}

platform::Registry *TSerchNaviCodeController::mruStore() const
{
    if (ctx_.MruStore)
        return ctx_.MruStore;
    return CommDataM ? CommDataM->MRUListReg.get() : nullptr;
}

void TSerchNaviCodeController::error(const QString &text) const
{
    platform::MessageRequest request;
    request.kind = platform::MessageKind::Error;
    request.caption = QGuiApplication::applicationDisplayName();
    request.text = text;
    (ctx_.Ui ? *ctx_.Ui : platform::UserInterface::current()).showMessage(request);
}

QStringList TSerchNaviCodeController::RecentEntries() const
{
    return TMruList(mruStore(), MruListKey(QLatin1String(kMruSection)), kMruMax).Items();
}

void TSerchNaviCodeController::FormCreate()
{
    host_.SetRuijiFlashing(false);
    used_ = false;
    view_.SetResultText(QStringLiteral("0 件"));
    view_.SetFindEnabled(false, false);
    view_.SetRecentEntries(RecentEntries());
    if (const platform::IniFile *ini = Ini())
        if (const auto layout = brixo::ReadExactColumnLayout(settings::read(*ini, settings::SerchNaviCodeColumns), kColumns))
            view_.ApplyColumns(*layout);
}

void TSerchNaviCodeController::FormShow()
{
    host_.SetRuijiEnabled(false);
    host_.SetRuijiFlashing(false);
}

void TSerchNaviCodeController::FormClose()
{
    if (platform::IniFile *ini = Ini()) {
        try {
            // A failed write is shown, but closing goes on.
            settings::write(*ini, settings::SerchNaviCodeColumns, brixo::ColumnLayoutText(view_.Columns()));
        } catch (const std::exception &e) {
            error(ErrorMessageOf(e));
        }
    }
    host_.SetRuijiEnabled(true);
    if (used_)
        host_.SetRuijiFlashing(true);
}

void TSerchNaviCodeController::show()
{
    // Updates nest: the rows are shown only when the outermost EndUpdate is reached.
    if (updating_ == 0)
        view_.ShowRows(rows_);
}

void TSerchNaviCodeController::BeginUpdate()
{
    ++updating_;
}

void TSerchNaviCodeController::EndUpdate()
{
    // An unmatched EndUpdate cannot drive the counter below zero.
    if (updating_ > 0)
        --updating_;
    show();
}

void TSerchNaviCodeController::Clear()
{
    rows_.clear();
    selected_ = -1;
    show();
}

void TSerchNaviCodeController::AddItem(const QString &caption, const QStringList &subItems)
{
    rows_.push_back({caption, subItems});
    show();
}

void TSerchNaviCodeController::SetCaption(const QString &caption)
{
    view_.SetResultText(caption);
}

void TSerchNaviCodeController::sbtnKensakuClick()
{
    const TDesignCodeCheck check = CheckCodeText(view_.TypeText(), false);
    if (check.Outcome == TDesignCodeOutcome::Empty)
        return;
    if (check.Outcome == TDesignCodeOutcome::Refused) {
        error(check.Error);
        return;
    }
    view_.SetTypeText(check.Code);
    // The find buttons stay off until a row is selected again.
    view_.SetFindEnabled(false, false);
    try {
        std::unique_ptr<TSimilarSearch> search = ctx_.NewSearch();
        // Without a searcher nothing happens, and the buttons stay off.
        if (!search)
            return;
        // The view's index is clamped to the three known modes; for example, -1 becomes 0.
        search->SetMatchMode(quint8(std::clamp(view_.MatchMode(), 0, 2)));
        search->SetTypeCode(check.Code);
        search->SetListView(this);
        search->SetCountLabel(this);
        running_ = search.get();
        // The guard clears running_ on every way out, exceptions included, so cbxJokenChange never
        // stops a destroyed search.
        struct NotRunning {
            TSimilarSearch *&running;
            ~NotRunning() { running = nullptr; }
        } notRunning{running_};
        const int hits = search->Search();
        // The counter is reset after the search, so an update the search left open cannot keep
        // later rows hidden.
        updating_ = 0;
        if (hits <= 0) {
            error(QString::fromUtf8(kNoHit));
            return;
        }
        // Only on hits are the first row selected, its buttons set and the code added to the
        // recent list.
        view_.SelectRow(0);
        lvListSelect(0);
        TMruList(mruStore(), MruListKey(QLatin1String(kMruSection)), kMruMax).Add(check.Code);
        view_.SetRecentEntries(RecentEntries());
        view_.FocusList();
    } catch (const std::exception &e) {
        // After a failure, whatever rows arrived are shown before the error.
        updating_ = 0;
        show();
        error(ErrorMessageOf(e));
    }
}

void TSerchNaviCodeController::cbxJokenChange()
{
    // A search still under way makes room for the new one.
    if (running_)
        running_->Stop();
    sbtnKensakuClick();
}

void TSerchNaviCodeController::sbtnClearClick()
{
    view_.SetTypeText(QString());
}

void TSerchNaviCodeController::RecentEntryChoose(const QString &entry)
{
    view_.SetTypeText(entry);
    sbtnKensakuClick();
}

void TSerchNaviCodeController::lvListSelect(int index)
{
    if (index < 0 || index >= int(rows_.size())) {
        selected_ = -1;
        view_.SetFindEnabled(false, false);
        return;
    }
    selected_ = index;
    const TSimilarRow &row = rows_[size_t(index)];
    // Find 1 is on for any selected row; find 2 needs a category or a page.
    view_.SetFindEnabled(true, !row.SubItems.value(kCategoryItem).isEmpty() || !row.SubItems.value(kPageItem).isEmpty());
}

void TSerchNaviCodeController::lvListColumnClick(int column)
{
    if (column < 0 || column >= kColumns)
        return;
    sortColumn_ = column;
    // Each click flips the direction, even on another column; starting from false, the first click
    // sorts ascending.
    ascending_ = !ascending_;
    const TSimilarRow *chosen = selected_ >= 0 ? &rows_[size_t(selected_)] : nullptr;
    // The row is copied before sorting, since the sort moves rows and the pointer would then point
    // at another one.
    const TSimilarRow kept = chosen ? *chosen : TSimilarRow{};
    std::stable_sort(rows_.begin(), rows_.end(), [this](const TSimilarRow &a, const TSimilarRow &b) {
        // A stable, case-insensitive compare keeps equal rows in their earlier order.
        const int order = a.Column(sortColumn_).compare(b.Column(sortColumn_), Qt::CaseInsensitive);
        return ascending_ ? order < 0 : order > 0;
    });
    if (chosen) {
        for (int i = 0; i < int(rows_.size()); ++i)
            if (rows_[size_t(i)].Caption == kept.Caption && rows_[size_t(i)].SubItems == kept.SubItems) {
                selected_ = i;
                break;
            }
    }
    view_.SetSortIndicator(sortColumn_, ascending_);
    view_.ShowRows(rows_);
    view_.SelectRow(selected_);
}

void TSerchNaviCodeController::used()
{
    used_ = true;
    view_.HideWindow();
    host_.SetRuijiEnabled(true);
    host_.SetRuijiFlashing(true);
}

void TSerchNaviCodeController::sbtnFind1Click()
{
    if (selected_ < 0)
        return;
    const QString code = rows_[size_t(selected_)].SubItems.value(kNaviCodeItem);
    if (code.isEmpty()) {
        error(QString::fromUtf8(kNoHit));
        return;
    }
    host_.FindNaviCode(code);
    used();
}

void TSerchNaviCodeController::sbtnFind2Click()
{
    if (selected_ < 0)
        return;
    const TSimilarRow &row = rows_[size_t(selected_)];
    const QString category = row.SubItems.value(kCategoryItem);
    const QString page = row.SubItems.value(kPageItem);
    if (!category.isEmpty()) {
        if (!host_.SelectCategoryAndClick(category)) {
            error(QString::fromUtf8(kNoSimilar));
            return;
        }
        // The category is shown; a document that cannot be shown is told.
        if (!page.isEmpty())
            host_.ShowLocalDocument(page);
        used();
        return;
    }
    // Without a category only a page number goes to the page search.
    if (page.isEmpty() || page.size() > 4 || !IsAsciiDigits(page)) {
        error(QString::fromUtf8(kNoSimilar));
        return;
    }
    // When no page is shown, the window stays open and is not marked used.
    if (host_.FindPage(page))
        used();
}

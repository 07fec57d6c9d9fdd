/*
 * Lists the offline-saved parts that are waiting for a short code, in one of three modes. The
 * controller owns the rows, the check marks, the mode and the actions; this form only draws them.
 * Every controller change arrives through its Changed hook, which rebuilds the whole table.
 * SetMode is called before showing, and it picks the instruction page and the visible buttons.
 * Showing the form starts the controller's FormShow. The window placement is read when the form is
 * built and saved in done.
 */
#include "main/orders/UnitNaviTanMan.h"

#include "main/orders/UnitNaviTanInput.h"
#include "platform/IniFile.h"
#include "shared/status/ScreenContext.h"
#include "shared/widgets/DialogKeys.h"
#include "shared/widgets/FormPlace.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Placement key: the form name, a 0,0 origin and a 950 by 600 default size.
constexpr settings::PlaceKey kNaviTanManPlace{"frmNaviTanMan", 0, 0, 950, 600, false, false};

// Eleven columns. The last repeats the request number and is hidden by the constructor.
const char *const kHeaders[] = {"依頼No",   "依頼状況", "ノヴァリ発注型式", "桁数",         "図面",         "作成日時",
                                "更新日時", "お客様図番", "お客様部品名称", "ナビ短コード", "依頼No"};

// Builds one page of the mode stack: wrapped instructions, with an optional widget to their right.
QWidget *modePage(QWidget *parent, const QString &text, QWidget *extra)
{
    auto *page = new QWidget(parent);
    auto *row = new QHBoxLayout(page);
    auto *label = new QLabel(text, page);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    if (extra)
        row->addWidget(extra);
    return page;
}

QLabel *countLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    label->setFont(bold);
    return label;
}

} // namespace

TfrmNaviTanMan::TfrmNaviTanMan(QWidget *owner, TNaviTanManContext context, platform::IniFile *brixoWIni)
    : QDialog(owner), ctrl_([&] {
          if (!context.AskCode)
              context.AskCode = [this, clock = context.Clock, ui = context.Ui](const TNaviTanAsk &ask) {
                  TfrmNaviTanInput input(this, clock);
                  if (ask.Correction)
                      input.SetCode(ask.ShortCode);
                  else
                      input.SetOrderCode(ask.OrderCode);
                  return screencontext::UiOr(ui).runDialog(input) == QDialog::Accepted ? input.FullCode() : QString();
              };
          return std::move(context);
      }()),
      ini_(brixoWIni)
{
    setObjectName(QStringLiteral("frmNaviTanMan"));
    // The caption depends on the mode, so it is set again in SetMode and in showEvent.
    setWindowTitle(ctrl_.Caption());
    auto *layout = new QVBoxLayout(this);

    PageControl = new QStackedWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    sbtnPrint = new QPushButton(QStringLiteral("依頼書印刷"), this);
    sbtnPrint->setObjectName(QStringLiteral("sbtnPrint"));
    lbCount1 = countLabel(this, "lbCount1");
    lbCount2 = countLabel(this, "lbCount2");
    auto *printBox = new QWidget(this);
    auto *printRow = new QHBoxLayout(printBox);
    printRow->addWidget(lbCount1);
    printRow->addWidget(sbtnPrint);
    // Pages are added in the order print, entry, correction. SetMode selects the page by
    // ctrl_.Mode(), so this order must match the controller's mode numbers.
    PageControl->addWidget(modePage(PageControl,
                                    QStringLiteral("FAX依頼書を印刷する部品にチェックを付けて「依頼書印刷」を押してください。\n"
                                                   "印刷した依頼書は、ナビ短コード受付デスクへFAXしてください。"),
                                    printBox));
    PageControl->addWidget(modePage(PageControl,
                                    QStringLiteral("FAXで回答されたナビ短コードを、「ナビ短コード」欄の「ここに入力」から"
                                                   "入力してください。\n入力すると部品ファイルが作成されます。"),
                                    lbCount2));
    PageControl->addWidget(
        modePage(PageControl, QStringLiteral("「ナビ短コード」欄に、正しいナビ短コードを入力してください"), nullptr));
    layout->addWidget(PageControl);

    PartsListView = new QTableWidget(this);
    PartsListView->setObjectName(QStringLiteral("PartsListView"));
    PartsListView->setColumnCount(int(std::size(kHeaders)));
    QStringList headers;
    for (const char *h : kHeaders)
        headers << QString::fromUtf8(h);
    PartsListView->setHorizontalHeaderLabels(headers);
    // The hidden last column holds the spare copy of the request number.
    PartsListView->setColumnHidden(int(std::size(kHeaders)) - 1, true);
    // Cells are never edited; the only user change is toggling the check box in column 0, which
    // itemChanged passes on.
    PartsListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PartsListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    PartsListView->verticalHeader()->hide();
    QFont bold = PartsListView->horizontalHeader()->font();
    bold.setBold(true);
    PartsListView->horizontalHeader()->setFont(bold);
    // Ten widths cover the ten visible columns; the hidden one gets none.
    const int widths[] = {55, 60, 240, 40, 40, 85, 85, 85, 90, 150};
    for (int c = 0; c < int(std::size(widths)); ++c)
        PartsListView->setColumnWidth(c, widths[c]);
    layout->addWidget(PartsListView, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    sbtnSelAll = button("sbtnSelAll", QStringLiteral("全選択／解除"));
    sbtnDelete = button("sbtnDelete", QStringLiteral("依頼取消（部品削除）"));
    sbtnSumi = button("sbtnSumi", QStringLiteral("済に変更"));
    sbtnReset = button("sbtnReset", QStringLiteral("リセットする（全データ削除）"));
    buttons->addStretch();
    sbtnClose = button("sbtnClose", QStringLiteral("閉じる"));
    // Reset stays hidden unless SetMode finds that the controller's ShowsReset allows it.
    sbtnReset->hide();
    layout->addLayout(buttons);

    connect(sbtnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbtnSelAll, &QPushButton::clicked, this, [this] { ctrl_.sbtnSelAllClick(); });
    connect(sbtnPrint, &QPushButton::clicked, this, [this] { ctrl_.sbtnPrintClick(); });
    connect(sbtnSumi, &QPushButton::clicked, this, [this] { ctrl_.sbtnSumiClick(); });
    connect(sbtnDelete, &QPushButton::clicked, this, [this] { ctrl_.sbtnDeleteClick(); });
    // The dialog closes as accepted only when the controller reports that the reset went ahead.
    connect(sbtnReset, &QPushButton::clicked, this, [this] {
        if (ctrl_.sbtnResetClick())
            accept();
    });
    connect(PartsListView, &QTableWidget::cellClicked, this, &TfrmNaviTanMan::cellClicked);
    connect(PartsListView, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // refresh creates new items, and each one fires itemChanged. Without the filling_ guard,
        // every redraw would write the check marks back into the controller.
        if (!filling_ && item->column() == 0)
            ctrl_.SetChecked(item->row(), item->checkState() == Qt::Checked);
    });
    // Each controller change redraws the table. The destructor clears this hook again.
    ctrl_.Changed = [this] { refresh(); };
    NoAutoDefaultButtons(*this);
    ReadFormPlace(*this, ini(), FormPlaceOf(kNaviTanManPlace));
}

TfrmNaviTanMan::~TfrmNaviTanMan()
{
    // The form's members are torn down after this body, so a late Changed must no longer reach
    // refresh.
    ctrl_.Changed = nullptr;
}

platform::IniFile *TfrmNaviTanMan::ini() const
{
    // Uses the given ini file, or the program-wide one that BrixoWIniOr supplies when ini_ is
    // null.
    return screencontext::BrixoWIniOr(ini_);
}

void TfrmNaviTanMan::SetMode(int mode)
{
    ctrl_.SetMode(mode);
    // The page and the buttons follow ctrl_.Mode(), not the raw argument, so whatever mode the
    // controller keeps decides what is shown.
    PageControl->setCurrentIndex(ctrl_.Mode());
    sbtnDelete->setVisible(ctrl_.ShowsDeleteAndSumi());
    sbtnSumi->setVisible(ctrl_.ShowsDeleteAndSumi());
    sbtnSelAll->setVisible(ctrl_.ShowsSelectAll());
    sbtnReset->setVisible(ctrl_.ShowsReset());
    setWindowTitle(ctrl_.Caption());
}

void TfrmNaviTanMan::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setWindowTitle(ctrl_.Caption());
    // The controller's show step runs once the window is up; any Changed it raises redraws through
    // refresh.
    ctrl_.FormShow();
}

void TfrmNaviTanMan::done(int result)
{
    // Every way of closing, whether the close button, reset's accept or a plain reject, passes
    // through done. The placement is saved only when an ini file is available.
    if (platform::IniFile *file = ini())
        SaveFormPlace(*this, *file, FormPlaceOf(kNaviTanManPlace));
    QDialog::done(result);
}

void TfrmNaviTanMan::refresh()
{
    // Rebuilds the whole table from the controller's rows. setRowCount trims or extends the table,
    // and every cell gets a new item.
    filling_ = true;
    const std::vector<TNaviTanListRow> &rows = ctrl_.Rows();
    PartsListView->setRowCount(int(rows.size()));
    QFont link = PartsListView->font();
    link.setUnderline(true);
    for (int r = 0; r < int(rows.size()); ++r) {
        const TNaviTanListRow &row = rows[std::size_t(r)];
        const auto set = [&](int column, const QString &text, bool isLink = false, bool centred = false) {
            auto *item = new QTableWidgetItem(text);
            // Links look underlined, blue and centred; the click itself is handled in cellClicked.
            if (isLink) {
                item->setFont(link);
                item->setForeground(QColor(0, 0, 238));
            }
            if (centred || isLink)
                item->setTextAlignment(Qt::AlignCenter);
            PartsListView->setItem(r, column, item);
            return item;
        };
        QTableWidgetItem *first = set(0, row.Cells[TNaviTanListRow::Key]);
        // The check box appears only when the controller says rows are checkable in the current
        // mode.
        if (ctrl_.Checkable())
            first->setCheckState(row.Checked ? Qt::Checked : Qt::Unchecked);
        for (int c = TNaviTanListRow::Status; c <= TNaviTanListRow::Entry; ++c) {
            // The drawing cell is always a link. The entry cell is a link only when its row has an
            // EntryLink.
            const bool isLink = c == TNaviTanListRow::Drawing || (c == TNaviTanListRow::Entry && !row.EntryLink.isEmpty());
            // The columns from Length through Updated are centred.
            const bool centred = c >= TNaviTanListRow::Length && c <= TNaviTanListRow::Updated;
            set(c + 1, row.Cells[c], isLink, centred);
        }
        set(kEntryColumn + 1, row.Cells[TNaviTanListRow::Key]);
    }
    const QString count = QString::number(ctrl_.Unprocessed()) + QStringLiteral("　未発行");
    lbCount1->setText(count);
    lbCount2->setText(count);
    filling_ = false;
}

void TfrmNaviTanMan::cellClicked(int row, int column)
{
    // Clicks outside the controller's rows, such as on an empty area, are ignored.
    if (row < 0 || row >= int(ctrl_.Rows().size()))
        return;
    // The drawing column always passes the controller's drawing-link marker. The entry column
    // passes its row's own link, and only when one exists.
    if (column == kDrawingColumn)
        ctrl_.PartsListViewURLClick(row, TNaviTanManController::kDrawingLink);
    else if (column == kEntryColumn && !ctrl_.Rows()[std::size_t(row)].EntryLink.isEmpty())
        ctrl_.PartsListViewURLClick(row, ctrl_.Rows()[std::size_t(row)].EntryLink);
}

/*
 * Runs the special-order estimate dialog: it builds its widgets in code, passes each user action
 * to a TKikakugaiInputController, and repaints itself from that controller's state. Data moves in
 * two directions. Widget signals write typed text or checked flags into ctrl_->Controls and then
 * call the controller's handler. Refresh copies every TKiControl in Controls back onto its widget,
 * and refreshing_ keeps that copy from being read back as user edits. The order of calls is fixed:
 * the constructor builds, names and connects the widgets before FormCreate; Open hands over the
 * call's data; the first showEvent calls FormShow once. TKikakugaiInputDialog::Run wires the
 * request-sheet printing and the contact line into the context, then runs the form modally.
 */
#include "main/special/UnitKikakugaiInput.h"

#include "main/special/KikakugaiInputRules.h"
#include "main/special/KikakugaiSheets.h"
#include "main/special/KikakugaiSql.h"
#include "platform/UserInterface.h"
#include "shared/pdf/MakerContacts.h"
#include "shared/status/ProfileBlock.h"
#include "shared/status/WorkStatus.h"
#include "shared/widgets/AnsiWidthEdits.h"
#include "shared/widgets/CommKeyFilter.h"
#include "shared/widgets/DialogKeys.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace kikakugaiinputform {

// A maxLength of zero or less leaves QLineEdit's default limit in place. The answer grid uses this
// for its shipping column, whose width is 0.
QLineEdit *readOnlyEdit(QWidget *parent, int maxLength = 0)
{
    auto *edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

// Sets the background from c.White (white, otherwise the caller's `off` colour) and the text from
// c.Red (red, otherwise black). For example, White=false and Red=true on a grey `off` gives red
// text on grey.
void colour(QWidget *w, const TKiControl &c, const QColor &off)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c.White ? QColor(Qt::white) : off);
    p.setColor(QPalette::Text, c.Red ? QColor(Qt::red) : QColor(Qt::black));
    w->setPalette(p);
}

// Applies only visibility and enabled state. The overloads below call this first and then apply
// the parts of the state that fit their widget kind.
void showState(QWidget *w, const TKiControl &c)
{
    w->setVisible(c.Visible);
    w->setEnabled(c.Enabled);
}

// The default `off` is the light grey used for fields that cannot be typed into. The mail and
// order-code edits pass the window colour instead, and the comment edit passes a light green.
void showState(QLineEdit *e, const TKiControl &c, const QColor &off = QColor(240, 240, 240))
{
    showState(static_cast<QWidget *>(e), c);
    // Text is replaced only when it differs, so an unchanged value keeps the cursor where it is
    // and does not fire textChanged.
    if (e->text() != c.Text)
        e->setText(c.Text);
    // Read-only status only ever tightens here. An edit made read-only at build time, such as
    // every readOnlyEdit field, stays read-only even when c.ReadOnly is false. A writable edit
    // follows c.ReadOnly both ways.
    if (!e->isReadOnly() || c.ReadOnly)
        e->setReadOnly(c.ReadOnly);
    colour(e, c, off);
}

// Unlike the line-edit overload, ReadOnly is applied in both directions here, and the off colour
// is always the fixed light grey.
void showState(QPlainTextEdit *e, const TKiControl &c)
{
    showState(static_cast<QWidget *>(e), c);
    if (e->toPlainText() != c.Text)
        e->setPlainText(c.Text);
    e->setReadOnly(c.ReadOnly);
    colour(e, c, QColor(240, 240, 240));
}

// The label's text is always replaced, so an empty Text in the state clears the label.
void showState(QLabel *l, const TKiControl &c)
{
    showState(static_cast<QWidget *>(l), c);
    l->setText(c.Text);
}

// Only btnExecute passes withText, because its caption comes from the state. The other buttons
// keep their build-time captions. Checked is applied only to checkable buttons, so plain push
// buttons ignore it.
void showState(QAbstractButton *b, const TKiControl &c, bool withText = false)
{
    showState(static_cast<QWidget *>(b), c);
    if (withText)
        b->setText(c.Text);
    if (b->isCheckable())
        b->setChecked(c.Checked);
}

// An empty Text keeps the title given at build time. gboxT5 is built without a title, so it gets
// one only from the state.
void showState(QGroupBox *g, const TKiControl &c)
{
    showState(static_cast<QWidget *>(g), c);
    if (!c.Text.isEmpty())
        g->setTitle(c.Text);
}

// Captions are UTF-8 source literals, many of them Japanese, so they are converted with fromUtf8
// rather than as Latin-1.
QLabel *label(const char *text, QWidget *parent)
{
    return new QLabel(QString::fromUtf8(text), parent);
}

} // namespace kikakugaiinputform

// The controller is created before any widget exists and is given the form itself. If the caller
// supplies no file-dialog service, the form's own fileDialogs_ member serves instead.
TfrmKikakugaiInput::TfrmKikakugaiInput(QWidget *owner, TKikakugaiInputContext context)
    : QDialog(owner), fileDialogs_(this)
{
    setObjectName(QStringLiteral("frmKikakugaiInput"));
    if (!context.FileDialogs)
        context.FileDialogs = &fileDialogs_;
    ctrl_ = std::make_unique<TKikakugaiInputController>(std::move(context), *this);
    buildControls();
    // Enter starts nothing here: the quantity edits pass it on as Tab.
    NoAutoDefaultButtons(*this);
    connectControls();
    // FormCreate runs only after every widget is built, named and connected. The window position
    // is then taken from Controls as it stands after that call.
    ctrl_->FormCreate();
    move(ctrl_->Controls.Left, ctrl_->Controls.Top);
}

// The window position is written into Controls before FormDestroy, so FormDestroy sees where the
// dialog was last placed.
TfrmKikakugaiInput::~TfrmKikakugaiInput()
{
    ctrl_->Controls.Top = y();
    ctrl_->Controls.Left = x();
    ctrl_->FormDestroy();
}

// The mode and data are stored on the controller before the dialog is shown. Run calls this
// between construction and runDialog, so FormShow in the first showEvent already has them.
void TfrmKikakugaiInput::Open(const TKikakugaiDialogCall &call)
{
    ctrl_->SetMode(static_cast<TInputMode>(call.Mode));
    ctrl_->Customer = call.Customer;
    ctrl_->Request = call.Request;
    ctrl_->Part = call.Part;
    ctrl_->List = call.List;
}

// Page 0 of the stack is the request page and page 1 is the answer page. Refresh selects between
// them with AnswerPage ? 1 : 0, so the order in which the pages are added matters.
void TfrmKikakugaiInput::buildControls()
{
    setFixedWidth(900);
    setMaximumHeight(800);
    auto *layout = new QVBoxLayout(this);
    plTop = buildTopPanel();
    layout->addWidget(plTop);
    gboxParts = static_cast<QGroupBox *>(buildPartBox());
    layout->addWidget(gboxParts);
    pages = new QStackedWidget(this);
    pages->addWidget(buildRequestPage());
    pages->addWidget(buildAnswerPage());
    layout->addWidget(pages, 1);
    // Naming must follow building, because it dereferences every widget pointer that the build
    // functions set.
    nameControls();
    // Tight rows: with the administrator's boxes the dialog stays within 800.
    layout->setContentsMargins(6, 6, 6, 6);
    // Only grids and top-to-bottom boxes are tightened to 3 pixels between rows. Horizontal rows
    // keep their default spacing between controls.
    for (QLayout *l : findChildren<QLayout *>()) {
        if (auto *grid = qobject_cast<QGridLayout *>(l))
            grid->setVerticalSpacing(3);
        else if (auto *box = qobject_cast<QBoxLayout *>(l); box && box->direction() == QBoxLayout::TopToBottom)
            box->setSpacing(3);
    }
}

// The form's component names, by which the controls that show a value or
// start a step are found.
void TfrmKikakugaiInput::nameControls()
{
    // Each named widget paired with its component name; the loop below applies them all.
    const std::pair<QObject *, const char *> named[] = {{lbStatus, "lbStatus"},
                                                        {lbIraiDay, "lbIraiDay"},
                                                        {lbVer, "lbVer"},
                                                        {memRev, "memRev"},
                                                        {edtID, "edtID"},
                                                        {edtTokucd, "edtTokucd"},
                                                        {edtCompany, "edtCompany"},
                                                        {edtTel, "edtTel"},
                                                        {edtFax, "edtFax"},
                                                        {edtNoubuka, "edtNoubuka"},
                                                        {edtNouName, "edtNouName"},
                                                        {edtEmail, "edtEmail"},
                                                        {edtCatalogCode, "edtCatalogCode"},
                                                        {edtSinaNM, "edtSinaNM"},
                                                        {rbtnFax, "rbtnFax"},
                                                        {rbtnOnline, "rbtnOnline"},
                                                        {lbRanges, "lbRanges"},
                                                        {memTokki, "memTokki"},
                                                        {lbKeta, "lbKeta"},
                                                        {cbxMailAdd, "cbxMailAdd"},
                                                        {lbMailAdd, "lbMailAdd"},
                                                        {edtMailAdd, "edtMailAdd"},
                                                        {btnExecute, "btnExecute"},
                                                        {memLog, "memLog"},
                                                        {etdQueNo, "etdQueNo"},
                                                        {edtERKanrikey, "edtERKanrikey"},
                                                        {lbHint, "lbHint"},
                                                        {gboxAns1, "gboxAns1"},
                                                        {gboxAns2, "gboxAns2"},
                                                        {lbKanriKey, "lbKanriKey"},
                                                        {lbHakkouday, "lbHakkouday"},
                                                        {lbYukouKigen, "lbYukouKigen"},
                                                        {lbKaitou, "lbKaitou"},
                                                        {lbBikou, "lbBikou"},
                                                        {memNvrAns, "memNvrAns"},
                                                        {edtKGCD, "edtKGCD"},
                                                        {rbtnHenkou, "rbtnHenkou"},
                                                        {rbtnPartsSave, "rbtnPartsSave"},
                                                        {btnPartsSave, "btnPartsSave"},
                                                        {lbAnsHint, "lbAnsHint"}};
    for (const auto &[object, name] : named)
        object->setObjectName(QLatin1String(name));
    // The six answer columns in order: minimum, maximum, unit price, shipping, supplier and note.
    // For example, row r=0 with column c=2 is named "edtTanka1", and the range edits of row 0
    // become "edtMin1" and "edtMax1".
    const char *const cells[] = {"edtR%1_MIN", "edtR%1_MAX", "edtTanka%1", "edtNouki%1", "edtSCD%1", "edtBikou%1"};
    for (int r = 0; r < 5; ++r) {
        edtMin[r]->setObjectName(QStringLiteral("edtMin%1").arg(r + 1));
        edtMax[r]->setObjectName(QStringLiteral("edtMax%1").arg(r + 1));
        for (int c = 0; c < 6; ++c)
            ansRow[r][c]->setObjectName(QString::fromLatin1(cells[c]).arg(r + 1));
    }
}

// Two groups side by side with stretch 1:2: the processing status, which has a read-only revision
// memo, and the customer's registered data. The customer data is shown only, never typed into; the
// customer-code field is capped at 6 characters.
QWidget *TfrmKikakugaiInput::buildTopPanel()
{
    using kikakugaiinputform::label;
    using kikakugaiinputform::readOnlyEdit;
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto *status = new QGroupBox(QStringLiteral("見積依頼処理状況"), panel);
    auto *sg = new QGridLayout(status);
    lbStatus = new QLabel(status);
    lbIraiDay = new QLabel(status);
    lbVer = new QLabel(status);
    memRev = new QPlainTextEdit(status);
    memRev->setReadOnly(true);
    memRev->setMaximumHeight(70);
    sg->addWidget(lbStatus, 0, 0);
    sg->addWidget(lbIraiDay, 0, 1);
    sg->addWidget(lbVer, 0, 2);
    sg->addWidget(memRev, 1, 0, 1, 3);
    row->addWidget(status, 1);
    auto *cust = new QGroupBox(QStringLiteral("お客様の登録情報　（内容は変更できません）"), panel);
    auto *cg = new QGridLayout(cust);
    edtID = readOnlyEdit(cust);
    edtTokucd = readOnlyEdit(cust, 6);
    edtCompany = readOnlyEdit(cust);
    edtTel = readOnlyEdit(cust);
    edtFax = readOnlyEdit(cust);
    edtNoubuka = readOnlyEdit(cust);
    edtNouName = readOnlyEdit(cust);
    edtEmail = readOnlyEdit(cust);
    cg->addWidget(label("EC-ID／ZOR-ID：", cust), 0, 0);
    cg->addWidget(edtID, 0, 1);
    cg->addWidget(edtTokucd, 0, 2);
    cg->addWidget(edtCompany, 0, 3, 1, 2);
    cg->addWidget(edtTel, 1, 0);
    cg->addWidget(edtFax, 1, 1);
    cg->addWidget(edtNoubuka, 1, 2);
    cg->addWidget(edtNouName, 1, 3);
    cg->addWidget(edtEmail, 1, 4);
    row->addWidget(cust, 2);
    return panel;
}

// The catalogue code and product name of the special-order part, with buttons for showing its
// drawing and exporting DXF. Both buttons go straight to the controller.
QWidget *TfrmKikakugaiInput::buildPartBox()
{
    using kikakugaiinputform::label;
    using kikakugaiinputform::readOnlyEdit;
    auto *box = new QGroupBox(QStringLiteral("特注になった部品の情報 （内容は変更できません）"), this);
    auto *row = new QHBoxLayout(box);
    edtCatalogCode = readOnlyEdit(box);
    edtSinaNM = readOnlyEdit(box);
    sbtnDrawKikakugai = new QPushButton(QStringLiteral("特注\n図面表示"), box);
    sbtnDXF = new QPushButton(QStringLiteral("DXＦ\nデータ出力"), box);
    row->addWidget(edtCatalogCode, 3);
    row->addWidget(edtSinaNM, 2);
    row->addWidget(sbtnDrawKikakugai);
    row->addWidget(sbtnDXF);
    return box;
}

// The request page holds five numbered step boxes followed by a hint, close and print row. Its
// object name is "tsDraw".
QWidget *TfrmKikakugaiInput::buildRequestPage()
{
    using kikakugaiinputform::label;
    using kikakugaiinputform::readOnlyEdit;
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsDraw"));
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);

    gboxT1 = new QGroupBox(QStringLiteral("手順①　見積依頼方法を選択します（必須）"), page);
    auto *t1 = new QVBoxLayout(gboxT1);
    rbtnFax = new QRadioButton(QStringLiteral("FAXで図面と依頼書をノヴァリへ送る（オフラインの場合）"), gboxT1);
    rbtnOnline = new QRadioButton(
        QStringLiteral("インターネット接続して直接依頼する（オンラインの場合はデフォルトで選択）"), gboxT1);
    methodGroup = new QButtonGroup(this);
    methodGroup->addButton(rbtnFax);
    methodGroup->addButton(rbtnOnline);
    // The online button is added above the fax button, although the fax button was created first.
    t1->addWidget(rbtnOnline);
    t1->addWidget(rbtnFax);
    col->addWidget(gboxT1);

    gboxT2 = new QGroupBox(QStringLiteral("手順②　見積数量範囲を指定　（必須）"), page);
    auto *t2 = new QGridLayout(gboxT2);
    lbRanges = new QLabel(gboxT2);
    t2->addWidget(lbRanges, 0, 0, 1, 3);
    const char *const captions[] = {"見積数量レンジ１：", "見積数量レンジ２：", "見積数量レンジ３：", "見積数量レンジ４：",
                                    "見積数量レンジ５："};
    // Row i is placed at grid row 1 + i % 3 and column i / 3. Ranges 1–3 fill rows 1–3 of column
    // 0, ranges 4–5 fill rows 1–2 of column 1, and the quantity-change button takes row 3 of
    // column 2.
    for (int i = 0; i < 5; ++i) {
        plR[i] = new QWidget(gboxT2);
        auto *r = new QHBoxLayout(plR[i]);
        r->setContentsMargins(0, 0, 0, 0);
        r->addWidget(label(captions[i], plR[i]));
        // Both quantity edits of a range take at most 5 characters, right-aligned, and their key
        // filter passes only number input.
        for (QLineEdit **edit : {&edtMin[i], &edtMax[i]}) {
            *edit = new QLineEdit(plR[i]);
            (*edit)->setMaxLength(5);
            (*edit)->setAlignment(Qt::AlignRight);
            (*edit)->setInputMethodHints(Qt::ImhDigitsOnly);
            (*edit)->setFixedWidth(80);
            KeyCharFilter::install(*edit, KeyCharKind::Number);
        }
        r->addWidget(edtMin[i]);
        r->addWidget(new QLabel(QStringLiteral("～"), plR[i]));
        r->addWidget(edtMax[i]);
        r->addStretch();
        t2->addWidget(plR[i], 1 + i % 3, i / 3);
    }
    sbtnChgSuryo = new QPushButton(QStringLiteral("数量変更依頼"), gboxT2);
    t2->addWidget(sbtnChgSuryo, 3, 2);
    col->addWidget(gboxT2);

    gboxT3 = new QGroupBox(QStringLiteral("手順③　特記事項があれば入力します（任意）"), page);
    auto *t3 = new QGridLayout(gboxT3);
    // The notes memo is limited both in bytes and in characters by the two kikakugai limits. It is
    // stored into memTokki, which the rest of the form treats as a plain QPlainTextEdit.
    auto *notes = new TAnsiWidthMemo(gboxT3);
    notes->SetAnsiLimit(kikakugai::kNotesBytes, kikakugai::kNotesChars);
    memTokki = notes;
    memTokki->setObjectName(QStringLiteral("memTokki"));
    memTokki->setMaximumHeight(80);
    lbKeta = new QLabel(gboxT3);
    sbtnClearTokki = new QPushButton(QStringLiteral("クリア"), gboxT3);
    t3->addWidget(memTokki, 0, 0, 2, 1);
    t3->addWidget(lbKeta, 0, 1);
    t3->addWidget(sbtnClearTokki, 1, 1);
    col->addWidget(gboxT3);

    gboxT4 = new QGroupBox(QStringLiteral("手順④　（任意）"), page);
    auto *t4 = new QGridLayout(gboxT4);
    cbxMailAdd = new QCheckBox(QStringLiteral("　アドレス"), gboxT4);
    cbxMailAdd->setObjectName(QStringLiteral("cbxMailAdd"));
    lbMailAdd = new QLabel(gboxT4);
    edtMailAdd = new QLineEdit(gboxT4);
    edtMailAdd->setObjectName(QStringLiteral("edtMailAdd"));
    KeyCharFilter::install(edtMailAdd, KeyCharKind::MailAddress);
    // The second address of the customer's block holds 75 bytes.
    LimitToAnsiWidth(edtMailAdd, qsizetype(TProfileBlock::width(TProfileBlock::Field::EMail2)) - 1);
    t4->addWidget(lbMailAdd, 0, 0, 1, 2);
    t4->addWidget(cbxMailAdd, 1, 0);
    t4->addWidget(edtMailAdd, 1, 1);
    col->addWidget(gboxT4);

    // The execute box has no title of its own. Its title and the execute button's caption come
    // from the state during Refresh.
    gboxT5 = new QGroupBox(page);
    auto *t5 = new QGridLayout(gboxT5);
    btnExecute = new QPushButton(gboxT5);
    btnExecute->setMinimumHeight(36);
    memLog = new QPlainTextEdit(gboxT5);
    memLog->setReadOnly(true);
    memLog->setMaximumHeight(70);
    cbxPrev = new QCheckBox(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"), gboxT5);
    lbQueno = label("お問合せ番号：", gboxT5);
    lbQueno->setObjectName(QStringLiteral("lbQueno"));
    // The inquiry number is shown read-only and capped at 8 characters, matching its tooltip's
    // 0-9/A-F string.
    etdQueNo = readOnlyEdit(gboxT5, 8);
    etdQueNo->setToolTip(QStringLiteral("お問合せ番号：0-9,A-Fまでの文字列となります。"));
    lbERKanrikey = label("見積管理キー：", gboxT5);
    lbERKanrikey->setObjectName(QStringLiteral("lbERKanrikey"));
    edtERKanrikey = readOnlyEdit(gboxT5);
    t5->addWidget(btnExecute, 0, 0, 1, 2);
    t5->addWidget(cbxPrev, 0, 2);
    t5->addWidget(lbQueno, 1, 0);
    t5->addWidget(etdQueNo, 1, 1);
    t5->addWidget(lbERKanrikey, 2, 0);
    t5->addWidget(edtERKanrikey, 2, 1);
    t5->addWidget(memLog, 0, 3, 3, 1);
    t5->setColumnStretch(3, 1);
    col->addWidget(gboxT5);

    auto *bottom = new QHBoxLayout;
    lbHint = new QLabel(page);
    sbtnGamenCopy1 = new QPushButton(QStringLiteral("画面印刷"), page);
    btnClose = new QPushButton(QStringLiteral("閉じる"), page);
    cbxAutoClose = new QCheckBox(QStringLiteral("処理完了後に画面を閉じる"), page);
    bottom->addWidget(lbHint, 1);
    bottom->addWidget(cbxAutoClose);
    bottom->addWidget(sbtnGamenCopy1);
    bottom->addWidget(btnClose);
    col->addLayout(bottom);
    return page;
}

// The answer page ("tsKaitou") shows the maker's answer grid and the customer's follow-up choices:
// discard with a reason, re-estimate with new quantities, or save as a part.
QWidget *TfrmKikakugaiInput::buildAnswerPage()
{
    using kikakugaiinputform::label;
    using kikakugaiinputform::readOnlyEdit;
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsKaitou"));
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);

    gboxAns1 = new QGroupBox(QStringLiteral("手順①　見積回答結果確認"), page);
    auto *a1 = new QGridLayout(gboxAns1);
    lbKanriKey = new QLabel(gboxAns1);
    lbHakkouday = new QLabel(gboxAns1);
    lbYukouKigen = new QLabel(gboxAns1);
    lbTax = label("＊単価に消費税は含んでおりません", gboxAns1);
    lbTax->setObjectName(QStringLiteral("lbTax"));
    a1->addWidget(label("見積管理キー：", gboxAns1), 0, 0);
    a1->addWidget(lbKanriKey, 0, 1);
    a1->addWidget(label("発行日：", gboxAns1), 0, 2);
    a1->addWidget(lbHakkouday, 0, 3);
    a1->addWidget(label("有効期限：", gboxAns1), 0, 4);
    a1->addWidget(lbYukouKigen, 0, 5);
    a1->addWidget(lbTax, 0, 6, 1, 2);
    const char *const heads[] = {"数量(最小)", "数量(最大)", "単価(円)", "出荷", "仕入先", "備考"};
    for (int c = 0; c < 6; ++c)
        a1->addWidget(label(heads[c], gboxAns1), 1, c + 1);
    // These are the maximum lengths of the six answer columns. The shipping column's 0 leaves the
    // default limit, because readOnlyEdit applies only positive lengths.
    const int widths[] = {5, 5, 9, 0, 4, 80};
    for (int r = 0; r < 5; ++r) {
        a1->addWidget(new QLabel(QStringLiteral("レンジ%1").arg(r + 1), gboxAns1), 2 + r, 0);
        for (int c = 0; c < 6; ++c) {
            ansRow[r][c] = readOnlyEdit(gboxAns1, widths[c]);
            // The first three columns (the quantities and the unit price) are numbers and are
            // right-aligned. The note column alone spans two grid columns.
            if (c < 3)
                ansRow[r][c]->setAlignment(Qt::AlignRight);
            a1->addWidget(ansRow[r][c], 2 + r, c + 1, 1, c == 5 ? 2 : 1);
        }
    }
    lbKaitou = new QLabel(gboxAns1);
    lbBikou = new QLabel(gboxAns1);
    memNvrAns = new QPlainTextEdit(gboxAns1);
    memNvrAns->setReadOnly(true);
    memNvrAns->setMaximumHeight(60);
    edtKGCD = readOnlyEdit(gboxAns1);
    rbtnHaki = new QRadioButton(QStringLiteral("見積結果確認済"), gboxAns1);
    // With auto-exclusivity off, this lone radio button toggles on each click like a check box,
    // instead of staying checked once it is set.
    rbtnHaki->setAutoExclusive(false);
    btnHaki = new QPushButton(QStringLiteral("見積結果破棄"), gboxAns1);
    a1->addWidget(lbKaitou, 7, 0);
    a1->addWidget(label("発注型式：", gboxAns1), 7, 1);
    a1->addWidget(edtKGCD, 7, 2, 1, 3);
    a1->addWidget(rbtnHaki, 7, 5);
    a1->addWidget(btnHaki, 7, 6);
    a1->addWidget(lbBikou, 8, 0);
    a1->addWidget(memNvrAns, 8, 1, 1, 7);
    col->addWidget(gboxAns1);

    gboxAns2 = new QGroupBox(
        QStringLiteral("手順②　見積検討結果処理 （必須） ご発注いただく場合は必ず部品保存してください。"), page);
    auto *a2 = new QGridLayout(gboxAns2);
    a2->addWidget(label("※見積結果保存、破棄後は一覧画面から削除されます。部品保存後は価格確認ボタンより見積結果が"
                        "いつでも確認できます。",
                        gboxAns2),
                  0, 0, 1, 3);
    rbtnMiokuri = new QRadioButton(QStringLiteral("見積結果を破棄する。"), gboxAns2);
    rbtnMiokuri->setObjectName(QStringLiteral("rbtnMiokuri"));
    rbtnHenkou = new QRadioButton(QStringLiteral("数量を変更して再見積する。"), gboxAns2);
    rbtnPartsSave = new QRadioButton(QStringLiteral("見積結果をファイルとして部品保存する"), gboxAns2);
    // The three follow-up choices form one group and the three refusal reasons another. Refresh
    // suspends the exclusivity of both while it applies their Checked states.
    choiceGroup = new QButtonGroup(this);
    for (QRadioButton *b : {rbtnMiokuri, rbtnHenkou, rbtnPartsSave})
        choiceGroup->addButton(b);
    plMiokuri = new QWidget(gboxAns2);
    auto *pm = new QHBoxLayout(plMiokuri);
    pm->setContentsMargins(0, 0, 0, 0);
    pm->addWidget(label("→見送りの理由を選択してください", plMiokuri));
    rbtnA1 = new QRadioButton(QStringLiteral("値段が高い"), plMiokuri);
    rbtnA2 = new QRadioButton(QStringLiteral("納期が長い"), plMiokuri);
    rbtnA3 = new QRadioButton(QStringLiteral("その他"), plMiokuri);
    rbtnA3->setObjectName(QStringLiteral("rbtnA3"));
    reasonGroup = new QButtonGroup(this);
    for (QRadioButton *b : {rbtnA1, rbtnA2, rbtnA3}) {
        reasonGroup->addButton(b);
        pm->addWidget(b);
    }
    edtComment = new QLineEdit(plMiokuri);
    edtComment->setObjectName(QStringLiteral("edtComment"));
    // The refusal comment is limited by kUserMemoBytes, in the same ANSI-width bytes as the other
    // limited edits.
    LimitToAnsiWidth(edtComment, kikakugai::kUserMemoBytes);
    pm->addWidget(edtComment, 1);
    pm->addWidget(label("(半角100文字以内）", plMiokuri));
    btnMiokuri = new QPushButton(QStringLiteral("見積結果破棄"), gboxAns2);
    btnMiokuri->setObjectName(QStringLiteral("btnMiokuri"));
    btnHenkou = new QPushButton(QStringLiteral("数量変更見積"), gboxAns2);
    btnPartsSave = new QPushButton(QStringLiteral("見積結果保存"), gboxAns2);
    a2->addWidget(rbtnMiokuri, 1, 0);
    a2->addWidget(btnMiokuri, 1, 2);
    a2->addWidget(plMiokuri, 2, 0, 1, 2);
    a2->addWidget(rbtnHenkou, 3, 0);
    a2->addWidget(btnHenkou, 3, 2);
    a2->addWidget(rbtnPartsSave, 4, 0);
    a2->addWidget(btnPartsSave, 4, 2);
    a2->setColumnStretch(1, 1);
    col->addWidget(gboxAns2);
    col->addStretch();

    auto *bottom = new QHBoxLayout;
    lbAnsHint = new QLabel(page);
    LMDSpeedButton1 = new QPushButton(QStringLiteral("画面印刷"), page);
    btnClose2 = new QPushButton(QStringLiteral("閉じる"), page);
    btnClose2->setObjectName(QStringLiteral("btnClose2"));
    bottom->addWidget(lbAnsHint, 1);
    bottom->addWidget(LMDSpeedButton1);
    bottom->addWidget(btnClose2);
    col->addLayout(bottom);
    return page;
}

void TfrmKikakugaiInput::connectControls()
{
    TKikakugaiInputController *c = ctrl_.get();
    for (int i = 0; i < 5; ++i) {
        // The typed text is stored into Controls before EditChanged runs, so the controller reads
        // the new value. While Refresh is writing the text itself, only the store happens.
        connect(edtMin[i], &QLineEdit::textChanged, this, [this, c, i](const QString &t) {
            c->Controls.edtMin[std::size_t(i)].Text = t;
            if (!refreshing_)
                c->EditChanged();
        });
        connect(edtMax[i], &QLineEdit::textChanged, this, [this, c, i](const QString &t) {
            c->Controls.edtMax[std::size_t(i)].Text = t;
            if (!refreshing_)
                c->EditChanged();
        });
        // Enter in a quantity edit moves focus onward like Tab, which is why the constructor turns
        // off auto-default buttons.
        for (QLineEdit *e : {edtMin[i], edtMax[i]})
            connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    }
    connect(memTokki, &QPlainTextEdit::textChanged, this, [this, c] {
        if (!refreshing_)
            c->memTokkiChange(memTokki->toPlainText());
    });
    // The mail address and the comment are only stored. No controller handler runs as the user
    // types them.
    connect(edtMailAdd, &QLineEdit::textChanged, this, [c](const QString &t) { c->Controls.edtMailAdd.Text = t; });
    connect(edtComment, &QLineEdit::textChanged, this, [c](const QString &t) { c->Controls.edtComment.Text = t; });
    connect(rbtnOnline, &QRadioButton::clicked, c, &TKikakugaiInputController::rbtnOnlineClick);
    connect(rbtnFax, &QRadioButton::clicked, c, &TKikakugaiInputController::rbtnFaxClick);
    // `clicked` fires only on user action, not on the setChecked calls in Refresh, so repainting
    // never calls the handler back.
    connect(cbxMailAdd, &QCheckBox::clicked, this, [c](bool on) {
        c->Controls.cbxMailAdd.Checked = on;
        c->cbxMailAddClick();
    });
    connect(cbxPrev, &QCheckBox::clicked, this, [c](bool on) { c->Controls.cbxPrev.Checked = on; });
    connect(cbxAutoClose, &QCheckBox::clicked, this, [c](bool on) { c->Controls.cbxAutoClose.Checked = on; });
    connect(btnExecute, &QPushButton::clicked, c, &TKikakugaiInputController::btnExecuteClick);
    connect(sbtnDrawKikakugai, &QPushButton::clicked, c, &TKikakugaiInputController::sbtnDrawKikakugaiClick);
    connect(sbtnChgSuryo, &QPushButton::clicked, c, &TKikakugaiInputController::sbtnChgSuryoClick);
    connect(sbtnClearTokki, &QPushButton::clicked, c, &TKikakugaiInputController::sbtnClearTokkiClick);
    connect(sbtnGamenCopy1, &QPushButton::clicked, c, &TKikakugaiInputController::sbtnGamenCopy1Click);
    // Both screen-print buttons, one on each page, share one handler.
    connect(LMDSpeedButton1, &QPushButton::clicked, c, &TKikakugaiInputController::sbtnGamenCopy1Click);
    connect(btnClose, &QPushButton::clicked, c, &TKikakugaiInputController::btnCloseClick);
    connect(btnClose2, &QPushButton::clicked, c, &TKikakugaiInputController::btnClose2Click);
    using kikakugai::TAnswerChoice;
    // The radio buttons report their choice or reason number (1–3) to the controller. Their
    // Checked flags are not copied into Controls here.
    connect(rbtnMiokuri, &QRadioButton::clicked, this, [c] { c->rbtnChoiceClick(TAnswerChoice::Miokuri); });
    connect(rbtnHenkou, &QRadioButton::clicked, this, [c] { c->rbtnChoiceClick(TAnswerChoice::Henkou); });
    connect(rbtnPartsSave, &QRadioButton::clicked, this, [c] { c->rbtnChoiceClick(TAnswerChoice::PartsSave); });
    connect(rbtnA1, &QRadioButton::clicked, this, [c] { c->rbtnReasonClick(1); });
    connect(rbtnA2, &QRadioButton::clicked, this, [c] { c->rbtnReasonClick(2); });
    connect(rbtnA3, &QRadioButton::clicked, this, [c] { c->rbtnReasonClick(3); });
    connect(rbtnHaki, &QRadioButton::clicked, c, &TKikakugaiInputController::rbtnHakiClick);
    connect(btnHaki, &QPushButton::clicked, c, &TKikakugaiInputController::btnHakiClick);
    connect(btnMiokuri, &QPushButton::clicked, c, &TKikakugaiInputController::btnMiokuriClick);
    connect(btnHenkou, &QPushButton::clicked, c, &TKikakugaiInputController::btnHenkouClick);
    connect(btnPartsSave, &QPushButton::clicked, c, &TKikakugaiInputController::btnPartsSaveClick);
    connect(sbtnDXF, &QPushButton::clicked, c, &TKikakugaiInputController::sbtnDXFClick);
}

// FormShow runs on the first show only; later shows, such as after the window is restored, skip
// it. Focus then goes to the close button of whichever page the controller selected.
void TfrmKikakugaiInput::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    ctrl_->FormShow();
    (ctrl_->Controls.AnswerPage ? btnClose2 : btnClose)->setFocus();
}

void TfrmKikakugaiInput::reject()
{
    // Escape and the window's close box (QDialog's close event rejects, and
    // stays open while the dialog shows) answer as "閉じる" does, unless work
    // runs.
    if (!ctrl_->Controls.btnClose.Enabled)
        return;
    QDialog::reject();
}

// refreshing_ stays true for the whole repaint, so textChanged signals raised by setText or
// setPlainText do not reach EditChanged or memTokkiChange.
void TfrmKikakugaiInput::Refresh()
{
    using kikakugaiinputform::showState;
    const TKikakugaiInputControls &s = ctrl_->Controls;
    refreshing_ = true;
    setWindowTitle(s.Caption);
    pages->setCurrentIndex(s.AnswerPage ? 1 : 0);
    plTop->setVisible(s.TopPanel);
    showState(lbStatus, s.lbStatus);
    showState(lbIraiDay, s.lbIraiDay);
    showState(lbVer, s.lbVer);
    showState(memRev, s.memRev);
    const std::pair<QLineEdit *, const TKiControl *> customer[] = {
        {edtID, &s.edtID},     {edtTokucd, &s.edtTokucd},   {edtCompany, &s.edtCompany}, {edtTel, &s.edtTel},
        {edtFax, &s.edtFax},   {edtNoubuka, &s.edtNoubuka}, {edtNouName, &s.edtNouName}, {edtEmail, &s.edtEmail},
        {edtCatalogCode, &s.edtCatalogCode}, {edtSinaNM, &s.edtSinaNM}, {etdQueNo, &s.etdQueNo},
        {edtERKanrikey, &s.edtERKanrikey}};
    for (const auto &[edit, state] : customer)
        showState(edit, *state);
    showState(gboxParts, s.gboxParts);
    showState(sbtnDrawKikakugai, s.sbtnDrawKikakugai);
    showState(sbtnDXF, s.sbtnDXF);
    // Outside the answer the code and name take the DXF button's room.
    edtCatalogCode->setMinimumWidth(s.sbtnDXF.Visible ? 0 : 80);

    showState(gboxT1, s.gboxT1);
    // An exclusive group refuses to uncheck its checked button. Exclusivity is lifted so that a
    // state with neither method chosen can be shown, and restored afterwards.
    methodGroup->setExclusive(false);
    showState(rbtnFax, s.rbtnFax);
    showState(rbtnOnline, s.rbtnOnline);
    methodGroup->setExclusive(true);
    showState(gboxT2, s.gboxT2);
    showState(lbRanges, s.lbRanges);
    showState(sbtnChgSuryo, s.sbtnChgSuryo);
    for (int i = 0; i < 5; ++i) {
        showState(plR[i], s.plR[std::size_t(i)]);
        showState(edtMin[i], s.edtMin[std::size_t(i)]);
        showState(edtMax[i], s.edtMax[std::size_t(i)]);
    }
    showState(gboxT3, s.gboxT3);
    showState(memTokki, s.memTokki);
    showState(lbKeta, s.lbKeta);
    showState(sbtnClearTokki, s.sbtnClearTokki);
    showState(gboxT4, s.gboxT4);
    showState(cbxMailAdd, s.cbxMailAdd);
    showState(lbMailAdd, s.lbMailAdd);
    showState(edtMailAdd, s.edtMailAdd, palette().color(QPalette::Window));
    showState(btnExecute, s.btnExecute, true);
    showState(memLog, s.memLog);
    // The log memo is scrolled to its end after each repaint, so the newest line is in view.
    memLog->moveCursor(QTextCursor::End);
    showState(cbxPrev, s.cbxPrev);
    // Fixed captions: only shown or hidden.
    showState(static_cast<QWidget *>(lbQueno), s.lbQueno);
    showState(static_cast<QWidget *>(lbERKanrikey), s.lbERKanrikey);
    showState(lbHint, s.lbHint);
    showState(btnClose, s.btnClose);
    showState(cbxAutoClose, s.cbxAutoClose);

    showState(gboxAns1, s.gboxAns1);
    // A height of 0 or less leaves the answer box at its layout height. A positive value fixes it.
    if (s.Ans1Height > 0)
        gboxAns1->setFixedHeight(s.Ans1Height);
    showState(lbKanriKey, s.lbKanriKey);
    showState(lbHakkouday, s.lbHakkouday);
    showState(lbYukouKigen, s.lbYukouKigen);
    showState(static_cast<QWidget *>(lbTax), s.lbTax);
    showState(lbKaitou, s.lbKaitou);
    showState(lbBikou, s.lbBikou);
    for (int r = 0; r < 5; ++r) {
        const auto &row = s.AnsRows[std::size_t(r)];
        const TKiControl *cells[] = {&row.Min, &row.Max, &row.Tanka, &row.Nouki, &row.Scd, &row.Bikou};
        for (int c = 0; c < 6; ++c)
            showState(ansRow[r][c], *cells[c]);
    }
    showState(memNvrAns, s.memNvrAns);
    showState(edtKGCD, s.edtKGCD, palette().color(QPalette::Window));
    showState(rbtnHaki, s.rbtnHaki);
    showState(btnHaki, s.btnHaki);
    showState(gboxAns2, s.gboxAns2);
    // The same lifting of exclusivity as for the method buttons, here for the choice and reason
    // groups, so both can show no selection.
    for (QButtonGroup *g : {choiceGroup, reasonGroup})
        g->setExclusive(false);
    showState(rbtnMiokuri, s.rbtnMiokuri);
    showState(rbtnHenkou, s.rbtnHenkou);
    showState(rbtnPartsSave, s.rbtnPartsSave);
    showState(rbtnA1, s.rbtnA1);
    showState(rbtnA2, s.rbtnA2);
    showState(rbtnA3, s.rbtnA3);
    for (QButtonGroup *g : {choiceGroup, reasonGroup})
        g->setExclusive(true);
    showState(plMiokuri, s.plMiokuri);
    showState(edtComment, s.edtComment, QColor(153, 255, 204));
    showState(btnMiokuri, s.btnMiokuri);
    showState(btnHenkou, s.btnHenkou);
    showState(btnPartsSave, s.btnPartsSave);
    showState(lbAnsHint, s.lbAnsHint);
    showState(btnClose2, s.btnClose2);
    refreshing_ = false;
}

// done() closes the dialog directly and skips reject's check of the close button's enabled state.
void TfrmKikakugaiInput::CloseDialog(bool accepted)
{
    done(accepted ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmKikakugaiInput::FocusComment()
{
    edtComment->setFocus();
}

void TfrmKikakugaiInput::FocusClose()
{
    btnClose->setFocus();
}

// The form is grabbed before the print dialog opens, so the print dialog is not in the image.
void TfrmKikakugaiInput::PrintScreen()
{
    const QPixmap shot = grab();
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (platform::UserInterface::current().runDialog(dialog) != QDialog::Accepted)
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const QRect page = painter.viewport();
    // The image is fitted into the page while keeping its proportions. A 900×700 grab on a
    // 4800×6800 viewport becomes 4800×3733, anchored at the page's top-left.
    const QSize size = shot.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    // Mapping the window to the image's own rectangle lets drawPixmap at (0,0) fill the scaled
    // viewport exactly.
    painter.setWindow(shot.rect());
    painter.drawPixmap(0, 0, shot);
    painter.end();
}

// Builds the controller's context, runs the form modally, and reports whether it ended Accepted.
// The form lives only for this call.
bool TKikakugaiInputDialog::Run(const TKikakugaiDialogCall &call)
{
    TKikakugaiInputContext context;
    QWidget *owner = call.Owner;
    // The callback returns true when the sheet was shown or printed; it passes !preview on to
    // ShowRequestSheet. On failure it shows an error box only when a reason was returned, so a
    // failure with an empty reason stays silent.
    context.PrintRequestSheet = [owner](const TProfileBlock &customer, const brixo::TBrixoMitumori &request,
                                        bool preview) {
        QString error;
        // When there is no WorkStatus, version 0 is passed to the sheet.
        const int version = WorkStatus ? WorkStatus->GetSysVersionNo() : 0;
        if (ShowRequestSheet(owner, request, customer, version, !preview, &error))
            return true;
        if (!error.isEmpty()) {
            platform::MessageRequest box;
            box.kind = platform::MessageKind::Error;
            box.text = error;
            platform::UserInterface::current().showMessage(box);
        }
        return false;
    };
    context.DeskContactLine = contacts::SpecialOrderContactLine();
    TfrmKikakugaiInput form(call.Owner, std::move(context));
    form.Open(call);
    return platform::UserInterface::current().runDialog(form) == QDialog::Accepted;
}

// A function-local static, created on the first call and shared by every later caller.
IKikakugaiDialog &KikakugaiInputDialog()
{
    static TKikakugaiInputDialog dialog;
    return dialog;
}

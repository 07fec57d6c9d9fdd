/*
 * Builds the standard-code conversion tab: a code entry that upper-cases ASCII letters as the user
 * types, a convert button with a recent-entries menu, batch controls with a count, and two buttons
 * that open a similar-product search. Every control event goes to a TSTDChgController. The
 * controller receives this form both as its view and as its work interface, and FormShow starts it
 * once everything is wired. The work actions reach the owning TfrmBrixoWork and do nothing when
 * there is none.
 */
#include "main/catalogue/UnitSTDChg.h"

#include "main/shell/BrixoJobScreens.h"
#include "main/shell/BrixoWork.h"
#include "shared/widgets/CommKeyFilter.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A text-only tool button with its object name set; every button on this form is made this way.
QToolButton *stdChgButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QLabel *stdChgLabel(QWidget *parent, const QString &text, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// Upper-cases only ASCII a to z, e.g. "rw12a" becomes "RW12A"; other characters, including
// full-width letters, are left unchanged.
QString stdChgUpper(QString text)
{
    for (QChar &c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return text;
}

} // namespace

TfrmSTDChg::TfrmSTDChg(QWidget *Owner, TSTDChgContext context)
    : TBrixoCustomForm(Owner), dialogs_(this), work_(qobject_cast<TfrmBrixoWork *>(Owner))
{
    setObjectName(QStringLiteral("frmSTDChg"));
    setWindowTitle(QString::fromUtf8(TSTDChgController::kCaption));
    auto *layout = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    Image4 = new QLabel(QStringLiteral("⇄"), this);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setMinimumSize(48, 48);
    Image4->setAlignment(Qt::AlignCenter);
    Image4->setStyleSheet(QStringLiteral("font-size: 28px; border: 1px solid #8090b0; background: #eef2fa;"));
    Image4->installEventFilter(this);
    head->addWidget(Image4);
    head->addWidget(stdChgLabel(this, QStringLiteral("標準部品の発注型式をブリクソの発注型式へ置き換える"), true), 1);
    sbtnClose = stdChgButton(this, "sbtnClose", QStringLiteral("閉じる"));
    head->addWidget(sbtnClose);
    layout->addLayout(head);

    layout->addWidget(stdChgLabel(this, QStringLiteral("取付板・ブラケット、板金/プレート加工品"), true));
    layout->addWidget(stdChgLabel(this, QStringLiteral("（対象：2009年度版カタログ掲載　板金/プレート加工品（RW□□□/RZ□□□ のみ））")));
    layout->addWidget(stdChgLabel(
        this, QStringLiteral("●下記に発注型式を入力して「型式置換」をクリックしてください。→設計画面が開きます")));
    auto *row = new QHBoxLayout;
    edtTypeCD = new QLineEdit(this);
    edtTypeCD->setObjectName(QStringLiteral("edtTypeCD"));
    edtTypeCD->setMaxLength(74);
    KeyCharFilter::install(edtTypeCD, KeyCharKind::Code);
    sbtnConv = stdChgButton(this, "sbtnConv", QStringLiteral("型式置換"));
    // The main part of the button converts; its arrow opens mru_, which SetRecentEntries fills.
    sbtnConv->setPopupMode(QToolButton::MenuButtonPopup);
    mru_ = new QMenu(sbtnConv);
    sbtnConv->setMenu(mru_);
    sbtnClear = stdChgButton(this, "sbtnClear", QStringLiteral("クリア"));
    sbtn10Std = stdChgButton(this, "sbtn10Std", QStringLiteral("10標準変換"));
    row->addWidget(edtTypeCD, 1);
    row->addWidget(sbtnConv);
    row->addWidget(sbtnClear);
    row->addWidget(sbtn10Std);
    layout->addLayout(row);

    auto *batch = new QHBoxLayout;
    sbtnIkkatu = stdChgButton(this, "sbtnIkkatu", QStringLiteral("一括変換"));
    sbtnIkkatuSTD = stdChgButton(this, "sbtnIkkatuSTD", QStringLiteral("10標準一括変換"));
    sbtnStop = stdChgButton(this, "sbtnStop", QStringLiteral("STOP"));
    lbCnt = stdChgLabel(this, QStringLiteral("0件"));
    lbCnt->setObjectName(QStringLiteral("lbCnt"));
    batch->addWidget(sbtnIkkatu);
    batch->addWidget(sbtnIkkatuSTD);
    batch->addWidget(sbtnStop);
    batch->addWidget(lbCnt);
    batch->addStretch();
    layout->addLayout(batch);

    layout->addSpacing(16);
    auto *ruiji1 = new QHBoxLayout;
    ruiji1->addWidget(stdChgLabel(this, QStringLiteral("ブリクソの類似商品を探す"), true));
    // Removing the carriage return leaves a line feed, so the button shows its text on two lines.
    sbtnOpenRuiji1 = stdChgButton(this, "sbtnOpenRuiji1", QStringLiteral("類似商品\r\n検索画面を開く").replace(u'\r', QString()));
    ruiji1->addWidget(sbtnOpenRuiji1);
    ruiji1->addStretch();
    layout->addLayout(ruiji1);
    layout->addWidget(stdChgLabel(this, QStringLiteral("丸もの、ホルダ、非金属部品等"), true));
    auto *ruiji2 = new QHBoxLayout;
    ruiji2->addWidget(stdChgLabel(this, QStringLiteral("ブリクソの類似商品を探す"), true));
    sbtnOpenRuiji2 = stdChgButton(this, "sbtnOpenRuiji2", QStringLiteral("類似商品\r\n検索画面を開く").replace(u'\r', QString()));
    ruiji2->addWidget(sbtnOpenRuiji2);
    ruiji2->addStretch();
    layout->addLayout(ruiji2);
    layout->addStretch(1);

    // Without dialogs from the context, the form's own QtFileDialogs member is used.
    if (!context.Dialogs)
        context.Dialogs = &dialogs_;
    // The form is passed twice: once as the view and once as the work interface.
    ctrl_ = std::make_unique<TSTDChgController>(std::move(context), *this, *this);
    TSTDChgController *c = ctrl_.get();
    connect(sbtnConv, &QToolButton::clicked, this, [c] { c->sbtnConvClick(); });
    connect(sbtn10Std, &QToolButton::clicked, this, [c] { c->sbtn10StdClick(); });
    connect(edtTypeCD, &QLineEdit::returnPressed, this, [c] { c->edtTypeCDEnter(); });
    // textEdited comes only from user edits, so the setText below does not trigger this handler
    // again; the cursor position is put back because setText moves it to the end.
    connect(edtTypeCD, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = stdChgUpper(text);
        if (upper != text) {
            const int at = edtTypeCD->cursorPosition();
            edtTypeCD->setText(upper);
            edtTypeCD->setCursorPosition(at);
        }
    });
    connect(sbtnClear, &QToolButton::clicked, this, [c] { c->sbtnClearClick(); });
    connect(mru_, &QMenu::triggered, this, [c](QAction *a) { c->RecentEntryChoose(a->data().toString()); });
    connect(sbtnClose, &QToolButton::clicked, this, [c] { c->sbtnCloseClick(); });
    connect(sbtnOpenRuiji1, &QToolButton::clicked, this, [c] { c->sbtnOpenRuijiClick(); });
    connect(sbtnOpenRuiji2, &QToolButton::clicked, this, [c] { c->sbtnOpenRuijiClick(); });
    connect(sbtnIkkatu, &QToolButton::clicked, this, [c] { c->sbtnIkkatuClick(); });
    connect(sbtnIkkatuSTD, &QToolButton::clicked, this, [c] { c->sbtnIkkatuSTDClick(); });
    connect(sbtnStop, &QToolButton::clicked, this, [c] { c->sbtnStopClick(); });
    c->FormShow();
}

TfrmSTDChg::~TfrmSTDChg() = default;

void TfrmSTDChg::showEvent(QShowEvent *event)
{
    TBrixoCustomForm::showEvent(event);
    // Each show puts focus in the code entry with its text selected, so typing replaces the text.
    edtTypeCD->setFocus();
    edtTypeCD->selectAll();
}

bool TfrmSTDChg::event(QEvent *event)
{
    // FormActivate runs on window activation and also on every show, so a single appearance may
    // deliver both.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        ctrl_->FormActivate();
    return TBrixoCustomForm::event(event);
}

bool TfrmSTDChg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image4 && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const Qt::KeyboardModifiers mods = mouse->modifiers();
        // The modifier states and whether the left button was pressed are passed on; the base
        // filter's answer is returned, so the press is not consumed here.
        ctrl_->Image4MouseDown(mods & Qt::ShiftModifier, mods & Qt::ControlModifier, mods & Qt::AltModifier,
                               mouse->button() == Qt::LeftButton);
    }
    return TBrixoCustomForm::eventFilter(watched, event);
}

QString TfrmSTDChg::TypeText() const
{
    return edtTypeCD->text();
}

void TfrmSTDChg::SetTypeText(const QString &text)
{
    edtTypeCD->setText(text);
}

void TfrmSTDChg::SetRecentEntries(const QStringList &entries)
{
    mru_->clear();
    for (const QString &entry : entries)
        mru_->addAction(QString(entry).replace(u'&', QStringLiteral("&&")))->setData(entry);
}

void TfrmSTDChg::SetBatchVisible(bool visible)
{
    // The five batch-related controls are shown or hidden together; the convert, clear, close and
    // search buttons are not affected.
    for (QWidget *w : {static_cast<QWidget *>(sbtnIkkatu), static_cast<QWidget *>(lbCnt),
                       static_cast<QWidget *>(sbtnStop), static_cast<QWidget *>(sbtn10Std),
                       static_cast<QWidget *>(sbtnIkkatuSTD)})
        w->setVisible(visible);
}

void TfrmSTDChg::SetStopEnabled(bool enabled)
{
    sbtnStop->setEnabled(enabled);
}

void TfrmSTDChg::SetCountText(const QString &text)
{
    lbCnt->setText(text);
}

void TfrmSTDChg::SetBusy(bool busy)
{
    // The busy scope lives exactly while busy is true; calling with true again builds a new scope
    // before the old one is released.
    if (busy)
        busy_ = std::make_unique<TBrixoBusyScope>(*this);
    else
        busy_.reset();
}

void TfrmSTDChg::OpenOrunForm(const QString &code)
{
    if (!work_)
        return;
    work_->ShowWorkWindow();
    // The work window is shown and its order-code flag is cleared before the Orun screen opens
    // with the code and this form as sender.
    work_->SetIsOrderCode(false);
    TBrixoOpenRequest request;
    request.Sender = this;
    request.Code = code;
    work_->Open(TBrixoScreen::Orun, request);
}

void TfrmSTDChg::OpenSimilarSearch()
{
    if (!work_)
        return;
    work_->Open(TBrixoScreen::BrixoGuide, TBrixoOpenRequest{});
    // The similar search is requested only if the work window has a navigator after the guide
    // screen is opened.
    if (TBrixoNavigator *navigator = work_->Navigator())
        navigator->ShowSimilarSearch();
}

void AddSTDChgScreen(TBrixoJobScreens &screens, std::function<TSTDChgContext()> context)
{
    // The context function is called for each new screen; when it is unset, a default context is
    // used, and the open request is ignored.
    screens.Add(TBrixoScreen::STDChg, [context](const TBrixoOpenRequest &, QWidget *owner) {
        return new TfrmSTDChg(owner, context ? context() : TSTDChgContext{});
    });
}

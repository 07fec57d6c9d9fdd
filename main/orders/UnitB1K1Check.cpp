/*
 * Builds the five-row check of B1 and K1 codes, hands every control's signal to a
 * TB1K1CheckController together with the row's index, and carries out the controller's view calls.
 * The constructor's order matters: it builds the widgets, fills in a default part-file provider,
 * makes the controller with this form as both view and work link, connects the signals, and only
 * then calls FormCreate. showEvent calls FormShow on the first show only, and calls FormActivate
 * after every show. The hidden web view behind Browser is made on demand. The destructor ends the
 * controller before any member goes.
 */
#include "main/orders/UnitB1K1Check.h"

#include "shared/pdf/MakerContacts.h"
#include "shared/status/WorkStatus.h"
#include "shared/web/WebProfile.h"
#include "shared/web/ZorBrowserHost.h"

#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace b1k1form {

// Makes a line edit owned by parent and named so tests and styles can find it; readOnly is set for
// the output fields of name, result and short form.
QLineEdit *rowEdit(QWidget *parent, const QString &name, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

// Makes a push button owned by parent, with its caption and object name.
QPushButton *rowButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// Maps a row's result tone to the text colour of its result edit; Plain, and any value the switch
// does not list, falls through to black.
QColor toneColour(TB1K1Tone tone)
{
    switch (tone) {
    case TB1K1Tone::Error:
        return Qt::red;
    case TB1K1Tone::Busy:
        return QColor(0, 128, 0);
    case TB1K1Tone::Done:
        return Qt::blue;
    case TB1K1Tone::Plain:
        break;
    }
    return Qt::black;
}

// Enter in a code edit moves on as Tab does.
class TEnterAsTab : public QObject {
public:
    using QObject::QObject;
    // Consumes every Return or Enter press, so the edit itself never sees it, and moves focus to
    // the next widget in the chain; all other events go on to the base filter.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The key is swallowed even when the watched object is not a widget.
                if (auto *w = qobject_cast<QWidget *>(watched))
                    w->nextInFocusChain()->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace b1k1form

TfrmB1K1Check::TfrmB1K1Check(QWidget *Owner, TB1K1CheckContext context)
    : TBrixoCustomForm(Owner), fileDialogs_(this)
{
    setObjectName(QStringLiteral("frmB1K1Check"));
    setWindowTitle(QStringLiteral("B1・K1型式内容確認"));
    buildControls();
    // Without a PartFiles provider in the context, one is made here. It takes the context's
    // status, or the program's WorkStatus when that is null, and gives the environment an empty
    // exe folder when both are null. Its dialogs point at this form's file dialogs.
    if (!context.PartFiles) {
        context.PartFiles = [this, status = context.Status] {
            TWorkStatus *s = status ? status : WorkStatus;
            brixo::PartFileEnv env = PartFileEnvOf(s, s ? s->ExeDir : QString());
            env.dialogs = &fileDialogs_;
            return env;
        };
    }
    // The controller is made after buildControls and before the connects below, because those use
    // ctrl_.get() as the receiver.
    ctrl_ = std::make_unique<TB1K1CheckController>(std::move(context), *this, *this);

    using C = TB1K1CheckController;
    for (int i = 0; i < b1k1check::kRowCount; ++i) {
        const RowWidgets &w = rows_[std::size_t(i)];
        // An entry with lower case is replaced by its upper-case text, which fires textChanged
        // again. Only that second, already upper-case pass reaches CodeChanged, so the controller
        // sees "B1-A" once and never "b1-a". The cursor is restored because setText moves it to
        // the end.
        connect(w.edtSinacd, &QLineEdit::textChanged, this, [this, i](const QString &text) {
            QLineEdit *edit = rows_[std::size_t(i)].edtSinacd;
            if (text != text.toUpper()) {
                const int at = edit->cursorPosition();
                edit->setText(text.toUpper()); // comes back here upper-cased
                edit->setCursorPosition(at);
                return;
            }
            ctrl_->CodeChanged(i, text);
        });
        connect(w.btnCheck, &QPushButton::clicked, this, [this, i] { ctrl_->btnCheckClick(i); });
        connect(w.btnKakaku, &QPushButton::clicked, this, [this, i] { ctrl_->btnKakakuClick(i); });
        // The price-drawing and DXF buttons share one handler; its bool asks for DXF output.
        connect(w.btnZumen, &QPushButton::clicked, this, [this, i] { ctrl_->btnZumenClick(i, false); });
        connect(w.btnDXF, &QPushButton::clicked, this, [this, i] { ctrl_->btnZumenClick(i, true); });
        connect(w.btnSave, &QPushButton::clicked, this, [this, i] { ctrl_->btnSaveClick(i); });
    }
    // The clear button passes true to btnClearClick.
    connect(btnClear, &QToolButton::clicked, this, [this] { ctrl_->btnClearClick(true); });
    connect(sbtnPaste, &QToolButton::clicked, ctrl_.get(), &C::sbtnPasteClick);
    connect(sbtnIkkatu, &QToolButton::clicked, ctrl_.get(), &C::sbtnIkkatuClick);
    connect(sbtnErrOrun, &QToolButton::clicked, ctrl_.get(), &C::sbtnErrOrunClick);
    connect(sbtnClose, &QToolButton::clicked, ctrl_.get(), &C::sbtnCloseClick);
    // The link's "#" target is ignored; any activation switches the drawing display.
    connect(lbChageDisp, &QLabel::linkActivated, ctrl_.get(), [this] { ctrl_->lbChageDispClick(); });
    // Called last, so anything FormCreate shows already finds the widgets connected.
    ctrl_->FormCreate();
}

// The explicit reset ends the controller in the destructor body, before browserHost_, fileDialogs_
// or any child widget is destroyed.
TfrmB1K1Check::~TfrmB1K1Check()
{
    ctrl_.reset();
}

void TfrmB1K1Check::buildRow(int index, QWidget *parent)
{
    // Example: index 2 gives names ending in "3", such as edtSinacd3, and grid rows 6 to 8.
    const QString n = QString::number(index + 1);
    RowWidgets &w = rows_[std::size_t(index)];
    w.edtSinacd = b1k1form::rowEdit(parent, QStringLiteral("edtSinacd") + n, false);
    w.edtSinacd->setPlaceholderText(QStringLiteral("「B1-～」又は「K1-～」で始まる型式を入力"));
    w.edtSinacd->setToolTip(w.edtSinacd->placeholderText());
    // The filter is a child of the edit and is deleted with it.
    w.edtSinacd->installEventFilter(new b1k1form::TEnterAsTab(w.edtSinacd));
    w.edtSinaName = b1k1form::rowEdit(parent, QStringLiteral("edtSinaName") + n, true);
    w.edtResult = b1k1form::rowEdit(parent, QStringLiteral("edtResult") + n, true);
    w.edtCatalogCode = b1k1form::rowEdit(parent, QStringLiteral("edtCatalogCode") + n, true);
    w.lbCatalogCode = new QLabel(parent);
    w.lbCatalogCode->setObjectName(QStringLiteral("lbCatalogCode") + n);
    // Kept hidden; ShowRow stores the row's full code in it.
    w.lbCatalogCode->hide();
    w.btnCheck = b1k1form::rowButton(parent, QStringLiteral("btnCheck") + n, QStringLiteral("検索"));
    w.btnKakaku = b1k1form::rowButton(parent, QStringLiteral("btnKakaku") + n, QStringLiteral("価格を確認"));
    w.btnZumen = b1k1form::rowButton(parent, QStringLiteral("btnZumen") + n, QStringLiteral("図面表示"));
    w.btnDXF = b1k1form::rowButton(parent, QStringLiteral("btnDXF") + n, QStringLiteral("DXF出力"));
    w.btnSave = b1k1form::rowButton(parent, QStringLiteral("btnSave") + n, QStringLiteral("部品\n保存"));

    // The parent must already carry a QGridLayout, as buildControls gives it; the cast is
    // unchecked.
    auto *grid = static_cast<QGridLayout *>(parent->layout());
    const int top = index * 3;
    // Five marks, so index must stay below five.
    static const char *const kMarks[] = {"①", "②", "③", "④", "⑤"};
    grid->addWidget(new QLabel(QString::fromUtf8(kMarks[index]), parent), top, 0, 3, 1);
    grid->addWidget(w.edtSinacd, top, 1, 1, 2);
    grid->addWidget(w.btnCheck, top, 3);
    grid->addWidget(new QLabel(QStringLiteral("商品名："), parent), top + 1, 1);
    grid->addWidget(w.edtSinaName, top + 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("検索結果："), parent), top + 1, 3);
    grid->addWidget(w.edtResult, top + 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("B1短縮前："), parent), top + 2, 1);
    grid->addWidget(w.edtCatalogCode, top + 2, 2, 1, 3);
    grid->addWidget(w.btnKakaku, top + 1, 5);
    grid->addWidget(w.btnZumen, top + 1, 6);
    grid->addWidget(w.btnDXF, top + 2, 5);
    grid->addWidget(w.btnSave, top + 2, 6);
}

// Lays out, from top to bottom: the title bar with the display switch, error report and close
// buttons; the step buttons; the rows panel, which takes the spare height; and the offline contact
// panel.
void TfrmB1K1Check::buildControls()
{
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);

    auto *plTop = new QFrame(this);
    auto *top = new QHBoxLayout(plTop);
    top->addWidget(new QLabel(QStringLiteral("■「B1-～」・「K1-～」の型式検索"), plTop));
    top->addWidget(new QLabel(QStringLiteral("Web接続専用サービスです。"), plTop));
    top->addWidget(new QLabel(QStringLiteral("（オフラインでご利用の場合は、画面下部をご参照ください。）"), plTop), 1);
    lbChageDisp = new QLabel(QStringLiteral("<a href=\"#\">図面表示方法切替</a>"), plTop);
    lbChageDisp->setObjectName(QStringLiteral("lbChageDisp"));
    sbtnErrOrun = new QToolButton(plTop);
    sbtnErrOrun->setObjectName(QStringLiteral("sbtnErrOrun"));
    sbtnErrOrun->setText(QStringLiteral("エラーを報告"));
    sbtnClose = new QToolButton(plTop);
    sbtnClose->setObjectName(QStringLiteral("sbtnClose"));
    sbtnClose->setText(QStringLiteral("閉じる"));
    top->addWidget(lbChageDisp);
    top->addWidget(sbtnErrOrun);
    top->addWidget(sbtnClose);
    main->addWidget(plTop);

    auto *steps = new QHBoxLayout;
    steps->addWidget(new QLabel(QStringLiteral("右記のステップに従って\nご利用下さい。"), this));
    const auto tool = [this](const char *name, const QString &text) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        return b;
    };
    btnClear = tool("btnClear", QStringLiteral("クリア"));
    sbtnPaste = tool("sbtnPaste", QStringLiteral("予めコピー（５行まで）した型式を①～⑤の場所に貼付る"));
    sbtnIkkatu = tool("sbtnIkkatu", QStringLiteral("一括検索"));
    sbtnIkkatu->setToolTip(QStringLiteral("①～⑤の型式を一括で検索します"));
    for (QToolButton *b : {btnClear, sbtnPaste, sbtnIkkatu})
        steps->addWidget(b);
    steps->addStretch(1);
    main->addLayout(steps);

    auto *plRows = new QFrame(this);
    auto *grid = new QGridLayout(plRows);
    // Columns 2 and 4, which hold the name and result edits, take the spare width.
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(4, 1);
    for (int i = 0; i < b1k1check::kRowCount; ++i)
        buildRow(i, plRows);
    main->addWidget(plRows, 1);

    auto *plBottom = new QFrame(this);
    plBottom->setObjectName(QStringLiteral("plBottom"));
    plBottom->setFrameShape(QFrame::StyledPanel);
    auto *bottom = new QVBoxLayout(plBottom);
    bottom->addWidget(new QLabel(
        QStringLiteral("オフラインでご利用の場合は、お手数ですが下記までご連絡いただき、対象型式をお伝えください。"),
        plBottom));
    lbContact = new QLabel(contacts::SpecialOrderDeskLine(), plBottom);
    lbContact->setObjectName(QStringLiteral("lbContact"));
    const QString mail = contacts::SpecialOrderDeskMail();
    // The desk's address is HTML-escaped and used as both link target and text;
    // setOpenExternalLinks passes the mailto link to the system.
    lbContactMail = new QLabel(QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(mail.toHtmlEscaped()), plBottom);
    lbContactMail->setObjectName(QStringLiteral("lbContactMail"));
    lbContactMail->setOpenExternalLinks(true);
    bottom->addWidget(lbContact);
    bottom->addWidget(lbContactMail);
    main->addWidget(plBottom);
}

// FormShow runs only on the first show, tracked by shown_. FormActivate runs after every show, one
// event-loop pass later, and is skipped if the form was hidden again by then.
void TfrmB1K1Check::showEvent(QShowEvent *event)
{
    TBrixoCustomForm::showEvent(event);
    if (!shown_) {
        shown_ = true;
        ctrl_->FormShow();
    }
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            ctrl_->FormActivate();
    });
}

// Closing is left to the controller, which decides what happens.
void TfrmB1K1Check::FormClose()
{
    ctrl_->CloseRequested();
}

// ---------------------------------------------------------------- the view

void TfrmB1K1Check::ShowRow(int index, const TB1K1Row &row)
{
    // at() throws for an index outside the five rows.
    const RowWidgets &w = rows_.at(std::size_t(index));
    // The code is set under a signal blocker so the controller's own text does not come back as
    // CodeChanged. It is skipped when unchanged, which keeps the cursor where it is.
    if (w.edtSinacd->text() != row.Code) {
        const QSignalBlocker block(w.edtSinacd);
        w.edtSinacd->setText(row.Code);
    }
    w.edtSinaName->setText(row.Name);
    w.edtResult->setText(row.Result);
    // Only the Text role of the result edit's palette is changed, to the tone's colour.
    QPalette palette = w.edtResult->palette();
    palette.setColor(QPalette::Text, b1k1form::toneColour(row.Tone));
    w.edtResult->setPalette(palette);
    w.edtCatalogCode->setText(row.ShortForm);
    w.lbCatalogCode->setText(row.FullCode);
    w.btnCheck->setEnabled(row.CheckEnabled);
    // The four action buttons share ActionsEnabled, while Check follows its own flag.
    for (QPushButton *b : {w.btnKakaku, w.btnZumen, w.btnDXF, w.btnSave})
        b->setEnabled(row.ActionsEnabled);
}

void TfrmB1K1Check::SetIkkatuEnabled(bool enabled)
{
    sbtnIkkatu->setEnabled(enabled);
}

void TfrmB1K1Check::FocusCode(int index)
{
    rows_.at(std::size_t(index)).edtSinacd->setFocus();
}

QString TfrmB1K1Check::ClipboardText() const
{
    // Without a clipboard the result is an empty string.
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

IBrowserHost *TfrmB1K1Check::Browser()
{
    // Made at the first price job: most checks never need it.
    if (!browserHost_) {
        // The view is 2×2, placed at (-10, -10) and takes no focus, so it stays out of sight and
        // out of the tab order. The form owns it as its Qt parent, and browserHost_ wraps its
        // page.
        WebBrowser = new QWebEngineView(this);
        WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
        auto *page = new TBrixoWebPage(WebBrowser);
        WebBrowser->setPage(page);
        WebBrowser->setFixedSize(2, 2);
        WebBrowser->setFocusPolicy(Qt::NoFocus);
        WebBrowser->move(-10, -10);
        browserHost_ = std::make_unique<TZorBrowserHost>(page);
    }
    return browserHost_.get();
}

// The open request is ignored. An empty context function gives a default context, whose empty
// PartFiles the constructor then fills.
void AddB1K1CheckScreen(TBrixoJobScreens &screens, std::function<TB1K1CheckContext()> context)
{
    screens.Add(TBrixoScreen::B1K1Check, [context](const TBrixoOpenRequest &, QWidget *owner) {
        return new TfrmB1K1Check(owner, context ? context() : TB1K1CheckContext{});
    });
}

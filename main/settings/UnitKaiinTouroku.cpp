/*
 * Builds the member registration dialog as a stack of four pages and hands all behaviour to a
 * TKaiinTourokuController, with the dialog itself as the controller's view. The constructor builds
 * every page first, installs the Return-key filter on their line edits, then creates the
 * controller, wires each button and link to a controller method and starts on the login page. The
 * controller drives the dialog back through the view methods: ShowPage switches the stack, the
 * setters fill and enable controls, and Answers collects the survey. Ending goes through the
 * controller, since reject forwards to Cancel and Finish ends the modal run with a result.
 */
#include "main/settings/UnitKaiinTouroku.h"

#include "shared/widgets/AnsiWidthEdits.h"
#include "shared/widgets/CommKeyFilter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QLabel *kaiinText(const QString &text, QWidget *parent)
{
    // A word-wrapped label owned by parent, used for the pages' explanatory texts.
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QLabel *kaiinLink(const char *name, const QString &text, QWidget *parent)
{
    // The href is a fixed placeholder that linkActivated passes on, and every connected handler
    // ignores it. The text is HTML-escaped so it shows literally.
    auto *label = new QLabel(QStringLiteral("<a href=\"go\">") + text.toHtmlEscaped() + QStringLiteral("</a>"), parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton *kaiinButton(const char *name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    // With autoDefault off, no button becomes the default one, so Return in the dialog does not
    // click it.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TfrmKaiinTouroku::TfrmKaiinTouroku(QWidget *owner, TKaiinTourokuContext context) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmKaiinTouroku"));
    setWindowTitle(QString::fromUtf8(TKaiinTourokuController::kCaption));
    setModal(true);
    // A fixed dialog border without border icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *column = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    // Stack indices follow insertion order: 0 login, 1 profile one, 2 profile two, 3 offline.
    // ShowPage uses the page value as the index, so this order must match TKaiinPage.
    Pages->addWidget(buildLoginPage());
    Pages->addWidget(buildProfile1Page());
    Pages->addWidget(buildProfile2Page());
    Pages->addWidget(buildOfflinePage());
    column->addWidget(Pages);
    // SetFixedSize makes the dialog take its layout's size hint and keep that size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // This runs after all four pages are built, so every line edit on them gets the filter; an
    // edit added later would not.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->installEventFilter(this);

    // The controller is made after the widgets because its Start fills and shows them through the
    // view. The lambdas capture its raw pointer; ctrl_ is owned by the dialog, and each connection
    // uses the dialog as its context.
    ctrl_ = std::make_unique<TKaiinTourokuController>(std::move(context), static_cast<TKaiinTourokuView &>(*this));
    TKaiinTourokuController *c = ctrl_.get();
    connect(btnIDCheck, &QPushButton::clicked, this, [c] { c->btnIDCheckClick(); });
    connect(lbForgotId, &QLabel::linkActivated, this, [c] { c->ForgotIdClick(); });
    connect(lbForgotPw, &QLabel::linkActivated, this, [c] { c->ForgotPasswordClick(); });
    connect(btnGetId, &QPushButton::clicked, this, [c] { c->GetIdClick(); });
    connect(btnOverview, &QPushButton::clicked, this, [c] { c->OverviewPdfClick(); });
    connect(btnLater, &QPushButton::clicked, this, [c] { c->LaterClick(); });
    connect(btnNext1, &QPushButton::clicked, this, [c] { c->Next1Click(); });
    connect(lbFindTokucd, &QLabel::linkActivated, this, [c] { c->FindCustomerCodeClick(); });
    connect(lbFirstCustomer, &QLabel::linkActivated, this, [c] { c->FirstCustomerClick(); });
    connect(btnNext2, &QPushButton::clicked, this, [c] { c->Next2Click(); });
    connect(btnBack, &QPushButton::clicked, this, [c] { c->BackClick(); });
    connect(btnCancelTouroku, &QPushButton::clicked, this, [c] { c->CancelRegistrationClick(); });
    connect(btnTouroku, &QPushButton::clicked, this, [c] { c->btnTourokuClick(); });
    connect(btnFaxForm, &QPushButton::clicked, this, [c] { c->FaxFormClick(); });
    connect(btnCloseOffline, &QPushButton::clicked, this, [c] { c->Cancel(); });
    // FormCreate: the first page.
    ctrl_->Start(TKaiinPage::Login, QString(), QString());
}

TfrmKaiinTouroku::~TfrmKaiinTouroku() = default;

QWidget *TfrmKaiinTouroku::buildLoginPage()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->addWidget(kaiinText(
        QStringLiteral("ノヴァリＥＣサービスＩＤを入力して、「ブリクソクラブ会員」にご登録ください。"), page));
    column->addWidget(kaiinText(
        QStringLiteral("（詳細手順やエラー発生時の対処方法などはＣＤパッケージに記載されています。）"), page));
    auto *group = new QGroupBox(QStringLiteral("認証ID"), page);
    auto *form = new QFormLayout(group);
    edtLoginID = new QLineEdit(group);
    edtLoginID->setObjectName(QStringLiteral("edtLoginID"));
    LimitToAnsiWidth(edtLoginID, 50); // the login ID of the profile block
    form->addRow(QStringLiteral("ログインID"), edtLoginID);
    edtPW = new QLineEdit(group);
    edtPW->setObjectName(QStringLiteral("edtPW"));
    // The password is limited to 15 characters and shown masked.
    edtPW->setMaxLength(15);
    edtPW->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("パスワード"), edtPW);
    btnIDCheck = kaiinButton("btnIDCheck", QStringLiteral("認　証　チ　ェ　ッ　ク　！"), group);
    form->addRow(QString(), btnIDCheck);
    lbForgotId = kaiinLink("lbForgotId", QStringLiteral("ＩＤを忘れた方はこちら"), group);
    lbForgotPw = kaiinLink("lbForgotPw", QStringLiteral("パスワードを忘れた方はこちら"), group);
    auto *forgot = new QHBoxLayout;
    forgot->addWidget(lbForgotId);
    forgot->addWidget(lbForgotPw);
    form->addRow(QString(), forgot);
    column->addWidget(group);

    auto *newId = new QGroupBox(page);
    auto *idColumn = new QVBoxLayout(newId);
    idColumn->addWidget(kaiinText(QStringLiteral("IDが無い方はこちらへお進みください。"), newId));
    idColumn->addWidget(kaiinText(
        QStringLiteral("入力されたメールアドレスに利用できるIDが届きますので認証IDにコピー／貼り付けをしてください。"),
        newId));
    idColumn->addWidget(kaiinText(QStringLiteral("認証IDが無いとブリクソクラブには会員登録ができません。"), newId));
    auto *idRow = new QHBoxLayout;
    btnGetId = kaiinButton("btnGetId", QStringLiteral("I D 取 得"), newId);
    btnOverview = kaiinButton("btnOverview", QStringLiteral("ブリクソ機能概要\n  (PDF)"), newId);
    idRow->addWidget(btnGetId);
    idRow->addWidget(btnOverview);
    idRow->addStretch(1);
    idColumn->addLayout(idRow);
    column->addWidget(newId);

    auto *bottom = new QHBoxLayout;
    btnLater = kaiinButton("btnLater", QStringLiteral("後で登録、先ずブリクソを使う"), page);
    btnNext1 = kaiinButton("btnNext1", QStringLiteral("次へ"), page);
    bottom->addWidget(btnLater);
    bottom->addStretch(1);
    bottom->addWidget(btnNext1);
    column->addLayout(bottom);
    return page;
}

QWidget *TfrmKaiinTouroku::buildProfile1Page()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->addWidget(kaiinText(QStringLiteral("プロファイル入力　①"), page));
    column->addWidget(kaiinText(QStringLiteral("認証チェックが完了しました"), page));
    auto *form = new QFormLayout;
    edtTokucd = new QLineEdit(page);
    edtTokucd->setObjectName(QStringLiteral("edtTokucd"));
    // The customer code takes at most six characters and, through the key filter, only numbers.
    LimitToAnsiWidth(edtTokucd, 6);
    KeyCharFilter::install(edtTokucd, KeyCharKind::Number);
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(edtTokucd);
    codeRow->addWidget(new QLabel(QStringLiteral("（数字6桁）"), page));
    codeRow->addStretch(1);
    form->addRow(QStringLiteral("お客様コード"), codeRow);
    form->addRow(QString(), kaiinText(QStringLiteral("お客様コードが表示されない場合は入力ください。"), page));
    edtName = new QLineEdit(page);
    edtName->setObjectName(QStringLiteral("edtName"));
    // Name and department are read-only; the controller fills them through SetProfile.
    edtName->setReadOnly(true);
    form->addRow(QStringLiteral("お名前"), edtName);
    edtBusho = new QLineEdit(page);
    edtBusho->setObjectName(QStringLiteral("edtBusho"));
    edtBusho->setReadOnly(true);
    form->addRow(QStringLiteral("部署名"), edtBusho);
    column->addLayout(form);
    lbFindTokucd = kaiinLink("lbFindTokucd", QStringLiteral("お客様コードはここで調べられます"), page);
    column->addWidget(lbFindTokucd);
    column->addWidget(
        kaiinText(QStringLiteral("口座開設を希望される場合は以下のリンクのサイトをご覧ください。"), page));
    lbFirstCustomer = kaiinLink("lbFirstCustomer", QStringLiteral("ノヴァリとのお取引について"), page);
    column->addWidget(lbFirstCustomer);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnNext2 = kaiinButton("btnNext2", QStringLiteral("次へ"), page);
    bottom->addWidget(btnNext2);
    column->addLayout(bottom);
    return page;
}

QButtonGroup *TfrmKaiinTouroku::question(QWidget *page, QVBoxLayout *column, const QString &title,
                                         const QStringList &answers)
{
    auto *box = new QGroupBox(title, page);
    auto *row = new QHBoxLayout(box);
    // A QButtonGroup is exclusive by default, so each question keeps one answer.
    auto *group = new QButtonGroup(box);
    for (int i = 0; i < answers.size(); ++i) {
        auto *radio = new QRadioButton(answers[i], box);
        // Ids start at 1 so that Answers can map "nothing checked", which checkedId reports as -1,
        // to 0. For example, the third answer gives 3, and no answer gives 0.
        group->addButton(radio, i + 1);
        row->addWidget(radio);
    }
    row->addStretch(1);
    column->addWidget(box);
    return group;
}

QWidget *TfrmKaiinTouroku::buildProfile2Page()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->addWidget(kaiinText(QStringLiteral("プロファイル入力　②"), page));
    column->addWidget(
        kaiinText(QStringLiteral("会員情報の入力は以上です。下のボタンをクリックして登録を完了してください。"), page));
    rgQ1 = question(page, column, QStringLiteral("主なご担当業務は次のうちどれですか？"),
                    {QStringLiteral("組立・製造などの現場"), QStringLiteral("保全などの現場"),
                     QStringLiteral("メカ設計"), QStringLiteral("エレ設計"), QStringLiteral("開発・技術"),
                     QStringLiteral("購買"), QStringLiteral("その他")});
    rgQ1->setObjectName(QStringLiteral("rgQ1"));
    rgQ2 = question(page, column, QStringLiteral("ブリクソをご利用になるＰＣ環境は次のうちどれですか？"),
                    {QStringLiteral("一台のＰＣ（ＩＤ１つ）をお一人で利用"),
                     QStringLiteral("一台のＰＣ（ＩＤ１つ）を複数の方で共用")});
    rgQ2->setObjectName(QStringLiteral("rgQ2"));
    rgQ6 = question(
        page, column, QStringLiteral("御社の主な業種は次のうちどれですか？"),
        {QStringLiteral("社内用設備・装置の設計"), QStringLiteral("外販用設備・装置の設計"), QStringLiteral("その他")});
    rgQ6->setObjectName(QStringLiteral("rgQ6"));
    column->addWidget(
        kaiinText(QStringLiteral("弊社では現在、「ブリクソ」及び「ブラケットソルテアチョイス」のセミナーを"
                                 "開催致しております。"),
                  page));
    rgQ7 = question(page, column, QStringLiteral("セミナー開催をご希望されますか？"),
                    {QStringLiteral("希望しない"), QStringLiteral("既に開催済みのため不要"),
                     QStringLiteral("開催を希望する"), QStringLiteral("詳しい話を聞きたい")});
    rgQ7->setObjectName(QStringLiteral("rgQ7"));
    cbxQ12 = new QCheckBox(QStringLiteral("「ブリクソクラブ」の各種情報（ご案内、更新等）をメールで受信する"), page);
    cbxQ12->setObjectName(QStringLiteral("cbxQ12"));
    // The mail-information box starts ticked.
    cbxQ12->setChecked(true);
    column->addWidget(cbxQ12);
    auto *bottom = new QHBoxLayout;
    btnBack = kaiinButton("btnBack", QStringLiteral("戻る"), page);
    btnCancelTouroku = kaiinButton("btnCancelTouroku", QStringLiteral("登録キャンセル"), page);
    btnTouroku = kaiinButton(
        "btnTouroku", QStringLiteral("「ブリクソクラブ会員」登録する\n（このボタンをクリックして登録完了です）"), page);
    bottom->addWidget(btnBack);
    bottom->addWidget(btnCancelTouroku);
    bottom->addStretch(1);
    bottom->addWidget(btnTouroku);
    column->addLayout(bottom);
    return page;
}

QWidget *TfrmKaiinTouroku::buildOfflinePage()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->addWidget(
        kaiinText(QStringLiteral("お客様のＰＣからインターネット接続が検出できなかったため、「ブリクソクラブ"
                                 "会員」登録手続きができません。"),
                  page));
    column->addWidget(kaiinText(QStringLiteral("■インターネット接続可能な場合"), page));
    column->addWidget(
        kaiinText(QStringLiteral("インターネット接続してから再度ブリクソを起動してください。\n接続されると「ブリ"
                                 "クソクラブ会員」登録はすぐに完了できます。"),
                  page));
    column->addWidget(kaiinText(QStringLiteral("■インターネット接続できない場合"), page));
    column->addWidget(
        kaiinText(QStringLiteral("「ＦＡＸ申込用紙を印刷する」ボタンで申込用紙を印刷し、必要事項をご記入のうえ"
                                 "受付デスクへＦＡＸでお申し込みください。"),
                  page));
    auto *bottom = new QHBoxLayout;
    btnFaxForm = kaiinButton("btnFaxForm", QStringLiteral("ＦＡＸ申込用紙を印刷する"), page);
    // "&Q" makes Alt+Q the shortcut for closing.
    btnCloseOffline = kaiinButton("btnCloseOffline", QStringLiteral("閉じる(&Q)"), page);
    bottom->addWidget(btnFaxForm);
    bottom->addStretch(1);
    bottom->addWidget(btnCloseOffline);
    column->addLayout(bottom);
    return page;
}

void TfrmKaiinTouroku::Start(TKaiinPage page, const QString &loginId, const QString &password)
{
    // Lets the caller restart the controller on a given page with a login ID and password. The
    // constructor has already started it once, on the login page with empty values.
    ctrl_->Start(page, loginId, password);
}

void TfrmKaiinTouroku::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the desktop.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool TfrmKaiinTouroku::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return or Enter in a filtered line edit moves focus to the next control and is consumed,
        // so it neither reaches the edit nor ends the dialog. Other events go to the base filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmKaiinTouroku::reject()
{
    // Escape and the close request arrive here and are passed to the controller's Cancel.
    // QDialog::reject is not called, so ending the dialog is left to the controller. While Finish
    // runs, the flag turns this into a no-op.
    if (!finishing_)
        ctrl_->Cancel();
}

// What the controller shows --------------------------------------------------------

void TfrmKaiinTouroku::ShowPage(TKaiinPage page)
{
    Pages->setCurrentIndex(int(page));
}

QString TfrmKaiinTouroku::LoginID() const
{
    return edtLoginID->text();
}

QString TfrmKaiinTouroku::PassWord() const
{
    return edtPW->text();
}

void TfrmKaiinTouroku::SetLogin(const QString &id, const QString &password)
{
    edtLoginID->setText(id);
    edtPW->setText(password);
}

void TfrmKaiinTouroku::Focus(TKaiinFocus control)
{
    // Any focus value other than LoginID and PW goes to the customer code field.
    QLineEdit *target = control == TKaiinFocus::LoginID ? edtLoginID : control == TKaiinFocus::PW ? edtPW : edtTokucd;
    target->setFocus();
}

void TfrmKaiinTouroku::SetCheckEnabled(bool enabled)
{
    btnIDCheck->setEnabled(enabled);
}

void TfrmKaiinTouroku::SetLaterEnabled(bool enabled)
{
    btnLater->setEnabled(enabled);
}

void TfrmKaiinTouroku::SetNextEnabled(bool enabled)
{
    btnNext1->setEnabled(enabled);
}

void TfrmKaiinTouroku::SetProfile(const QString &customerCode, bool codeEditable, const QString &name,
                                  const QString &department)
{
    edtTokucd->setText(customerCode);
    // A code that is not editable makes the field read-only but keeps its text.
    edtTokucd->setReadOnly(!codeEditable);
    edtName->setText(name);
    edtBusho->setText(department);
}

QString TfrmKaiinTouroku::CustomerCode() const
{
    return edtTokucd->text();
}

TKaiinAnswers TfrmKaiinTouroku::Answers() const
{
    // checkedId is -1 when no radio button is ticked; max turns that into 0.
    const auto answer = [](const QButtonGroup *group) { return std::max(0, group->checkedId()); };
    TKaiinAnswers a;
    a.Q1 = answer(rgQ1);
    a.Q2 = answer(rgQ2);
    a.Q6 = answer(rgQ6);
    a.Q7 = answer(rgQ7);
    a.Q12 = cbxQ12->isChecked();
    return a;
}

void TfrmKaiinTouroku::SetRegisterEnabled(bool enabled)
{
    btnTouroku->setEnabled(enabled);
}

void TfrmKaiinTouroku::Finish(int result)
{
    // finishing_ is set only for the duration of done, so a reject arriving during it does not
    // call Cancel again.
    finishing_ = true;
    QDialog::done(result);
    finishing_ = false;
}

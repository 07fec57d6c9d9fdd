/*
 * Builds the four-tab settings dialog and binds it to TSettingController as its TSettingView.
 * Typing or clicking in a control reports that control's change group to Changed, while each apply
 * button, link and special checkbox calls its own controller handler. The controller fills and
 * reads the widgets through the view methods at the end of the file. FormShow runs once, either
 * from SetPage or from the first show. Close requests are passed to the controller: reject only
 * asks it, and CloseDialog is what ends the dialog.
 */
#include "main/settings/UnitSetting.h"

#include "shared/widgets/AnsiWidthEdits.h"
#include "shared/widgets/CommKeyFilter.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Word-wrapped so long notes fit the page width.
QLabel *settingLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// setMaxLength counts QString characters, not bytes; fieldEdit is the byte-limited choice.
QLineEdit *settingEdit(const char *name, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

// An edit whose text fills a field of CP932 bytes: the user's profile block,
// a part's title fields.
QLineEdit *fieldEdit(const char *name, int maxBytes, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    LimitToAnsiWidth(edit, maxBytes);
    return edit;
}

// autoDefault is off so that an apply button never becomes the default button that Enter in an
// edit would press.
QPushButton *settingApplyButton(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("適用"), parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// The spin box clamps values outside low..high; setting 12 on a 1..10 spin shows 10.
QSpinBox *settingSpin(const char *name, int low, int high, QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(low, high);
    return spin;
}

} // namespace

// The pages are built before the controller, because the controller needs every widget to exist as
// its view; connectControls in turn needs the controller.
TfrmSetting::TfrmSetting(QWidget *owner, TSettingContext context) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSetting"));
    setWindowTitle(QString::fromUtf8(TSettingController::kCaption));
    setModal(true);

    auto *column = new QVBoxLayout(this);
    PageCtl = new QTabWidget(this);
    PageCtl->setObjectName(QStringLiteral("PageCtl"));
    // The tab order must match TSettingPage's values, because ShowPage and the tab-change handler
    // cast between index and page in both directions.
    PageCtl->addTab(buildProfilePage(), QStringLiteral("プロフィール設定"));
    PageCtl->addTab(buildInitialPage(), QStringLiteral("初期設定"));
    PageCtl->addTab(buildOtherPage(), QStringLiteral("その他設定"));
    PageCtl->addTab(buildVersionPage(), QStringLiteral("バージョン情報"));
    column->addWidget(PageCtl, 1);

    auto *bottom = new QHBoxLayout;
    btnReset = new QPushButton(QStringLiteral("リセット(&R)"), this);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    btnReset->setAutoDefault(false);
    bottom->addWidget(btnReset);
    bottom->addStretch(1);
    btnClose = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    bottom->addWidget(btnClose);
    column->addLayout(bottom);

    ctrl_ = std::make_unique<TSettingController>(std::move(context), static_cast<TSettingView &>(*this));
    connectControls();
    // Adding the first tab already made index 0 current before connectControls ran, so setting it
    // again emits no currentChanged. That is why ShowPage sets the reset button's visibility
    // itself.
    ShowPage(TSettingPage::Profile);
}

TfrmSetting::~TfrmSetting() = default;

QWidget *TfrmSetting::buildProfilePage()
{
    // Built without a parent; addTab reparents the page into the tab widget.
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    lbStatus = new QLabel(page);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    column->addWidget(lbStatus);
    lbSetumei = settingLabel(QString(), page);
    lbSetumei->setObjectName(QStringLiteral("lbSetumei"));
    column->addWidget(lbSetumei);
    // The link's href is ignored: any activation calls lbLinkClick. ShowMember shows or hides the
    // label.
    lbLink =
        new QLabel(QStringLiteral("<a href=\"mypage\">下記の登録内容に相違・変更がある場合は、こちらから手続きしてく"
                                  "ださい。<br>（先にＺＯＲにログインをしておく必要があります）</a>"),
                   page);
    lbLink->setObjectName(QStringLiteral("lbLink"));
    column->addWidget(lbLink);

    auto *checkRow = new QHBoxLayout;
    btnTouroku = new QPushButton(QStringLiteral("  ブリクソ\n会員登録"), page);
    btnTouroku->setObjectName(QStringLiteral("btnTouroku"));
    btnTouroku->setAutoDefault(false);
    checkRow->addWidget(btnTouroku);
    // plCheck holds the login edits and the check button, so ShowMember can hide and indent them
    // together.
    plCheck = new QWidget(page);
    plCheck->setObjectName(QStringLiteral("plCheck"));
    auto *check = new QGridLayout(plCheck);
    check->addWidget(new QLabel(QStringLiteral("ログインID"), plCheck), 0, 0);
    // The login ID is byte-limited like the profile fields, while the password's 15 is a character
    // count.
    edtLoginID = fieldEdit("edtLoginID", 50, plCheck);
    check->addWidget(edtLoginID, 0, 1);
    check->addWidget(new QLabel(QStringLiteral("パスワード"), plCheck), 1, 0);
    edtPW = settingEdit("edtPW", 15, plCheck);
    edtPW->setEchoMode(QLineEdit::Password);
    check->addWidget(edtPW, 1, 1);
    sbtnCheck = new QPushButton(QStringLiteral("　 認証\nチェック！"), plCheck);
    sbtnCheck->setObjectName(QStringLiteral("sbtnCheck"));
    sbtnCheck->setAutoDefault(false);
    // The check button spans both edit rows.
    check->addWidget(sbtnCheck, 0, 2, 2, 1);
    checkRow->addWidget(plCheck);
    checkRow->addStretch(1);
    column->addLayout(checkRow);
    lbUserCode = new QLabel(page);
    lbUserCode->setObjectName(QStringLiteral("lbUserCode"));
    column->addWidget(lbUserCode);

    auto *group = new QGroupBox(QStringLiteral("登録内容（表示されている項目は編集できません）"), page);
    auto *form = new QFormLayout(group);
    edtTokucd = fieldEdit("edtTokucd", 6, group);
    // The customer code gets the Number key filter on top of its 6-byte limit.
    KeyCharFilter::install(edtTokucd, KeyCharKind::Number);
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(edtTokucd);
    codeRow->addWidget(new QLabel(QStringLiteral("（数字６桁）"), group));
    codeRow->addStretch(1);
    form->addRow(QStringLiteral("お客様コード"), codeRow);
    edtTokuName = fieldEdit("edtTokuName", 50, group);
    form->addRow(QStringLiteral("会社名"), edtTokuName);
    edtTel = fieldEdit("edtTel", 20, group);
    form->addRow(QStringLiteral("TEL"), edtTel);
    edtFax = fieldEdit("edtFax", 20, group);
    form->addRow(QStringLiteral("FAX"), edtFax);
    // The site name is the one profile field limited by characters rather than bytes.
    edtKoujou = settingEdit("edtKoujou", 50, group);
    form->addRow(QStringLiteral("事業所・工場名"), edtKoujou);
    edtBusho = fieldEdit("edtBusho", 30, group);
    form->addRow(QStringLiteral("部署名"), edtBusho);
    edtTantou = fieldEdit("edtTantou", 30, group);
    form->addRow(QStringLiteral("氏名"), edtTantou);
    edtEMail = fieldEdit("edtEMail", 30, group);
    form->addRow(QStringLiteral("EMail"), edtEMail);
    sbtnApply = settingApplyButton("sbtnApply", group);
    form->addRow(QString(), sbtnApply);
    // This order drives the change wiring in connectControls and the read-only pass in ShowMember;
    // edtTokucd is told apart there by pointer.
    profileEdits_ = {edtTokucd, edtTokuName, edtTel, edtFax, edtKoujou, edtBusho, edtTantou, edtEMail};
    column->addWidget(group);

    cbxQ12 = new QCheckBox(QStringLiteral("「ブリクソクラブ」の各種情報（ご案内、更新等）をメールで受信する"), page);
    cbxQ12->setObjectName(QStringLiteral("cbxQ12"));
    // Starts ticked. setChecked emits no clicked, and the controller can change the box later
    // through SetQ12.
    cbxQ12->setChecked(true);
    column->addWidget(cbxQ12);
    column->addStretch(1);
    return page;
}

QWidget *TfrmSetting::buildInitialPage()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);

    auto *save = new QGroupBox(QStringLiteral("部品保存時の設定"), page);
    auto *saveGrid = new QGridLayout(save);
    saveGrid->addWidget(new QLabel(QStringLiteral("■自動短縮型式"), save), 0, 0);
    auto *ketaRow = new QHBoxLayout;
    ketaRow->addWidget(new QLabel(QStringLiteral("型式が"), save));
    // The upper bound comes from the controller's kMaxKeta.
    sedtKeta = settingSpin("sedtKeta", 1, TSettingController::kMaxKeta, save);
    ketaRow->addWidget(sedtKeta);
    ketaRow->addWidget(new QLabel(QStringLiteral("桁 を超えた場合に自動で型式短縮登録を行う"), save));
    ketaRow->addStretch(1);
    saveGrid->addLayout(ketaRow, 1, 0);
    saveGrid->addWidget(
        settingLabel(QStringLiteral("（ナビ短コードの発行は、インターネット接続又は依頼書FAXが必要）"), save), 2, 0);
    sbtnKeta = settingApplyButton("sbtnKeta", save);
    saveGrid->addWidget(sbtnKeta, 1, 1);
    column->addWidget(save);

    auto *frame = new QGroupBox(QStringLiteral("図面出力時の設定"), page);
    auto *frameGrid = new QGridLayout(frame);
    auto *companyRow = new QHBoxLayout;
    companyRow->addWidget(new QLabel(QStringLiteral("ＰＤＦ図面枠の社名部に"), frame));
    // As with the three drawing names below, fieldEdit caps the bytes, the count the caption
    // beside it gives in half-width characters.
    edtCompany = fieldEdit("edtCompany", 30, frame);
    companyRow->addWidget(edtCompany, 1);
    companyRow->addWidget(new QLabel(QStringLiteral("と表示する"), frame));
    companyRow->addWidget(new QLabel(QStringLiteral("(半角30文字以内)"), frame));
    frameGrid->addLayout(companyRow, 0, 0);
    frameGrid->addWidget(new QLabel(QStringLiteral("※空欄の場合「株式会社 ノヴァリ」と記載されます。"), frame), 1, 0);
    auto *namesRow = new QHBoxLayout;
    edtKenzu = fieldEdit("edtKenzu", 10, frame);
    edtSekkei = fieldEdit("edtSekkei", 10, frame);
    edtSeizu = fieldEdit("edtSeizu", 10, frame);
    // Pairs each caption with its edit so the three appear as label and edit in one row.
    for (const auto &[caption, edit] :
         {std::pair{QStringLiteral("検図："), edtKenzu}, std::pair{QStringLiteral("設計："), edtSekkei},
          std::pair{QStringLiteral("製図："), edtSeizu}}) {
        namesRow->addWidget(new QLabel(caption, frame));
        namesRow->addWidget(edit);
    }
    namesRow->addWidget(new QLabel(QStringLiteral("(半角10文字以内)"), frame));
    frameGrid->addLayout(namesRow, 2, 0);
    sbtnZumen = settingApplyButton("sbtnZumen", frame);
    frameGrid->addWidget(sbtnZumen, 2, 1);
    column->addWidget(frame);

    auto *limits =
        new QGroupBox(QStringLiteral("TOPページからの部品設計、ブラケットソルテアチョイスの同時オープン制限数"), page);
    auto *limitGrid = new QGridLayout(limits);
    auto *limitRow = new QHBoxLayout;
    limitRow->addWidget(new QLabel(QStringLiteral("部品設計"), limits));
    // Both open limits share the range 1..10, as the caption beside them states.
    sedtOpenOrun = settingSpin("sedtOpenOrun", 1, 10, limits);
    limitRow->addWidget(sedtOpenOrun);
    limitRow->addWidget(new QLabel(QStringLiteral("ブラケットソルテアチョイス"), limits));
    sedtOpenPelt = settingSpin("sedtOpenPelt", 1, 10, limits);
    limitRow->addWidget(sedtOpenPelt);
    limitRow->addWidget(new QLabel(QStringLiteral("（設定：１～１０）"), limits));
    limitRow->addStretch(1);
    limitGrid->addLayout(limitRow, 0, 0);
    limitGrid->addWidget(
        settingLabel(QStringLiteral("（＊同時オープン数が多くなるとシステムが重くなる場合があります）"), limits), 1, 0);
    sbtnOpenSet = settingApplyButton("sbtnOpenSet", limits);
    limitGrid->addWidget(sbtnOpenSet, 0, 1);
    column->addWidget(limits);

    auto *etc = new QGroupBox(QStringLiteral("その他の動作設定"), page);
    auto *etcGrid = new QGridLayout(etc);
    cbxVerCheck = new QCheckBox(QStringLiteral("起動時にﾊﾞｰｼﾞｮﾝﾁｪｯｸする"), etc);
    cbxVerCheck->setObjectName(QStringLiteral("cbxVerCheck"));
    etcGrid->addWidget(cbxVerCheck, 0, 0);
    cbxOnlineCheck = new QCheckBox(QStringLiteral("ｲﾝﾀｰﾈｯﾄの接続確認を都度行なう　（常時接続の方はﾁｪｯｸOFF可）"), etc);
    cbxOnlineCheck->setObjectName(QStringLiteral("cbxOnlineCheck"));
    cbxOnlineCheck->setToolTip(QStringLiteral(
        "通常はチェックします。常時接続で事前の接続チェックが不要の場合は、チェックを外すことができます。"));
    etcGrid->addWidget(cbxOnlineCheck, 1, 0);
    // The offline box is outside the Etc change group; its click goes to its own handler in
    // connectControls.
    cbxOFFLine = new QCheckBox(QStringLiteral("オフライン仕様に設定する（ネット非接続）"), etc);
    cbxOFFLine->setObjectName(QStringLiteral("cbxOFFLine"));
    etcGrid->addWidget(cbxOFFLine, 2, 0);
    sbtnEtcSet = settingApplyButton("sbtnEtcSet", etc);
    etcGrid->addWidget(sbtnEtcSet, 2, 1);
    column->addWidget(etc);
    column->addStretch(1);
    return page;
}

QWidget *TfrmSetting::buildOtherPage()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    auto *proxy = new QGroupBox(QStringLiteral("プロキシサーバー"), page);
    auto *grid = new QGridLayout(proxy);
    // The proxy box's click goes to cbxUseProxyClick, not to a change group.
    cbxUseProxy =
        new QCheckBox(QStringLiteral("プロキシサーバーを手動設定する　（再起動後に設定は有効になります）"), proxy);
    cbxUseProxy->setObjectName(QStringLiteral("cbxUseProxy"));
    grid->addWidget(cbxUseProxy, 0, 0, 1, 4);
    edtAddress = settingEdit("edtAddress", 255, proxy);
    // Port takes at most 5 characters and gets the Number key filter.
    edtPort = settingEdit("edtPort", 5, proxy);
    KeyCharFilter::install(edtPort, KeyCharKind::Number);
    edtUserName = settingEdit("edtUserName", 255, proxy);
    edtPassWord = settingEdit("edtPassWord", 255, proxy);
    edtPassWord->setEchoMode(QLineEdit::Password);
    grid->addWidget(new QLabel(QStringLiteral("アドレス"), proxy), 1, 0);
    grid->addWidget(edtAddress, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("ポート"), proxy), 1, 2);
    grid->addWidget(edtPort, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("ユーザー名"), proxy), 2, 0);
    grid->addWidget(edtUserName, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("パスワード"), proxy), 2, 2);
    grid->addWidget(edtPassWord, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("ユーザー名、パスワードは必要な場合のみ入力してください"), proxy), 3, 0,
                    1, 4);
    grid->addWidget(new QLabel(QStringLiteral("＊設定変更した値は、次回ブリクソ起動時に反映されます。"), proxy), 4, 0,
                    1, 3);
    sbtnProxy = settingApplyButton("sbtnProxy", proxy);
    grid->addWidget(sbtnProxy, 4, 3);
    column->addWidget(proxy);
    cbxOpenPDFViewer = new QCheckBox(QStringLiteral("[ 図面表示 ]の際にPDF図面を関連付けされたビュワーで開く"), page);
    cbxOpenPDFViewer->setObjectName(QStringLiteral("cbxOpenPDFViewer"));
    column->addWidget(cbxOpenPDFViewer);
    column->addStretch(1);
    return page;
}

// Filled by ShowVersion; the history view is read-only and takes the spare height.
QWidget *TfrmSetting::buildVersionPage()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->addWidget(new QLabel(QStringLiteral("FA用メカニカル加工部品"), page));
    auto *versionRow = new QHBoxLayout;
    versionRow->addWidget(new QLabel(QStringLiteral("バージョン"), page));
    lbVersion = new QLabel(page);
    lbVersion->setObjectName(QStringLiteral("lbVersion"));
    versionRow->addWidget(lbVersion);
    versionRow->addWidget(new QLabel(QStringLiteral("（ EXE Ver.　"), page));
    lbExeVer = new QLabel(page);
    lbExeVer->setObjectName(QStringLiteral("lbExeVer"));
    versionRow->addWidget(lbExeVer);
    versionRow->addWidget(new QLabel(QStringLiteral("）"), page));
    versionRow->addStretch(1);
    column->addLayout(versionRow);
    auto *desk = new QFormLayout;
    // Desk labels are mouse-selectable so their text can be copied. The home-page label is built
    // separately because it holds a link.
    const auto deskLabel = [page](const char *name) {
        auto *label = new QLabel(page);
        label->setObjectName(QLatin1String(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    lbDeskName = deskLabel("lbDeskName");
    lbDeskTel = deskLabel("lbDeskTel");
    lbDeskFax = deskLabel("lbDeskFax");
    lbDeskMail = deskLabel("lbDeskMail");
    // Not selectable; its link emits linkActivated, which connectControls sends to
    // lbHomePageClick.
    lbDeskHp = new QLabel(page);
    lbDeskHp->setObjectName(QStringLiteral("lbDeskHp"));
    desk->addRow(QStringLiteral("お問合せ"), lbDeskName);
    desk->addRow(QStringLiteral("TEL"), lbDeskTel);
    desk->addRow(QStringLiteral("FAX"), lbDeskFax);
    desk->addRow(QStringLiteral("Mail"), lbDeskMail);
    desk->addRow(QStringLiteral("HP"), lbDeskHp);
    column->addLayout(desk);
    column->addWidget(new QLabel(QStringLiteral("改変履歴："), page));
    memRireki = new QPlainTextEdit(page);
    memRireki->setObjectName(QStringLiteral("memRireki"));
    memRireki->setReadOnly(true);
    column->addWidget(memRireki, 1);
    return page;
}

// Every connection forwards to the controller through c, the raw pointer ctrl_ owns, except the
// tab handler and the event filters, which act on the dialog itself.
void TfrmSetting::connectControls()
{
    TSettingController *c = ctrl_.get();
    // textEdited fires only for the user's typing, so the Set* methods that fill these edits
    // report no change. The edit itself is the connection's context.
    const auto changes = [c](QLineEdit *edit, TSettingGroup group) {
        connect(edit, &QLineEdit::textEdited, edit, [c, group] { c->Changed(group); });
    };
    for (QLineEdit *edit : std::as_const(profileEdits_))
        changes(edit, TSettingGroup::Profile);
    for (QLineEdit *edit : {edtCompany, edtKenzu, edtSekkei, edtSeizu})
        changes(edit, TSettingGroup::Zumen);
    for (QLineEdit *edit : {edtAddress, edtPort, edtUserName, edtPassWord})
        changes(edit, TSettingGroup::Proxy);
    // Unlike textEdited and clicked, valueChanged also fires when SetInitial sets a different
    // value, so filling the spins reports Keta or OpenSet.
    connect(sedtKeta, &QSpinBox::valueChanged, this, [c] { c->Changed(TSettingGroup::Keta); });
    for (QSpinBox *spin : {sedtOpenOrun, sedtOpenPelt})
        connect(spin, &QSpinBox::valueChanged, this, [c] { c->Changed(TSettingGroup::OpenSet); });
    // clicked comes only from the user, so setChecked in SetInitial reports nothing.
    for (QCheckBox *box : {cbxVerCheck, cbxOnlineCheck})
        connect(box, &QCheckBox::clicked, this, [c] { c->Changed(TSettingGroup::Etc); });
    connect(cbxOFFLine, &QCheckBox::clicked, this, [c](bool ticked) { c->cbxOFFLineClick(ticked); });
    connect(cbxUseProxy, &QCheckBox::clicked, this, [c](bool ticked) { c->cbxUseProxyClick(ticked); });
    connect(cbxOpenPDFViewer, &QCheckBox::clicked, this, [c](bool ticked) { c->cbxOpenPDFViewerClick(ticked); });

    connect(sbtnApply, &QPushButton::clicked, this, [c] { c->sbtnApplyClick(); });
    connect(sbtnKeta, &QPushButton::clicked, this, [c] { c->sbtnKetaClick(); });
    connect(sbtnZumen, &QPushButton::clicked, this, [c] { c->sbtnZumenClick(); });
    connect(sbtnOpenSet, &QPushButton::clicked, this, [c] { c->sbtnOpenSetClick(); });
    connect(sbtnEtcSet, &QPushButton::clicked, this, [c] { c->sbtnEtcClick(); });
    connect(sbtnProxy, &QPushButton::clicked, this, [c] { c->sbtnProxyClick(); });
    connect(sbtnCheck, &QPushButton::clicked, this, [c] { c->sbtnCheckClick(); });
    connect(btnTouroku, &QPushButton::clicked, this, [c] { c->btnTourokuClick(); });
    connect(btnReset, &QPushButton::clicked, this, [c] { c->btnResetClick(); });
    connect(btnClose, &QPushButton::clicked, this, [c] { c->btnCloseClick(); });
    connect(lbLink, &QLabel::linkActivated, this, [c] { c->lbLinkClick(); });
    connect(lbDeskHp, &QLabel::linkActivated, this, [c] { c->lbHomePageClick(); });
    // PageCtlChange: the reset belongs to the initial page.
    connect(PageCtl, &QTabWidget::currentChanged, this, [this](int index) {
        // The index is cast straight to TSettingPage, so page_ follows the user's tab choice for
        // Page() and for a later first show.
        page_ = TSettingPage(index);
        btnReset->setVisible(page_ == TSettingPage::Initial);
    });
    // Enter in the two login edits is handled by eventFilter.
    for (QLineEdit *edit : {edtLoginID, edtPW})
        edit->installEventFilter(this);
}

void TfrmSetting::SetPage(int page)
{
    // Out-of-range pages are clamped: 7 opens the version tab and -1 the profile tab. Setting
    // shown_ first keeps showEvent from calling FormShow a second time.
    shown_ = true;
    ctrl_->FormShow(TSettingPage(std::clamp(page, 0, 3)));
}

void TfrmSetting::showEvent(QShowEvent *event)
{
    // If SetPage hasn't run, the first show passes FormShow the current page_. That is the profile
    // page set in the constructor, unless a tab was chosen since.
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        ctrl_->FormShow(page_);
    }
}

bool TfrmSetting::eventFilter(QObject *watched, QEvent *event)
{
    // Return and keypad Enter move focus to the next control and are consumed; other keys and
    // events go on to the base filter.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// In this file only CloseDialog ends the dialog; reject never closes it itself.
void TfrmSetting::reject()
{
    // The close box and Escape close as "閉じる" does.
    if (!closing_)
        ctrl_->btnCloseClick();
}

void TfrmSetting::CloseDialog()
{
    // closing_ stays set across done(), so a reject arriving during it skips the controller
    // instead of asking it again.
    closing_ = true;
    QDialog::done(QDialog::Rejected);
    closing_ = false;
}

// What the controller shows ------------------------------------------------------

QPushButton *TfrmSetting::applyButton(TSettingGroup group) const
{
    // Maps each change group to its apply button. A value outside the enum gets null, which
    // SetApplyEnabled ignores.
    switch (group) {
    case TSettingGroup::Profile:
        return sbtnApply;
    case TSettingGroup::Keta:
        return sbtnKeta;
    case TSettingGroup::Zumen:
        return sbtnZumen;
    case TSettingGroup::OpenSet:
        return sbtnOpenSet;
    case TSettingGroup::Etc:
        return sbtnEtcSet;
    case TSettingGroup::Proxy:
        return sbtnProxy;
    }
    return nullptr;
}

void TfrmSetting::ShowPage(TSettingPage page)
{
    // Keeps page_ in step with the tab, and shows the reset button only on the initial page.
    page_ = page;
    PageCtl->setCurrentIndex(int(page));
    btnReset->setVisible(page == TSettingPage::Initial);
}

TSettingPage TfrmSetting::Page() const
{
    return page_;
}

TSettingProfile TfrmSetting::Profile() const
{
    // Aggregate members are filled in declaration order, so this list must follow
    // TSettingProfile's field order.
    return {edtTokucd->text(), edtTokuName->text(), edtTel->text(),    edtFax->text(),
            edtKoujou->text(), edtBusho->text(),    edtTantou->text(), edtEMail->text()};
}

void TfrmSetting::SetProfile(const TSettingProfile &p)
{
    edtTokucd->setText(p.TokuCd);
    edtTokuName->setText(p.TokuName);
    edtTel->setText(p.Tel);
    edtFax->setText(p.Fax);
    edtKoujou->setText(p.Koujou);
    edtBusho->setText(p.Busho);
    edtTantou->setText(p.Tantou);
    edtEMail->setText(p.EMail);
}

void TfrmSetting::ShowMember(const TMemberDisplay &d)
{
    // Applies one member display state at once: the status text and colour, which of the register
    // button, link, check panel and mail box show, and which profile edits can be edited.
    lbStatus->setText(d.Status);
    lbStatus->setStyleSheet(d.StatusRed ? QStringLiteral("color: red;") : QString());
    lbSetumei->setText(d.Setumei);
    btnTouroku->setVisible(d.TourokuVisible);
    // A hidden register button is also disabled.
    btnTouroku->setEnabled(d.TourokuVisible);
    lbLink->setVisible(d.LinkVisible);
    plCheck->setVisible(d.CheckPanelVisible);
    // CheckPanelLeft indents the check panel by 24 pixels; otherwise it sits flush.
    plCheck->setContentsMargins(d.CheckPanelLeft ? 24 : 0, 0, 0, 0);
    cbxQ12->setVisible(d.Q12Visible);
    for (QLineEdit *edit : std::as_const(profileEdits_)) {
        // The customer code follows TokuCdEditable alone, and the others follow FieldsReadOnly.
        // For example, TokuCdEditable true with FieldsReadOnly true leaves only the code editable.
        const bool readOnly = edit == edtTokucd ? !d.TokuCdEditable : d.FieldsReadOnly;
        edit->setReadOnly(readOnly);
        // Read-only fields are grey.
        edit->setStyleSheet(readOnly ? QStringLiteral("background-color: #d4d0c8;") : QString());
    }
}

void TfrmSetting::SetUserCode(const QString &text)
{
    lbUserCode->setText(text);
}

QString TfrmSetting::LoginID() const
{
    return edtLoginID->text();
}

QString TfrmSetting::PassWord() const
{
    return edtPW->text();
}

void TfrmSetting::SetLoginID(const QString &id)
{
    edtLoginID->setText(id);
}

bool TfrmSetting::Q12() const
{
    return cbxQ12->isChecked();
}

void TfrmSetting::SetQ12(bool ticked)
{
    cbxQ12->setChecked(ticked);
}

void TfrmSetting::SetCheckEnabled(bool enabled)
{
    sbtnCheck->setEnabled(enabled);
}

TSettingInitial TfrmSetting::Initial() const
{
    // Gathers the four groups of the initial page into one value; SetInitial writes the same
    // fields back.
    TSettingInitial v;
    v.Keta = sedtKeta->value();
    v.Company = edtCompany->text();
    v.Kenzu = edtKenzu->text();
    v.Sekkei = edtSekkei->text();
    v.Seizu = edtSeizu->text();
    v.OpenOrun = sedtOpenOrun->value();
    v.OpenPelt = sedtOpenPelt->value();
    v.VerCheck = cbxVerCheck->isChecked();
    v.OnlineCheck = cbxOnlineCheck->isChecked();
    v.OffLine = cbxOFFLine->isChecked();
    return v;
}

void TfrmSetting::SetInitial(const TSettingInitial &v)
{
    sedtKeta->setValue(v.Keta);
    edtCompany->setText(v.Company);
    edtKenzu->setText(v.Kenzu);
    edtSekkei->setText(v.Sekkei);
    edtSeizu->setText(v.Seizu);
    sedtOpenOrun->setValue(v.OpenOrun);
    sedtOpenPelt->setValue(v.OpenPelt);
    cbxVerCheck->setChecked(v.VerCheck);
    cbxOnlineCheck->setChecked(v.OnlineCheck);
    cbxOFFLine->setChecked(v.OffLine);
}

void TfrmSetting::SetSwitchChecksEnabled(bool enabled)
{
    // Only the version and connection checks are switched; the offline box keeps its state.
    cbxVerCheck->setEnabled(enabled);
    cbxOnlineCheck->setEnabled(enabled);
}

TSettingProxy TfrmSetting::Proxy() const
{
    // As in Profile, the list must follow TSettingProfile's declaration order, here that of
    // TSettingProxy.
    return {cbxUseProxy->isChecked(), edtAddress->text(), edtPort->text(), edtUserName->text(), edtPassWord->text()};
}

void TfrmSetting::SetProxy(const TSettingProxy &p)
{
    cbxUseProxy->setChecked(p.UseProxy);
    edtAddress->setText(p.Address);
    edtPort->setText(p.Port);
    edtUserName->setText(p.UserName);
    edtPassWord->setText(p.PassWord);
}

void TfrmSetting::SetProxyReadOnly(bool readOnly)
{
    // Read-only proxy edits get the same grey as read-only profile fields; the use-proxy box
    // itself stays enabled.
    for (QLineEdit *edit : {edtAddress, edtPort, edtUserName, edtPassWord}) {
        edit->setReadOnly(readOnly);
        edit->setStyleSheet(readOnly ? QStringLiteral("background-color: #d4d0c8;") : QString());
    }
}

void TfrmSetting::SetOpenPdfViewer(bool ticked)
{
    cbxOpenPDFViewer->setChecked(ticked);
}

void TfrmSetting::ShowVersion(const TSettingVersion &v)
{
    lbVersion->setText(v.Version);
    lbExeVer->setText(v.ExeVersion);
    memRireki->setPlainText(v.History);
    lbDeskName->setText(v.DeskName);
    lbDeskTel->setText(v.DeskTel);
    lbDeskFax->setText(v.DeskFax);
    lbDeskMail->setText(v.DeskMail);
    // The desk address is HTML-escaped into an anchor; the connection to lbHomePageClick ignores
    // its href.
    lbDeskHp->setText(QStringLiteral("<a href=\"hp\">") + v.DeskHp.toHtmlEscaped() + QStringLiteral("</a>"));
}

void TfrmSetting::SetApplyEnabled(TSettingGroup group, bool enabled)
{
    // A null button from applyButton is skipped.
    if (QPushButton *button = applyButton(group))
        button->setEnabled(enabled);
}

void TfrmSetting::Focus(TSettingFocus control)
{
    QWidget *target = nullptr;
    switch (control) {
    case TSettingFocus::LoginID:
        target = edtLoginID;
        break;
    case TSettingFocus::PW:
        target = edtPW;
        break;
    case TSettingFocus::TokuCd:
        target = edtTokucd;
        break;
    case TSettingFocus::Touroku:
        target = btnTouroku;
        break;
    case TSettingFocus::Keta:
        target = sedtKeta;
        break;
    case TSettingFocus::Address:
        target = edtAddress;
        break;
    case TSettingFocus::Port:
        target = edtPort;
        break;
    }
    // A widget hidden within the dialog is not focused and the request is dropped. This happens,
    // for example, to the login edits when ShowMember hides the check panel.
    if (target && target->isVisibleTo(this))
        target->setFocus();
}

/*
 * Builds the short code and price screen on the saved-parts base: sheet 2 gets a scrolled panel of
 * command buttons and a read-only price panel, and the list gets a menu with the same commands
 * plus two screen switches. The constructor builds the sheet and menu first, then makes a
 * TNaviCalcController with the form as its view, and only then connects buttons and menu items to
 * it, since connectSheet needs the controller. Buttons and menu items are kept in two maps keyed
 * by TNaviCalcCommand and looked up with at, so a command must be added in both buildSheet and
 * buildListMenu before connectSheet or the enable methods use it.
 */
#include "main/saved/UnitNaviCalcExp.h"

#include "main/special/KikakugaiSheets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

namespace unitnavicalc {

// Guide text, handed to SetGuideText as UTF-8.
const char *const kGuide = "【操作フロー】\n\n"
                           "① 左のフォルダーを選びます。\n\n"
                           "② 一覧で部品をチェックします。\n\n"
                           "③「一括ナビ短コード発行」「一括価格算出」「部品リスト(CSV出力)」で"
                           "チェックした部品をまとめて処理します。\n\n"
                           "④ 選んだ部品の図面・DXF・価格計算書は左の各ボタンで出力します。";

} // namespace unitnavicalc

TfrmNaviCalcExp::TfrmNaviCalcExp(QWidget *Owner, const TBrixoJobFactory *jobs, TNaviCalcContext context)
    : TfrmFileMenteComm<TBrixoSavedPartsScreen>(Owner, jobs)
{
    setWindowTitle(QStringLiteral("ナビ短コード発行・データ出力・価格確認"));
    buildSheet();
    ShowSheet(2);
    SetGuideText(QString::fromUtf8(unitnavicalc::kGuide));
    buildListMenu();
    context.Base = ProgramContext(std::move(context.Base));
    // A caller's estimate-sheet handler is kept; otherwise one is made that calls
    // ShowEstimateSheet parented to this form with its sixth argument false, passing error through
    // and returning its result.
    if (!context.ShowEstimateSheet)
        context.ShowEstimateSheet = [this](const brixo::TBrixoMitumori &record, const TProfileBlock &customer,
                                           const QString &validity, int sysVersionNo, QString *error) {
            return ShowEstimateSheet(this, record, customer, validity, sysVersionNo, false, error);
        };
    // The form is passed for both of the controller's view references.
    ctrl_ = std::make_unique<TNaviCalcController>(std::move(context), *this, *this, WorkLink());
    // Attached before FormCreate; the destructor detaches it before the controller is destroyed.
    AttachController(*ctrl_);
    connectSheet();
    // Runs last, once every button and menu item is connected.
    ctrl_->FormCreate();
}

TfrmNaviCalcExp::~TfrmNaviCalcExp()
{
    // The controller goes while the controls it speaks to still exist.
    DetachController();
    ctrl_.reset();
}

void TfrmNaviCalcExp::buildSheet()
{
    // All sheet controls hang under this scroll area's panel, so Qt frees them with the sheet.
    auto *scroll = new QScrollArea(Sheet(2));
    scroll->setObjectName(QStringLiteral("scrNaviCalc"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *panel = new QWidget(scroll);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(2, 2, 2, 2);

    // Makes a button whose caption turns each CRLF into a line break, records it in buttons_ under
    // its command and returns it for placing; a command given twice keeps only its last button.
    const auto button = [this, panel](TNaviCalcCommand command, const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumHeight(40);
        buttons_[command] = b;
        return b;
    };
    // These act on the part shown below: a two-column grid, the fifth button alone in row 2.
    auto *own = new QGroupBox(QStringLiteral("下記表示中の部品が対象"), panel);
    auto *ownGrid = new QGridLayout(own);
    ownGrid->addWidget(button(TNaviCalcCommand::Preview, "sbtnPreview", "図面表示"), 0, 0);
    ownGrid->addWidget(button(TNaviCalcCommand::Dxf, "sbtnDxf", "DXF出力"), 0, 1);
    ownGrid->addWidget(button(TNaviCalcCommand::GetNaviTan, "sbntGetNavitan", "ナビ短コード\r\n発行"), 1, 0);
    ownGrid->addWidget(button(TNaviCalcCommand::ResetNaviTan, "sbtnResetNaviTan", "ナビ短コード\r\n発行前に戻す"), 1, 1);
    ownGrid->addWidget(button(TNaviCalcCommand::KakakuPrev, "sbtnKakakuPrev", "価格計算書\r\n表示"), 2, 0);
    row->addWidget(own);

    // These act on the checked parts, stacked with a stretch beneath them.
    auto *bulk = new QGroupBox(QStringLiteral("チェックした部品が対象"), panel);
    auto *bulkColumn = new QVBoxLayout(bulk);
    bulkColumn->addWidget(button(TNaviCalcCommand::NaviTan, "sbtnNaviTan", "一括ナビ短コード発行"));
    bulkColumn->addWidget(button(TNaviCalcCommand::CalcPrice, "sbtnCalcPrice", "一括価格算出"));
    bulkColumn->addWidget(button(TNaviCalcCommand::ListExp, "sbtnListExp", "部品リスト(CSV出力)"));
    bulkColumn->addStretch(1);
    row->addWidget(bulk);

    // The price panel takes the row's spare width through stretch factor 1.
    gbxPriceInfo = new QGroupBox(QStringLiteral("選択部品の価格情報確認"), panel);
    gbxPriceInfo->setObjectName(QStringLiteral("gbxPriceInfo"));
    auto *info = new QGridLayout(gbxPriceInfo);
    edtSinacd = new QLineEdit(gbxPriceInfo);
    edtSinacd->setObjectName(QStringLiteral("edtSinacd"));
    edtCatalogCode = new QLineEdit(gbxPriceInfo);
    edtCatalogCode->setObjectName(QStringLiteral("edtCatalogCode"));
    memSlideKakaku = new QPlainTextEdit(gbxPriceInfo);
    memSlideKakaku->setObjectName(QStringLiteral("memSlideKakaku"));
    memStok = new QPlainTextEdit(gbxPriceInfo);
    memStok->setObjectName(QStringLiteral("memStok"));
    cmbStok = new QComboBox(gbxPriceInfo);
    cmbStok->setObjectName(QStringLiteral("cmbStok"));
    // All price fields only display; the two memos are held to 70 pixels high.
    for (QLineEdit *e : {edtSinacd, edtCatalogCode})
        e->setReadOnly(true);
    for (QPlainTextEdit *m : {memSlideKakaku, memStok}) {
        m->setReadOnly(true);
        m->setMaximumHeight(70);
    }
    info->addWidget(new QLabel(QStringLiteral("ノヴァリ発注型式："), gbxPriceInfo), 0, 0);
    // Each value spans columns 1 to 3, except on the last row, where memStok and cmbStok share it.
    info->addWidget(edtSinacd, 0, 1, 1, 3);
    info->addWidget(new QLabel(QStringLiteral("内部コード："), gbxPriceInfo), 1, 0);
    info->addWidget(edtCatalogCode, 1, 1, 1, 3);
    info->addWidget(new QLabel(QStringLiteral("数量スライド価格："), gbxPriceInfo), 2, 0, Qt::AlignTop);
    info->addWidget(memSlideKakaku, 2, 1, 1, 3);
    info->addWidget(new QLabel(QStringLiteral("ストーク料金："), gbxPriceInfo), 3, 0, Qt::AlignTop);
    info->addWidget(memStok, 3, 1);
    info->addWidget(new QLabel(QStringLiteral("ご注文本数別ストーク単価："), gbxPriceInfo), 3, 2, Qt::AlignTop);
    info->addWidget(cmbStok, 3, 3, Qt::AlignTop);
    info->setColumnStretch(1, 1);
    row->addWidget(gbxPriceInfo, 1);

    scroll->setWidget(panel);
    scroll->setMinimumHeight(180);
    // Sheet(2) must already carry a layout for this call to have one to add to.
    Sheet(2)->layout()->addWidget(scroll);
}

void TfrmNaviCalcExp::buildListMenu()
{
    popNaviCalcList = new QMenu(this);
    popNaviCalcList->setObjectName(QStringLiteral("popNaviCalcList"));
    // Captions match the buttons' but without line breaks; this order is the menu's order.
    const std::pair<TNaviCalcCommand, const char *> items[] = {
        {TNaviCalcCommand::Preview, "図面表示"},
        {TNaviCalcCommand::Dxf, "DXF出力"},
        {TNaviCalcCommand::GetNaviTan, "ナビ短コード発行"},
        {TNaviCalcCommand::ResetNaviTan, "ナビ短コード発行前に戻す"},
        {TNaviCalcCommand::KakakuPrev, "価格計算書表示"},
        {TNaviCalcCommand::NaviTan, "一括ナビ短コード発行"},
        {TNaviCalcCommand::CalcPrice, "一括価格算出"},
        {TNaviCalcCommand::ListExp, "部品リスト(CSV出力)"},
    };
    for (const auto &[command, caption] : items) {
        // A separator splits the shown-part commands from the checked-part commands, which begin
        // at NaviTan.
        if (command == TNaviCalcCommand::NaviTan)
            popNaviCalcList->addSeparator();
        // Kept under its command for connectSheet and SetNaviCommandEnabled.
        items_[command] = popNaviCalcList->addAction(QString::fromUtf8(caption));
    }
    popNaviCalcList->addSeparator();
    // The two switches follow a further separator; connectSheet hides any the controller does not
    // offer.
    mnuSwitch_[0] = popNaviCalcList->addAction(QStringLiteral("設計変更・カパワン系画面へ"));
    mnuSwitch_[1] = popNaviCalcList->addAction(QStringLiteral("見積・発注系画面へ"));
    SetListMenu(popNaviCalcList);
}

void TfrmNaviCalcExp::connectSheet()
{
    TNaviCalcController *c = ctrl_.get();
    // A command's button and its menu item both call the same controller member.
    const std::pair<TNaviCalcCommand, void (TNaviCalcController::*)()> clicks[] = {
        {TNaviCalcCommand::Preview, &TNaviCalcController::sbtnPreviewClick},
        {TNaviCalcCommand::Dxf, &TNaviCalcController::sbtnDxfClick},
        {TNaviCalcCommand::GetNaviTan, &TNaviCalcController::sbntGetNavitanClick},
        {TNaviCalcCommand::ResetNaviTan, &TNaviCalcController::sbtnResetNaviTanClick},
        {TNaviCalcCommand::KakakuPrev, &TNaviCalcController::sbtnKakakuPrevClick},
        {TNaviCalcCommand::NaviTan, &TNaviCalcController::sbtnNaviTanClick},
        {TNaviCalcCommand::CalcPrice, &TNaviCalcController::sbtnCalcPriceClick},
        {TNaviCalcCommand::ListExp, &TNaviCalcController::sbtnListExpClick},
    };
    for (const auto &[command, handler] : clicks) {
        // handler = handler copies the structured binding, which C++17 lambdas cannot capture;
        // with the controller as context object, each connection ends when it is destroyed.
        connect(buttons_.at(command), &QAbstractButton::clicked, c, [c, handler = handler] { (c->*handler)(); });
        connect(items_.at(command), &QAction::triggered, c, [c, handler = handler] { (c->*handler)(); });
    }
    connect(mnuSwitch_[0], &QAction::triggered, c, [c] { c->SwitchScreen(TBrixoScreen::ReDesignKapa1); });
    connect(mnuSwitch_[1], &QAction::triggered, c, [c] { c->SwitchScreen(TBrixoScreen::EsteOrder); });
    // Visibility is set once here and not changed again by this form.
    mnuSwitch_[0]->setVisible(c->Offered(TFileMenteCommand::SwitchReDesign));
    mnuSwitch_[1]->setVisible(c->Offered(TFileMenteCommand::SwitchEsteOrder));
}

void TfrmNaviCalcExp::SetNaviCommandEnabled(TNaviCalcCommand command, bool enabled)
{
    // Each menu item follows its button.
    buttons_.at(command)->setEnabled(enabled);
    items_.at(command)->setEnabled(enabled);
}

bool TfrmNaviCalcExp::NaviCommandEnabled(TNaviCalcCommand command) const
{
    // Reads only the button; SetNaviCommandEnabled keeps the menu item equal to it.
    return buttons_.at(command)->isEnabled();
}

void TfrmNaviCalcExp::ShowInfo(const TNaviCalcInfo &info)
{
    edtSinacd->setText(info.Sinacd);
    // The cursor goes back to the start so the beginning of a long code shows.
    edtSinacd->setCursorPosition(0);
    edtCatalogCode->setText(info.CatalogCode);
    edtCatalogCode->setCursorPosition(0);
    // CRLF line ends become LF for the memos.
    memSlideKakaku->setPlainText(QString(info.SlideKakaku).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    memStok->setPlainText(QString(info.Stok).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The stock choices are replaced, and StokSelected then picks the current one.
    cmbStok->clear();
    cmbStok->addItems(info.StokItems);
    cmbStok->setCurrentIndex(info.StokSelected);
}

void TfrmNaviCalcExp::SetSheetEnabled(bool enabled)
{
    // Enables or disables the whole sheet, buttons and price panel together; the menu items keep
    // their own state.
    Sheet(2)->setEnabled(enabled);
}

void AddNaviCalcScreen(TBrixoJobScreens &screens, std::function<TNaviCalcContext()> context)
{
    // screens is captured by reference and handed to each screen as its job factory, so it must
    // outlive every call of this factory.
    screens.Add(TBrixoScreen::NaviCalcExp, [&screens, context](const TBrixoOpenRequest &, QWidget *owner) {
        return new TfrmNaviCalcExp(owner, &screens, context ? context() : TNaviCalcContext{});
    });
}

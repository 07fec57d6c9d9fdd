#include "UnitOrun.h"
#include "ui_UnitOrun.h"

#include "DesignPage.h"
#include "WebProfile.h"

#include <QIntValidator>
#include <QKeyEvent>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QWebEngineView>

namespace {

// Whatever is typed or pasted into the drawing number is upper case.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// The quantity is a 16-bit count in the part record: a larger number cannot
// be typed.
constexpr int kMaxQuantity = 65535;

} // namespace

TfrmOrun::TfrmOrun(QWidget *Owner, const QString &Code, const QString &InputParts, const QString &StackPanel,
                   const QString &Position)
    : TBrixoOrunScreen(Owner), ui_(std::make_unique<Ui::TfrmOrun>()), code_(Code), inputParts_(InputParts),
      stackPanel_(StackPanel), position_(Position)
{
    ui_->setupUi(this);
    // The browser sheet alone until the maintenance tabs are asked for.
    ui_->PageControl->tabBar()->setVisible(false);
    for (QWidget *w : {static_cast<QWidget *>(ui_->sbtnWeightCalc), static_cast<QWidget *>(ui_->sbtnCalcPrice),
                       static_cast<QWidget *>(ui_->sbtnLog)})
        w->setVisible(false);
    setTitleFieldRules();
    buildBrowsers();
    buildMenus();

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
}

TfrmOrun::~TfrmOrun() = default;

QList<QLineEdit *> TfrmOrun::TitleEdits() const
{
    return {ui_->edtUSinanm, ui_->edtUSinacd, ui_->edtBuban,  ui_->edtSuryo,  ui_->edtCompany,
            ui_->edtKenzu,   ui_->edtSekkei,  ui_->edtSeizu, ui_->memBikou};
}

void TfrmOrun::setTitleFieldRules()
{
    ui_->edtUSinacd->setValidator(new UpperCaseValidator(ui_->edtUSinacd));
    auto *quantity = new QIntValidator(0, kMaxQuantity, ui_->edtSuryo);
    quantity->setLocale(QLocale::c());
    ui_->edtSuryo->setValidator(quantity);
    for (QLineEdit *edit : TitleEdits())
        edit->installEventFilter(this);
}

void TfrmOrun::buildBrowsers()
{
    OrunBrowser = new QWebEngineView(ui_->shtBrowser);
    OrunBrowser->setObjectName(QStringLiteral("OrunBrowser"));
    OrunPage = new TDesignWebPage(OrunBrowser);
    OrunBrowser->setPage(OrunPage);
    ui_->layBrowser->addWidget(OrunBrowser);

    CalcBrowser = new QWebEngineView(this);
    CalcBrowser->setObjectName(QStringLiteral("CalcBrowser"));
    CalcPage = new TBrixoWebPage(CalcBrowser);
    CalcBrowser->setPage(CalcPage);
    CalcBrowser->setGeometry(-24, 101, 24, 14);
    CalcBrowser->setFocusPolicy(Qt::NoFocus);
}

void TfrmOrun::buildMenus()
{
    pmClear = new QMenu(ui_->btnClear);
    pmClear->setObjectName(QStringLiteral("pmClear"));
    pmClear->addAction(QStringLiteral("全て"));
    pmClear->addSeparator();
    for (const char *caption : {"名称", "図番", "部番", "数量", "社名", "検図", "設計", "製図", "備考"})
        pmClear->addAction(QString::fromUtf8(caption));
    ui_->btnClear->setMenu(pmClear);

    MRUList1 = new QMenu(ui_->sbtnReadParts);
    MRUList1->setObjectName(QStringLiteral("MRUList1"));
    ui_->sbtnReadParts->setMenu(MRUList1);

    popCalcPrice = new QMenu(ui_->sbtnCalcPrice);
    popCalcPrice->setObjectName(QStringLiteral("popCalcPrice"));
    for (const char *caption : {"価格計算（本体＋OPT＋FREE = 合計）", "全材質で価格計算（本体＋OPT＋FREE = 合計）", "材質別１個単価"})
        popCalcPrice->addAction(QString::fromUtf8(caption));
    ui_->sbtnCalcPrice->setMenu(popCalcPrice);
}

bool TfrmOrun::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in a title edit moves on as Tab does.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && TitleEdits().contains(qobject_cast<QLineEdit *>(watched))) {
            focusNextChild();
            return true;
        }
    }
    return TBrixoOrunScreen::eventFilter(watched, event);
}

void TfrmOrun::OpenDesignPage() {}

void TfrmOrun::ShowPartFile(const QString &path)
{
    ui_->lbFilePath->setText(path);
}

void TfrmOrun::SetSkipFirstCheck(bool) {}

void TfrmOrun::SetIsOrderCode(bool) {}

void TfrmOrun::FormClose() {}

#include "UnitOrun.h"
#include "ui_UnitOrun.h"

#include "DesignPage.h"
#include "WebProfile.h"

#include <QValidator>
#include <QKeyEvent>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>

namespace {

// Whatever is typed or pasted into the drawing number is upper case.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        input = input.toUpper();
        pos = std::min(pos, int(input.size()));
        return Acceptable;
    }
};

// The comment is one line: pasted line breaks are dropped.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        for (qsizetype i = input.size() - 1; i >= 0; --i) {
            if (input[i] == u'\r' || input[i] == u'\n') {
                input.remove(i, 1);
                if (i < pos)
                    --pos;
            }
        }
        return Acceptable;
    }
};

// The quantity is a 16-bit count in the part record: digits only, and no
// number above 65535.
class QuantityValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        for (const QChar c : input)
            if (c < u'0' || c > u'9')
                return Invalid;
        return input.isEmpty() || input.toInt() <= 65535 ? Acceptable : Invalid;
    }
};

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
    ui_->edtSuryo->setValidator(new QuantityValidator(ui_->edtSuryo));
    ui_->memBikou->setValidator(new OneLineValidator(ui_->memBikou));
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

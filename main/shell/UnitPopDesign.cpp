#include "main/shell/UnitPopDesign.h"

#include "shared/widgets/CommKeyFilter.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *itemButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(30);
    return button;
}

} // namespace

TfrmPopDesign::TfrmPopDesign(QWidget *owner, TPopDesignContext context)
    : TfrmPopWinBase(QStringLiteral("　設　計"), owner), controller_(context)
{
    setObjectName(QStringLiteral("frmPopDesign"));

    codeRow_ = new QWidget(this);
    auto *row = new QHBoxLayout(codeRow_);
    row->setContentsMargins(0, 0, 0, 0);
    edtInputCode = new QLineEdit(codeRow_);
    edtInputCode->setObjectName(QStringLiteral("edtInputCode"));
    edtInputCode->setMinimumWidth(180);
    KeyCharFilter::install(edtInputCode, KeyCharKind::Code);
    // An upper-case field: typed letters show as capitals.
    connect(edtInputCode, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        if (upper.size() == text.size() && upper != text) {
            const int cursor = edtInputCode->cursorPosition();
            edtInputCode->setText(upper);
            edtInputCode->setCursorPosition(cursor);
        }
    });
    connect(edtInputCode, &QLineEdit::returnPressed, this, [this] {
        if (!edtInputCode->text().trimmed().isEmpty())
            sbtnGoOrunClick();
    });
    sbtnGoOrun = new QToolButton(codeRow_);
    sbtnGoOrun->setObjectName(QStringLiteral("sbtnGoOrun"));
    sbtnGoOrun->setText(QStringLiteral("設計"));
    sbtnGoOrun->setPopupMode(QToolButton::MenuButtonPopup);
    MRUList0 = new QMenu(sbtnGoOrun);
    MRUList0->setObjectName(QStringLiteral("MRUList0"));
    sbtnGoOrun->setMenu(MRUList0);
    connect(MRUList0, &QMenu::aboutToShow, this, &TfrmPopDesign::fillRecent);
    connect(sbtnGoOrun, &QToolButton::clicked, this, &TfrmPopDesign::sbtnGoOrunClick);
    row->addWidget(edtInputCode, 1);
    row->addWidget(sbtnGoOrun);
    Body()->addWidget(codeRow_);

    tbtnPelt = itemButton(QStringLiteral("tbtnPelt"), QStringLiteral("ブラケット設計"), this);
    connect(tbtnPelt, &QToolButton::clicked, this, [this] { Choose(2); });
    Body()->addWidget(tbtnPelt);
    tbtnReDesign = itemButton(QStringLiteral("tbtnReDesign"), QStringLiteral("登録部品の再設計"), this);
    connect(tbtnReDesign, &QToolButton::clicked, this, [this] { Choose(3); });
    Body()->addWidget(tbtnReDesign);

    LMDSimpleLabel4 = new QLabel(QStringLiteral("ブラケットソルテアチョイスとは"), this);
    LMDSimpleLabel4->setObjectName(QStringLiteral("LMDSimpleLabel4"));
    LMDSimpleLabel4->setCursor(Qt::PointingHandCursor);
    LMDSimpleLabel4->setStyleSheet(QStringLiteral("color: #1a4fa0; text-decoration: underline;"));
    LMDSimpleLabel4->installEventFilter(this);
    Body()->addWidget(LMDSimpleLabel4);
}

void TfrmPopDesign::ShowItems(const QList<int> &items)
{
    codeRow_->setVisible(items.contains(1));
    tbtnPelt->setVisible(items.contains(2));
    tbtnReDesign->setVisible(items.contains(3));
    LMDSimpleLabel4->setVisible(items.contains(4));
    Relayout();
}

QString TfrmPopDesign::ChoiceText() const
{
    return edtInputCode->text();
}

void TfrmPopDesign::sbtnGoOrunClick()
{
    QString code = edtInputCode->text();
    const bool chosen = controller_.GoOrun(code);
    edtInputCode->setText(code);
    if (chosen)
        Choose(controller_.Choice);
}

void TfrmPopDesign::fillRecent()
{
    MRUList0->clear();
    for (const QString &code : controller_.RecentCodes())
        MRUList0->addAction(code, this, [this, code] { edtInputCode->setText(code); });
}

bool TfrmPopDesign::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LMDSimpleLabel4 && event->type() == QEvent::MouseButtonRelease) {
        Choose(4);
        return true;
    }
    return TfrmPopWinBase::eventFilter(watched, event);
}

/*
 * Builds the print options dialog in code. The six size-mode radio buttons carry button-group ids
 * equal to the TPrintSize values, two spin boxes for width and height stay hidden, and the page
 * group's ids 0 to 2 follow TPageChoice. updateFields keeps the fields' enabled and read-only
 * state in step with the checked buttons, and options() reads the choices back into a
 * TPrintOptions.
 */
#include "pagelens/PrintOptionForm.h"

#include "shared/widgets/DialogKeys.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TPrintOptionForm::TPrintOptionForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintOptionForm"));
    setWindowTitle(QStringLiteral("印刷設定"));
    auto *layout = new QVBoxLayout(this);

    modes_ = new QButtonGroup(this);
    // The id given to addButton is what options() returns as the mode, so the order of buttons on
    // screen does not have to match the numbering.
    const auto addMode = [&](const char *name, const QString &text, int mode) {
        auto *rb = new QRadioButton(text, this);
        rb->setObjectName(QString::fromLatin1(name));
        modes_->addButton(rb, mode);
        layout->addWidget(rb);
        return rb;
    };
    FullPageRB = addMode("FullPageRB", QStringLiteral("画像全体（縦横比を固定）"), 1);
    OriginalSizeRB = addMode("OriginalSizeRB", QStringLiteral("元のサイズ (画像のDPIに従う)"), 0);
    StetchToPageRB = addMode("StetchToPageRB", QStringLiteral("ページ全体を使用 (縦横比を無視)"), 5);
    SpecificWidthRB = addMode("SpecificWidthRB", QStringLiteral("用紙の横のサイズに合わせる(縦横比固定)"), 2);
    SpecificHeightRB = addMode("SpecificHeightRB", QStringLiteral("用紙の高さに合わせる (縦横比を固定)"), 3);
    SpecificWidthAndHeightRB =
        addMode("SpecificWidthAndHeightRB", QStringLiteral("縦横サイズを指定する(縦横比を無視)"), 4);
    // The given-size mode is built but hidden, so it cannot be clicked.
    SpecificWidthAndHeightRB->hide();
    FullPageRB->setChecked(true);

    // The sizes stay hidden: only their defaults are ever used.
    const auto addSize = [&](const char *name, int value, const QString &label) {
        auto *row = new QHBoxLayout;
        auto *field = new QSpinBox(this);
        field->setObjectName(QString::fromLatin1(name));
        // The range is 1 to 24, and the values go into the TPrintOptions width and height
        // unchanged.
        field->setRange(1, 24);
        field->setValue(value);
        auto *text = new QLabel(label, this);
        row->addWidget(field);
        row->addWidget(text);
        layout->addLayout(row);
        field->hide();
        text->hide();
        return field;
    };
    WidthFld = addSize("WidthFld", 5, QStringLiteral("横(mm)"));
    HeightFld = addSize("HeightFld", 3, QStringLiteral("高さ(mm)"));

    auto *pages = new QGroupBox(QStringLiteral("印刷するページ"), this);
    pages->setObjectName(QStringLiteral("rgpSetPage"));
    auto *pagesLayout = new QVBoxLayout(pages);
    rgpSetPage = new QButtonGroup(this);
    const QString choices[] = {QStringLiteral("全ページ"), QStringLiteral("現在のページ"), QStringLiteral("指定ページ")};
    // Ids 0, 1 and 2 match the TPageChoice values All, Current and Given.
    for (int i = 0; i < 3; ++i) {
        auto *rb = new QRadioButton(choices[i], pages);
        rgpSetPage->addButton(rb, i);
        pagesLayout->addWidget(rb);
    }
    rgpSetPage->button(0)->setChecked(true);
    edPage = new QLineEdit(pages);
    edPage->setObjectName(QStringLiteral("edPage"));
    pagesLayout->addWidget(edPage);
    layout->addWidget(pages);

    layout->addLayout(OkCancelRow(*this));

    // Both groups re-run updateFields on every toggle; this call sets the starting state.
    connect(modes_, &QButtonGroup::idToggled, this, [this] { updateFields(); });
    connect(rgpSetPage, &QButtonGroup::idToggled, this, [this] { updateFields(); });
    updateFields();
}

void TPrintOptionForm::updateFields()
{
    const int mode = modes_->checkedId();
    WidthFld->setEnabled(mode == 2 || mode == 4);
    HeightFld->setEnabled(mode == 3 || mode == 4);
    const bool given = rgpSetPage->checkedId() == 2;
    // The page field is editable only when Given is checked; otherwise it takes the button colour
    // so it looks disabled while keeping its text.
    edPage->setReadOnly(!given);
    edPage->setBackgroundRole(given ? QPalette::Base : QPalette::Button);
    QPalette pal = edPage->palette();
    pal.setColor(QPalette::Base, palette().color(given ? QPalette::Base : QPalette::Button));
    edPage->setPalette(pal);
    if (given)
        edPage->setFocus();
}

int TPrintOptionForm::PageChoice() const
{
    // With no button checked the id is -1, which is clamped to 0 (All).
    return qMax(0, rgpSetPage->checkedId());
}

int TPrintOptionForm::GivenPage() const
{
    bool ok = false;
    const int n = edPage->text().trimmed().toInt(&ok);
    // Text that does not parse gives 0, which PagesToPrint treats as out of range, so the shown
    // page is printed.
    return ok ? n : 0;
}

TPrintOptions TPrintOptionForm::options() const
{
    TPrintOptions o;
    // Mode 1, FitPage, is used when no mode is checked.
    o.mode = modes_->checkedId() >= 0 ? modes_->checkedId() : 1;
    o.width = WidthFld->value();
    o.height = HeightFld->value();
    o.pages = TPageChoice(PageChoice());
    o.givenPage = GivenPage();
    return o;
}

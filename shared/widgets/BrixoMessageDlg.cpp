/*
 * Builds the program's message box in three steps. PlanMessageDlgButtons pairs the set's members
 * with the kinds list to choose up to three buttons. LayoutMessageDlg then sizes the label and
 * client area from the measured lines and centres the button row. The constructor places the
 * widgets and wires each button to set DialogResult and accept. ShowModal clears the result before
 * running the dialog, so closing it without a button reports drClosed.
 */
#include "shared/widgets/BrixoMessageDlg.h"

#include "platform/UserInterface.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>

#include <algorithm>
#include <optional>

namespace {

constexpr int IconSize = 32;
constexpr int LabelTop = 16;
constexpr int LabelWidth = 330;
constexpr int LabelHeight = 55;
constexpr int ButtonGap = 8;
constexpr int MaxButtons = 3;
constexpr int SetMembers = 12;

// One known button kind: its caption and the DialogResult its click sets.
struct ButtonKind {
    int kind;
    const char *caption;
    int result;
};

const ButtonKind ButtonKinds[] = {
    {bkYes, "はい(&Y)", drYes},
    {bkNo, "いいえ(&N)", drNo},
    {bkOK, "ＯＫ(&O)", drOK},
    {bkSpecialEstimate, "特注見積(&M)", drSpecialEstimate},
};

// Lookup in the table above; a kind not in it yields nothing, and such a kind gets no button.
std::optional<ButtonKind> findKind(int kind)
{
    for (const ButtonKind &k : ButtonKinds) {
        if (k.kind == kind)
            return k;
    }
    return std::nullopt;
}

// Splits on CRLF, CR or LF, so a text with any mix of breaks gives one entry per shown line.
QStringList linesOf(const QString &text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineEnd);
}

} // namespace

TBrixoMessageLayout LayoutMessageDlg(const QList<int> &lineWidths, int lineHeight, int buttonCount)
{
    TBrixoMessageLayout layout;
    layout.icon = QRect(8, 8, IconSize, IconSize);

    int width = LabelWidth;
    int height = LabelHeight;
    const int widest = lineWidths.isEmpty() ? 0 : *std::max_element(lineWidths.begin(), lineWidths.end());
    // The label keeps its 330 by 55 size unless the text needs more. A line of 400 px gives a
    // width of 416.
    if (widest >= LabelWidth + 1)
        width = widest + 16;
    const int textHeight = int(lineWidths.size()) * lineHeight;
    if (textHeight >= LabelHeight + 1)
        height = textHeight;
    layout.label = QRect(IconSize + 16, LabelTop, width, height);

    // The frame and caption are the window manager's; this is the client area.
    layout.client = QSize(width + 56, LabelTop + height + 57);

    const int count = std::clamp(buttonCount, 0, MaxButtons);
    const int w = BrixoMessageButtonWidth;
    // The row is centred in the client width. With 3 lines of 200 px at 18 px each, the label
    // stays 330 by 55 and the client is 386 by 128. Two buttons then start at (386 - 200 - 8) / 2
    // = 89, at x 89 and 197, with y 55 + 32 = 87.
    const int row = (layout.client.width() - count * w - (count - 1) * ButtonGap) / 2;
    for (int i = 0; i < count; ++i)
        layout.buttons.append(QRect(row + i * (w + ButtonGap), height + 32, w, BrixoMessageButtonHeight));
    return layout;
}

QList<int> PlanMessageDlgButtons(TMsgDlgButtons Buttons, const QList<int> &ButtonKinds)
{
    QList<int> kinds;
    qsizetype next = 0;
    // Bit positions are walked low to high. Only members present in Buttons take the next entry of
    // ButtonKinds, so {mbYes, mbNo} with kinds {bkYes, bkSpecialEstimate} gives yes and special
    // estimate.
    for (int member = 0; member < SetMembers && kinds.size() < MaxButtons; ++member) {
        if (!Buttons.testFlag(TMsgDlgBtn(1u << member)))
            continue;
        // Fewer kinds than members: the rest of the set has no captions.
        if (next >= ButtonKinds.size())
            break;
        const int kind = ButtonKinds[next++];
        // An unknown kind still uses up its entry in the list, but it adds no button and does not
        // count toward the three.
        if (findKind(kind))
            kinds.append(kind);
    }
    return kinds;
}

TBrixoMessageDlg::TBrixoMessageDlg(QWidget *Owner, const QString &Msg, int DlgType, TMsgDlgButtons Buttons,
                                   const QList<int> &ButtonKinds, int DefaultKind)
    : QDialog(Owner)
{
    setObjectName(QStringLiteral("BrixoMessageDlg"));

    ImageIcon = new QLabel(this);
    ImageIcon->setObjectName(QStringLiteral("ImageIcon"));
    lbMesText = new QLabel(this);
    lbMesText->setObjectName(QStringLiteral("lbMesText"));
    lbMesText->setTextFormat(Qt::PlainText);
    lbMesText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // All three buttons exist from the start, hidden. The planned ones are shown and placed below,
    // and the rest stay hidden.
    QPushButton **buttons[] = {&Btn0, &Btn1, &Btn2};
    for (int i = 0; i < MaxButtons; ++i) {
        *buttons[i] = new QPushButton(this);
        (*buttons[i])->setObjectName(QStringLiteral("Btn%1").arg(i));
        (*buttons[i])->hide();
    }

    struct Kind {
        const char *caption;
        QStyle::StandardPixmap icon;
    };
    static const Kind kinds[] = {{"警告", QStyle::SP_MessageBoxWarning},
                                 {"エラー", QStyle::SP_MessageBoxCritical},
                                 {"情報", QStyle::SP_MessageBoxInformation},
                                 {"確認", QStyle::SP_MessageBoxQuestion}};
    // Types 0 to 3 take their caption and standard icon. mtCustom, or any other value, shows the
    // application's name and leaves the icon empty.
    if (DlgType >= 0 && DlgType < 4) {
        setWindowTitle(QString::fromUtf8(kinds[DlgType].caption));
        ImageIcon->setPixmap(style()->standardIcon(kinds[DlgType].icon, nullptr, this).pixmap(IconSize, IconSize));
    } else {
        setWindowTitle(QApplication::applicationDisplayName());
    }

    const QStringList lines = linesOf(Msg);
    const QFontMetrics metrics(lbMesText->font());
    QList<int> widths;
    for (const QString &line : lines)
        widths.append(metrics.horizontalAdvance(line));
    const QList<int> shown = PlanMessageDlgButtons(Buttons, ButtonKinds);
    const TBrixoMessageLayout layout = LayoutMessageDlg(widths, metrics.height(), int(shown.size()));

    ImageIcon->setGeometry(layout.icon);
    lbMesText->setGeometry(layout.label);
    // Rejoined with plain LF, so every break in Msg shows as one line, matching the count used for
    // the height.
    lbMesText->setText(lines.join(u'\n'));
    // A fixed size, so the user cannot resize the dialog away from the computed layout.
    setFixedSize(layout.client);

    for (qsizetype i = 0; i < shown.size(); ++i) {
        QPushButton *button = *buttons[i];
        // The plan keeps only kinds that findKind knows, so this lookup has a value.
        const ButtonKind kind = *findKind(shown[i]);
        button->setText(QString::fromUtf8(kind.caption));
        button->setGeometry(layout.buttons[i]);
        button->show();
        // The button of DefaultKind becomes the default and takes the focus. If DefaultKind is not
        // among the shown kinds, no button is made the default here.
        if (kind.kind == DefaultKind) {
            button->setDefault(true);
            button->setFocus();
        }
        const int result = kind.result;
        // Capture the result by value, so that each button reports its own kind's result.
        connect(button, &QPushButton::clicked, this, [this, result] {
            DialogResult = result;
            accept();
        });
    }
    // Set after the wiring, so that a dialog never clicked reads drClosed.
    DialogResult = drClosed;
}

int TBrixoMessageDlg::ShowModal()
{
    // A dialog shown again must not report the earlier answer.
    DialogResult = drClosed;
    platform::UserInterface::current().runDialog(*this);
    return DialogResult;
}

#pragma once
// The program's own message box: a kind with caption and icon, a text that
// sizes the dialog, and up to three buttons whose captions come from a list of
// button kinds, the special-estimate button among them.
#include <QDialog>
#include <QFlags>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QPushButton;

// Dialog kinds.
enum TMsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

// The twelve members of a button set, in the order the dialog walks them.
// Only membership counts: the captions come from the kinds list, paired with
// the members by position.
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
    mbClose = 1u << 11,
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

// Button kinds of the kinds list; any other value places no button.
enum TBrixoButtonKind { bkYes = 0, bkNo = 1, bkOK = 2, bkSpecialEstimate = 11 };

// DialogResult values.
enum TBrixoDialogResult { drOK = 0, drYes = 1, drNo = 2, drSpecialEstimate = 4, drClosed = 5 };

// Where the dialog's parts go, in client co-ordinates.
struct TBrixoMessageLayout {
    QRect icon;
    QRect label;
    QSize client;
    QList<QRect> buttons; // as many as asked for, left to right
};

inline constexpr int BrixoMessageButtonWidth = 100;
inline constexpr int BrixoMessageButtonHeight = 25;

// The layout for a text of lines of these pixel widths in a font whose line
// is lineHeight high, with buttonCount (0 to 3) buttons.
TBrixoMessageLayout LayoutMessageDlg(const QList<int> &lineWidths, int lineHeight, int buttonCount);

// The kinds that get a button, in button order: the members of Buttons are
// paired in order with the entries of ButtonKinds; a member whose kind is
// unknown places nothing, the walk stops at the end of the kinds list and
// after three buttons.
QList<int> PlanMessageDlgButtons(TMsgDlgButtons Buttons, const QList<int> &ButtonKinds);

class TBrixoMessageDlg : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog without showing it; DefaultKind is the kind whose
    // button gets the focus. With an owner the dialog stays above it and is
    // centred on it.
    TBrixoMessageDlg(QWidget *Owner, const QString &Msg, int DlgType, TMsgDlgButtons Buttons,
                     const QList<int> &ButtonKinds, int DefaultKind);

    // Shows the dialog modally through the user-interface seam and gives
    // DialogResult.
    int ShowModal();

    QLabel *ImageIcon = nullptr;
    QLabel *lbMesText = nullptr;
    QPushButton *Btn0 = nullptr;
    QPushButton *Btn1 = nullptr;
    QPushButton *Btn2 = nullptr;
    // The clicked button's result; drClosed when the dialog was closed
    // without one (close box or Escape).
    int DialogResult = drClosed;
};

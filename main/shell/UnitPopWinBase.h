#pragma once
// Base of the toolbar's pop-ups: a modal tool window placed under its
// button, a top panel with its caption and the "× 閉じる" label, and the
// number of the chosen item in Choice. Closing without a choice is Cancel.
#include <QDialog>
#include <QList>
#include <QMap>
#include <QPoint>

#include <utility>

class QLabel;
class QToolButton;
class QVBoxLayout;

class TfrmPopWinBase : public QDialog {
    Q_OBJECT
public:
    // Created with the owner as its window parent and placed by Align: 'R'
    // puts its right edge at Pos.x(), 'C' its centre, anything else its left
    // edge; its top at Pos.y(). Further arguments go to the pop-up's own
    // constructor.
    template <class Popup, class... Args>
    static Popup *CreateAt(QWidget *Owner, QChar Align, QPoint Pos, Args &&...args)
    {
        auto *popup = new Popup(Owner, std::forward<Args>(args)...);
        popup->placeAt(Align, Pos);
        return popup;
    }

    int Choice = 0;
    // The text the chosen item goes with (its field); empty when none.
    virtual QString ChoiceText() const { return {}; }
    // Shows only these items (numbers as in Choice); the owner passes those
    // whose screens exist. Controls of no item always show.
    void ShowItems(const QList<int> &items);
    // The control of an item; none when the pop-up has no such item.
    QWidget *ItemControl(int choice) const { return items_.value(choice); }

protected:
    explicit TfrmPopWinBase(const QString &caption, QWidget *owner);
    // Where the pop-up's items go.
    QVBoxLayout *Body() const { return body_; }
    // Closes with OK and the item's number.
    void Choose(int choice);
    // The control that shows the item (a row holding its field, a button or
    // a label); a button closes with the choice when clicked, a label when
    // clicked with the mouse.
    void AddItem(int choice, QWidget *control);
    // An item button of the pop-ups' look.
    QToolButton *ItemButton(const QString &name, const QString &text);
    // A link-styled label the pop-up reacts to on a click.
    QLabel *LinkLabel(const QString &name, const QString &text);
    // A label was clicked (the item labels are handled before).
    virtual void LabelClicked(QLabel *label) { Q_UNUSED(label); }
    // Sizes the pop-up to its shown items and places it again as CreateAt did.
    void Relayout();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QLabel *lbClose = nullptr;

private:
    void placeAt(QChar align, QPoint pos);

    QVBoxLayout *body_ = nullptr;
    QMap<int, QWidget *> items_;
    QList<QLabel *> links_;
    QChar align_ = u'L';
    QPoint pos_;
};

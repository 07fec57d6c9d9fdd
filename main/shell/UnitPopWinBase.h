#pragma once
// Base of the toolbar's pop-ups: a modal tool window placed under its
// button, a top panel with its caption and the "× 閉じる" label, and the
// number of the chosen item in Choice. Closing without a choice is Cancel.
#include <QDialog>
#include <QPoint>

class QLabel;
class QVBoxLayout;

class TfrmPopWinBase : public QDialog {
    Q_OBJECT
public:
    // Created with the owner as its window parent and placed by Align: 'R'
    // puts its right edge at Pos.x(), 'C' its centre, anything else its left
    // edge; its top at Pos.y().
    template <class Popup> static Popup *CreateAt(QWidget *Owner, QChar Align, QPoint Pos)
    {
        auto *popup = new Popup(Owner);
        popup->placeAt(Align, Pos);
        return popup;
    }

    int Choice = 0;
    // The text the chosen item goes with (its field); empty when none.
    virtual QString ChoiceText() const { return {}; }
    // Shows only these items (numbers as in Choice); the owner passes those
    // whose screens exist.
    virtual void ShowItems(const QList<int> &items) { Q_UNUSED(items); }

protected:
    explicit TfrmPopWinBase(const QString &caption, QWidget *owner);
    // Where the pop-up's items go.
    QVBoxLayout *Body() const { return body_; }
    // Closes with OK and the item's number.
    void Choose(int choice);
    // Sizes the pop-up to its shown items and places it again as CreateAt did.
    void Relayout();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QLabel *lbClose = nullptr;

private:
    void placeAt(QChar align, QPoint pos);

    QVBoxLayout *body_ = nullptr;
    QChar align_ = u'L';
    QPoint pos_;
};

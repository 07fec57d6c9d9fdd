#pragma once
// The rules of the work window's tabs, without widgets: the registered job
// screens in tab order, the limit on design screens and the checks before a
// screen or the whole window closes. Questions go through the user-interface
// seam.
#include <QList>
#include <QPointer>
#include <QString>

class TBrixoCustomForm;

// Never more design screens of one kind than this, whatever the setting.
inline constexpr int kMaxDesignScreens = 10;

// What a new screen of a limited kind gets, by the number already open and
// the user's setting.
enum class TDesignLimit {
    Open,        // below the setting
    AskThenOpen, // at or above the setting: the user is asked, the tab opens
    Refuse,      // at the maximum
};
TDesignLimit CheckDesignLimit(int openCount, int setting);

class TBrixoTabRegistry {
public:
    struct Entry {
        QString ClassName;
        QPointer<TBrixoCustomForm> Form;
    };

    // Set while the window closes: tab changes do nothing.
    bool SuppressChange = false;
    // The next close skips the modified question (a design screen that
    // replaces itself); cleared after each close.
    bool SkipConfirm = false;

    int Count() const { return static_cast<int>(entries_.size()); }
    const Entry &At(int index) const { return entries_.at(index); }
    TBrixoCustomForm *FormAt(int index) const;
    int IndexOfForm(const TBrixoCustomForm *form) const;
    // Registered forms whose class name equals the given one.
    int CountOf(const QString &className) const;

    void Append(TBrixoCustomForm *form);
    void RemoveAt(int index);
    void Move(int from, int to);

    // The checks before the form at index closes: a busy form refuses with a
    // warning, a modified one asks unless SkipConfirm. SkipConfirm is cleared
    // once the close goes ahead.
    bool ConfirmClose(int index);
    // The checks before the window closes with all its forms.
    bool ConfirmCloseAll() const;

private:
    QList<Entry> entries_;
};

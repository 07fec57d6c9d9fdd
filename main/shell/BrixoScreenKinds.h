#pragma once
// One row per job screen of the work window: the class name its tabs are
// counted and shown by, whether it is docked, the interface its screen must
// have, how it opens and where the toolbar offers it. Adding a screen means
// its class, its creator in BrixoJobScreens() and its row here (with its id
// last in TBrixoScreen; the build checks that the rows follow the ids).
#include "main/core/BrixoScreens.h"

#include <QString>

#include <array>
#include <span>

class QMetaObject;
struct TBrixoSetInfo;

enum class TBrixoOpenRule {
    One,     // one copy: opened again, its tab is activated
    Limited, // a new copy each time, up to the user's setting (at most 10)
    Free,    // a new copy each time
};

// The toolbar's pop-ups, in the order of their buttons.
enum class TBrixoToolPopup { Kensaku, Design, Kanri, Order, Mente };

// What a toolbar item does beyond opening its screen with an empty request.
enum class TBrixoToolStep {
    Open,
    SelectRoot,     // then the navigator selects its root node
    NaviCodeSearch, // then the navigator searches the pop-up's code
    NameSearch,     // then the navigator searches the pop-up's name
    OrderCode,      // the pop-up's code opens the screen as an order code
};

struct TBrixoToolPlace {
    TBrixoToolPopup Popup;
    int Item = 0; // the pop-up's choice; 0: no place
    const char *Caption = nullptr;
    TBrixoToolStep Step = TBrixoToolStep::Open;
    const char *Hint = nullptr; // status-bar hint, none when empty

    bool NeedsText() const
    {
        return Step == TBrixoToolStep::NaviCodeSearch || Step == TBrixoToolStep::NameSearch ||
               Step == TBrixoToolStep::OrderCode;
    }
};

// The limit of a screen opened by the Limited rule.
struct TBrixoOpenLimit {
    int TBrixoSetInfo::*Setting = nullptr;
    const char *AskText = nullptr; // at or above the setting
    const char *MaxText = nullptr; // at the maximum: refused
};

struct TBrixoScreenKind {
    TBrixoScreen Id;
    const char *ClassName;
    int TabKind; // the tabs' number for the kind
    bool Docked; // shown in the form display; else a window of its own
    const QMetaObject *Interface;
    TBrixoOpenRule Rule;
    TBrixoOpenLimit Limit;
    std::array<TBrixoToolPlace, 3> Tools;

    QString Name() const { return QString::fromLatin1(ClassName); }
};

// Every job screen's row, in the order of TBrixoScreen.
std::span<const TBrixoScreenKind> BrixoScreenKinds();
// The row of a job screen; none for the other screens.
const TBrixoScreenKind *FindScreenKind(TBrixoScreen id);
// The row of the class; none for a class the tabs do not know (tab kind 16,
// not docked).
const TBrixoScreenKind *GetScreenKind(const QString &className);
inline constexpr int kScreenKindOther = 16;

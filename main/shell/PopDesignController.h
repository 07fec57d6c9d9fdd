#pragma once
// The rules of the toolbar's design pop-up without its widgets: the check of
// the typed code and the code's recent-entry list.
#include <QString>
#include <QStringList>

namespace platform {
class Registry;
}

inline constexpr const char *kPopDesignMruSection = "frmPopDesign.MRUList0";

enum class TDesignCodeOutcome {
    Empty,   // nothing to do
    Refused, // Error holds the text shown
    Accepted,
};

struct TDesignCodeCheck {
    QString Code; // the cleaned text, written back into the field
    TDesignCodeOutcome Outcome = TDesignCodeOutcome::Empty;
    QString Error;
};

// Trimmed, optionally upper-cased (ASCII letters only, so that no letter
// turns into two) and without line breaks, then checked for double-byte
// characters (by their CP932 length) and for characters a code may not hold.
TDesignCodeCheck CheckCodeText(const QString &text, bool upperCase);
// The design pop-up's check: CheckCodeText upper-cased.
TDesignCodeCheck CheckDesignCode(const QString &text);

struct TPopDesignContext {
    platform::Registry *MruStore = nullptr; // none: the data module's
};

class TPopDesignController {
public:
    explicit TPopDesignController(TPopDesignContext context = {});

    // The design button: checks the text, writes the cleaned code back, shows
    // a refusal in the error box and on success keeps the code in the recent list and sets
    // Choice 1. True when the pop-up is to close.
    bool GoOrun(QString &text);

    QStringList RecentCodes() const;

    int Choice = 0;

private:
    TPopDesignContext ctx_;
};

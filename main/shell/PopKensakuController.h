#pragma once
// The rules of the toolbar's search pop-up without its widgets: the code and
// name searches with their recent-entry lists.
#include <QString>
#include <QStringList>

namespace platform {
class Registry;
}

inline constexpr const char *kPopKensakuNaviSection = "frmPopKensaku.MRUListNavi";
inline constexpr const char *kPopKensakuNameSection = "frmPopKensaku.MRUListName";
// As the navigator's own fields.
inline constexpr int kPopNaviCodeMaxLength = 12;
inline constexpr int kPopPartsNameMaxLength = 80;

struct TPopKensakuContext {
    platform::Registry *MruStore = nullptr; // none: the data module's
};

class TPopKensakuController {
public:
    explicit TPopKensakuController(TPopKensakuContext context = {});

    // The code search: the code, trimmed and folded to half width, must not
    // be empty; it is kept in the recent list and Choice becomes 2. True when
    // the pop-up is to close.
    bool FindNavi(const QString &text);
    // The name search: the trimmed name must not be empty; Choice 4.
    bool FindName(const QString &text);

    QStringList RecentCodes() const;
    QStringList RecentNames() const;

    int Choice = -1;
    // What the chosen search goes with: the folded code or the trimmed name.
    QString ChoiceText;

private:
    TPopKensakuContext ctx_;
};

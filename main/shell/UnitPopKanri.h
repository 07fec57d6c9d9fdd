#pragma once
// The toolbar's saved-parts pop-up: the short-code list (1), the order
// history (2), the short-code FAX requests (31, 32, 33), and the count of
// parts that wait for a short code.
#include "main/shell/UnitPopWinBase.h"

namespace platform {
class IniFile;
}
class QLabel;
class QToolButton;

class TfrmPopKanri : public TfrmPopWinBase {
    Q_OBJECT
public:
    // NaviTan: the short-code queue (none: the data module's).
    explicit TfrmPopKanri(QWidget *owner, const platform::IniFile *naviTan = nullptr);

    QToolButton *tbtnReDesign = nullptr;
    QToolButton *tbtnJisseki = nullptr;
    QToolButton *tbtnFax = nullptr;
    QToolButton *tbtnFaxInput = nullptr;
    QToolButton *tbtnFaxEdit = nullptr;
    QLabel *lbCount = nullptr;

    // The count read again from the short-code queue.
    void RefreshCount();

private:
    const platform::IniFile *naviTan_;
};

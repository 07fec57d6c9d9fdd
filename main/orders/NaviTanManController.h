#pragma once
// The short-code FAX request window's rules, without widgets: the rows of
// "NaviTan_Data.ini" a mode lists (0 print requests, 1 enter the codes faxed
// back, 2 correct them), printing the request sheets, marking, withdrawing,
// resetting, the drawing of a row, and the part file made for a short code.
#include "platform/UserInterface.h"
#include "shared/records/OrderRecords.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TClock;
class TWorkStatus;
namespace platform {
class IniFile;
}

// What the short-code dialog is opened with.
struct TNaviTanAsk {
    bool Correction = false;
    QString ShortCode; // a correction's old code
    QString OrderCode; // a first entry's order code
    QString Prefix;    // "B1-" + type + "-" of either; the user types the digits
};

struct TNaviTanManContext {
    platform::IniFile *NaviTanIni = nullptr; // none: the data module's
    platform::UserInterface *Ui = nullptr;   // none: the current one
    const TClock *Clock = nullptr;           // none: the system's
    TWorkStatus *Status = nullptr;           // none: the program's (part folder, user, version)
    QString ProgramFolder;                   // empty: the status's
    // The code dialog; the full short code, or empty when cancelled.
    std::function<QString(const TNaviTanAsk &)> AskCode;
    // Prints one request sheet (up to ten rows); false with the reason when
    // the printer did not take it. None: the default printer.
    std::function<bool(const brixo::TNaviTanFax &sheet, QString &error)> PrintSheet;
    // Shows the drawing of an order code. None: the drawing programs.
    std::function<void(const QString &orderCode)> ShowDrawing;
};

// One line of the list.
struct TNaviTanListRow {
    enum Cell {
        Status,
        OrderCode,
        Length,
        Drawing,
        Created,
        Updated,
        DrawingNo,
        PartName,
        Entry,
        Key,
        ShortCode,
        StatusText,
        CellCount
    };
    QStringList Cells;   // CellCount texts
    QString EntryLink;   // the Entry cell's link: "http://INPUT", "http://EDIT" or none
    bool Checked = false;
};

class TNaviTanManController {
public:
    static inline const QString kDrawingLink = QStringLiteral("http://PDF");
    static inline const QString kInputLink = QStringLiteral("http://INPUT");
    static inline const QString kEditLink = QStringLiteral("http://EDIT");

    explicit TNaviTanManController(TNaviTanManContext context = {});

    void SetMode(int mode);
    int Mode() const { return mode_; }
    // "ナビ短コードFAX依頼" with the mode's suffix.
    QString Caption() const;
    bool Checkable() const { return mode_ != 1; }
    bool ShowsSelectAll() const { return mode_ != 1; }
    bool ShowsDeleteAndSumi() const { return mode_ == 0; }
    bool ShowsReset() const { return mode_ == 0; }
    bool ShowsPrint() const { return mode_ == 0; }

    // Loads the mode's rows into the list.
    void FormShow();
    // Appends the rows of the mask to requests; false when the file holds no
    // rows or cannot be read (told).
    bool LoadRequests(brixo::TNaviTanFax &requests, int statusMask);
    // Writes the counters from the file's rows; the unprocessed count is shown.
    void RecountRequests();
    int Unprocessed() const { return unprocessed_; }

    const std::vector<TNaviTanListRow> &Rows() const { return rows_; }
    const brixo::TNaviTanFax &Requests() const { return requests_; }
    void SetChecked(int row, bool checked);

    void sbtnSelAllClick();
    void sbtnPrintClick();
    void sbtnSumiClick();
    void sbtnDeleteClick();
    // True: the window closes (whatever the answer).
    bool sbtnResetClick();
    // A link of the row: the drawing, a code's entry or its correction.
    void PartsListViewURLClick(int row, const QString &address);

    // The list or the counters changed.
    std::function<void()> Changed;

private:
    platform::IniFile *ini() const;
    platform::UserInterface &ui() const;
    TWorkStatus *status() const;
    QString partFolder() const;
    void tell(platform::MessageKind kind, const QString &text) const;
    bool confirm(const QString &text, bool yesNo) const;
    void fillRows();
    void changed();
    std::vector<int> checkedRows() const;
    // After the question, the checked rows (none: told) and the file; none
    // when the user declined or nothing is checked.
    platform::IniFile *confirmChecked(const QString &question, bool yesNo, std::vector<int> &rows);
    void setRowStatus(int row, const QString &status);
    void enterCode(int row, bool correction);
    void removeOldFile(const QString &oldCode);

    TNaviTanManContext ctx_;
    int mode_ = 0;
    int unprocessed_ = 0;
    brixo::TNaviTanFax requests_;
    std::vector<TNaviTanListRow> rows_;
};

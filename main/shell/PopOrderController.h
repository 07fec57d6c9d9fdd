#pragma once
// The rules of the toolbar's estimate and order pop-up without its widgets:
// the price tables by guide page and by supplement code, and the link to the
// special-order guide.
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {
class Registry;
}

inline constexpr const char *kPopOrderMruSection = "frmPopOrder.MRUList";
inline constexpr int kPricePageMaxLength = 4;

// The supplement list's rows: its placeholder first, then the codes.
QStringList TuikaPriceRows();

// A price PDF under the document folder's "price": "P" + name + "-P.pdf".
// The guide page must be 1 to 4 ASCII digits ("7" gives "P007"); a
// supplement value must make no path of its own (empty, "/", "\" or "..").
// Empty when there is none.
QString PricePageFile(const QString &pageText);
QString TuikaPriceFile(const QString &value);
// The key a supplement row is looked up by: the text before its first "="
// (a row "code=group" copies the table's line), else the whole row.
QString TuikaPriceKey(const QString &row);

struct TPopOrderContext {
    platform::Registry *MruStore = nullptr; // none: the data module's
    QString ProgramFolder;                  // empty: the program's
    QString PriceFolder;                    // empty: "price" in the run's document folder
    // Opens a file or an address with its program, telling a failed start.
    std::function<void(const QString &fileOrUrl)> OpenDocument;
};

class TPopOrderController {
public:
    explicit TPopOrderController(TPopOrderContext context = {});

    // The price table of a guide page: opened and kept in the recent list.
    // True when the pop-up is to close (a page of 1 to 4 digits).
    bool GoKakakuPage(const QString &text);
    // A row of the supplement list (0: the placeholder) was taken: its table
    // opens when the catalogue has one. The pop-up closes in every case.
    void TuikaPriceChosen(int row);
    // The special-order guide page in the user's browser.
    void OpenTokuchuGuide();

    QStringList RecentPages() const;

private:
    QString programFolder() const;
    QString priceFolder() const;

    TPopOrderContext ctx_;
};

#pragma once
// The estimate and order screen "見積・発注" without its widgets: standard
// parts of the saved-parts list go into an order grid, where the user types
// the customer's order number, quantity and stock class of each line; the
// lines are priced by the server into the rough-estimate PDF, put into the
// cart of the online ordering site, or printed on the FAX order sheet.
#include "main/orders/EsteOrderLines.h"
#include "main/saved/FileMenteController.h"
#include "shared/orders/ZorDBManInterface.h"

#include <functional>
#include <memory>
#include <vector>

class TfrmOrderRep;
class TRemoteSql;

// What the estimate and order controller tells its form beyond the base's
// view.
class TEsteOrderView {
public:
    virtual ~TEsteOrderView() = default;
    virtual void ShowOrderLines(const std::vector<esteorder::TEsteOrderLine> &lines) = 0;
    virtual void SetOrderCount(const QString &text) = 0; // lbCount
    virtual void FocusOrderCell(int row, int column) = 0;
    // shtMitumori, while a server job runs.
    virtual void SetOrderSheetEnabled(bool enabled) = 0;
    virtual bool PrintCustomerChecked() const = 0; // cbxPrintToku
    virtual bool PreviewChecked() const = 0;       // cbxPrev
    // The FAX order sheet in the preview or to the printer; false with the
    // reason when it could not be printed.
    virtual bool ShowOrderSheet(TfrmOrderRep &report, bool preview, QString &error) = 0;
};

struct TEsteOrderContext : TFileMenteContext {
    // A manager for one server job; unset: the real one over Sql.
    std::function<std::unique_ptr<IZorDBMan>()> NewDBMan;
    TRemoteSql *Sql = nullptr; // none: the status's
    // The offline switch; unset: the data module's.
    std::function<bool()> Offline;
    QString PdfFolder; // empty: the per-user "pdfs" folder
};

class TEsteOrderController : public TFileMenteController {
    Q_OBJECT
public:
    TEsteOrderController(TEsteOrderContext context, TFileMenteView &baseView, TEsteOrderView &view,
                         TFileMenteWorkLink &work, QObject *parent = nullptr);

    const std::vector<esteorder::TEsteOrderLine> &Lines() const { return lines_; }
    TEsteOrderView &OrderView() { return view_; }

    void FormCreate();
    // The sheet was entered: the grid takes the focus when it has lines.
    void SheetEntered();

    void sbtnCheckSelClick();
    void sbtnSellAll2Click();
    void sbtnOrderDeleteClick();
    void sbtnMitumoriClick();
    void sbtnZOROrderClick();
    void sbtnFAXClick();

    // What the user changed in the grid.
    void SetLineChecked(int row, bool checked);
    void SetLineText(int row, int column, const QString &text);
    // The choices of a line's stock drop-down: " " and the offered class.
    QStringList StockChoices(int row) const;
    // A key in the grid at the cell; true when it moved the focus.
    bool GridKey(int key, Qt::KeyboardModifiers modifiers, int row, int column);

    // 1 done (an estimate also shown); 0 refused or failed (the user has
    // been told); -3 no connection; -4 login failed; -5 an EC-service
    // member (cart); -6 no web-order ID (cart). Mode 2 estimate, 20 cart.
    int SendOrderList(int mode);
    // The FAX sheet's record of the checked lines; false for none or at a
    // customer order number that is not single-byte (told).
    bool BuildOrderFile(brixo::TOrderFILE &order);

private:
    void showLines();
    bool checkAllWhenNoneChecked();
    int sendToServer(int mode, brixo::TOrderFILERec &orders);
    std::unique_ptr<IZorDBMan> newDBMan();
    bool offline() const;
    QString pdfFolder() const;
    const TNowUserInfo &user() const;

    TEsteOrderView &view_;
    std::function<std::unique_ptr<IZorDBMan>()> newDBMan_;
    TRemoteSql *sql_;
    std::function<bool()> offline_;
    QString pdfFolder_;
    std::vector<esteorder::TEsteOrderLine> lines_;
};

/*
 * Builds the estimate and order controller over fakes that only record or answer as scripted.
 * FakeOrderView keeps every grid, count, focus move and sheet it is handed. FakeManager writes
 * each server call into a ManagerScript and hands back its scripted result and message.
 * EsteOrderTest ties them to the saved-parts folder: a test writes part files, calls estimate()
 * for a fresh controller, marks or clears rows, then drives the controller and reads the view and
 * the script. All managers made from one context write into the one script the fixture owns.
 */
#pragma once
// The estimate and order controller over the saved-parts fakes: a form that
// records the grid it is shown, a manager that records what it is asked and
// answers as scripted, and a browser host that records the windows opened.
#include "main/orders/EsteOrderController.h"
#include "main/orders/UnitOrderRep.h"
#include "tests/main/saved/SavedPartsFixture.h"
#include "tests/shared/orders/ZorFixtures.h"

namespace esteorderfixture {

using esteorder::TEsteOrderLine;

// Lines and count keep only what was last given, while focus moves and sheet enabling append, so a
// test can read their whole sequence.
class FakeOrderView : public savedfixture::FakeView, public TEsteOrderView {
public:
    std::vector<TEsteOrderLine> lines;
    QString count;
    QList<QPair<int, int>> focusedCells;
    QList<bool> sheetEnabled;
    // These three flags script the answers: the two checkbox queries return printCustomer and
    // preview, and printWorks decides whether ShowOrderSheet succeeds.
    bool printCustomer = true;
    bool preview = true;
    bool printWorks = true;
    // Each sheet shown: its pages as laid out, and whether it was a preview.
    QList<brixo::sheet::TSheetDocument> sheets;
    QList<bool> previews;
    zortest::FakeBrowser browser;

    IBrowserHost *Browser() override { return &browser; }
    void ShowOrderLines(const std::vector<TEsteOrderLine> &l) override { lines = l; }
    void SetOrderCount(const QString &text) override { count = text; }
    void FocusOrderCell(int row, int column) override { focusedCells.append({row, column}); }
    void SetOrderSheetEnabled(bool enabled) override { sheetEnabled << enabled; }
    bool PrintCustomerChecked() const override { return printCustomer; }
    bool PreviewChecked() const override { return preview; }
    // The layout and preview flag are kept even when printing fails; the error text is written
    // only on failure, so on success the caller's string is left as it was.
    bool ShowOrderSheet(TfrmOrderRep &report, bool p, QString &error) override
    {
        sheets << report.Layout();
        previews << p;
        if (!printWorks)
            error = QStringLiteral("通常使うプリンタが設定されていません。");
        return printWorks;
    }
};

// What the manager was asked and answers.
struct ManagerScript {
    QStringList calls; // "Mitumori 2 n" or "ZOROrder 20 n"
    QStringList log;
    QList<brixo::TOrderFILERec> sent;
    QList<IBrowserHost *> browsers;
    // Both MitumoriAtWeb and ZOROrder hand back result and msg unchanged; with result left at 0
    // the scripted call succeeds.
    int result = 0;
    QString msg;
    QString remark = QStringLiteral("価格は税抜きです。");
    QString estimateMessage = QStringLiteral("本見積の有効期限は発行日より30日間です。");
};

class FakeManager : public IZorDBMan {
public:
    explicit FakeManager(ManagerScript &s) : s_(s) {}
    void BindBrowser(IBrowserHost *browser) override { s_.browsers << browser; }
    void SetLogMemo(ILogSink *) override {}
    void WriteLog(const QString &text) override { s_.log << text; }
    // Both web lookups return -1 without touching their arguments or the script.
    int NaviTanAtWeb(brixo::TOrunFILERec &, QString &) override { return -1; }
    int CalcPriceAtWeb(int, brixo::TOrunFILERec &, QString &) override { return -1; }
    QString PriceRemark() const override { return s_.remark; }
    QString EstimateMessage() const override { return s_.estimateMessage; }
    // The orders go into sent before the loop fills them, so sent shows the request and the
    // caller's orders show the answer. Each order must hold at least one part; the first part of
    // order i gets a fixed estimate number, index i, unit price 1200 and a name.
    int MitumoriAtWeb(int mode, brixo::TOrderFILERec &orders, QString &msg) override
    {
        s_.calls << QStringLiteral("Mitumori %1 %2").arg(mode).arg(orders.size());
        s_.sent << orders;
        for (std::size_t i = 0; i < orders.size(); ++i) {
            brixo::TOderParts &line = orders[i].Parts.front();
            line.ERNO = QStringLiteral("BPM26-000001");
            line.IDX = std::uint8_t(i);
            line.TANKA = platform::Currency(1200);
            line.SINANM = QStringLiteral("シャフト");
        }
        msg = s_.msg;
        return s_.result;
    }
    int ZOROrder(int mode, brixo::TOrderFILERec &orders, QString &msg) override
    {
        s_.calls << QStringLiteral("ZOROrder %1 %2").arg(mode).arg(orders.size());
        s_.sent << orders;
        msg = s_.msg;
        return s_.result;
    }

private:
    // Held by reference: the script must outlive every manager made from it.
    ManagerScript &s_;
};

class EsteOrderTest : public savedfixture::SavedParts {
protected:
    // Every test starts online, with a user who has a customer number, login id, name and profile
    // customer code.
    EsteOrderTest()
    {
        status().UserInfo.CST_NO = QStringLiteral("10001");
        status().UserInfo.ZORID = QStringLiteral("zor-1");
        status().UserInfo.TokuName = QStringLiteral("株式会社サンプル機械");
        status().UserInfo.ProfileBlock.setText(TProfileBlock::Field::CustomerCode, QStringLiteral("C00001"));
        online = true;
    }

    TEsteOrderContext orderContext()
    {
        TEsteOrderContext c;
        // Copies only the file-maintenance part of the shared context; the order-only members are
        // filled below.
        static_cast<TFileMenteContext &>(c) = context();
        // Each manager requested is a new FakeManager on the same script. Offline reads the member
        // when called, so a test may set offline after the screen is created.
        c.NewDBMan = [this] { return std::make_unique<FakeManager>(manager); };
        c.Offline = [this] { return offline; };
        c.PdfFolder = root + QStringLiteral("/pdfs");
        return c;
    }

    // A new estimate and order screen, created and shown on the parts folder.
    TEsteOrderController &estimate()
    {
        // The old controller is destroyed before the new one is built, so only one holds the view
        // at a time.
        order.reset();
        // The same fake is passed for both view arguments; FormCreate then FormShow runs the setup
        // in the order a form would.
        order = std::make_unique<TEsteOrderController>(orderContext(), orderView, orderView, work);
        order->FormCreate();
        order->FormShow();
        return *order;
    }

    // The rows of the list whose file names are given, marked.
    void mark(const QStringList &names)
    {
        // Matches by file name alone, not full path; each match adds its whole row without
        // clearing earlier selections.
        for (int row = 0; row < order->RowCount(); ++row)
            if (names.contains(QFileInfo(order->Row(row).Path()).fileName()))
                order->Selection().select(order->Model().index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // An unchecked line reads as its code plus " (off)", for example "SFJ20-100 (off)"; a checked
    // line reads as the bare code.
    QStringList lineCodes() const
    {
        QStringList codes;
        for (const TEsteOrderLine &line : order->Lines())
            codes << line.Code + (line.Checked ? QString() : QStringLiteral(" (off)"));
        return codes;
    }

    // Parts in the folder, added to the grid.
    void addLines(const QStringList &codes)
    {
        // Names are zero-padded to two digits: index 3 writes p03.nvf.
        for (int i = 0; i < codes.size(); ++i)
            savedfixture::writePart(parts + QStringLiteral("/p%1.nvf").arg(i, 2, 10, QLatin1Char('0')),
                                    savedfixture::part(codes[i]));
        // Listing selects the first row: nothing marked takes every row.
        estimate().Selection().clearSelection();
        order->sbtnCheckSelClick();
        // An ASSERT inside a void helper returns only from the helper; the calling test goes on
        // unless it checks for a fatal failure.
        ASSERT_EQ(order->Lines().size(), std::size_t(codes.size()));
    }

    void setQuantities(const QString &quantity)
    {
        // Every line gets the same text, with no check here, so empty or invalid text reaches the
        // controller as given.
        for (int row = 0; row < int(order->Lines().size()); ++row)
            order->SetLineText(row, esteorder::kQuantityColumn, quantity);
    }

    FakeOrderView orderView;
    ManagerScript manager;
    bool offline = false;
    // Declared last, so it is destroyed before the view and script it was handed.
    std::unique_ptr<TEsteOrderController> order;
};

} // namespace esteorderfixture

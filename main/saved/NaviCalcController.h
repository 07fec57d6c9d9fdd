#pragma once
// The short code and price screen "ナビ短コード発行・データ出力・価格確認"
// without its widgets: for saved parts it issues short order codes on the
// maker's server (the part shown or every marked part), turns a part back to
// its long order code, prices the marked parts, shows a part's price sheet
// and writes the marked parts' list as CSV.
#include "main/saved/FileMenteController.h"
#include "shared/orders/BrixoMitumori.h"

#include <QString>
#include <QStringList>

class TProfileBlock;

enum class TNaviCalcCommand {
    Preview,      // sbtnPreview "図面表示"
    Dxf,          // sbtnDxf "DXF出力"
    GetNaviTan,   // sbntGetNavitan "ナビ短コード\r\n発行"
    ResetNaviTan, // sbtnResetNaviTan "ナビ短コード\r\n発行前に戻す"
    KakakuPrev,   // sbtnKakakuPrev "価格計算書\r\n表示"
    NaviTan,      // sbtnNaviTan "一括ナビ短コード発行"
    CalcPrice,    // sbtnCalcPrice "一括価格算出"
    ListExp,      // sbtnListExp "部品リスト(CSV出力)"
};

// gbxPriceInfo "選択部品の価格情報確認".
struct TNaviCalcInfo {
    QString Sinacd;      // edtSinacd
    QString CatalogCode; // edtCatalogCode
    QString SlideKakaku; // memSlideKakaku
    QString Stok;        // memStok
    QStringList StokItems; // cmbStok
    int StokSelected = -1;
    bool operator==(const TNaviCalcInfo &) const = default;
};

class TNaviCalcView {
public:
    virtual ~TNaviCalcView() = default;
    // A command's button and its menu item together.
    virtual void SetNaviCommandEnabled(TNaviCalcCommand command, bool enabled) = 0;
    virtual bool NaviCommandEnabled(TNaviCalcCommand command) const = 0;
    virtual void ShowInfo(const TNaviCalcInfo &info) = 0;
    // shtNaviCalc while a server call runs.
    virtual void SetSheetEnabled(bool enabled) = 0;
};

// Which commands of the shown part a row offers.
struct TNaviCalcCommands {
    bool Preview = false;
    bool Dxf = false;
    bool Issue = false;
    bool Reset = false;
    bool PriceSheet = false;
    bool operator==(const TNaviCalcCommands &) const = default;
};
// code: the row's code (sub-item 0); caption: its status mark. A part
// outside the standard has a price sheet only as a registered special part
// ("T1-"): its estimate sheet.
TNaviCalcCommands NaviCalcCommandsOf(const QString &code, const QString &caption);

// The special-estimate record of a registered special part (cleared first):
// its management key, codes and name, and ranges 1 to 5 from price tiers
// 1 to 5.
void FillSpecialEstimate(const brixo::TOrunParts &part, brixo::TBrixoMitumori &record);

// The marked rows screened before a server job: the rows kept, and the text
// that names the rows left out.
struct TNaviCalcScreening {
    std::vector<int> Kept;
    std::vector<int> Removed;
    QString Text; // "■チェックを解除した部品" and one code per removed row
};
// For short codes a row stays when its caption is "内" and its code begins
// neither "B1-" nor "K1-"; for prices when its caption is "内".
TNaviCalcScreening ScreenForShortCodes(const std::vector<savedparts::TSavedPartRow> &rows,
                                       const std::vector<int> &marked);
TNaviCalcScreening ScreenForPrices(const std::vector<savedparts::TSavedPartRow> &rows,
                                   const std::vector<int> &marked);

// The parts-list CSV of the rows: a header and per row the product name,
// code, drawing number, part name and update time.
QByteArray PartsListCsv(const std::vector<savedparts::TSavedPartRow> &rows);

// What the screen works with beyond the base's.
struct TNaviCalcContext {
    TFileMenteContext Base;
    // The user's offline switch; unset: the data module's.
    std::function<bool()> OffLine;
    // Where price sheets are written; empty: "pdfs" in the user's folder.
    QString PdfFolder;
    // Shows a special part's estimate sheet (the record, the user's
    // order-header block, the validity text, the system version); false with
    // the reason. Unset: the screen's preview.
    std::function<bool(const brixo::TBrixoMitumori &, const TProfileBlock &, const QString &, int, QString *)>
        ShowEstimateSheet;
};

class TNaviCalcController : public TFileMenteController {
    Q_OBJECT
public:
    TNaviCalcController(TNaviCalcContext context, TFileMenteView &baseView, TNaviCalcView &view,
                        TFileMenteWorkLink &work, QObject *parent = nullptr);

    // sbtnPreview's Tag: 100 shows the stored drawing, 0 draws the part.
    int PreviewTag = 0;

    TNaviCalcView &NaviView() { return view_; }
    const TNaviCalcInfo &Info() const { return info_; }

    void FormCreate();
    void ClearInfo();

    void sbtnPreviewClick();
    void sbtnDxfClick();
    void sbntGetNavitanClick();
    void sbtnNaviTanClick();
    void sbtnResetNaviTanClick();
    void sbtnCalcPriceClick();
    void sbtnKakakuPrevClick();
    void sbtnListExpClick();

    // index -1: the marked rows, else that row alone.
    void RequestShortCodes(int index);
    bool IssueShortCodes(int index);
    bool ShowPriceSheet(const QString &code, const QString &catalogCode, int index, const QString &stamp);
    int MakePriceSheet(const QString &code, const QString &catalogCode, QString &msg, const QString &path,
                       const QString &stamp);
    bool ShowSpecialEstimateSheet();
    bool FillSpecialEstimate(brixo::TBrixoMitumori &record) const;
    void WritePartsListCsv(const QString &fileName);

protected:
    void RowSelected(int row, bool loaded) override;
    void NoRowSelected() override;

private:
    bool offLine() const;
    // The offline switch, the connection and the login before a server job;
    // false (told) when one of them stops it.
    bool readyForServer(bool login);
    void setPartCommands(const TNaviCalcCommands &commands);
    void showInfo();
    // Selects the file's row again, which reads the file anew.
    void reselect(const QString &path);
    std::vector<savedparts::TSavedPartRow> rows() const;

    TNaviCalcView &view_;
    QString pdfFolder_;
    std::function<bool()> offLine_;
    std::function<bool(const brixo::TBrixoMitumori &, const TProfileBlock &, const QString &, int, QString *)>
        showEstimateSheet_;
    TNaviCalcInfo info_;
    bool reselecting_ = false;
};

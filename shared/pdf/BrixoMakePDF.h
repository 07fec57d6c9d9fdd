#pragma once
// The price sheet of one part and the rough estimate of an estimate
// document, written as A4 PDF files into the per-user "pdfs" folder and
// shown through brixo::ShowDocument (the associated program, else, also
// when it fails later, the program's document window).
#include "platform/ProgramStarter.h"
#include "shared/records/OrderRecords.h"
#include "shared/records/OrunParts.h"
#include "shared/text/Clock.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace brixo {

struct TMakePdfContext {
    QString PdfFolder;     // the per-user "pdfs" folder
    QString ProgramFolder; // holds "Doc/novarilogo.jpg"
    int SysVersionNo = 0;  // TWorkStatus::GetSysVersionNo
    const TClock *Clock = &TClock::system();
    // A number from 0 to bound - 1; the system's generator when not set.
    std::function<int(int bound)> Random;
    // Opens the written file with its associated program; the system's when
    // not set (brixo::ShowDocument).
    std::function<platform::StartResult(const QString &)> OpenDocument;
    QStringList PriceSheetAddress; // four lines; the build's when empty
    QStringList EstimateAddress;   // five lines; the build's when empty
    QString CustomerServiceLine;   // the build's when empty
};

// The order code in lines of at most width characters, each line after the
// first beginning at a '-'; a rest with no '-' to cut at is cut at the width.
QString WrapOrderCode(const QString &code, int width = 68);
// The text trimmed and centred on a line of 78 Shift-JIS bytes with
// full-width spaces.
QString CenterText(const QString &text);
// "0.00#" of the version number / 1000.
QString VersionText(int sysVersionNo);
// The part of a text fit for a file name: path separators and characters
// that no file name may hold become "_".
QString SafeFileNamePart(const QString &text);

class TKakakuPDF {
public:
    TKakakuPDF(const TOrunParts &part, TMakePdfContext context);
    ~TKakakuPDF();

    QString PriceRemark;     // printed below the tier table
    QString EstimateMessage; // kept, not printed

    const QString &FileName() const { return fileName_; }
    // Lays out, saves and shows; false when the file was not written or
    // did not show (the user has been told either).
    bool Build();

private:
    TOrunParts part_;
    TMakePdfContext ctx_;
    QString fileName_;
};

class TMitumoriPDF {
public:
    // The documents are not copied: they must live until Build returns.
    TMitumoriPDF(const TOrderFILERec &orders, TMakePdfContext context);
    TMitumoriPDF(TOrderFILERec &&, TMakePdfContext) = delete;
    ~TMitumoriPDF();

    QString PriceRemark;     // kept, not printed
    QString EstimateMessage; // printed in the footer

    const QString &FileName() const { return fileName_; }
    const QString &EstimateNo() const { return estimateNo_; }
    // Lays out every page, saves and shows; with no documents nothing is
    // written. False when nothing was written (a failed write has been told)
    // or the file did not show (told).
    bool Build();

    static constexpr int kLinesPerPage = 6;

private:
    const TOrderFILERec &orders_;
    TMakePdfContext ctx_;
    QString fileName_;
    QString estimateNo_;
};

// round(SURYO x TANKA): a line's amount in whole yen, rounded before the
// lines are summed.
Currency LineAmount(const TOderParts &line);
// Sum of round(SURYO x TANKA) over the lines of the documents.
Currency EstimateTotal(const TOrderFILERec &orders, std::size_t first = 0,
                       std::size_t count = std::size_t(-1));

} // namespace brixo

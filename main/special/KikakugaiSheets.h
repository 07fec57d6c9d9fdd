#pragma once
// The two special-order sheets as their callers use them: the FAX request
// sheet (printed by the request dialog) and the estimate sheet of an
// answered special part (the short code and price screen, the answer page).
// Each is shown in the preview zoomed to the page width, from which the user
// may print, or sent straight to the default printer; or written to a PDF.
#include <QString>

class QWidget;
class TProfileBlock;

namespace brixo {
struct TBrixoMitumori;
}

// false with the reason in error (when given) when the sheet cannot be made
// or printed.
bool ShowRequestSheet(QWidget *parent, const brixo::TBrixoMitumori &request, const TProfileBlock &customer,
                      int sysVersionNo, bool printDirectly, QString *error = nullptr);
bool ShowEstimateSheet(QWidget *parent, const brixo::TBrixoMitumori &request, const TProfileBlock &customer,
                       const QString &validity, int sysVersionNo, bool printDirectly, QString *error = nullptr);

bool SaveRequestSheetPdf(const QString &path, const brixo::TBrixoMitumori &request, const TProfileBlock &customer,
                         int sysVersionNo, QString *error = nullptr);
bool SaveEstimateSheetPdf(const QString &path, const brixo::TBrixoMitumori &request, const TProfileBlock &customer,
                          const QString &validity, int sysVersionNo, QString *error = nullptr);

#pragma once
// What the two special-order sheets print alike.
#include "shared/pdf/BrixoMakePDF.h"
#include "shared/pdf/PrintedSheet.h"

#include <QString>

namespace specialsheet {

// "Ver" and the version number / 1000 as "0.00#".
inline QString VersionLabel(int sysVersionNo)
{
    return QStringLiteral("Ver") + brixo::VersionText(sysVersionNo);
}

// A stored memo for printing: byte 1 is its line break.
inline QString MemoText(const QString &stored)
{
    QString text = stored;
    return text.replace(QChar(1), QLatin1Char('\n'));
}

// A frame's pen from its tag: tenths of a point, in millimetres.
inline double TagPenWidth(int tag)
{
    return tag * 0.1 * 25.4 / 72;
}

inline brixo::sheet::TSheetFont SheetFont(double points, bool bold = false,
                                          const QString &name = QStringLiteral("ＭＳ Ｐゴシック"))
{
    return brixo::sheet::TSheetFont{name, points, bold};
}

inline void SetSheetText(brixo::sheet::TSheetPage &page, const QString &name, const QString &text)
{
    if (brixo::sheet::TSheetText *box = page.Find(name))
        box->Text = text;
}

} // namespace specialsheet

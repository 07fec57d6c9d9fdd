#pragma once
// The material of a catalogue code and the names of its treatments, from the
// plain table "TB_NAME_MATERIAL_M.ini" of "brixodb".
#include <QString>

namespace brixo {

struct TMaterialNames {
    QString Material;
    QString StockClass;   // empty for "×" (none)
    QString HeatLabel;    // "熱処理" when the row has none
    QString SurfaceLabel; // "表面処理" when the row has none
    QString HeatValue;
    QString SurfaceValue;
    bool operator==(const TMaterialNames &) const = default;
};

// The row of the code's first two "-" items ("SFA-S45C" of
// "SFA-S45C-D20-L150"; a code without "-" looks up the code and "-"): items 0
// material, 1 surface treatment, 2 heat treatment, 3 and 4 their labels, 7 the
// stock class. A missing table or row, or one that cannot be read, gives every
// text empty.
TMaterialNames ReadMaterialNames(const QString &brixodbDir, const QString &catalogCode);

} // namespace brixo

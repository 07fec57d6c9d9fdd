/*
 * Finds the material names of a catalogue code in one INI row keyed by the code's first two "-"
 * items. It splits the row as comma text and maps its positions to fields. Missing items fall back
 * to defaults.
 */
#include "shared/catalogue/MaterialNames.h"

#include "platform/IniFile.h"
#include "shared/pages/PageAnswers.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace brixo {

TMaterialNames ReadMaterialNames(const QString &brixodbDir, const QString &catalogCode)
{
    const QString path = QDir(brixodbDir).filePath(QStringLiteral("TB_NAME_MATERIAL_M.ini"));
    if (!QFileInfo::exists(path))
        return {};
    const QStringList parts = catalogCode.split(u'-');
    // QStringList::value gives an empty string for a missing part, so "SFA" becomes "SFA-".
    const QString key = parts.value(0) + u'-' + parts.value(1);
    try {
        const platform::IniFile table(path);
        if (!table.valueExists(QStringLiteral("DATA"), key))
            return {};
        const QStringList items =
            pageanswers::SplitCommaText(table.readString(QStringLiteral("DATA"), key, QString()));
        // An item that is empty counts the same as a missing one and gets the fallback.
        const auto item = [&items](int i, const QString &fallback = QString()) {
            const QString value = items.value(i);
            return value.isEmpty() ? fallback : value;
        };
        TMaterialNames names;
        names.Material = item(0);
        names.SurfaceValue = item(1);
        names.HeatValue = item(2);
        names.SurfaceLabel = item(3, QStringLiteral("表面処理"));
        names.HeatLabel = item(4, QStringLiteral("熱処理"));
        // Item 7 is read twice. The first read only tests it against the "none" mark.
        names.StockClass = item(7) == QStringLiteral("×") ? QString() : item(7);
        return names;
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace brixo

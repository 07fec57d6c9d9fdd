/*
 * Copies a DXF file to a place chosen in a save dialog that starts in the DXF folder, creating
 * that folder first when it is set but missing.
 */
#include "shared/records/BrixoDXF.h"

#include <QDir>

namespace brixo {

bool TBrixoDXF::SaveAs(const QString &sourceFile, const QString &suggestedName)
{
    if (suggestedName.size() > kMaxDialogPath)
        return false;
    FileDialogOptions options;
    options.title = QStringLiteral("DXFを名前を付けて保存");
    options.filter = QStringLiteral("DXFﾌｧｲﾙ (*.dxf)|*.dxf|全てのﾌｧｲﾙ (*.*)|*.*");
    options.defaultSuffix = QStringLiteral("dxf");
    options.startDir = DxfDir;
    if (!DxfDir.isEmpty())
        QDir().mkpath(DxfDir);
    options.proposedName = namePartOf(suggestedName);
    const QString chosen = chooseSave(options);
    if (chosen.isEmpty())
        return false;
    // A failed copy keeps its reason in ErrorText for the caller.
    try {
        copyFileSafely(sourceFile, chosen);
    } catch (const PartFileError &e) {
        ErrorText = e.message();
        return false;
    }
    return true;
}

} // namespace brixo

/*
 * Reads how many saved parts still wait for a short code. When no file is passed, the data
 * module's navigator file is used, and a missing file counts as zero.
 */
#include "main/shell/PopKanriController.h"

#include "platform/IniFile.h"
#include "shared/status/CommData.h"

TSavedPartsCount ReadSavedPartsCount(const platform::IniFile *naviTan)
{
    if (!naviTan && CommDataM)
        naviTan = CommDataM->NaviTanIniCtrl.get();
    TSavedPartsCount count;
    if (naviTan)
        count.Count = naviTan->readInteger(QStringLiteral("DATA"), QStringLiteral("MISHORI"), 0);
    count.Waiting = count.Count != 0;
    return count;
}

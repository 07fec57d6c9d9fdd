/*
 * Keeps a part file's real path and its FileNote text together.
 */
#include "shared/records/OrunParts.h"

namespace brixo {

void TOrunFILE::setSourcePath(const QString &path)
{
    SourcePath = path;
    FileNote.setText(path);
}

} // namespace brixo

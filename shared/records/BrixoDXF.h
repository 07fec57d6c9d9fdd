#pragma once
// Saving a copy of a DXF file that an outside drawing program produced.
#include "shared/records/BrixoRWFile.h"

namespace brixo {

class TBrixoDXF : public TBrixoRWFile {
public:
    using TBrixoRWFile::TBrixoRWFile;

    // A save dialog in the DXF folder proposing the name part of
    // suggestedName; the source is copied over the chosen file. False when
    // cancelled, for a name of 256 characters or more, and when the copy fails
    // (ErrorText then says why; an existing target is left as it was).
    bool SaveAs(const QString &sourceFile, const QString &suggestedName);
};

} // namespace brixo

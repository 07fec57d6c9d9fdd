#pragma once
// The paths the process hands the C library to open, look at or list while
// a recording runs, taken in front of the C library's own functions (the
// fuzz target defines them; they pass every call on). So a target can check
// where the code under test reached, and where it wrote, whichever of Qt's
// classes it used.
#include <QStringList>

namespace fileaccess {

struct Recording {
    QStringList paths;   // every path, in its order
    QStringList written; // those opened for writing, made, renamed or removed
};

void startRecording();
// The paths since startRecording.
Recording stopRecording();
// Whether the definitions are the ones the process calls: a look at path
// through QFileInfo and an open through QFile are recorded.
bool recordsLookups(const QString &path);

} // namespace fileaccess

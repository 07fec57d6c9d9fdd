#pragma once
// The viewer's command line: the first argument picks the mode, compared
// without regard to letter case.
#include <QString>
#include <QStringList>

enum class TStartMode {
    None,     // nothing to open
    Batch,    // "/P" <batch file>
    PrintAll, // "/ALL" <file> ...
    Display,  // "/DISP" <file> ...
    List,     // "/LIST" <list file>
    File,     // <file> ["/YOKO"]
};

struct TCommandLine {
    TStartMode mode = TStartMode::None;
    QString batchFile;
    QStringList files; // "/ALL" and "/DISP"
    QString listFile;
    QString file;
    // "/YOKO" stood second; it takes effect only when the file opens.
    bool yoko = false;
};

// The arguments after the program's name.
TCommandLine ParseCommandLine(const QStringList &args);

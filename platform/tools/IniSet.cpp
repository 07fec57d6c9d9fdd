// brixo-ini-set FILE SECTION KEY VALUE: sets one value of a settings file the
// way the programs write it (CP932, CR LF, atomic), keeping everything else.
// Used by scripts/run to point the programs at the local stand-in's CA.
#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: brixo-ini-set FILE SECTION KEY VALUE\n");
        return 2;
    }
    try {
        QDir().mkpath(QFileInfo(args[1]).absolutePath());
        platform::IniFile ini(args[1], platform::IniFile::Mode::InMemory);
        ini.writeString(args[2], args[3], args[4]);
        ini.updateFile();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "brixo-ini-set: %s\n", e.what());
        return 1;
    }
    return 0;
}

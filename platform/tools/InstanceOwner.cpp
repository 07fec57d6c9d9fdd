// brixo-instance NAME: prints the process id of this user's program that
// holds the single-instance name NAME ("ブリクソ（配布版）" for BrixoW) and
// exits 0; exits 1 when none does. scripts/run asks it after BrixoW has
// ended, to tell a hand-over to a copy already running from a close.
#include "platform/LocalChannel.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: brixo-instance NAME\n");
        return 2;
    }
    const qint64 pid = platform::LocalChannel::ownerProcess(args[1]);
    if (pid <= 0)
        return 1;
    std::printf("%lld\n", static_cast<long long>(pid));
    return 0;
}

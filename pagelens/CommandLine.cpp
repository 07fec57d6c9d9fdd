/*
 * Turns the arguments into a start mode. A recognised switch is tried first, then a path with a
 * readable image suffix; anything else leaves the mode None.
 */
#include "pagelens/CommandLine.h"
#include "pagelens/ImageDoc.h"

TCommandLine ParseCommandLine(const QStringList &args)
{
    TCommandLine line;
    if (args.isEmpty())
        return line;
    const QString first = args.first().toUpper();
    const QStringList rest = args.mid(1);
    if (first == QLatin1String("/P")) {
        line.mode = TStartMode::Batch;
        // A missing argument after a switch leaves the path empty instead of failing.
        line.batchFile = rest.value(0);
    } else if (first == QLatin1String("/ALL") || first == QLatin1String("/DISP")) {
        line.mode = first == QLatin1String("/ALL") ? TStartMode::PrintAll : TStartMode::Display;
        line.files = rest;
    } else if (first == QLatin1String("/LIST")) {
        line.mode = TStartMode::List;
        line.listFile = rest.value(0);
    } else if (TImageDoc::CanRead(args.first())) {
        line.mode = TStartMode::File;
        line.file = args.first();
        line.yoko = args.size() > 1 && args.at(1).compare(QLatin1String("/YOKO"), Qt::CaseInsensitive) == 0;
    }
    return line;
}

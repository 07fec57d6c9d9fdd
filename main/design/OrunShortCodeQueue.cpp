#include "OrunShortCodeQueue.h"

#include "IniFile.h"

QString ShortCodeQueueRow(const brixo::TOrunParts &)
{
    return QString();
}

TShortCodeQueueOutcome QueueShortCodeRequest(platform::IniFile &, const brixo::TOrunParts &)
{
    return {};
}

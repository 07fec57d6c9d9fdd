// The bytes of one connection to the guide-book shell's socket: read in
// pieces whose sizes the first byte picks, they must give the same messages
// as read at once, no message above the largest count, and the received text
// of the last message with the agreed identifier.
#include "companions/ebookbrixo/CopyDataFrames.h"
#include "companions/ebookbrixo/EbookReceiver.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    fuzzsupport::quietMessages();
    const qsizetype step = data[0] % 16 + 1;
    const QByteArray bytes = fuzzsupport::bytesOf(data + 1, size - 1);

    TCopyDataFrames whole;
    const std::vector<TCopyData> frames = whole.Add(bytes);
    QString expected;
    for (const TCopyData &frame : frames) {
        if (frame.Data.size() > qsizetype(TCopyDataFrames::kMaxBytes))
            __builtin_trap();
        const QString text = CopyDataText(frame.Data);
        if (frame.Id == TEbookReceiver::CopyDataID)
            expected = text;
    }

    static TEbookReceiver receiver;
    receiver.ReceivedText.clear();
    TCopyDataFrames pieces;
    for (qsizetype at = 0; at < bytes.size(); at += step)
        receiver.Read(pieces, QByteArrayView(bytes).sliced(at, std::min(step, bytes.size() - at)));
    if (pieces.Refused() != whole.Refused() || pieces.Pending() != whole.Pending() ||
        receiver.ReceivedText != expected)
        __builtin_trap();
    return 0;
}

/*
 * Splits one connection's byte stream into frames. Add appends to the buffer and cuts off each
 * complete 8-byte header plus body, keeping any partial tail for the next call. A count above
 * kMaxBytes refuses the stream for good and drops the buffer.
 */
#include "companions/ebookbrixo/CopyDataFrames.h"

#include "platform/AnsiQt.h"

#include <QtEndian>

namespace {

constexpr qsizetype kHeaderSize = 8;

} // namespace

std::vector<TCopyData> TCopyDataFrames::Add(QByteArrayView bytes)
{
    std::vector<TCopyData> frames;
    if (refused_)
        return frames;
    buffer_.append(bytes);
    while (buffer_.size() >= kHeaderSize) {
        const quint32 count = qFromLittleEndian<quint32>(buffer_.constData() + 4);
        if (count > kMaxBytes) {
            refused_ = true;
            buffer_.clear();
            break;
        }
        // Waits for the whole body: a count of 5 needs 13 buffered bytes.
        if (buffer_.size() < kHeaderSize + qsizetype(count))
            break;
        frames.push_back({qFromLittleEndian<quint32>(buffer_.constData()), buffer_.mid(kHeaderSize, count)});
        buffer_.remove(0, kHeaderSize + qsizetype(count));
    }
    return frames;
}

QString CopyDataText(const QByteArray &data)
{
    const qsizetype zero = data.indexOf('\0');
    return platform::ansi::toUnicode(zero >= 0 ? QByteArrayView(data).first(zero) : QByteArrayView(data));
}

#pragma once
// The copy-data messages another program of the user sends the guide-book
// shell, in place of the window message: frames of a 32-bit identifier, a
// 32-bit byte count (both little-endian) and that many bytes.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

struct TCopyData {
    quint32 Id = 0;
    QByteArray Data;
};

// Reads the frames of one connection as its bytes arrive.
class TCopyDataFrames {
public:
    // Largest byte count accepted; a frame that announces more is refused.
    static constexpr quint32 kMaxBytes = 1024 * 1024;

    // The frames the bytes complete, in order. After a refused frame nothing
    // more is read.
    std::vector<TCopyData> Add(QByteArrayView bytes);
    bool Refused() const { return refused_; }
    // Part of a frame is held: dropped when the connection ends now.
    bool Pending() const { return !buffer_.isEmpty(); }

private:
    QByteArray buffer_;
    bool refused_ = false;
};

// The text of a message: its bytes up to the first zero (or all of them), in
// the ANSI code page.
QString CopyDataText(const QByteArray &data);

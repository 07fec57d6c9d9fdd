#pragma once
// The guide-book shell's receiver: the user's own socket of the window's
// name, whose copy-data messages with the agreed identifier become the
// received text. Connections of other users are refused.
#include "companions/ebookbrixo/CopyDataFrames.h"
#include "platform/LocalChannel.h"

#include <QObject>

class TEbookReceiver : public QObject {
    Q_OBJECT
public:
    // The identifier a message must carry.
    static constexpr quint32 CopyDataID = 136;

    explicit TEbookReceiver(QObject *parent = nullptr);
    ~TEbookReceiver() override;

    // Listens on the user's channel of the name; false with the reason when
    // it cannot, or another copy listens already.
    bool Open(const QString &name, QString *error = nullptr);

    // Reads bytes of one connection and handles the messages they complete.
    void Read(TCopyDataFrames &frames, QByteArrayView bytes);
    // One message: the agreed identifier replaces ReceivedText, any other is
    // ignored.
    void WMCopyData(const TCopyData &message);

    // The text of the last accepted message; empty at start.
    QString ReceivedText;

signals:
    void TextReceived(const QString &text);

private:
    void accept(QLocalSocket *socket);

    platform::LocalChannel channel_;
};

/*
 * Listens on a local channel and reads each accepted connection through its own TCopyDataFrames.
 * Completed frames go to WMCopyData, which keeps and signals only messages with CopyDataID.
 */
#include "companions/ebookbrixo/EbookReceiver.h"

#include "shared/text/BrixoError.h"
#include "shared/text/CommMessages.h"

#include <QLocalSocket>

#include <memory>

TEbookReceiver::TEbookReceiver(QObject *parent) : QObject(parent)
{
    channel_.setConnectionHandler([this](QLocalSocket *socket) { accept(socket); });
}

// Each socket is disconnected from this before the channel closes, so none of its signals reach
// handlers that capture this.
TEbookReceiver::~TEbookReceiver()
{
    // Connections still open go with the channel, without telling us.
    for (QLocalSocket *socket : channel_.findChildren<QLocalSocket *>())
        socket->disconnect(this);
    channel_.close();
}

bool TEbookReceiver::Open(const QString &name, QString *error)
{
    switch (channel_.open(name, error)) {
    case platform::LocalChannel::OpenResult::Opened:
        return true;
    case platform::LocalChannel::OpenResult::Taken:
        if (error)
            *error = QStringLiteral("「%1」は既に起動しています").arg(name);
        return false;
    case platform::LocalChannel::OpenResult::Failed:
        break;
    }
    return false;
}

void TEbookReceiver::accept(QLocalSocket *socket)
{
    // Connections from another user are aborted and deleted without reading anything.
    if (!platform::LocalChannel::peerIsThisUser(*socket)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // What a connection left unfinished when it ends is dropped with it.
    auto frames = std::make_shared<TCopyDataFrames>();
    // Skips a socket already aborted. A refused frame aborts the socket, so no more bytes are read
    // from it.
    const auto readAll = [this, socket, frames] {
        if (!socket->isOpen())
            return;
        Read(*frames, socket->readAll());
        if (frames->Refused())
            socket->abort();
    };
    connect(socket, &QLocalSocket::readyRead, this, readAll);
    // Bytes still waiting at disconnect are read before the socket is deleted.
    connect(socket, &QLocalSocket::disconnected, this, [readAll, socket] {
        if (socket->bytesAvailable() > 0)
            readAll();
        socket->deleteLater();
    });
    // Reads bytes that may have arrived before the handlers were connected.
    readAll();
}

void TEbookReceiver::Read(TCopyDataFrames &frames, QByteArrayView bytes)
{
    for (const TCopyData &message : frames.Add(bytes))
        WMCopyData(message);
}

void TEbookReceiver::WMCopyData(const TCopyData &message)
{
    // Any other identifier leaves ReceivedText unchanged and emits nothing.
    if (message.Id != CopyDataID)
        return;
    // Errors from decoding or from a slot are shown by ShowErrorMessage.
    try {
        ReceivedText = CopyDataText(message.Data);
        emit TextReceived(ReceivedText);
    } catch (const std::exception &e) {
        ShowErrorMessage(ErrorMessageOf(e));
    }
}

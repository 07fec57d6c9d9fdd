/*
 * Tests how the e-book window receives text in framed messages. Each frame is an 8-byte
 * little-endian header (identifier, then byte count) followed by that many bytes of text encoded
 * by platform::ansi. TEbookReceiver::Read takes the bytes of one connection in arriving chunks,
 * keeps partial frames in that connection's TCopyDataFrames, and updates ReceivedText. The
 * parameterized cases trace which frames replace the text, which are ignored, and which are
 * refused or held until more bytes come. The window tests send the same frames over the local
 * socket named for the form and check refusal, single ownership of the channel, and closing while
 * a sender is still connected.
 */
#include "companions/ebookbrixo/EbookBMain.h"
#include "platform/AnsiQt.h"
#include "platform/LocalChannel.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QMdiArea>
#include <QSignalSpy>
#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray header(quint32 id, quint32 count)
{
    // Example: header(136, 3) gives the bytes 88 00 00 00 03 00 00 00.
    QByteArray out(8, '\0');
    qToLittleEndian<quint32>(id, out.data());
    qToLittleEndian<quint32>(count, out.data() + 4);
    return out;
}

QByteArray frame(quint32 id, const QByteArray &bytes)
{
    // The count comes from the payload size, so frame(136, "abc") is 11 bytes.
    return header(id, quint32(bytes.size())) + bytes;
}

QByteArray ansi(const QString &text)
{
    // The expected texts are the same QStrings before encoding, so the checks show that the
    // receiver decodes what this encoding produced.
    return platform::ansi::fromUnicode(text);
}

struct FrameCase {
    const char *label;
    std::vector<QByteArray> chunks; // as they arrive on one connection
    QString text;                   // ReceivedText afterwards
    // The connection's TCopyDataFrames reports that it refused the data.
    bool refused = false;
    bool pending = false; // a frame cut short is still held
};

class CopyDataFrameCases : public ::testing::TestWithParam<FrameCase> {};

// The first frame's text remains in ReceivedText in every case that leaves the text unchanged.
const QString kFirst = "最初のテキスト";

TEST_P(CopyDataFrameCases, LeaveTheReceivedText)
{
    const FrameCase &c = GetParam();
    TEbookReceiver receiver;
    // A separate connection state loads kFirst, so each case's chunks start on a fresh connection
    // with nothing pending.
    TCopyDataFrames before;
    receiver.Read(before, frame(136, ansi(kFirst) + '\0'));
    ASSERT_EQ(receiver.ReceivedText, kFirst);

    TCopyDataFrames connection;
    // Chunks go to Read in order on the same connection object, which carries a partial frame from
    // one call to the next.
    for (const QByteArray &chunk : c.chunks)
        receiver.Read(connection, chunk);
    EXPECT_EQ(receiver.ReceivedText, c.text);
    EXPECT_EQ(connection.Refused(), c.refused);
    EXPECT_EQ(connection.Pending(), c.pending);
}

// A frame of n bytes becomes n calls to Read, so even the 8-byte header arrives one byte at a
// time.
std::vector<QByteArray> byteByByte(const QByteArray &bytes)
{
    std::vector<QByteArray> out;
    for (char b : bytes)
        out.emplace_back(1, b);
    return out;
}

const QByteArray kCatalogue = ansi("ブリクソ電子カタログ ﾌﾞﾘｸｿ");

// Only identifier 136 sets the text, and the text ends at the first zero byte or at the count. A
// literal such as "one\0" converts to 3 bytes. A count of kMaxBytes is accepted and kMaxBytes + 1
// is refused, and the "late" frame on that connection is not taken. In the last case the 5
// trailing bytes are fewer than a header, so they stay pending after "ok" is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyDataFrameCases,
    ::testing::Values(
        FrameCase{"AgreedIdentifier", {frame(136, kCatalogue + '\0')}, "ブリクソ電子カタログ ﾌﾞﾘｸｿ"},
        FrameCase{"Identifier135Ignored", {frame(135, ansi("別") + '\0')}, kFirst},
        FrameCase{"Identifier137Ignored", {frame(137, ansi("別") + '\0')}, kFirst},
        FrameCase{"EndsAtTheFirstZero", {frame(136, QByteArray("abc\0def\0", 8))}, "abc"},
        FrameCase{"NoZeroIsCutAtTheCount", {frame(136, "abc") + frame(135, "def")}, "abc"},
        FrameCase{"SecondMessageReplacesTheFirst", {frame(136, "one\0") + frame(136, ansi("二つ目") + '\0')}, "二つ目"},
        FrameCase{"CountZeroGivesAnEmptyText", {frame(136, {})}, ""},
        FrameCase{"ArrivingInPieces", byteByByte(frame(136, kCatalogue)), "ブリクソ電子カタログ ﾌﾞﾘｸｿ"},
        FrameCase{"LargestCountAccepted",
                  {frame(136, QByteArray(int(TCopyDataFrames::kMaxBytes), 'a'))},
                  QString(int(TCopyDataFrames::kMaxBytes), 'a')},
        FrameCase{"OversizeCountRefused",
                  {header(136, TCopyDataFrames::kMaxBytes + 1) + "abc", frame(136, "late\0")},
                  kFirst,
                  true},
        FrameCase{"FrameCutShortIsHeld", {header(136, 10) + "abc"}, kFirst, false, true},
        FrameCase{"HeaderCutShortIsHeld", {frame(136, "ok\0") + QByteArray(5, '\0')}, "ok", false, true}),
    [](const auto &info) { return std::string(info.param.label); });

class EbookWindow : public ::testing::Test {
protected:
    // The same user's program sending bytes on one connection.
    static bool send(const QString &name, const QByteArray &bytes, QLocalSocket &socket)
    {
        // Returns false if connecting or writing takes longer than 5 seconds.
        socket.connectToServer(platform::LocalChannel::socketPath(platform::LocalChannel::channelFolder(), name));
        if (!socket.waitForConnected(5000))
            return false;
        socket.write(bytes);
        return socket.waitForBytesWritten(5000);
    }
    // Each test's channel name comes from a fresh folder's name.
    QString name = "TfrmEbookBMain-" + QFileInfo(testsupport::freshFolder("ebook")).fileName();
};

TEST_F(EbookWindow, ShowsTheEmptyTabbedFrame)
{
    TfrmEbookBMain form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "ブリクソ電子カタログ");
    ASSERT_TRUE(form.MdiArea());
    EXPECT_EQ(form.MdiArea()->viewMode(), QMdiArea::TabbedView);
    EXPECT_TRUE(form.MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(form.findChild<QWidget *>("AdvPanel1"));
    EXPECT_TRUE(form.ReceivedText().isEmpty());
}

TEST_F(EbookWindow, ReceivesATextOverItsSocket)
{
    // The form is held by a unique_ptr, so the test can destroy it while a sender is still
    // connected.
    auto owned = std::make_unique<TfrmEbookBMain>();
    TfrmEbookBMain &form = *owned;
    QString error;
    ASSERT_TRUE(form.OpenReceiver(name, &error)) << error.toStdString();
    form.show();
    // The spy is set up before sending, so the signal cannot be missed.
    QSignalSpy received(&form.Receiver(), &TEbookReceiver::TextReceived);

    QLocalSocket socket;
    // The frame with identifier 135 is ignored, which is why exactly one TextReceived is expected.
    ASSERT_TRUE(send(name, frame(135, "x\0") + frame(136, ansi("ガイドブック") + '\0'), socket));
    socket.disconnectFromServer();
    ASSERT_TRUE(received.wait(10000));
    EXPECT_EQ(form.ReceivedText(), "ガイドブック");
    EXPECT_EQ(received.count(), 1);

    // A frame announcing too much ends the connection; the text stays.
    QLocalSocket oversize;
    // Refusing the frame makes the receiver close the connection, which this spy on the sending
    // side observes.
    QSignalSpy dropped(&oversize, &QLocalSocket::disconnected);
    ASSERT_TRUE(send(name, header(136, TCopyDataFrames::kMaxBytes + 1), oversize));
    EXPECT_TRUE(dropped.wait(10000));
    EXPECT_EQ(form.ReceivedText(), "ガイドブック");

    // A second copy does not take the channel.
    TEbookReceiver second;
    // While the form holds the name, a second receiver fails and fills in error.
    EXPECT_FALSE(second.Open(name, &error));
    EXPECT_FALSE(error.isEmpty());

    // The window closes while a sender is still connected, halfway through
    // a frame.
    QLocalSocket halfway;
    // The header announces 10 bytes but only 3 are sent, so the frame stays pending; processEvents
    // lets the receiver read them first.
    ASSERT_TRUE(send(name, header(136, 10) + "abc", halfway));
    QCoreApplication::processEvents();
    QSignalSpy ended(&halfway, &QLocalSocket::disconnected);
    owned.reset();
    EXPECT_TRUE(ended.wait(10000));
}

} // namespace

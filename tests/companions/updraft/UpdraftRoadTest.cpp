// The updater's road against the test server: wait, download, check, start;
// and every way a download must not be started.
#include "tests/companions/updraft/UpdraftFixture.h"

#include <QDir>

using namespace updraft;

namespace {

// The second argument of each run; it also names the download folder, as folder() shows.
const QString kClass = QStringLiteral("TfrmBrixowMain");
// The tests compare these message texts against what the controller shows, either as a whole or as
// a prefix.
const QString kNotFound = QStringLiteral("指定したページまたはファイルが見つかりませんでした");
const QString kStillRunning = QStringLiteral("更新するアプリケーションが起動中です。終了してください。");
const QString kReallyStop = QStringLiteral("更新は中止されます。よろしいですか？");
const QString kSignatureFailed = QStringLiteral("インストーラーの署名を確認できませんでした。");
// If any of these bits is set on the started file or on its folder, someone other than the owner
// could read, change or run it.
constexpr QFile::Permissions kGroupOrOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                              QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

} // namespace

// A signed installer is downloaded into the private folder and started from
// there, over HTTP, HTTPS, and HTTPS written in upper case.
TEST_F(UpdraftFixture, SignedInstallerIsDownloadedAndStarted)
{
    const QString port = QString::number(https.port());
    for (const QString &url : {QString::fromStdString(http.url("/setup.exe")),
                               QString::fromStdString(https.url("/setup.exe")),
                               "HTTPS://127.0.0.1:" + port + "/setup.exe"}) {
        SCOPED_TRACE(url.toStdString());
        // The recorders, view and messages are reset on every pass because the fixture is shared
        // across the three addresses; the download folder is left as the previous pass left it.
        startedFiles.clear();
        startedBytes.clear();
        startedPermissions.clear();
        view = FakeUpdraftView();
        ui.clear();
        run({url, kClass});
        EXPECT_TRUE(ui.messages().isEmpty()) << messageTexts().join('\n').toStdString();
        // An ASSERT, so the value(0) checks below always look at a started file.
        ASSERT_EQ(startedFiles, QStringList{target()});
        EXPECT_EQ(startedBytes.value(0), QByteArray::fromStdString(installer));
        EXPECT_TRUE(startedPermissions.value(0) & QFile::ExeOwner);
        EXPECT_FALSE(startedPermissions.value(0) & kGroupOrOthers);
        EXPECT_FALSE(QFileInfo(folder()).permissions() & kGroupOrOthers);
        EXPECT_EQ(view.status.value(view.status.size() - 1), QStringLiteral("ダウンロード終了"));
        EXPECT_FALSE(view.stopVisible);
        EXPECT_EQ(view.closed, 1);
        EXPECT_TRUE(controller->TransferDone);
    }
    // Every one of the three runs must leave the UI's busy depth back at zero.
    EXPECT_EQ(ui.busyDepth(), 0);
}

TEST_F(UpdraftFixture, ProgressIsTextAndBarWithTheAnnouncedLength)
{
    // A single argument with no window class; the download still lands in folder() and the
    // installer is started.
    run({QString::fromStdString(http.url("/setup.exe"))});
    ASSERT_EQ(startedFiles.size(), 1);
    const qint64 size = qint64(installer.size());
    EXPECT_EQ(view.maxima.back(), size);
    EXPECT_EQ(view.positions.back(), size);
    // The status line carries the full 300018 bytes after four leading spaces.
    EXPECT_TRUE(view.status.contains(QStringLiteral("ダウンロード中：    300018 バイト")))
        << view.status.join('\n').toStdString();
}

TEST_F(UpdraftFixture, WithoutALengthTheProgressMaximumFollowsTheFile)
{
    // 3 MiB sent chunked, so at 64 KiB a piece the server sends 48 pieces with no Content-Length,
    // and the controller has to keep raising the maximum as the file grows.
    installer = std::string(3 << 20, 'C');
    setRoute("/setup.exe", {200, installer, true});
    setRoute("/setup.exe.p7s", {200, sign(installer)});
    run({QString::fromStdString(http.url("/setup.exe"))});
    ASSERT_EQ(startedFiles.size(), 1) << messageTexts().join('\n').toStdString();
    // Nothing was announced, so the recorded length stays 0.
    EXPECT_EQ(controller->ContentLength, 0);
    ASSERT_FALSE(view.positions.empty());
    EXPECT_EQ(view.maxima.back(), qint64(installer.size()));
    std::set<qint64> distinct(view.maxima.begin(), view.maxima.end());
    EXPECT_GT(distinct.size(), 2u) << "the maximum grew with the file";
    // positionMax holds the maximum that was in force at each step, so this checks that the bar
    // never overflowed at any moment.
    for (std::size_t i = 0; i < view.positions.size(); ++i)
        EXPECT_LE(view.positions[i], view.positionMax[i]);
}

TEST_F(UpdraftFixture, HeadAnsweredWith302IsFollowedOnce)
{
    // Both signature paths answer, so the test passes whichever address the signature is fetched
    // from.
    setRoute("/moved.exe", {302, "", false, 0, "/setup.exe"});
    setRoute("/moved.exe.p7s", {200, sign(installer)});
    run({QString::fromStdString(http.url("/moved.exe"))});
    ASSERT_EQ(startedFiles.size(), 1) << messageTexts().join('\n').toStdString();
    const auto log = requestLog();
    // Only the first two requests are pinned: the HEAD of the given address, then the HEAD of the
    // redirect's target.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 2),
              (std::vector<std::string>{"HEAD /moved.exe", "HEAD /setup.exe"}));

    // A second redirect is not followed.
    setRoute("/twice.exe", {302, "", false, 0, "/moved.exe"});
    startedFiles.clear();
    ui.clear();
    // /twice.exe redirects to /moved.exe, which redirects again. That second hop is not taken, so
    // the run ends with the not-found message, followed by CRLF and the given address.
    run({QString::fromStdString(http.url("/twice.exe"))});
    EXPECT_TRUE(startedFiles.isEmpty());
    EXPECT_EQ(messageTexts(), QStringList{kNotFound + "\r\n" + http.url("/twice.exe").c_str()});
}

namespace {

// One way a download must fail. setUp alters the routes or settings after the defaults have been
// restored, and firstText is matched as a prefix of the single message.
struct BadCase {
    const char *label;
    std::function<void()> setUp;
    QString path = QStringLiteral("/setup.exe");
    QString firstText;      // the message's start
    bool staysOpen = false; // a failed transfer leaves the window open
};

} // namespace

TEST_F(UpdraftFixture, BadDownloadsAreDeletedAndNeverStarted)
{
    const std::string original = installer;
    const QString wrongSize = QStringLiteral("ダウンロードしたファイルの大きさが違います");
    const std::vector<BadCase> cases{
        {"one byte changed",
         [&] { setRoute("/setup.exe", {200, std::string(original).replace(10, 1, "X")}); },
         "/setup.exe", kSignatureFailed},
        {"no signature", [&] { setRoute("/setup.exe.p7s", {404, "gone"}); }, "/setup.exe",
         kSignatureFailed},
        {"signed by a publisher of another CA",
         [&] { setRoute("/setup.exe.p7s", {200, sign(original, stranger_)}); }, "/setup.exe",
         kSignatureFailed},
        {"signed by another subject of our CA",
         [&] {
             // Signed by the HTTPS server's own certificate: the same CA, but not the expected
             // publisher subject.
             setRoute("/setup.exe.p7s",
                        {200, maker::site::signDetached(original, certs_.serverCert, certs_.serverKey)});
         },
         "/setup.exe", kSignatureFailed},
        {"the setting names another publisher",
         [&] { settings.PublisherSubject = "CN=Someone else,O=Brixo stand-in"; }, "/setup.exe",
         kSignatureFailed},
        {"404 on HEAD", []  {}, "/missing.exe", kNotFound},
        {"body cut short", [&] { setRoute("/setup.exe", {200, original, false, 100000}); },
         "/setup.exe", "", true},
        {"an error page after a good HEAD",
         [&] {
             // HEAD and GET answer differently here, so the HEAD passes and the failure shows only
             // in the transfer.
             setRoute("HEAD /portal.exe", {200, "installer"});
             setRoute("/portal.exe", {503, "<html>log in first</html>"});
         },
         "/portal.exe", "HTTP/1.1 503", true},
        {"a page where the HEAD announced the installer",
         [&] {
             // The HEAD announces 5000 bytes, but the GET sends a short chunked page, so the sizes
             // disagree after the transfer.
             setRoute("HEAD /portal.exe", {200, std::string(5000, 'x')});
             setRoute("/portal.exe", {200, "<html>log in first</html>", true});
         },
         "/portal.exe", wrongSize, true},
    };
    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.label);
        {
            // Clears the routes that earlier cases added (such as the "HEAD /portal.exe" keys) and
            // the request log, before the defaults go back in.
            std::lock_guard lock(mutex);
            routes.clear();
            requests.clear();
        }
        setRoute("/setup.exe", {200, original});
        setRoute("/setup.exe.p7s", {200, sign(original)});
        // Restored on every pass because one case replaces the subject.
        settings.PublisherSubject = kPublisher;
        c.setUp();
        ui.clear();
        view = FakeUpdraftView();
        startedFiles.clear();
        // Runs over HTTPS, so the CA in the settings is in play for every case.
        run({QString::fromStdString(https.url(c.path.toStdString())), kClass});
        EXPECT_TRUE(startedFiles.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(target()));
        ASSERT_EQ(ui.messages().size(), 1) << messageTexts().join('\n').toStdString();
        EXPECT_TRUE(messageTexts()[0].startsWith(c.firstText)) << messageTexts()[0].toStdString();
        // Only the not-found case is a warning; every other failure is an error.
        EXPECT_EQ(ui.messages()[0].kind, c.firstText == kNotFound ? MessageKind::Warning : MessageKind::Error);
        EXPECT_EQ(view.closed, c.staysOpen ? 0 : 1);
        EXPECT_EQ(view.closeVisible, c.staysOpen);
        const auto log = requestLog();
        // The signature's GET shows in the log exactly when a case ends at the signature check;
        // transfer and HEAD failures stop before it.
        const bool signatureAsked =
            std::find(log.begin(), log.end(), "GET " + c.path.toStdString() + ".p7s") != log.end();
        EXPECT_EQ(signatureAsked, c.firstText == kSignatureFailed);
    }
}

TEST_F(UpdraftFixture, ServerCertificateOfAnUnknownCaIsAFailedDownload)
{
    // A fresh CA that the settings do not trust, so the TLS handshake itself fails.
    const auto strangers = testsupport::makeTestCertificates(testsupport::freshFolder("tls").toStdString());
    testsupport::TestHttpServer unknown(strangers);
    unknown.routes().Get("/setup.exe", [&](const httplib::Request &, httplib::Response &res) {
        res.set_content(installer, "application/octet-stream");
    });
    unknown.start();
    run({QString::fromStdString(unknown.url("/setup.exe")), kClass});
    EXPECT_TRUE(startedFiles.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target()));
    // A handshake failure is reported like a missing file: the not-found text, CRLF, and the
    // address.
    EXPECT_EQ(messageTexts(), QStringList{kNotFound + "\r\n" + unknown.url("/setup.exe").c_str()});
}

// An installer signed by the publisher's revoked certificate: refused and
// deleted with the CA's list named in CRLFile; taken without it, since the
// updater fetches no list.
TEST_F(UpdraftFixture, ARevokedSignerIsRefusedWhereItsListIsNamed)
{
    // The signer is the publisher's revoked certificate, so only a revocation list can tell it
    // apart.
    setRoute("/setup.exe.p7s",
             {200, maker::site::signDetached(installer, certs_.revokedPublisherCert, certs_.revokedPublisherKey)});
    settings.CrlFile = QString::fromStdString(certs_.crl);
    run({QString::fromStdString(https.url("/setup.exe")), kClass});
    EXPECT_TRUE(startedFiles.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target()));
    ASSERT_EQ(messageTexts().size(), 1);
    // The message is the signature-failure text, then CRLF, then the revocation reason.
    EXPECT_TRUE(messageTexts()[0].startsWith(kSignatureFailed + "\r\n証明書が失効しています：")) << messageTexts()[0].toStdString();

    // With no list named, the same signature verifies and the installer starts.
    settings.CrlFile.clear();
    ui.clear();
    view = FakeUpdraftView();
    run({QString::fromStdString(https.url("/setup.exe")), kClass});
    EXPECT_TRUE(ui.messages().isEmpty()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(startedFiles, QStringList{target()});
}

TEST_F(UpdraftFixture, AnOldUpdateIsDeletedBeforeTheDownload)
{
    // The HEAD of /missing.exe fails, yet the old file is gone, so it is removed no later than
    // that failure.
    testsupport::writeFile(target(), "old installer");
    run({QString::fromStdString(http.url("/missing.exe")), kClass});
    EXPECT_FALSE(QFileInfo::exists(target()));

    testsupport::writeFile(target(), "old installer");
    run({QString::fromStdString(http.url("/setup.exe")), kClass});
    // The started bytes are the new installer's, not the old file's content.
    EXPECT_EQ(startedBytes, QList<QByteArray>{QByteArray::fromStdString(installer)});
}

TEST_F(UpdraftFixture, FailedStartIsTold)
{
    starterWorks = false;
    run({QString::fromStdString(http.url("/setup.exe")), kClass});
    // The start is still attempted once; only its result fails.
    EXPECT_EQ(startedFiles.size(), 1);
    EXPECT_EQ(messageTexts(), QStringList{"Updateの起動に失敗しました"});
    EXPECT_EQ(view.closed, 1);
}

// The wait for the main program: every look after the interval, the warning
// while it runs, and a stop confirmed with Yes that writes nothing.
TEST_F(UpdraftFixture, WaitRepeatsUntilTheMainProgramIsGoneOrTheUserStops)
{
    struct Case {
        const char *label;
        int presentLooks;
        std::vector<MessageAnswer> answers;
        QStringList texts;
        bool started;
    };
    const std::vector<Case> cases{
        {"gone at once", 0, {}, {}, true},
        {"gone after two warnings", 2, {MessageAnswer::Ok, MessageAnswer::Ok}, {kStillRunning, kStillRunning}, true},
        {"stop not confirmed, then gone",
         1,
         {MessageAnswer::Cancel, MessageAnswer::No},
         {kStillRunning, kReallyStop},
         true},
        {"stopped", 5, {MessageAnswer::Ok, MessageAnswer::Cancel, MessageAnswer::Yes},
         {kStillRunning, kStillRunning, kReallyStop}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The folder is removed so that the stopped case's check that no folder exists means
        // something.
        QDir(root).removeRecursively();
        {
            std::lock_guard lock(mutex);
            requests.clear();
        }
        ui.clear();
        for (MessageAnswer a : c.answers)
            ui.queueAnswer(a);
        presentLooks = c.presentLooks;
        view = FakeUpdraftView();
        looks.clear();
        waits.clear();
        startedFiles.clear();
        run({QString::fromStdString(http.url("/setup.exe")), kClass});
        EXPECT_EQ(messageTexts(), c.texts);
        // A started run looks until the first "gone", for example presentLooks 2 gives 3 looks.
        // The stopped case ends on its second look: Ok to the first warning, then Cancel and Yes
        // to the confirmation.
        const int expectedLooks = c.started ? c.presentLooks + 1 : 2;
        EXPECT_EQ(looks, QStringList(expectedLooks, kClass));
        // One 1000 ms wait per look, recorded by the Wait hook instead of slept.
        EXPECT_EQ(std::count(waits.begin(), waits.end(), 1000), expectedLooks);
        EXPECT_EQ(startedFiles.size(), c.started ? 1 : 0);
        EXPECT_EQ(controller->StopRequested, !c.started);
        if (!c.started) {
            // A confirmed stop happens before any request and before the download folder is made.
            EXPECT_TRUE(requestLog().empty());
            EXPECT_FALSE(QFileInfo::exists(folder()));
        }
        EXPECT_EQ(view.closed, 1);
    }
}

TEST_F(UpdraftFixture, StopDuringTheHeadWritesNoFile)
{
    // make leaves out FormActivate, so the hook can be installed before the road starts.
    make({QString::fromStdString(http.url("/setup.exe")), kClass});
    // The window handles its clicks while the HEAD is under way.
    view.onProcessEvents = [this] { controller->btnStopClick(); };
    controller->FormActivate();
    EXPECT_TRUE(controller->StopRequested);
    EXPECT_FALSE(QFileInfo::exists(target()));
    // Only the HEAD went out; the stop ends the road before any GET or signature request.
    EXPECT_EQ(requestLog(), std::vector<std::string>{"HEAD /setup.exe"});
    EXPECT_TRUE(startedFiles.isEmpty());
    // A stop asked for by the user shows no message.
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(view.closed, 1);
}

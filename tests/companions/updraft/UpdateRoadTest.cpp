// The whole update road on the stand-ins: the version file offers a newer
// version, the top window (answered through the seam) starts the real
// Updraft and closes; Updraft waits until the window is gone, downloads the
// site's installer, checks the publisher's signature and starts it, and the
// stand-in installer records its run.
#include "maker/site/StandInInstaller.h"
#include "platform/Folders.h"
#include "tests/main/core/TopWindowFixture.h"
#include "tests/support/MakerStandIn.h"
#include "tests/support/TestSupport.h"

#include <csignal>

namespace {

class UpdateRoad : public topwindow::TopWindowFixture {
protected:
    void TearDown() override
    {
        // An updater that still waits (a failed test) does not outlive it.
        if (updraftPid_ > 0)
            ::kill(pid_t(updraftPid_), SIGKILL);
    }

    testsupport::MakerStandIn maker_;
    qint64 updraftPid_ = 0;
};

} // namespace

TEST_F(UpdateRoad, TopWindowStartsUpdraftWhichInstallsOnceTheWindowIsGone)
{
    const QString dataHome = platform::folders::dataHome();
    const QString record = QString::fromStdString(maker::site::standInInstallerRecord(dataHome.toStdString()));
    const QString downloaded = platform::folders::perUserFolder(platform::Product::Updraft) + "/TfrmBrixowMain/Update";
    QFile::remove(record);
    const std::string updateUrl =
        "https://" + maker_.host().toStdString() + "/BRIXOW/Brixo_Upd1xx_243.exe";
    version = "2000\r\n0\r\nmsg\r\nNewLogin=OFF\r\nHTTPS=OFF\r\n9999," + updateUrl + "\r\n";
    brixowIni = "VerCheck=1\r\n";
    controlIni = "CAFile=" + maker_.caFile().toUtf8() + "\r\n";
    // The settings where Updraft looks for them.
    options.UserFolder = platform::folders::perUserFolder(platform::Product::BrixoW);
    starter = [this](const QString &program, const QStringList &arguments) {
        const platform::StartResult result = platform::startProgram(QStringLiteral(BRIXO_UPDRAFT_PROGRAM), arguments);
        if (program.endsWith(QLatin1String("/Updraft")))
            updraftPid_ = result.pid;
        return result;
    };
    ui.queueAnswer(platform::MessageAnswer::Yes); // install the newer version
    ui.queueAnswer(platform::MessageAnswer::Ok);  // the program closes first

    start();
    ASSERT_EQ(started, QStringList{options.ProgramFolder + "/Updraft|" + QString::fromStdString(updateUrl) +
                                   "|TfrmBrixowMain"});
    ASSERT_GT(updraftPid_, 0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return closedCount == 1; }, 20000));
    EXPECT_FALSE(QFileInfo::exists(record)) << "the installer ran while the window was there";
    window.reset();

    const auto recorded = [&] {
        QFile file(record);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ASSERT_TRUE(testsupport::waitUntil([&] { return recorded().endsWith('\n'); }, 60000))
        << "the stand-in installer did not run";
    EXPECT_EQ(recorded(),
              QByteArray("version=") + maker::site::kStandInInstallerVersion + " program=" + downloaded.toUtf8() +
                  "\n");
    EXPECT_EQ(QFileInfo(downloaded).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

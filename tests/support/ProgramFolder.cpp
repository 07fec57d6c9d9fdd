/*
 * Builds a program folder that looks installed, for tests to start the program from.
 * linkInstalledCopy links entries of the run folder into it, and browserIniFor rewrites the run
 * folder's Browser.ini to name the given host and version address. makeInstalledCopy ties these
 * together: it writes that Browser.ini, a machine store naming the copy, and a fresh user's
 * Control.ini. Failed checks use EXPECT, so they fail the test but do not stop it, and later steps
 * still run on a partial folder.
 */
#include "tests/support/ProgramFolder.h"

#include "BuildConfig.h"
#include "platform/Folders.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace testsupport {

void linkEntries(const QString &folder, const QString &source, const QStringList &names)
{
    QDir().mkpath(folder);
    for (const QString &name : names) {
        const QString target = source + u'/' + name;
        EXPECT_TRUE(QFileInfo::exists(target)) << target.toStdString();
        // QFile::link makes a symbolic link and returns false when an entry of that name already
        // exists, so the folder must not already hold these names.
        EXPECT_TRUE(QFile::link(target, folder + u'/' + name)) << target.toStdString();
    }
}

void linkInstalledCopy(const QString &folder, const QString &runFolder, const QStringList &except)
{
    QStringList names{QStringLiteral("brixodb"),       QStringLiteral("orun"),       QStringLiteral("pelt"),
                      QStringLiteral("select-parts"),  QStringLiteral("doc"),        QStringLiteral("Doc"),
                      QStringLiteral("pdf"),           QStringLiteral("NCALENDAR.INI"), QStringLiteral("NaviTan_Data.ini"),
                      QStringLiteral("BrixoW"),        QStringLiteral("BrixoMente"), QStringLiteral("Updraft"),
                      QStringLiteral("Pagelens"),      QStringLiteral("Kapa1Man")};
    // removeAll drops every entry equal to the name; a name in except that is not in the list
    // changes nothing.
    for (const QString &name : except)
        names.removeAll(name);
    linkEntries(folder, runFolder, names);
}

void copyFiles(const QString &folder, const QStringList &files)
{
    QDir().mkpath(folder);
    for (const QString &file : files) {
        const QString target = folder + u'/' + QFileInfo(file).fileName();
        EXPECT_TRUE(QFile::copy(file, target)) << file.toStdString();
        // The copy is given the source's permissions explicitly, so a copied program keeps its
        // execute bits.
        QFile::setPermissions(target, QFile::permissions(file));
    }
}

QByteArray browserIniFor(const QString &runFolder, const QString &host, const QString &versionUrl)
{
    QByteArray text = readFile(runFolder + QStringLiteral("/Browser.ini"));
    EXPECT_FALSE(text.isEmpty()) << runFolder.toStdString();
    // The laid-out Browser.ini names the production host; were it to name
    // another, the copy would quietly keep pages the stand-in does not serve.
    EXPECT_TRUE(text.contains(buildconfig::kProductionHost))
        << "Browser.ini of " << runFolder.toStdString() << " does not name " << buildconfig::kProductionHost;
    // Every occurrence of the production host is replaced, not only the first.
    text.replace(buildconfig::kProductionHost, host.toUtf8());
    // Only the first URLVerInfoDat line is rewritten, from its key up to its CRLF; for example
    // "URLVerInfoDat=old\r\n" becomes "URLVerInfoDat=" plus versionUrl, followed by "\r\n". With
    // no such line the address is left as it was.
    const int at = text.indexOf("URLVerInfoDat=");
    if (at >= 0) {
        const int end = text.indexOf("\r\n", at);
        text.replace(at, end - at, "URLVerInfoDat=" + versionUrl.toUtf8());
    }
    return text;
}

QString makeInstalledCopy(const QString &folder, const QString &runFolder, const ServerAddresses &servers,
                          const QStringList &except)
{
    const QString program = folder + QStringLiteral("/program");
    linkInstalledCopy(program, runFolder, except);
    QByteArray browserIni = browserIniFor(runFolder, servers.siteHost, servers.versionUrl);
    // KAPA1_HOST goes right after the [URLS] header, and only if that header appears exactly as
    // "[URLS]\r\n" with CRLF.
    browserIni.replace("[URLS]\r\n", "[URLS]\r\nKAPA1_HOST=" + servers.siteHost.toUtf8() + "\r\n");
    writeFile(program + QStringLiteral("/Browser.ini"), browserIni);
    writeMachineStore(folder + QStringLiteral("/machine"), program);
    // The user is forgotten before Control.ini is written, because forgetting removes the per-user
    // folder that Control.ini is written into.
    forgetBrixoUser();
    writeUserControlIni(servers);
    return program;
}

void forgetBrixoUser()
{
    QDir(platform::folders::perUserFolder(platform::Product::BrixoW)).removeRecursively();
    QFile::remove(platform::folders::userConfigFolder() + QStringLiteral("/Registry.ini"));
}

void writeUserControlIni(const ServerAddresses &a)
{
    const QString site = QStringLiteral("http://") + a.siteHost;
    QByteArray control = "[SETTING]\r\nIP=" + a.sqlHost.toUtf8() + "\r\nInternetCheckUrl1=" + site.toUtf8() +
                         "/\r\nInternetCheckUrl2=" + site.toUtf8() + "/BRIXOW/BirxoControl.htm\r\n";
    // CAFile and UseSSL are written only when they differ from the empty or true defaults; an
    // absent key leaves the choice to the program.
    if (!a.caFile.isEmpty())
        control += "CAFile=" + a.caFile.toUtf8() + "\r\n";
    if (!a.useSsl)
        control += "UseSSL=0\r\n";
    writeFile(platform::folders::perUserFolder(platform::Product::BrixoW) + QStringLiteral("/Control.ini"), control);
}

void writeMachineStore(const QString &storeFolder, const QString &installFolder)
{
    // The store holds one key with fixed versions and InstallPath naming the copy, so the program
    // reads that copy as installed.
    writeFile(storeFolder + QStringLiteral("/Registry.ini"),
              "[Software\\NOVARI CORP\\BrixoW]\r\nSYS_Version=sz:2.00\r\nEXE_Version=sz:2.00\r\nInstallPath=sz:" +
                  installFolder.toUtf8() + "\r\n");
}

} // namespace testsupport

#pragma once
// A program folder and a user of a test's own, for tests that start a
// program as a user does (the built program, or the whole program in the
// test's process): the program folder's entries linked or copied from
// elsewhere, and a fresh user whose per-user Control.ini names the servers,
// so that nothing reaches the build's default port.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

// Where a program finds its servers.
struct ServerAddresses {
    QString sqlHost;    // Control.ini IP
    QString siteHost;   // the internet check
    QString versionUrl; // Browser.ini URLVerInfoDat
    QString caFile;
    bool useSsl = true;
};

// Links each named entry of the source folder into the folder (a symbolic
// link of the same name); fails the test for one that is missing.
void linkEntries(const QString &folder, const QString &source, const QStringList &names);
// What an installed copy holds beside the program, linked from the run
// folder into the folder: the catalogue, the design pages, the drawing
// programs, the documents, the calendar's settings, the empty short-code
// queue and the other programs, but those named in except.
void linkInstalledCopy(const QString &folder, const QString &runFolder, const QStringList &except = {});
// Copies each file into the folder, keeping its permissions.
void copyFiles(const QString &folder, const QStringList &files);

// The run folder's Browser.ini with the production host it names replaced
// by the given one (a failure when it names none), and the version file's
// address given.
QByteArray browserIniFor(const QString &runFolder, const QString &host, const QString &versionUrl);

// An installed copy in folder/program on the run folder's (but the entries
// named in except), its Browser.ini naming the servers (also as the add-on
// designer's host), the machine store that names it in folder/machine, and
// a user who never ran the program, whose Control.ini names the servers:
// the program folder.
QString makeInstalledCopy(const QString &folder, const QString &runFolder, const ServerAddresses &servers,
                          const QStringList &except = {});

// A user who never ran the program: the BrixoW per-user folder and the
// user's registry store are removed.
void forgetBrixoUser();
// The per-user Control.ini of BrixoW naming the servers.
void writeUserControlIni(const ServerAddresses &addresses);
// A machine store that names the folder as the installed copy.
void writeMachineStore(const QString &storeFolder, const QString &installFolder);

} // namespace testsupport

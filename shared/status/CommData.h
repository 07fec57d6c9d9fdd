#pragma once
// The shared data module: the settings files and registry stores, the
// switches every screen reads, and the run-time status it creates and frees.
// BrixoW and Kapa1Man create one each (the global CommDataM).
//
// Creation: fixed date and time formats, the per-user files, the system
// proxy, on the first run the per-user folders and the files of an older
// installation, then the status (which reads the registry and BrixoW.ini),
// the settings, the part-file types and the remote session with the calendar
// library. A failure that leaves no usable status throws
// TBrixoError: the program shows it and ends.
// Destruction: the session is released, the settings and the status written.
#include "shared/status/CommSwitches.h"
#include "shared/status/VersionInfo.h"

#include <QString>

#include <functional>
#include <memory>

class TRemoteSql;
class TWorkStatus;

namespace platform {
class IniFile;
class Registry;
class SecretStore;
} // namespace platform

struct TCommDataOptions {
    QString ProgramFolder;   // no trailing delimiter
    QString UserFolder;      // the per-user folder ("NOVARI CORP/BrixoW")
    QString DocumentsFolder; // the user's documents
    QString OlderUserCopy;   // an older per-user copy to migrate from; none here
    QString UserStoreFolder; // empty: the user's registry store
    QString MachineStoreDir; // empty: the machine's registry store
    bool RegisterFileTypes = true;
    TRemoteSql *Sql = nullptr; // not owned; none: no session is set up
    std::function<int(const QString &title)> LoginDialog;
    // Called with the path of NCALENDAR.INI and 8; none: the calendar library.
    std::function<int(const QString &path, int value)> InitCalendar;
};

class TCommDataM : public TCommSwitches {
public:
    static constexpr const char *kMruListKey = "\\Software\\NOVARI CORP\\BrixoW\\MRUList";

    explicit TCommDataM(TCommDataOptions options);
    ~TCommDataM();
    TCommDataM(const TCommDataM &) = delete;
    TCommDataM &operator=(const TCommDataM &) = delete;

    int CurrentVersionNo = 0;
    int SecondVersionNo = 0;
    // The work window's hint on its switch-to-top button.
    bool WorkTopGamen = true;

    std::unique_ptr<platform::IniFile> IniCtrl;        // BrixoW.ini
    std::unique_ptr<platform::IniFile> Ctrliniini;     // Control.ini
    std::unique_ptr<platform::IniFile> NaviTanIniCtrl; // NaviTan_Data.ini
    std::unique_ptr<platform::IniFile> K1ManIni;       // Kapa1Man.ini
    std::unique_ptr<platform::IniFile> BrowserIniCtrl; // Browser.ini of the program folder
    std::unique_ptr<platform::Registry> RegCtrl;       // the user's store
    std::unique_ptr<platform::Registry> RegLocal;      // the machine's, read only
    std::unique_ptr<platform::Registry> MRUListReg;    // recent entries (kMruListKey)
    std::unique_ptr<platform::SecretStore> Secrets;

    void ReadSettings();
    void WriteSettings();
    // Reads the version file's text into the version numbers and the status.
    void ParseVersionInfo(const QString &Text);
    void MigrateUserFiles();
    void CleanupWorkFolders();
    void OpenRemoteSession();
    void AskPdfViewer();

    const TCommDataOptions &options() const { return options_; }
    QString userFile(const QString &name) const;

private:
    void readUserFolders();
    void readAddresses();

    TCommDataOptions options_;
    std::unique_ptr<TWorkStatus> status_;
    bool sessionOpen_ = false;
};

extern TCommDataM *CommDataM;

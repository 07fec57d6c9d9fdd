#pragma once
// Where the programs keep their files. The program folder is resolved once by
// main and handed down; every other unit takes its folders as arguments, so
// that tests can give it temporary ones.
#include <QString>
#include <optional>

namespace platform {

// The programs that keep a per-user folder. BrixoW and Kapa1Man share one.
enum class Product { BrixoW, Kapa1Man, Pagelens, Updraft };

// Special folders by role, in place of the CSIDL numbers.
enum class SpecialFolder {
    Personal, // the user's documents
    Desktop,
    LocalAppData, // $XDG_DATA_HOME
    AppData,      // $XDG_CONFIG_HOME
    ProgramFiles, // the folder the program folder stands in
    Temp,
    Drives,  // virtual: no path
    Network, // virtual: no path
};

namespace folders {

// The maker's folder name below the per-user and config roots.
inline constexpr const char *kMakerFolder = "NOVARI CORP";

// Folder of the given executable (absolute, no trailing delimiter).
QString programFolderOf(const QString &executablePath);
// Folder of this process' executable; main calls it once.
QString programFolder();

// $XDG_DATA_HOME, or ~/.local/share when unset or not absolute.
QString dataHome();
// $XDG_CONFIG_HOME, or ~/.config.
QString configHome();

// Name of a product's per-user folder below the maker's folder.
QString perUserFolderName(Product product);
// dataHome()/NOVARI CORP/<name>: "BrixoW" for BrixoW and Kapa1Man,
// "Pagelens", "Updraft". No trailing delimiter.
QString perUserFolder(Product product);
QString perUserFolder(Product product, const QString &dataHome);
// configHome()/NOVARI CORP: the user half of the registry store.
QString userConfigFolder();

QString documentsFolder();
QString desktopFolder();
QString tempFolder();

// Path of a special folder; none for a virtual folder or one that cannot be
// found. ProgramFiles is the parent of the given program folder.
std::optional<QString> specialFolderPath(SpecialFolder folder, const QString &programFolder);

} // namespace folders
} // namespace platform

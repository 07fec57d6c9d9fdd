/*
 * Resolves the user and system folders the program uses, each returned through QDir::cleanPath so
 * none carries a trailing or doubled separator. The data and config homes follow the XDG
 * variables, with defaults below the home folder. Each product's per-user folder and the config
 * folder hang below these under kMakerFolder. specialFolderPath maps the Windows-style folder
 * kinds onto these paths and gives nullopt for kinds with no counterpart.
 */
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform::folders {
namespace {

QString clean(const QString &path)
{
    return QDir::cleanPath(path);
}

QString homeFolder()
{
    return clean(QDir::homePath());
}

// An XDG base folder: the variable when it holds an absolute path, else the
// default below the home folder (relative values are ignored, as the XDG
// rules say).
QString xdgFolder(const char *variable, const char *fallback)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return clean(value);
    // An unset, empty or relative variable such as XDG_DATA_HOME=data lands here: home /home/u
    // gives /home/u/.local/share.
    return homeFolder() + "/" + QLatin1String(fallback);
}

} // namespace

QString programFolderOf(const QString &executablePath)
{
    return clean(QFileInfo(executablePath).absolutePath());
}

QString programFolder()
{
    return programFolderOf(QCoreApplication::applicationFilePath());
}

QString dataHome()
{
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

QString configHome()
{
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}

QString perUserFolderName(Product product)
{
    switch (product) {
    case Product::BrixoW:
    // Kapa1Man has no folder of its own and shares BrixoW's.
    case Product::Kapa1Man:
        return QStringLiteral("BrixoW");
    case Product::Pagelens:
        return QStringLiteral("Pagelens");
    case Product::Updraft:
        return QStringLiteral("Updraft");
    }
    // Reached only for a value outside the listed enumerators, which gets BrixoW's folder.
    return QStringLiteral("BrixoW");
}

QString perUserFolder(Product product, const QString &dataHome)
{
    // dataHome is cleaned here because callers may pass it as they got it; the product's folder
    // sits below kMakerFolder in it.
    return clean(dataHome) + "/" + kMakerFolder + "/" + perUserFolderName(product);
}

QString perUserFolder(Product product)
{
    return perUserFolder(product, dataHome());
}

QString userConfigFolder()
{
    return configHome() + "/" + kMakerFolder;
}

QString documentsFolder()
{
    return clean(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString desktopFolder()
{
    return clean(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QString tempFolder()
{
    return clean(QDir::tempPath());
}

std::optional<QString> specialFolderPath(SpecialFolder folder, const QString &programFolder)
{
    QString path;
    switch (folder) {
    case SpecialFolder::Personal:
        path = documentsFolder();
        break;
    case SpecialFolder::Desktop:
        path = desktopFolder();
        break;
    case SpecialFolder::LocalAppData:
        path = dataHome();
        break;
    case SpecialFolder::AppData:
        path = configHome();
        break;
    case SpecialFolder::ProgramFiles:
        // The parent of the program folder: /opt/brixo/bin gives /opt/brixo; an empty argument
        // leaves the path empty and so gives nullopt.
        if (!programFolder.isEmpty())
            path = clean(QFileInfo(clean(programFolder)).absolutePath());
        break;
    case SpecialFolder::Temp:
        path = tempFolder();
        break;
    case SpecialFolder::Drives:
    // No local counterpart: both leave the path empty and give nullopt.
    case SpecialFolder::Network:
        break;
    }
    // QDir::cleanPath turns an empty path into "", and a lookup that found
    // nothing gives "" or ".".
    if (path.isEmpty() || path == ".")
        return std::nullopt;
    return path;
}

} // namespace platform::folders

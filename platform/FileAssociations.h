#pragma once
// File associations of the part files, in place of the class registry: an
// XDG MIME type per extension in <data>/mime/packages/brixo.xml and a desktop
// entry per program identifier in <data>/applications, made the default for
// its type with xdg-mime. Everything lives in the user's own folders; no root
// rights are needed. Helper tools are started with argument lists, never
// through a shell.
#include <QString>
#include <QStringList>

namespace platform {

class FileAssociations {
public:
    // dataHome and configHome: the user's XDG data and config folders (the
    // tools are run with these, so that tests can use temporary ones).
    FileAssociations(QString dataHome, QString configHome);
    // The user's own folders.
    FileAssociations();

    struct Result {
        enum Status {
            Done,
            NotWritten, // the type could not be written: nothing changed
            Incomplete, // written, but a later step failed
        };
        Status status = Done;
        QString error;
        bool ok() const { return status == Done; }
    };

    // Associates files of the extension ("nvf" or ".nvf") with the program:
    // the MIME type, a desktop entry "brixo-<progid>.desktop" whose command is
    // the quoted program path and %f, and the default for the type.
    Result registerType(const QString &programPath, const QString &extension, const QString &progId,
                        const QString &description) const;
    // Removes the program identifier's desktop entry and the user's default
    // for the type where it names that entry (another program's default is
    // kept). The MIME type stays, as the extension key stayed on Windows, so
    // that a file keeps its type.
    Result removeAssociation(const QString &extension, const QString &progId) const;

    // The desktop entry id that opens the MIME type by default; empty when
    // there is none or its entry no longer exists.
    QString defaultApplication(const QString &mimeType) const;
    // The desktop entry id that opens the file by default, by the type of its
    // extension (the lookup xdg-open makes first); empty when none.
    QString defaultApplicationOfFile(const QString &path) const;
    // The command of the default program for the extension, cut after the
    // quoted program path as the Windows association query gave it; empty
    // when the extension has no association.
    QString associatedCommand(const QString &extension) const;
    // The program the default desktop entry of the extension starts (the
    // first word of its command, unquoted); empty when there is none.
    QString associatedProgram(const QString &extension) const;

    // "application/x-brixo-nvf" and "application/x-brixo-bkt" for the part
    // files; the shared MIME database's type for any other extension.
    static QString mimeTypeFor(const QString &extension);
    static QString desktopFileName(const QString &progId);
    // Whether the XDG tools this needs are installed.
    static bool toolsAvailable();

    QString mimePackagePath() const;
    QString applicationsFolder() const;

private:
    bool runTool(const QString &tool, const QStringList &arguments, QString *output, QString *error) const;
    QString findDesktopFile(const QString &desktopId) const;
    // The unescaped Exec value of the extension's default desktop entry.
    QString defaultExec(const QString &extension) const;
    bool dropDefault(const QString &mimeType, const QString &desktopId, QString *error) const;

    QString dataHome_;
    QString configHome_;
};

} // namespace platform

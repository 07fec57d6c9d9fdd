/*
 * Writes and reads the per-user XDG association state. registerType rewrites the MIME package XML,
 * replacing the type's entry, and writes the desktop entry with QSaveFile. It then runs
 * update-mime-database, update-desktop-database and xdg-mime in that order; Result.status goes
 * from NotWritten to Incomplete once the package is committed and to Done at the end.
 * removeAssociation deletes the desktop entry and edits the mimeapps.list files. Lookups go
 * through defaultDesktopEntry with a filter that accepts only entries whose program can be found,
 * then read the entry's Exec key back.
 */
#include "platform/FileAssociations.h"

#include "platform/Folders.h"
#include "platform/MimeDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <vector>

namespace platform {
namespace {

// Limit for each helper tool run; past it the tool is killed and that step fails.
constexpr int kToolTimeoutMs = 30000;
// Written as the package's default namespace; readPackage compares local names only, so it reads
// packages with or without it.
const char *const kMimeNamespace = "http://www.freedesktop.org/standards/shared-mime-info";

struct MimeEntry {
    QString type;
    QString comment;
    QStringList globs;
};

// " .NVF " gives "nvf"; only one leading dot is removed.
QString bareExtension(const QString &extension)
{
    QString ext = extension.trimmed();
    if (ext.startsWith('.'))
        ext.remove(0, 1);
    return ext.toLower();
}

// True only for non-empty text made of ASCII letters and digits plus the allowed characters, so
// the value can go into a file name or a MIME type as it is.
bool isPlainName(const QString &text, const QString &allowed)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && !allowed.contains(c))
            return false;
    }
    return true;
}

// C0 controls and DEL; a newline in a path or description would start a new key in the desktop
// entry.
bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

// A string value of a desktop entry.
QString escapeDesktopString(const QString &text)
{
    QString out;
    // Each character is mapped once, so a backslash added here is never escaped again: a\b becomes
    // a\\b.
    for (const QChar c : text) {
        if (c == '\\')
            out += QLatin1String("\\\\");
        else if (c == '\n')
            out += QLatin1String("\\n");
        else if (c == '\t')
            out += QLatin1String("\\t");
        else if (c == '\r')
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

QString unescapeDesktopString(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A lone backslash at the very end is kept as it is.
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        // \s becomes a space; any other escaped character stands for itself, so \; gives ;.
        const QChar n = text[++i];
        if (n == 's')
            out += ' ';
        else if (n == 'n')
            out += '\n';
        else if (n == 't')
            out += '\t';
        else if (n == 'r')
            out += '\r';
        else
            out += n;
    }
    return out;
}

// The program path as one quoted argument of an Exec key: inside the quotes
// '"', '`', '$' and '\' take a backslash, '%' is doubled (field codes), and
// the whole is then escaped once more as a string value.
QString execArgument(const QString &path)
{
    QString quoted;
    // For /a$b the quoted form is "/a\$b", and the string escape then doubles that backslash;
    // execOf and firstExecWord undo the two levels in turn.
    for (const QChar c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return escapeDesktopString('"' + quoted + '"');
}

// The program of an Exec value: its first word, a quoted one without its
// quotes and escapes, with field-code "%%" back to "%".
QString firstExecWord(const QString &exec)
{
    QString word;
    // A quoted program ends at the first unescaped quote, or at the end of the text when no quote
    // closes it; a backslash takes the next character literally.
    if (exec.startsWith('"')) {
        for (qsizetype i = 1; i < exec.size(); ++i) {
            const QChar c = exec[i];
            if (c == '"')
                break;
            if (c == '\\' && i + 1 < exec.size())
                word += exec[++i];
            else
                word += c;
        }
    } else {
        // An unquoted program is everything before the first space.
        word = exec.section(' ', 0, 0);
    }
    return word.replace(QLatin1String("%%"), QLatin1String("%"));
}

// Takes desktopId out of the type's lists in a mimeapps.list text; false
// when it was named nowhere.
bool dropFromMimeApps(QByteArray &text, const QString &mimeType, const QString &desktopId)
{
    // The '=' in the prefix keeps a longer type name, such as one ending in "nvfx", from matching.
    const QByteArray prefix = mimeType.toUtf8() + '=';
    const QByteArray id = desktopId.toUtf8();
    QList<QByteArray> lines = text.split('\n');
    bool inLists = false;
    bool changed = false;
    for (auto it = lines.begin(); it != lines.end();) {
        const QByteArray line = it->trimmed();
        // Only the two groups that name handlers are edited; lines of other groups, and lines
        // before any group, stay untouched.
        if (line.startsWith('[')) {
            inLists = line == "[Default Applications]" || line == "[Added Associations]";
        } else if (inLists && line.startsWith(prefix)) {
            // Every occurrence of the id goes, and the empty items left by the trailing ';' are
            // dropped: "a.desktop;b.desktop;" without a.desktop becomes "b.desktop;", and a key
            // left with no ids is removed.
            QList<QByteArray> ids = line.mid(prefix.size()).split(';');
            const auto removed = ids.removeAll(id);
            ids.removeAll(QByteArray());
            if (removed > 0) {
                changed = true;
                if (ids.isEmpty()) {
                    it = lines.erase(it);
                    continue;
                }
                *it = prefix + ids.join(';') + ';';
            }
        }
        ++it;
    }
    if (changed)
        text = lines.join('\n');
    return changed;
}

std::vector<MimeEntry> readPackage(const QString &path)
{
    std::vector<MimeEntry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    // A damaged package loses what cannot be read; it is written anew.
    QXmlStreamReader xml(&file);
    // Points into entries only until the next push_back, which resets it, so a reallocation never
    // leaves it dangling.
    MimeEntry *current = nullptr;
    while (!xml.atEnd() && !xml.hasError()) {
        if (!xml.readNextStartElement()) {
            // Closing a mime-type keeps later comments and globs from being taken as its own.
            if (xml.isEndElement() && xml.name() == QLatin1String("mime-type"))
                current = nullptr;
            continue;
        }
        if (xml.name() == QLatin1String("mime-type")) {
            entries.push_back({xml.attributes().value("type").toString(), {}, {}});
            current = &entries.back();
        } else if (current && xml.name() == QLatin1String("comment")) {
            // When a type has more than one comment, the last one read is kept.
            current->comment = xml.readElementText();
        } else if (current && xml.name() == QLatin1String("glob")) {
            current->globs << xml.attributes().value("pattern").toString();
            xml.skipCurrentElement();
        } else if (xml.name() != QLatin1String("mime-info")) {
            // Any other element is skipped with its content and is lost on the next write; the
            // root is entered so that its mime-type children are read.
            xml.skipCurrentElement();
        }
    }
    // A mime-type without a type attribute cannot be written back.
    std::erase_if(entries, [](const MimeEntry &e) { return e.type.isEmpty(); });
    return entries;
}

bool writePackage(const QString &path, const std::vector<MimeEntry> &entries, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file, so the old package stays until commit succeeds.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = path + ": " + file.errorString();
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("mime-info");
    xml.writeDefaultNamespace(kMimeNamespace);
    for (const MimeEntry &e : entries) {
        xml.writeStartElement("mime-type");
        xml.writeAttribute("type", e.type);
        xml.writeTextElement("comment", e.comment);
        for (const QString &g : e.globs) {
            xml.writeEmptyElement("glob");
            xml.writeAttribute("pattern", g);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // On a write error commit is never reached and the temporary file is discarded.
    if (xml.hasError() || !file.commit()) {
        *error = path + ": " + file.errorString();
        return false;
    }
    return true;
}

// The unescaped Exec value of a desktop entry file; empty when it has none.
QString execOf(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    bool inEntry = false;
    // Only the first Exec key of the [Desktop Entry] group counts; localized keys such as
    // Exec[xx]= do not match the prefix.
    for (const QByteArray &rawLine : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith('[')) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inEntry && line.startsWith(QLatin1String("Exec=")))
            return unescapeDesktopString(line.mid(5).trimmed());
    }
    return {};
}

} // namespace

FileAssociations::FileAssociations(QString dataHome, QString configHome)
    : dataHome_(QDir::cleanPath(dataHome)), configHome_(QDir::cleanPath(configHome))
{
}

FileAssociations::FileAssociations() : FileAssociations(folders::dataHome(), folders::configHome()) {}

QString FileAssociations::mimePackagePath() const
{
    return dataHome_ + "/mime/packages/brixo.xml";
}

QString FileAssociations::applicationsFolder() const
{
    return dataHome_ + "/applications";
}

QString FileAssociations::mimeTypeFor(const QString &extension)
{
    const QString ext = bareExtension(extension);
    // The part files' types are fixed and need no database entry, so they resolve even before
    // registration.
    if (ext == QLatin1String("nvf") || ext == QLatin1String("bkt"))
        return "application/x-brixo-" + ext;
    if (ext.isEmpty())
        return {};
    // The database matches a dummy file name by its glob patterns only, not by content.
    const QMimeType type = QMimeDatabase().mimeTypeForFile("file." + ext, QMimeDatabase::MatchExtension);
    // The catch-all type opens nothing in particular: no association.
    return type.isValid() && !type.isDefault() ? type.name() : QString();
}

QString FileAssociations::desktopFileName(const QString &progId)
{
    // "Brixo.Part" gives "brixo-brixo.part.desktop"; register and remove both build the name here,
    // so they agree.
    return "brixo-" + progId.toLower() + ".desktop";
}

bool FileAssociations::toolsAvailable()
{
    for (const char *tool : {"xdg-mime", "update-mime-database", "update-desktop-database"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return false;
    }
    return true;
}

bool FileAssociations::runTool(const QString &tool, const QStringList &arguments, QString *output, QString *error) const
{
    // findExecutable searches PATH; the tool's XDG folders are then set to this instance's, so it
    // reads and writes the same files.
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty()) {
        *error = tool + QStringLiteral(" が見つかりません");
        return false;
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", dataHome_);
    env.insert("XDG_CONFIG_HOME", configHome_);
    process.setProcessEnvironment(env);
    // A null stdin keeps a tool that reads input from waiting until the timeout.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(path, arguments);
    // A tool that did not start or ran past the limit is killed and reaped before the error is
    // reported.
    if (!process.waitForStarted() || !process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        *error = tool + ": " + process.errorString();
        return false;
    }
    // Output is handed back even when the exit code then marks failure.
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = tool + ": " + QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

FileAssociations::Result FileAssociations::registerType(const QString &programPath, const QString &extension,
                                                        const QString &progId, const QString &description) const
{
    Result result;
    result.status = Result::NotWritten;
    const QString ext = bareExtension(extension);
    // The extension must be ASCII letters and digits; the identifier may add '_' and '.' but not
    // start with '.'. Neither can therefore add a '/' to the file names built from them.
    if (!isPlainName(ext, {})) {
        result.error = QStringLiteral("拡張子が不正です：") + extension;
        return result;
    }
    if (!isPlainName(progId, QStringLiteral("_.")) || progId.startsWith('.')) {
        result.error = QStringLiteral("プログラム識別子が不正です：") + progId;
        return result;
    }
    if (programPath.isEmpty() || hasControlCharacter(programPath) || hasControlCharacter(description)) {
        result.error = QStringLiteral("プログラムのパスが不正です：") + programPath;
        return result;
    }
    // A relative path is made absolute against the current folder, because the entry is started
    // from elsewhere.
    const QString program = QFileInfo(programPath).absoluteFilePath();
    // Every registered extension gets application/x-brixo-<ext>, whatever the database holds for
    // it.
    const QString mimeType = "application/x-brixo-" + ext;

    std::vector<MimeEntry> entries = readPackage(mimePackagePath());
    // Replacing the type's old entry lets registration be repeated without duplicates; other types
    // in the package are kept.
    std::erase_if(entries, [&](const MimeEntry &e) { return e.type == mimeType; });
    entries.push_back({mimeType, description, {"*." + ext}});
    if (!writePackage(mimePackagePath(), entries, &result.error))
        return result;

    // From here the package is on disk, so any failure below leaves a partial state.
    result.status = Result::Incomplete;
    const QString desktopId = desktopFileName(progId);
    const QString desktopPath = applicationsFolder() + "/" + desktopId;
    QDir().mkpath(applicationsFolder());
    QSaveFile desktop(desktopPath);
    if (!desktop.open(QIODevice::WriteOnly)) {
        result.error = desktopPath + ": " + desktop.errorString();
        return result;
    }
    // NoDisplay keeps the entry out of menus while it stays usable as a handler; %f is where the
    // opened file's path goes.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2 %f\n"
                                         "MimeType=%3;\n"
                                         "NoDisplay=true\n"
                                         "Terminal=false\n")
                              .arg(escapeDesktopString(description), execArgument(program), mimeType);
    desktop.write(entry.toUtf8());
    // A failed write makes commit fail, and any previous entry is kept.
    if (!desktop.commit()) {
        result.error = desktopPath + ": " + desktop.errorString();
        return result;
    }

    // The MIME database must know the type and the desktop cache must know the entry before
    // xdg-mime can make it the default; the first tool that fails stops the rest.
    if (!runTool("update-mime-database", {dataHome_ + "/mime"}, nullptr, &result.error) ||
        !runTool("update-desktop-database", {applicationsFolder()}, nullptr, &result.error) ||
        !runTool("xdg-mime", {"default", desktopId, mimeType}, nullptr, &result.error))
        return result;
    result.status = Result::Done;
    return result;
}

FileAssociations::Result FileAssociations::removeAssociation(const QString &extension, const QString &progId) const
{
    Result result;
    result.status = Result::NotWritten;
    if (!isPlainName(bareExtension(extension), {}) || !isPlainName(progId, QStringLiteral("_.")) ||
        progId.startsWith('.')) {
        result.error = QStringLiteral("拡張子またはプログラム識別子が不正です");
        return result;
    }
    const QString desktopPath = applicationsFolder() + "/" + desktopFileName(progId);
    // An entry that is already gone is not an error, so removal can be repeated.
    if (QFileInfo::exists(desktopPath) && !QFile::remove(desktopPath)) {
        result.error = desktopPath + QStringLiteral(" を削除できません");
        return result;
    }
    result.status = Result::Incomplete;
    // The type comes from mimeTypeFor, which for extensions other than the part files is the
    // database's type.
    if (!dropDefault(mimeTypeFor(extension), desktopFileName(progId), &result.error))
        return result;
    // Without the folder there is no cache to refresh.
    if (QFileInfo::exists(applicationsFolder()) &&
        !runTool("update-desktop-database", {applicationsFolder()}, nullptr, &result.error))
        return result;
    result.status = Result::Done;
    return result;
}

bool FileAssociations::dropDefault(const QString &mimeType, const QString &desktopId, QString *error) const
{
    // xdg-mime and the desktops write the user's list into the config folder;
    // older ones wrote it beside the desktop entries.
    for (const QString &path : {configHome_ + "/mimeapps.list", applicationsFolder() + "/mimeapps.list"}) {
        QFile file(path);
        // A missing list, or one that does not name the entry, is left as it is without a rewrite.
        if (!file.exists())
            continue;
        // A list that exists but cannot be read stops the removal; a list already rewritten stays
        // rewritten.
        if (!file.open(QIODevice::ReadOnly)) {
            *error = path + ": " + file.errorString();
            return false;
        }
        QByteArray text = file.readAll();
        file.close();
        if (!dropFromMimeApps(text, mimeType, desktopId))
            continue;
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
            *error = path + ": " + out.errorString();
            return false;
        }
    }
    return true;
}

QString FileAssociations::findDesktopFile(const QString &desktopId) const
{
    // An id with '/' could name a file outside the applications folders, so it finds nothing.
    if (desktopId.isEmpty() || desktopId.contains('/'))
        return {};
    // The first regular file wins, in the order xdgDataRoots gives the roots.
    for (const QString &root : xdgDataRoots(dataHome_)) {
        const QString path = root + "/applications/" + desktopId;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString FileAssociations::defaultApplication(const QString &mimeType) const
{
    // A candidate counts only when its desktop entry is found and the program its Exec names is
    // found as an executable, so entries of uninstalled programs are passed over.
    const QString id = defaultDesktopEntry(mimeType, {dataHome_, configHome_}, [this](const QString &candidate) {
        const QString path = findDesktopFile(candidate);
        return !path.isEmpty() && !QStandardPaths::findExecutable(firstExecWord(execOf(path))).isEmpty();
    });
    // A default that names a removed entry opens nothing.
    return findDesktopFile(id).isEmpty() ? QString() : id;
}

QString FileAssociations::defaultApplicationOfFile(const QString &path) const
{
    // suffix is the text after the last dot: "a.tar.nvf" gives "nvf"; a name without a dot gives
    // an empty extension and so no type.
    return defaultApplication(mimeTypeFor(QFileInfo(path).suffix()));
}

QString FileAssociations::defaultExec(const QString &extension) const
{
    // An empty result at any step gives an empty command, since execOf returns nothing for an
    // empty path.
    return execOf(findDesktopFile(defaultApplication(mimeTypeFor(extension))));
}

QString FileAssociations::associatedCommand(const QString &extension) const
{
    const QString exec = defaultExec(extension);
    // Cut after the quote that ends a quoted program path.
    const qsizetype end = exec.indexOf(QLatin1String("\" "));
    return end >= 0 ? exec.left(end + 1) : exec;
}

QString FileAssociations::associatedProgram(const QString &extension) const
{
    // The unquoted program, e.g. /opt/p/prog for the command above.
    return firstExecWord(defaultExec(extension));
}

} // namespace platform

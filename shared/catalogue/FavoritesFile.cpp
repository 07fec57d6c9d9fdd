/*
 * Reads and writes the favourites tree file. ParseFavorites decodes the bytes with the platform
 * ANSI code page and turns each non-blank line into a depth and a text, and FormatFavorites does
 * the reverse. LoadFavoritesFile wraps the parse with file errors, keeps an ".err" copy of a file
 * it could not take whole, and builds the Japanese message the user sees. SaveFavoritesFile writes
 * the file and then its ".bak".
 */
#include "shared/catalogue/FavoritesFile.h"

#include "platform/AnsiQt.h"
#include "shared/records/BrixoRWFile.h"
#include "shared/text/BrixoError.h"

#include <QFile>
#include <QFileInfo>

namespace favorites {

namespace {

QString withExtension(const QString &path, const char *extension)
{
    const QFileInfo info(path);
    // Only the last suffix is replaced: "dir/BRIXOW_Tree.dat" becomes "dir/BRIXOW_Tree.err".
    return info.path() + u'/' + info.completeBaseName() + QLatin1String(extension);
}

QString loadFailed(const QString &path, const QString &why)
{
    // The message gives the path, the reason and where the file was copied before loading.
    return QStringLiteral("お気に入りを読み込めませんでした：") + path + QStringLiteral("\r\n") + why +
           QStringLiteral("\r\n読み込む前のファイルを ") + ErrorCopyPath(path) + QStringLiteral(" に保存しました。");
}

} // namespace

TFavoritesParse ParseFavorites(const QByteArray &bytes)
{
    TFavoritesParse parse;
    const QString text = platform::ansi::toUnicode(bytes);
    int lineNo = 0;
    // Starting at -1 means the first non-blank line must have depth 0.
    int previous = -1;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = QStringView(text).mid(start, end - start);
        ++lineNo;
        // CR LF, CR or LF.
        start = end;
        // One CR and then one LF are consumed, so "\r\n" ends one line. Empty lines still advance
        // lineNo, so BadLine counts them.
        if (start < text.size() && text[start] == u'\r')
            ++start;
        if (start < text.size() && text[start] == u'\n')
            ++start;
        int depth = 0;
        // A tab and a blank each add one level.
        while (depth < line.size() && (line[depth] == u'\t' || line[depth] == u' '))
            ++depth;
        // Blank-only lines are skipped without changing previous.
        if (depth == line.size())
            continue;
        // Example: depths 0, 1, 3 give BadLine 3, and the first two lines are kept. A line may be
        // any amount shallower than the one before it.
        if (depth > previous + 1) {
            parse.BadLine = lineNo;
            return parse;
        }
        parse.Lines.push_back({depth, line.mid(depth).toString()});
        previous = depth;
    }
    return parse;
}

QByteArray FormatFavorites(const std::vector<TFavoriteLine> &lines)
{
    QByteArray out;
    for (const TFavoriteLine &line : lines) {
        out += QByteArray(line.Depth, '\t');
        out += platform::ansi::fromUnicode(line.Text);
        out += "\r\n";
    }
    return out;
}

QString ErrorCopyPath(const QString &path)
{
    return withExtension(path, ".err");
}

TFavoritesLoad LoadFavoritesFile(const QString &path)
{
    TFavoritesLoad load;
    QFile file(path);
    // A missing file is no error: Error stays empty.
    if (!file.exists()) {
        load.Missing = true;
        return load;
    }
    QString why;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // If the read fails, why stays empty and the file's errorString is used below. A depth
        // fault keeps the lines parsed so far and names the line number.
        if (file.error() == QFileDevice::NoError) {
            TFavoritesParse parse = ParseFavorites(bytes);
            load.Lines = std::move(parse.Lines);
            if (parse.BadLine == 0)
                return load;
            why = QStringLiteral("%1行目の階層が正しくありません。").arg(parse.BadLine);
        }
    }
    if (why.isEmpty())
        why = file.errorString();
    // If the ".err" copy itself fails, the message carries the copy's error instead of naming a
    // saved copy.
    try {
        brixo::copyFileSafely(path, ErrorCopyPath(path));
        load.Error = loadFailed(path, why);
    } catch (const std::exception &e) {
        load.Error = QStringLiteral("お気に入りを読み込めませんでした：") + path + QStringLiteral("\r\n") + why +
                     QStringLiteral("\r\n") + ErrorMessageOf(e);
    }
    return load;
}

void SaveFavoritesFile(const QString &path, const std::vector<TFavoriteLine> &lines)
{
    const QByteArray bytes = FormatFavorites(lines);
    try {
        // The main file is written first; if it throws, the ".bak" is not touched. Any
        // std::exception is rethrown as TBrixoError with its message text.
        brixo::writeFileSafely(path, bytes);
        brixo::writeFileSafely(withExtension(path, ".bak"), bytes);
    } catch (const std::exception &e) {
        throw TBrixoError(ErrorMessageOf(e));
    }
}

} // namespace favorites

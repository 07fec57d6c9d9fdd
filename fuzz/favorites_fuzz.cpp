// Any bytes as the favourites tree file: the lines read keep the tree's
// shape, what is written from them reads back the same, and a file that
// stops at a faulty line is kept whole as its ".err" copy, with the error
// naming it; a file read whole leaves no copy.
#include "fuzz/FuzzSupport.h"
#include "platform/AnsiQt.h"
#include "shared/catalogue/FavoritesFile.h"

namespace {

bool sameText(const QString &text)
{
    return platform::ansi::toUnicode(platform::ansi::fromUnicode(text)) == text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace favorites;
    const QByteArray bytes = fuzzsupport::bytesOf(data, size);
    const TFavoritesParse parse = ParseFavorites(bytes);
    int previous = -1;
    for (const TFavoriteLine &line : parse.Lines) {
        if (line.Depth > previous + 1 || line.Text.isEmpty() || line.Text.front() == u'\t' ||
            line.Text.front() == u' ' || line.Text.contains(u'\r') || line.Text.contains(u'\n'))
            __builtin_trap();
        previous = line.Depth;
    }

    const TFavoritesParse again = ParseFavorites(FormatFavorites(parse.Lines));
    if (again.BadLine != 0 || again.Lines.size() != parse.Lines.size())
        __builtin_trap();
    for (std::size_t i = 0; i < parse.Lines.size(); ++i) {
        const TFavoriteLine &a = parse.Lines[i], &b = again.Lines[i];
        if (a.Depth != b.Depth || (sameText(a.Text) && a.Text != b.Text))
            __builtin_trap();
    }

    const QString path = fuzzsupport::runFolder() + QStringLiteral("/BRIXOW_Tree.dat");
    const QString copy = ErrorCopyPath(path);
    QFile::remove(copy);
    fuzzsupport::writeFile(path, bytes);
    const TFavoritesLoad load = LoadFavoritesFile(path);
    if (load.Missing || load.Lines != parse.Lines)
        __builtin_trap();
    if (parse.BadLine == 0) {
        if (!load.Error.isEmpty() || QFile::exists(copy))
            __builtin_trap();
    } else {
        QFile kept(copy);
        if (!load.Error.contains(copy) || !kept.open(QIODevice::ReadOnly) || kept.readAll() != bytes)
            __builtin_trap();
    }
    return 0;
}

/*
 * Builds the HTML and the hidden state of the catalogue grid's cells and finds the pictures they
 * show. A product cell's state packs its selected index and its entries into one text that
 * ParseProductState reads back, and SelectedCode uses that to give the code the links of a cell
 * act on. TCellPaths turns relative names into file URLs under the document folder and checks,
 * through a cached folder listing, whether a picture exists; otherwise it falls back to
 * "no_data.jpg". The cellhtml helpers build the tags that ProductCell and GroupCell put together.
 */
#include "main/catalogue/PartsDispCells.h"

#include "platform/FileStamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace partscells {

QString CellText(const TGridCell &cell)
{
    return QStringLiteral("<Z>") + cell.State + QStringLiteral("</Z>") + cell.Html;
}

// "<Z>" is three characters, so the state starts at index 3; for "<Z>0;1;A;0</Z>…" end is 10 and
// mid(3, 7) gives "0;1;A;0". A text with no "</Z>" (or one too early) gives an empty state.
QString GetHiddenState(const QString &cellText)
{
    const qsizetype end = cellText.indexOf(QStringLiteral("</Z>"));
    if (end < 3)
        return QString();
    return cellText.mid(3, end - 3);
}

// The count and the entries follow the selected index; for Selected 1 with (A,0) and (B,3) the
// result is "1;2;A;0,B;3". No entries give "0;0;".
QString EncodeProductState(const TProductState &state)
{
    QStringList entries;
    for (const auto &[code, icon] : state.Entries)
        entries << code + u';' + icon;
    return QString::number(state.Selected) + u';' + QString::number(state.Entries.size()) + u';' + entries.join(u',');
}

// The first two ';' split off the selected index and the count, and both must be integers, with
// the count not negative. The rest is split on ',' and each entry on its first ';' only, so an
// icon keeps any later ';'. An entry with no ';' becomes a code with an empty icon. The count is
// not checked against the number of entries.
std::optional<TProductState> ParseProductState(const QString &state)
{
    const qsizetype a = state.indexOf(u';');
    const qsizetype b = a < 0 ? -1 : state.indexOf(u';', a + 1);
    if (b < 0)
        return std::nullopt;
    bool ok1 = false, ok2 = false;
    TProductState s;
    s.Selected = state.left(a).toInt(&ok1);
    const int count = state.mid(a + 1, b - a - 1).toInt(&ok2);
    if (!ok1 || !ok2 || count < 0)
        return std::nullopt;
    const QString rest = state.mid(b + 1);
    if (!rest.isEmpty())
        for (const QString &entry : rest.split(u',')) {
            const qsizetype semi = entry.indexOf(u';');
            if (semi < 0)
                s.Entries.emplace_back(entry, QString());
            else
                s.Entries.emplace_back(entry.left(semi), entry.mid(semi + 1));
        }
    return s;
}

QString SelectedCode(const QString &state)
{
    const std::optional<TProductState> s = ParseProductState(state);
    // An unparsable state or a selection outside the entries (a group id, say, or "0;0;") gives an
    // empty code.
    if (!s || s->Selected < 0 || s->Selected >= int(s->Entries.size()))
        return QString();
    return s->Entries[size_t(s->Selected)].first;
}

} // namespace partscells

bool IsSafeFileName(const QString &name)
{
    // Rejects empty names, both kinds of slash and "..", so the name cannot leave the folder it is
    // appended to.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QStringLiteral(".."));
}

QString TCellPaths::Url(const QString &relative) const
{
    // The folder URL is made on the first call and kept, so DocFolder must be set before any Url
    // call.
    if (folderUrl_.isEmpty())
        folderUrl_ = QUrl::fromLocalFile(DocFolder).toString(QUrl::FullyEncoded);
    // Most names need no escaping: they skip the byte round trip.
    const bool plain = std::all_of(relative.cbegin(), relative.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
               c == u'.' || c == u'_' || c == u'~' || c == u'/';
    });
    if (plain)
        return folderUrl_ + relative;
    // '/' is left unencoded so the subfolders stay separate; "photo/AB 1.jpg" becomes
    // "photo/AB%201.jpg".
    return folderUrl_ + QString::fromLatin1(QUrl::toPercentEncoding(relative, "/"));
}

bool TCellPaths::Exists(const QString &folder, const QString &name) const
{
    // The picture folders' listings are kept while a folder stays as it was,
    // so that a page asks the file system once per folder, not per picture.
    struct Listing {
        platform::FileStamp stamp;
        QSet<QString> names;
    };
    // Shared by every TCellPaths object and keyed by the full folder path.
    static QHash<QString, Listing> listings;
    const QString path = DocFolder + folder;
    auto it = listings.find(path);
    // Each object stamps a folder once; its later calls trust the cached listing. A listing is
    // read again only when the stamp differs.
    if (!checked_.contains(path)) {
        checked_ << path;
        const platform::FileStamp stamp = platform::stampOf(QFile::encodeName(path));
        if (it == listings.end() || !(it->stamp == stamp)) {
            Listing listing{stamp, {}};
            for (const QString &entry : QDir(path).entryList(QDir::Files))
                listing.names.insert(entry);
            // The whole cache is dropped once it holds more than 64 folders, before the new
            // listing goes in.
            if (listings.size() > 64)
                listings.clear();
            it = listings.insert(path, listing);
        }
    }
    return it != listings.end() && it->names.contains(name);
}

QString TCellPaths::ProductPicture(const QString &code) const
{
    if (IsSafeFileName(code)) {
        const QString name = code + QStringLiteral(".jpg");
        // A drawing is used only when drawings are chosen and one exists; otherwise the photo, and
        // then "no_data.jpg".
        if (Drawing && Exists(QStringLiteral("draw/"), name))
            return Url(QStringLiteral("draw/") + name);
        if (Exists(QStringLiteral("photo/"), name))
            return Url(QStringLiteral("photo/") + name);
    }
    return Url(QStringLiteral("no_data.jpg"));
}

QString TCellPaths::GroupPicture(const QString &groupId) const
{
    const QString name = groupId + QStringLiteral(".jpg");
    if (IsSafeFileName(groupId) && Exists(QStringLiteral("group/"), name))
        return Url(QStringLiteral("group/") + name);
    return Url(QStringLiteral("no_data.jpg"));
}

QString TCellPaths::EventIcon(const QString &icon) const
{
    // "0" and empty mean no icon; icon "3" gives "img/evt_icon3.jpg".
    if (icon.isEmpty() || icon == QStringLiteral("0") || !IsSafeFileName(icon))
        return QString();
    return Url(QStringLiteral("img/evt_icon") + icon + QStringLiteral(".jpg"));
}

namespace {

// The line drawn above and below the "ナビCode" heading of a product cell.
const QString kRule = QStringLiteral("―――――――――――――");

} // namespace

namespace cellhtml {

QString esc(const QString &text)
{
    // Most texts hold nothing to escape: they are kept as they are.
    for (QChar c : text)
        if (c == u'<' || c == u'>' || c == u'&' || c == u'"')
            return text.toHtmlEscaped();
    return text;
}

// The tags are appended into one string each: a result grid builds
// hundreds of them per search.
QString img(const QString &url, int size, const char *extra)
{
    const QString src = esc(url);
    QString tag;
    tag.reserve(src.size() + 48);
    tag.append(QLatin1String("<IMG src=\"")).append(src).append(u'"');
    if (size > 0) {
        const QString n = QString::number(size);
        tag.append(QLatin1String(" width=\"")).append(n).append(QLatin1String("\" height=\"")).append(n).append(u'"');
    }
    // extra goes in as it is, unescaped, after the size attributes.
    return tag.append(QLatin1String(extra)).append(u'>');
}

// Only href and title are escaped; inner is put in as it is, so callers pass HTML that is already
// built or escaped.
QString anchor(const QString &href, const QString &inner, const QString &title)
{
    const QString ref = esc(href);
    const QString tip = title.isEmpty() ? QString() : esc(title);
    QString tag;
    tag.reserve(ref.size() + tip.size() + inner.size() + 32);
    tag.append(QLatin1String("<A href=\"")).append(ref).append(u'"');
    if (!title.isEmpty())
        tag.append(QLatin1String(" title=\"")).append(tip).append(u'"');
    return tag.append(u'>').append(inner).append(QLatin1String("</A>"));
}

QString centred(const QString &inner)
{
    QString tag;
    tag.reserve(inner.size() + 24);
    return tag.append(QLatin1String("<P align=\"center\">")).append(inner).append(QLatin1String("</P>"));
}

} // namespace cellhtml

TGridCell ProductCell(const TProductCell &cell, const TCellPaths &paths)
{
    using cellhtml::anchor, cellhtml::centred, cellhtml::esc, cellhtml::img;
    TGridCell out;
    out.Row = cell.Row;
    out.Col = cell.Col;
    // A selection out of range is clamped to the entries: Selected 5 with three entries becomes 2,
    // -1 becomes 0. An empty cell gets state "0;0;" and no HTML.
    const int selected = cell.Entries.empty() ? 0 : std::clamp(cell.Selected, 0, int(cell.Entries.size()) - 1);
    partscells::TProductState state;
    state.Selected = selected;
    for (const TCellEntry &e : cell.Entries)
        state.Entries.emplace_back(e.Code, e.Icon);
    out.State = partscells::EncodeProductState(state);
    if (cell.Entries.empty())
        return out;
    const TCellEntry &chosen = cell.Entries[size_t(selected)];
    const QString icon = paths.EventIcon(chosen.Icon);
    QString picture = icon.isEmpty() ? QString() : img(icon);
    // The picture link carries kToggleAnchor, which the controller reads as the photo and drawing
    // switch; PictureCode is its hint.
    picture += anchor(QString::fromUtf8(partscells::kToggleAnchor), img(paths.ProductPicture(cell.PictureCode), 100),
                      cell.PictureCode);
    // The spacer is added only when an event icon is shown before the picture.
    if (!icon.isEmpty())
        picture += img(paths.Url(QStringLiteral("img/spacer.bmp")));
    QString html;
    html.reserve(2048);
    html += centred(esc(cell.Title)) + centred(picture);
    if (!cell.Multi) {
        QString code = QStringLiteral("<B>") + esc(chosen.Code) + QStringLiteral("</B>");
        if (!chosen.Note.isEmpty())
            code += QStringLiteral(" （") + esc(chosen.Note) + QStringLiteral("）");
        html += centred(kRule + QStringLiteral("<BR>ナビCode<BR>") + kRule + QStringLiteral("<BR>") + code);
    } else {
        html += centred(kRule + QStringLiteral("<BR>ナビCode （スペック）<BR>") + kRule);
        // Each entry links to kSelectAnchor plus its index, for example "クリックして選択2"; the selected
        // one is marked by a red dot, the others by a full-width space.
        for (int n = 0; n < int(cell.Entries.size()); ++n) {
            const TCellEntry &e = cell.Entries[size_t(n)];
            const QString marker =
                n == selected ? QStringLiteral("<FONT color=\"red\"> ● </FONT>") : QStringLiteral("　");
            html += QStringLiteral("<P align=\"left\">") + marker +
                    anchor(QString::fromUtf8(partscells::kSelectAnchor) + QString::number(n),
                           QStringLiteral("<B>") + esc(e.Code) + QStringLiteral("</B>"), e.Code) +
                    (e.Note.isEmpty() ? QString() : u' ' + esc(e.Note)) + QStringLiteral("</P>");
        }
    }
    // Each button links to a three-character prefix plus the chosen code; the controller
    // dispatches on that prefix and takes the code from the cell's state.
    const auto button = [&](const char *prefix, const char *picture) {
        return anchor(QLatin1String(prefix) + chosen.Code, img(paths.Url(QLatin1String(picture))));
    };
    html += centred(button("CT:", "img/btn_catalog.jpg") + button("YN:", "img/btn_price.jpg"));
    html += centred(button("DE:", "img/btn_sekkei.jpg"));
    html += centred(button("FV:", "img/btn_favorite.jpg"));
    out.Html = html;
    return out;
}

TGridCell GroupCell(int col, const QString &groupId, const QString &name, bool marked, const TCellPaths &paths)
{
    using cellhtml::anchor, cellhtml::esc, cellhtml::img;
    TGridCell out;
    out.Row = 0;
    out.Col = col;
    // A group cell's state is its bare group id, not a product state, so SelectedCode gives
    // nothing for it.
    out.State = groupId;
    const QString mark = marked ? QStringLiteral(" ● ") : QStringLiteral(" ○ ");
    // Both the mark with the name and the picture link to the group id.
    out.Html = anchor(groupId, mark + esc(name), name) + QStringLiteral("　") +
               anchor(groupId, img(paths.GroupPicture(groupId), 100, " align=\"middle\""));
    return out;
}

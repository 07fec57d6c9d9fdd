/*
 * Loads the navigator's INI tables into row vectors, building lookup indexes alongside. TKeyedRows
 * reads a section's keys in order, and TCountedRows reads the numbered rows 1 to CNT. Each table
 * class fills its rows in its constructor and then derives page indexes or first-run ranges.
 * OpenPartsTables opens the five files of a folder through the shared cache.
 */
#include "shared/catalogue/PartsTables.h"

#include "platform/IniFile.h"
#include "shared/catalogue/SharedTable.h"
#include "shared/pages/PageAnswers.h"
#include "shared/text/CommText.h"

#include <QFileInfo>

namespace partstables {

namespace {

QString folded(const QString &key)
{
    // Case folding gives the case-insensitive lookups of Find.
    return key.toCaseFolded();
}

TTableRow makeRow(const QString &key, const QString &value)
{
    return TTableRow{key, value, pageanswers::SplitCommaText(value)};
}

// The runs of equal first keys: the first run of each key counts.
template <class KeyOf>
QHash<QString, std::pair<qsizetype, qsizetype>> firstRuns(const std::vector<TTableRow> &rows, KeyOf keyOf)
{
    QHash<QString, std::pair<qsizetype, qsizetype>> runs;
    qsizetype i = 0;
    const qsizetype n = qsizetype(rows.size());
    while (i < n) {
        const QString key = keyOf(rows[size_t(i)]);
        // Rows A, A, B, A give A = {0, 2} and B = {2, 1}. The later run of A at row 3 is ignored.
        qsizetype j = i + 1;
        while (j < n && keyOf(rows[size_t(j)]) == key)
            ++j;
        if (!runs.contains(key))
            runs.insert(key, {i, j - i});
        i = j;
    }
    return runs;
}

} // namespace

const TTableRow *TKeyedRows::Find(const QString &key) const
{
    const auto it = index_.constFind(folded(key));
    // Positions are stored instead of pointers, so growth of Rows leaves the index valid.
    return it == index_.constEnd() ? nullptr : &Rows[size_t(*it)];
}

void TKeyedRows::Load(const QString &fileName, const QString &section)
{
    const platform::IniFile ini(fileName);
    const QStringList keys = ini.readSection(section);
    Rows.reserve(size_t(keys.size()));
    for (const QString &key : keys) {
        // Empty key names are skipped and get neither a row nor an index entry.
        if (key.isEmpty())
            continue;
        Rows.push_back(makeRow(key, ini.readString(section, key, QString())));
        // insert replaces an existing entry, so among keys equal after folding Find returns the
        // last loaded one. Load appends and does not clear earlier rows.
        index_.insert(folded(key), qsizetype(Rows.size()) - 1);
    }
}

void TCountedRows::Load(const QString &fileName, const QString &section)
{
    const platform::IniFile ini(fileName);
    const int count = ini.readInteger(section, QStringLiteral("CNT"), 0);
    // A missing or negative CNT gives no rows. The clamp keeps reserve from receiving a huge size.
    Rows.reserve(size_t(std::max(count, 0)));
    for (int n = 1; n <= count; ++n) {
        const QString key = QString::number(n);
        Rows.push_back(makeRow(key, ini.readString(section, key, QString())));
    }
}

TPartsIndexTable::TPartsIndexTable(const QString &fileName) : Exists(QFileInfo(fileName).isFile())
{
    if (Exists)
        Index.Load(fileName, QStringLiteral("BUNRUI_INDEX"));
}

TPartsPageTable::TPartsPageTable(const QString &fileName) : Exists(QFileInfo(fileName).isFile())
{
    if (!Exists)
        return;
    TCountedRows rows;
    rows.Load(fileName, QStringLiteral("PAGE_NAME"));
    Pages.reserve(rows.Rows.size());
    for (TTableRow &row : rows.Rows) {
        TPageRow page;
        // The split works on a copy, because the row is moved into the page afterwards.
        QString rest = row.Value;
        const QString comma = QStringLiteral(",");
        SplitFirst(rest, comma, page.Page);
        SplitFirst(rest, comma, page.Category);
        SplitFirst(rest, comma, page.Name);
        page.Row = std::move(row);
        // The position is taken before push_back, so it is the index the page is about to get.
        byPage_[page.Page].push_back(qsizetype(Pages.size()));
        Pages.push_back(std::move(page));
    }
}

const TPageRow *TPartsPageTable::FindPage(const QString &page) const
{
    // The index keys keep their quotes, so the bare page is wrapped in them first.
    const std::vector<qsizetype> &rows = RowsOfQuotedPage(u'"' + page + u'"');
    return rows.empty() ? nullptr : &Pages[size_t(rows.front())];
}

const std::vector<qsizetype> &TPartsPageTable::RowsOfQuotedPage(const QString &quotedPage) const
{
    // A static empty vector lets the method return a reference even when the page is missing.
    static const std::vector<qsizetype> none;
    const auto it = byPage_.constFind(quotedPage);
    return it == byPage_.constEnd() ? none : *it;
}

TPartsNaviTable::TPartsNaviTable(const QString &fileName) : Exists(QFileInfo(fileName).isFile())
{
    if (!Exists)
        return;
    Navi.Load(fileName, QStringLiteral("NAVICODE"));
    // Runs are keyed by the first column as stored, so unlike Find this lookup depends on letter
    // case.
    runs_ = firstRuns(Navi.Rows, [](const TTableRow &r) { return r.Column(0); });
}

std::pair<qsizetype, qsizetype> TPartsNaviTable::Run(const QString &page) const
{
    // A page with no rows gives count 0.
    return runs_.value(page, {0, 0});
}

TPartsGroupTable::TPartsGroupTable(const QString &fileName) : Exists(QFileInfo(fileName).isFile())
{
    if (Exists)
        Groups.Load(fileName, QStringLiteral("GROUP"));
}

TPartsMatrixTable::TPartsMatrixTable(const QString &fileName) : Exists(QFileInfo(fileName).isFile())
{
    if (!Exists)
        return;
    Labels.Load(fileName, QStringLiteral("MATRIX"));
    runs_ = firstRuns(Labels.Rows, [](const TTableRow &r) { return r.Column(0); });
}

std::pair<qsizetype, qsizetype> TPartsMatrixTable::Run(const QString &matrixId) const
{
    return runs_.value(matrixId, {0, 0});
}

TPartsTables OpenPartsTables(const QString &brixodbFolder)
{
    // Each file name is joined to the folder with "/". A missing file still yields a table, whose
    // Exists is false.
    const auto path = [&](const char *name) { return brixodbFolder + u'/' + QLatin1String(name); };
    return TPartsTables{OpenSharedTable<TPartsIndexTable>(path(kIndexTable)),
                        OpenSharedTable<TPartsPageTable>(path(kPageTable)),
                        OpenSharedTable<TPartsNaviTable>(path(kNaviTable)),
                        OpenSharedTable<TPartsGroupTable>(path(kGroupTable)),
                        OpenSharedTable<TPartsMatrixTable>(path(kMatrixTable))};
}

} // namespace partstables

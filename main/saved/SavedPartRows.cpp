/*
 * Builds the rows of the saved-parts lists from part files. PartFilesOf lists a folder's ".nvf"
 * files, ReadPartImage reads each one into a record of its own, and MakePartRow turns that file's
 * first part into a caption plus kSubItemCount texts. ReadPartRows runs these in turn and keeps
 * only each file's first part. The column table, the status caption and colour, and the
 * case-folding comparison used by CompareRows and SortRows all read these same texts, so column n
 * of kColumns must show sub-item n - 1.
 */
#include "main/saved/SavedPartRows.h"

#include "platform/Formats.h"
#include "shared/records/BrixoNVF.h"
#include "shared/text/CommDates.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace savedparts {

namespace {

// Entry n is the column that ColumnText fills from sub-item n - 1, with entry 0 being the status
// caption; DefaultColumnWidths returns these widths in this order.
constexpr std::array<TColumnSpec, kColumnCount> kColumns{{
    {"規格", 40, TColumnSpec::Left},
    {"ノヴァリ発注型式　（B1-・・・型式の短縮前型式は「内部コード」欄参照）", 200, TColumnSpec::Left},
    {"桁数", 38, TColumnSpec::Right},
    {"ﾅﾋﾞCode", 60, TColumnSpec::Left},
    {"ノヴァリ商品名", 100, TColumnSpec::Left},
    {"お客様図番", 150, TColumnSpec::Left},
    {"お客様部品名称", 150, TColumnSpec::Left},
    {"価格計算", 40, TColumnSpec::Center},
    {"作成日時", 66, TColumnSpec::Left},
    {"更新日時", 66, TColumnSpec::Left},
    {"内部コード", 100, TColumnSpec::Left},
    {"備考", 200, TColumnSpec::Left},
}};

// SortMarkedCaption strips and prepends these marks, so a caption that itself contains one of them
// loses it the first time it is re-marked.
const QString kAscending = QStringLiteral("▲");
const QString kDescending = QStringLiteral("▼");

// A flag byte as one character; a zero byte as none.
QString flagText(const brixo::Byte &flag)
{
    // The byte is taken as Latin-1, so a byte above 0x7F becomes the Latin-1 character of that
    // value. A zero byte gives an empty text, which TSavedPartRow::Status later reads back as
    // '\0'.
    return flag.get() ? QString(QChar::fromLatin1(flag.ch())) : QString();
}

// ASCII letters compare in either case equal; everything else by its code.
int compareText(const QString &a, const QString &b)
{
    // Only a..z are folded, to A..Z; every other character, full-width and kana included, compares
    // by its UTF-16 unit. For example "abc" equals "ABC", and "aB" sorts before "a_" because 'B'
    // (0x42) is below '_' (0x5F).
    const auto fold = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= u'a' && u <= u'z' ? char16_t(u - u'a' + u'A') : u;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = fold(a[i]), y = fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter one sorts first, so "AB" comes before
    // "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

const std::array<TColumnSpec, kColumnCount> &Columns()
{
    return kColumns;
}

std::vector<int> DefaultColumnWidths()
{
    std::vector<int> widths;
    for (const TColumnSpec &c : kColumns)
        widths.push_back(c.Width);
    return widths;
}

QString StatusCaption(char checkstatus)
{
    // '1' and '3' both give "内", and '2' and '4' both give "外". Any other value, including the
    // '\0' read from an empty flag, gives "？".
    switch (checkstatus) {
    case '0':
        return QStringLiteral("未");
    case '1':
    case '3':
        return QStringLiteral("内");
    case '2':
    case '4':
        return QStringLiteral("外");
    default:
        return QStringLiteral("？");
    }
}

std::optional<QColor> RowColor(char checkstatus, const QString &caption)
{
    // The status is tested before the caption, so a status-'2' row is yellow whatever its caption
    // is. Statuses '1' and '3' give "内", which has no colour here.
    if (checkstatus == '2')
        return QColor(Qt::yellow);
    if (checkstatus == '4')
        return QColor(Qt::cyan);
    if (caption == QStringLiteral("未"))
        return QColor(Qt::red);
    if (caption == QStringLiteral("？"))
        return QColor(Qt::gray);
    return std::nullopt;
}

char TSavedPartRow::Status() const
{
    // Reads the raw flag stored in the kStatus sub-item, not the caption. Only the first UTF-16
    // unit is kept, narrowed to char.
    const QString status = SubItems.value(kStatus);
    return status.isEmpty() ? '\0' : char(status.at(0).unicode());
}

QString TSavedPartRow::ColumnText(int column) const
{
    // QStringList::value gives an empty text for any index it does not hold, so a column past 11
    // reads as empty instead of failing.
    return column == 0 ? Caption : SubItems.value(column - 1);
}

TSavedPartRow MakePartRow(const QString &path, const brixo::OrunPartsRecord &part)
{
    TSavedPartRow row;
    row.Caption = StatusCaption(part.checkstatus.ch());
    QStringList &s = row.SubItems;
    // All 63 slots are filled first, so slots 11 to 13 and any slot not written below stay empty.
    for (int i = 0; i < kSubItemCount; ++i)
        s << QString();
    const QString shortCode = part.NaviTanCode.text();
    // A short code, when present, takes the order-code column: "B1-X" shows there with length 4.
    // When the short code is empty, sinacd is shown instead. The length counts UTF-16 units, not
    // CP932 bytes.
    s[kOrderCode] = shortCode.isEmpty() ? part.sinacd.text() : shortCode;
    s[kCodeLength] = QString::number(s[kOrderCode].size());
    s[kNaviCode] = part.navicode.text();
    s[kPartName] = part.partsname.text();
    s[kUserCode] = part.USER_SINACD.text();
    s[kUserName] = part.USER_SINANM.text();
    s[kPriced] = part.ERNO.empty() ? QStringLiteral("未") : QStringLiteral("済");
    s[kCreated] = FormatStampSeconds(part.CreatedStamp.text());
    s[kUpdated] = FormatStampSeconds(part.UpdatedStamp.text());
    s[kCatalogCode] = part.catalogcd.text();
    s[kMemo] = part.MEMO.text();
    // Tier i (0 to 4) puts its minimum, maximum, price, delivery days and memo in slots 14 + 5i to
    // 18 + 5i, and its cost, status flag and supplier in slots 40 + 3i to 42 + 3i. For example,
    // tier 3 (i = 2) uses slots 24 to 28 and 46 to 48.
    for (int i = 0; i < 5; ++i) {
        const brixo::TPriceTier &tier = part.PriceTiers[i];
        s[kFirstTier + 5 * i] = QString::number(tier.NUMMIN.get());
        s[kFirstTier + 5 * i + 1] = QString::number(tier.NUMMAX.get());
        s[kFirstTier + 5 * i + 2] = QString::number(tier.URI.get());
        s[kFirstTier + 5 * i + 3] = QString::number(tier.NOUKI.get());
        s[kFirstTier + 5 * i + 4] = tier.TierMemo.text();
        s[kFirstTierCost + 3 * i] = QString::number(tier.SITANKA.get());
        s[kFirstTierCost + 3 * i + 1] = flagText(tier.TierStatus);
        s[kFirstTierCost + 3 * i + 2] = tier.SIIRECD.text();
    }
    s[kErrorText] = part.ERRMES.text();
    s[kPath] = path;
    s[kPriceText] = MakePriceText(part);
    // The raw flag is stored here as well as turned into the caption, so Status() and RowColor can
    // read it back.
    s[kStatus] = flagText(part.checkstatus);
    s[kShortCode] = shortCode;
    s[kMemoAgain] = part.MEMO.text();
    s[kCatalogAgain] = part.catalogcd.text();
    s[kStock] = part.STOK_V3.text();
    s[kNbkFlag] = flagText(part.NBK_FLG);
    return row;
}

QString MakePriceText(const brixo::OrunPartsRecord &part)
{
    QString text;
    // A tier whose lower quantity is 0 is skipped, but the tiers after it are still printed, so a
    // gap does not end the list. The heading comes before the first printed tier only, and lines
    // are joined by CRLF with no trailing break.
    for (int i = 0; i < 5; ++i) {
        const brixo::TPriceTier &tier = part.PriceTiers[i];
        if (tier.NUMMIN.get() == 0)
            continue;
        text += text.isEmpty() ? QStringLiteral("■単価及び実働出荷日：表示金額は消費税含まず\r\n") : QStringLiteral("\r\n");
        // Both quantities are right-aligned in 5 characters, the formatted price in 7 and the days
        // in 2. For example, a minimum of 1 appears as "    1".
        text += QStringLiteral("[%1～%2個]  単価%3 　(実働%4日目出荷)")
                    .arg(tier.NUMMIN.get(), 5)
                    .arg(tier.NUMMAX.get(), 5)
                    .arg(platform::FormatInteger(QStringLiteral("#,##0"), tier.URI.get()), 7)
                    .arg(tier.NOUKI.get(), 2);
    }
    return text;
}

int CompareRows(const TSavedPartRow &a, const TSavedPartRow &b, int column)
{
    return compareText(a.ColumnText(column), b.ColumnText(column));
}

void SortRows(std::vector<TSavedPartRow> &rows, int column, bool ascending)
{
    // stable_sort keeps equal rows in their previous order. Descending uses c > 0 rather than
    // reversing the result, so ties keep their order in both directions.
    std::stable_sort(rows.begin(), rows.end(), [column, ascending](const TSavedPartRow &a, const TSavedPartRow &b) {
        const int c = CompareRows(a, b, column);
        return ascending ? c < 0 : c > 0;
    });
}

QString SortMarkedCaption(const QString &caption, bool sorted, bool ascending)
{
    QString plain = caption;
    // Every occurrence of both marks is removed first, so marking an already marked caption again
    // does not stack marks.
    plain.remove(kAscending).remove(kDescending);
    if (!sorted)
        return plain;
    return (ascending ? kAscending : kDescending) + plain;
}

QStringList PartFilesOf(const QString &folder)
{
    QStringList files;
    const QDir dir(folder);
    // An empty folder returns no files, because a QDir built from an empty path would stand for
    // the current directory.
    if (folder.isEmpty() || !dir.exists())
        return files;
    // QDir::Files leaves out directories. suffix() is the text after the last dot, so "a.b.NVF" is
    // listed.
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files, QDir::Name))
        if (info.suffix().compare(QLatin1String("nvf"), Qt::CaseInsensitive) == 0)
            files << info.filePath();
    return files;
}

bool ReadPartImage(const brixo::PartFileEnv &env, const QString &path, brixo::TOrunFILE &image, QString *errorText)
{
    const QFileInfo info(path);
    // This is the same suffix test as PartFilesOf, so a path given directly is held to the list's
    // rule.
    if (!info.isFile() || info.suffix().compare(QLatin1String("nvf"), Qt::CaseInsensitive) != 0)
        return false;
    // Read straight into a record of its own (as LoadFromFile reads, without
    // its dialog folders and the copy out of the reader's image).
    brixo::TBrixoNVF nvf(env);
    brixo::TOrunFILE read;
    // A file that reads but holds no parts also fails, so every image returned has Parts.front().
    if (nvf.ReadFile(path, read) != brixo::kPartFileRead || read.Parts.empty()) {
        if (errorText)
            *errorText = nvf.ErrorText;
        return false;
    }
    brixo::completeNaviCode(read);
    // The image is moved out only after a successful read, so a failure leaves the caller's image
    // as it was.
    image = std::move(read);
    return true;
}

TPartListing ReadPartRows(const brixo::PartFileEnv &env, const QString &folder)
{
    TPartListing listing;
    const QStringList files = PartFilesOf(folder);
    // Found counts every file listed, so Found minus the number of rows is the number of files
    // that failed to read.
    listing.Found = int(files.size());
    // The first parts are kept in one block while the files are read, and
    // the rows made after: the reads then reuse the same memory file after
    // file instead of growing the heap past the rows made in between.
    std::vector<std::pair<QString, brixo::OrunPartsRecord>> parts;
    parts.reserve(std::size_t(files.size()));
    for (const QString &path : files) {
        brixo::TOrunFILE image;
        // Only the first part is copied, and the rest of the image is destroyed at the end of each
        // loop.
        if (ReadPartImage(env, path, image))
            parts.emplace_back(path, image.Parts.front());
    }
    listing.Rows.reserve(parts.size());
    // The rows come out in the name order of PartFilesOf.
    for (const auto &[path, part] : parts)
        listing.Rows.push_back(MakePartRow(path, part));
    return listing;
}

} // namespace savedparts

/*
 * Fills a list sink with rows of the near-code table whose DATA keys match TypeCode under
 * MatchMode, and shows the hit count on a label. Search checks its inputs, empties the list, then
 * walks the keys in file order and keeps only rows of nine items. A local guard object restores
 * the label, closes the list update and clears the run flags on every way out. Stop only sets
 * StopRequested while a search runs, and the loop checks that flag between rows.
 */
#include "shared/catalogue/BrixoSerch.h"

#include "platform/IniFile.h"
#include "shared/catalogue/SharedTable.h"
#include "shared/pages/PageAnswers.h"
#include "shared/status/WorkStatus.h"

#include <QDir>
#include <QStringList>

namespace {

// The plain table as one parsed copy per file state.
class TNearlyCodeTable {
public:
    // Wrapped in a class so that OpenSharedTable can keep and share the parsed file.
    explicit TNearlyCodeTable(const QString &fileName) : ini(fileName) {}
    platform::IniFile ini;
};

const QString kNearlyDataSection = QStringLiteral("DATA");
// Nine items counting the key, which is put in front of the stored value.
constexpr int kNearlyRowItems = 9;

} // namespace

TBrixoSerch::TBrixoSerch(const QString &brixodbDir)
{
    QString dir = brixodbDir;
    if (dir.isEmpty() && WorkStatus)
        dir = WorkStatus->ExeDir + QStringLiteral("brixodb");
    // With no folder the path stays empty.
    if (!dir.isEmpty())
        tablePath_ = QDir(dir).filePath(QLatin1String(kTableName));
}

bool TBrixoSerch::matches(const QString &key) const
{
    // 0 matches a prefix, 1 any substring and 2 the whole key; any other mode matches nothing. For
    // example, TypeCode "AB" matches key "ABC" under 0 and 1 but not under 2.
    switch (MatchMode) {
    case 0:
        return key.startsWith(TypeCode);
    case 1:
        return key.contains(TypeCode);
    case 2:
        return key == TypeCode;
    default:
        return false;
    }
}

int TBrixoSerch::Search()
{
    // A pending stop makes the call return 0 with the list and the flag untouched.
    if (StopRequested)
        return 0;
    errorText_.clear();
    if (TypeCode.isEmpty()) {
        errorText_ = QStringLiteral("型式指定がありません");
        return 0;
    }
    if (!list_) {
        errorText_ = QStringLiteral("標示リストが指定されていません");
        return 0;
    }
    if (!label_) {
        errorText_ = QStringLiteral("標示ラベルが指定されていません");
        return 0;
    }
    const auto countText = [](int n) { return QStringLiteral("%1 件").arg(n); };
    list_->BeginUpdate();
    list_->Clear();
    list_->EndUpdate();
    label_->SetCaption(countText(0));
    HitCount = 0;

    running_ = true;
    // Its destructor runs on every exit below, including the break and an exception. It closes the
    // BeginUpdate that follows and resets StopRequested and running_.
    struct Finish {
        TBrixoSerch &s;
        const decltype(countText) &text;
        ~Finish()
        {
            s.label_->SetCaption(text(s.HitCount));
            s.list_->EndUpdate();
            s.StopRequested = false;
            s.running_ = false;
        }
    };
    list_->BeginUpdate();
    Finish finish{*this, countText};

    const auto table = OpenSharedTable<TNearlyCodeTable>(tablePath_);
    const QStringList keys = table->ini.readSection(kNearlyDataSection);
    for (const QString &key : keys) {
        if (StopRequested)
            break;
        if (key.isEmpty() || !matches(key))
            continue;
        // Item 0 of the split row is the key; the stored value supplies the other eight.
        const QString row = u'"' + key + QStringLiteral("\",") + table->ini.readString(kNearlyDataSection, key, QString());
        const QStringList items = pageanswers::SplitCommaText(row);
        if (items.size() != kNearlyRowItems || StopRequested)
            continue;
        // Item 4 goes in as the caption and the rest, other than the key, as sub-items.
        list_->AddItem(items[4], {items[1], items[2], items[3], items[5], items[6], items[7], items[8]});
        ++HitCount;
    }
    // Also set when a stop came before the first hit.
    if (HitCount == 0)
        errorText_ = QString::fromUtf8(kNoHit);
    return HitCount;
}

void TBrixoSerch::Stop()
{
    if (running_)
        StopRequested = true;
}

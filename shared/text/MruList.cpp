/*
 * Keeps a recent-entry list in one registry key. Items reads the values named "0" up to max_ - 1,
 * and Add rereads them, puts the new entry first, then rewrites that whole range.
 */
#include "shared/text/MruList.h"

#include "platform/Registry.h"
#include "shared/status/CommData.h"

TMruList::TMruList(platform::Registry *store, QString key, int maxItems)
    : store_(store), key_(std::move(key)), max_(maxItems)
{
}

QStringList TMruList::Items() const
{
    QStringList items;
    if (!store_ || !store_->openKeyReadOnly(key_))
        return items;
    for (int i = 0; i < max_; ++i) {
        const QString name = QString::number(i);
        // Missing names are skipped, so gaps in the numbering close up.
        if (store_->valueExists(name))
            items << store_->readString(name);
    }
    store_->closeKey();
    // Empty values are dropped as well.
    items.removeAll(QString());
    return items;
}

void TMruList::Add(const QString &entry)
{
    if (entry.isEmpty())
        return;
    QStringList items = Items();
    // Removing the entry before prepending moves an existing one to the front, e.g. [b, a, c] + a
    // → [a, b, c].
    items.removeAll(entry);
    items.prepend(entry);
    while (items.size() > max_)
        items.removeLast();
    // When the key cannot be opened for writing, nothing is stored.
    if (!store_ || !store_->openKey(key_, true))
        return;
    for (int i = 0; i < max_; ++i) {
        const QString name = QString::number(i);
        if (i < items.size())
            store_->writeString(name, items.at(i));
        else
            store_->deleteValue(name);
    }
    store_->closeKey();
}

QString MruListKey(const QString &section)
{
    // The section is joined to the data module's key with a backslash.
    return QString::fromLatin1(TCommDataM::kMruListKey) + u'\\' + section;
}

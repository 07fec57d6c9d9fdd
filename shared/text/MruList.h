#pragma once
// A recent-entry list kept in one key of a registry store: newest first, no
// entry twice, at most a fixed number of entries under the value names "0",
// "1", ... Without a store the list is empty and adding does nothing.
#include <QString>
#include <QStringList>

namespace platform {
class Registry;
}

class TMruList {
public:
    // Key: the full key of the list (e.g. the data module's recent-entries
    // key + "\" + the list's section).
    TMruList(platform::Registry *store, QString key, int maxItems);

    QStringList Items() const;
    // Puts the entry first; an empty entry is not kept.
    void Add(const QString &entry);

private:
    platform::Registry *store_;
    QString key_;
    int max_;
};

// The key of a list stored under the data module's recent-entries key.
QString MruListKey(const QString &section);

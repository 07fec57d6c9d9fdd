#pragma once
// The similar-product search as the similar-product window drives it: for
// the type code of another maker's part, the searcher lists the products of
// "BRIXO_NEARLY_CODE.ini" that match it in a list (one item per hit) and
// shows the hit count in a label. The window makes one searcher per search
// (NewSimilarSearch), sets it up, runs it and frees it.
#include <QString>
#include <QStringList>

#include <memory>

// The list a search fills.
class TSerchListSink {
public:
    virtual ~TSerchListSink() = default;
    // Around the clearing and around the adding of the hits.
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
    virtual void Clear() = 0;
    // One hit of a nine-item row: caption item 4, sub-items items 1, 2, 3, 5,
    // 6, 7 and 8 in that order.
    virtual void AddItem(const QString &caption, const QStringList &subItems) = 0;
};

// The label that shows the hit count ("%d 件").
class TSerchCountLabel {
public:
    virtual ~TSerchCountLabel() = default;
    virtual void SetCaption(const QString &caption) = 0;
};

class TSimilarSearch {
public:
    virtual ~TSimilarSearch() = default;
    // 0: the key begins with the type code, 1: contains it, 2: equals it.
    virtual void SetMatchMode(quint8 mode) = 0;
    virtual void SetTypeCode(const QString &typeCode) = 0;
    virtual void SetListView(TSerchListSink *list) = 0;
    virtual void SetCountLabel(TSerchCountLabel *label) = 0;
    // The number of hits; 0 with ErrorText set when nothing matched or the
    // set-up is incomplete.
    virtual int Search() = 0;
    // Asks a running search to stop.
    virtual void Stop() = 0;
    virtual QString ErrorText() const = 0;
};

// The program's searcher over the installed catalogue; none while the
// program has no similar-product search (its window stays closed).
std::unique_ptr<TSimilarSearch> NewSimilarSearch();

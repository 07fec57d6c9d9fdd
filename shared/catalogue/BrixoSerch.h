#pragma once
// The similar-product search over the plain table "BRIXO_NEARLY_CODE.ini":
// section DATA maps another maker's type to the rest of a nine-item row
// (index, page, product name, type, navi code, category, page or document,
// note); the hits go to a list sink and their count to a label.
#include "shared/catalogue/SimilarSearch.h"

#include <QString>

class TBrixoSerch : public TSimilarSearch {
public:
    static constexpr const char *kTableName = "BRIXO_NEARLY_CODE.ini";
    static constexpr const char *kNoHit =
        "ＴＹＰＥがないか、ブリクソの類似商品がありません。\r\n※ＴＹＰＥの先頭２～３文字で検索するとヒットしやすくなります。";

    // brixodbDir: the catalogue folder; empty: "brixodb" in the program
    // folder of the run-time status.
    explicit TBrixoSerch(const QString &brixodbDir = QString());

    bool StopRequested = false;
    int HitCount = 0;
    QString TypeCode;
    quint8 MatchMode = 0;

    void SetMatchMode(quint8 mode) override { MatchMode = mode; }
    void SetTypeCode(const QString &typeCode) override { TypeCode = typeCode; }
    void SetListView(TSerchListSink *list) override { list_ = list; }
    void SetCountLabel(TSerchCountLabel *label) override { label_ = label; }
    int Search() override;
    // The search runs to its end without yielding, so a stop can only meet
    // one from a handler inside it: with none running it returns at once
    // and leaves the flag clear.
    void Stop() override;
    QString ErrorText() const override { return errorText_; }

    const QString &TablePath() const { return tablePath_; }

private:
    bool matches(const QString &key) const;

    QString tablePath_;
    QString errorText_;
    TSerchListSink *list_ = nullptr;
    TSerchCountLabel *label_ = nullptr;
    bool running_ = false;
};

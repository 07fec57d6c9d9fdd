#pragma once
// Order codes of the older plate and sheet-metal catalogue rewritten as codes
// of today's catalogue. TBrixoConvert gives a code the parts design page
// takes ("STD_TO_BRIXO_DATA.ini"); TBrixoConvertEx gives a list of codes
// their current standard codes ("CNV_TO_10STD_DATA.ini"), with required
// parameters, excluded types, fixed replacements and range options. Both read
// the thickness notation from "QEX_TYPE_CHECK.ini".
//
// A DATA value is a code template: "PLA-SS400[W,W|L,L]" becomes
// "PLA-SS400-T9-W50-L100" for "RWA9-W50-L100". Inside "[...]" each "|" item
// is a parameter name or a formula, a comma and the output letters (";"
// between them); "{...}" and "<...>" ask for a navi-code configured code.
#include "shared/catalogue/BrixoCalcMan.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TEncMemIniFile;

namespace platform {
class UserInterface;
}

struct TConvList {
    QString Result; // "0" converted, "-1" failed
    QString Mode;   // "1" from the conversion screen
    QString SourceCode;
    QString ConvertedCode;
    QString Spare; // carried along untouched
    QString ErrorText;
};
using TConvListArray = std::vector<TConvList>;

class TBrixoConvert {
public:
    static constexpr const char *kStdTable = "STD_TO_BRIXO_DATA.ini";
    static constexpr const char *kTenStdTable = "CNV_TO_10STD_DATA.ini";
    static constexpr const char *kTypeCheckTable = "QEX_TYPE_CHECK.ini";

    // brixodbDir: the catalogue folder; empty: "brixodb" in the program
    // folder of the run-time status.
    explicit TBrixoConvert(const QString &brixodbDir = QString());
    virtual ~TBrixoConvert();

    TCataLogCodeRec CodeRec;
    TCataLogCodeRec SpareRec;
    QString ErrorText;
    QString ConvertedCode;
    QStringList ParamValues; // name=value

    // Empties the error text and both records.
    void Clear();
    void SetCatalogCode(const QString &code) { CodeRec.Code = code; }
    // True when a code was built (ConvertedCode); else the reason in ErrorText.
    bool Convert();

protected:
    // The template with every placeholder filled; throws TBrixoError with
    // the user's message when the template or the code does not fit.
    QString BuildCode(const QString &templ, bool ex);
    // The first key of the section that matches the parsed code, in file order.
    QString MatchingKey(const TEncMemIniFile &table, const QString &section, bool ex) const;
    std::shared_ptr<const TEncMemIniFile> OpenTable(const char *name) const;

    QString MatchedKeyText; // the Ex DATA key, for the parameter filter

private:
    QString applyBrackets(QString templ, bool ex);
    QString rangeOptions(const QString &built) const;
    const QString *enteredValue(const QString &name) const;

    QString dir_;
};

class TBrixoConvertEx : public TBrixoConvert {
public:
    // ui: where ShowErrors boxes go (none: the current seam).
    explicit TBrixoConvertEx(const QString &brixodbDir = QString(), platform::UserInterface *ui = nullptr);

    TConvListArray Items;
    QString MatchedKey;
    bool ShowErrors = true;

    void AddItem(const TConvList &item) { Items.push_back(item); }
    void ClearItems() { Items.clear(); }
    // Converts every item; an item that fails keeps its own message and the
    // later ones still run. True when the last item converted.
    bool ConvertAll();

private:
    QString convertItem(const TConvList &item);

    platform::UserInterface *ui_;
};

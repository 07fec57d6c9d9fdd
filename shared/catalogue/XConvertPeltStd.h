#pragma once
// Bracket design codes ("PELT-SF-SS400-T2-A30-B40-C0-[1,920]") written as the
// standard order code of the same part, and a changed standard code turned
// back into the bracket code, by the table "XCONV_PELT_STD_DATA.ini". The
// outcome is the parts design page's answer (Answer), never a box.
//
// A table line (sections SENSOR, MOTOR, CYLINDER by the bracket's kind; key
// the bracket type, or type "-" brace text):
//   SF=1,PLA,W,C0,,,,,$[A,W|B,L|T,T]$[W,A|L,B|T,T|C+0,C]
// condition, standard type, the name whose absence adds the defaults, the
// defaults ("|"), the names marked "@" in the standard code, a spare, the
// groups ("x=y|..."), a spare, further items; then the bracket-to-standard
// and the standard-to-bracket templates, each in one character either side.
#include "shared/catalogue/BrixoCalcMan.h"

#include <QString>
#include <QStringList>

#include <vector>

struct TPeltCodeRec {
    QString Mode; // "0" bracket to standard, "1" standard to bracket
    QString TypeText;
    QString StdCode;
    QString PeltCode; // without "PELT-"
    QString PeltType;
    QString StdType;
    QString StdSub;
    QString AtNames;     // "|"-joined
    QString DollarNames; // "|"-joined
    QString GroupText;   // "x=y" entries, "|"-joined
    QString BracketText;
    QString BraceText;
    QString ResultCode;
    QString ResultCode2;
    QString StdTypeName;
    QString PeltSub;
    QString MissingName;
    QString DefaultList;
    QString AtList;
    QString Spare1;
    QString GroupList;
    QString Spare2;
    QString RestItems;
    QString StdTemplate;
    QString PeltTemplate;
    int ParamCount = 0;
    std::vector<TParam> Params;
    int StdParamCount = 0;
    std::vector<TParam> StdParams;
};

class TXConvertPeltStd {
public:
    static constexpr const char *kTable = "XCONV_PELT_STD_DATA.ini";

    // brixodbDir: the catalogue folder; empty: "brixodb" in the program
    // folder of the run-time status.
    explicit TXConvertPeltStd(const QString &brixodbDir = QString());

    TPeltCodeRec CodeRec;
    QStringList PeltValues; // name=value of the bracket code, "#" for none
    QStringList StdValues;  // the same of the other code
    QString Answer;         // the page's answer, XML
    QString ErrorText;

    // Always true; the outcome (status 0 or 2 converted, 1 no standard
    // code, -1 a failure with its message) is in Answer.
    bool ConvPeltToStd(const QString &peltCode);
    // True when a bracket code was built; a failure leaves its answer, a
    // standard code without items none.
    bool ConvStdToPelt(const QString &stdCode, const QString &peltCode);

private:
    enum class Step { Go, Answered };

    void reset(const char *mode);
    bool tableMissing() const;
    void fail(const QString &message);
    void notConvertible();
    Step readPeltCode(const QString &code);
    bool readPeltParams(QString &message);
    bool conditionHolds(QChar condition, const QString &kind) const;
    bool readStdParams(const QString &code, QString &message);
    bool buildCode(QString &message);
    bool composeToPelt();
    void composeToStd();

    QString dir_;
};

/*
 * Turns a catalogue code into a part's weight in grams. ParseCatalogCode upper-cases ASCII
 * letters, turns hyphens into commas and splits the items into name/value pairs. CalcWeight then
 * fills the shared CodeRec with three steps in a fixed order: GetWeightClass finds the formula id
 * and bearing flag, GetSpecificGravity finds the gravity, and CalcByFormula either reads a
 * bearing's stored weight or evaluates a substituted formula. With ShareTables set, held_ keeps
 * one table open across the steps of a calculation and is released on every exit. Weights are
 * rounded by roundWeight.
 */
#include "shared/catalogue/BrixoCalcMan.h"

#include "shared/catalogue/EncIniFiles.h"
#include "shared/catalogue/ExpUtils.h"
#include "shared/catalogue/FormulaParser.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/CommText.h"

#include <QDir>
#include <QHash>
#include <QStringList>

#include <cfenv>
#include <cmath>
#include <limits>

namespace {

const QString kTableName = QStringLiteral("BRIXO_CALC_DATA.ini");
const QString kTypes = QStringLiteral("TYPES");
const QString kMateDupGp = QStringLiteral("MATE_DUP_GP");
const QString kMateDup = QStringLiteral("MATE_DUP");
const QString kMate = QStringLiteral("MATE");
const QString kBearing = QStringLiteral("BEARING");
const QString kGear = QStringLiteral("GEAR");
const QString kCalcForm = QStringLiteral("CALC_FORM");
// Formula id whose first "g" is replaced by a GEAR entry.
const QString kGearFormula = QStringLiteral("103");
const QString kGearDefault = QStringLiteral("12.5");
constexpr int kMaxPlaceholder = 15;
// Upper limit for formula results; a bearing's stored weight is not checked against it.
constexpr int kMaxWeight = 99999;

// Only ASCII letters: the code may hold full-width text that must stay as typed.
QString upperAscii(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// "0100" -> "100", "007.5" -> "7.5", "0" stays: the formula lexer would read
// a leading zero as an octal number. Any other text stays as it is.
QString withoutLeadingZeros(const QString &value)
{
    const qsizetype n = value.size();
    qsizetype whole = 0;
    while (whole < n && isDigit(value[whole]))
        ++whole;
    if (whole == 0)
        return value;
    // Digits may be followed only by a point and at least one digit, so "12." and "12A" come back
    // unchanged.
    if (whole < n) {
        if (value[whole] != u'.' || whole + 1 == n)
            return value;
        for (qsizetype i = whole + 1; i < n; ++i)
            if (!isDigit(value[i]))
                return value;
    }
    qsizetype zeros = 0;
    // At least one digit before the point or end is kept: "000" gives "0" and "0.5" stays "0.5".
    while (zeros + 1 < whole && value[zeros] == u'0')
        ++zeros;
    return value.mid(zeros);
}

// Adding 0.5 and rounding half to even: every fraction goes up, an odd whole
// number gains one. The weights of the installed catalogue were made so.
double roundWeight(double value)
{
    // The caller's rounding mode is restored so the change does not leak out of this call.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // 2.3 gives 2.8 and then 3, 2.0 gives 2.5 and then 2, and 3.0 gives 3.5 and then 4.
    const double rounded = std::nearbyint(value + 0.5);
    std::fesetround(mode);
    return rounded;
}

QString integerText(double rounded)
{
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 0); // never "-0"
}

// The third item, which names a bearing or a gear; an empty one when a
// caller hands a record the gravity step would have refused.
const TParam &thirdParam(const TCataLogCodeRec &rec)
{
    // A static empty item, so that a reference can be returned even for a short record.
    static const TParam none;
    return rec.Params.size() >= 3 ? rec.Params[2] : none;
}

// "#1" to "#15" replaced by the values in one pass, the longer number first,
// so that "#12" is never "#1" followed by "2" and no value is scanned again.
// A number beyond the code's items stays, and the evaluation then fails.
QString replacePlaceholders(const QString &formula, const QStringList &values)
{
    QString out;
    out.reserve(formula.size());
    const qsizetype n = formula.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (formula[i] != u'#') {
            out += formula[i];
            continue;
        }
        int number = 0, digits = 0;
        if (i + 2 < n && formula[i + 1] == u'1' && isDigit(formula[i + 2]) &&
            10 + formula[i + 2].digitValue() <= kMaxPlaceholder) {
            number = 10 + formula[i + 2].digitValue();
            digits = 2;
        } else if (i + 1 < n && isDigit(formula[i + 1]) && formula[i + 1] != u'0') {
            number = formula[i + 1].digitValue();
            digits = 1;
        }
        // A "#0", a lone "#" at the end, or "#5" with only four items leaves the "#" as text, and
        // the characters after it are copied on the next turns.
        if (number == 0 || number > values.size()) {
            out += formula[i];
            continue;
        }
        out += values[number - 1];
        // Skips the digits just consumed; the loop's ++i then moves past the last of them.
        i += digits;
    }
    return out;
}

} // namespace

bool ParseCatalogCode(const QString &code, TCataLogCodeRec &rec, quint8 kind, QString &errorText)
{
    errorText.clear();
    // The record is reset, so nothing from an earlier code survives a failed parse.
    rec = TCataLogCodeRec();
    const QString upper = upperAscii(code);
    QString commas = upper;
    // Hyphens become commas so that splitParams cuts the code at them.
    commas.replace(u'-', u',');
    // Comma text: the same rules as a function's parameter list.
    const std::vector<std::string> items = formula::splitParams(commas.toStdString());
    if (items.empty())
        return false;
    for (const std::string &item : items) {
        QString alpha, rest, splitError;
        SplitAlphaNumber(QString::fromStdString(item), alpha, rest, splitError);
        TParam p;
        p.Index = int(rec.Params.size()) + 1;
        p.Name = TrimBlanks(alpha).toString();
        p.Value = TrimBlanks(rest).toString();
        if (p.Name.isEmpty() && p.Value.isEmpty()) {
            errorText = QStringLiteral("パラメータが空です。カタログコードを確認してください。");
            return false;
        }
        if (p.Value.isEmpty())
            p.Value = QStringLiteral(" ");
        // A number error does not stop the parse; when several items fail, the last item's message
        // is the one kept.
        if (!splitError.isEmpty())
            errorText = splitError;
        rec.Params.push_back(std::move(p));
    }
    rec.Kind = kind;
    rec.Code = upper;
    // Front exists: the items were non-empty and each one was pushed or the function returned.
    rec.NaviCode = rec.Params.front().Name;
    if (kind == 0)
        rec.Thickness = rec.Params.front().Value;
    rec.ParamCount = int(rec.Params.size());
    return true;
}

QString WithoutLeadingZeros(const QString &value)
{
    return withoutLeadingZeros(value);
}

// ---------------------------------------------------------------------------

TBrixoWtCalc::TBrixoWtCalc(const QString &brixodbDir)
{
    QString dir = brixodbDir;
    // WorkStatus may be null; tablePath_ then stays empty.
    if (dir.isEmpty() && WorkStatus)
        dir = WorkStatus->ExeDir + QStringLiteral("brixodb");
    if (!dir.isEmpty())
        tablePath_ = QDir(dir).filePath(kTableName);
}

std::shared_ptr<const TEncMemIniFile> TBrixoWtCalc::openTable() const
{
    // Inside a shared calculation every step reuses the table held by CalcWeight.
    if (held_)
        return held_;
    if (ShareTables)
        return OpenSharedEncTable(tablePath_);
    return std::make_shared<const TEncMemIniFile>(tablePath_);
}

int TBrixoWtCalc::CalcWeight(const QString &catalogCode)
{
    // An empty code returns 0 with ErrorText empty.
    ErrorText.clear();
    if (catalogCode.isEmpty())
        return 0;
    Formula.clear();
    ResolvedFormula.clear();
    // Resets held_ on every return and on an exception, so a later direct call to a step opens the
    // table afresh.
    struct Release {
        std::shared_ptr<const TEncMemIniFile> &held;
        ~Release() { held.reset(); }
    } release{held_};
    try {
        QString step;
        if (!ParseCatalogCode(catalogCode, CodeRec, 1, step)) {
            ErrorText = QStringLiteral("カタログコードのパースエラー：") + step;
            return 0;
        }
        if (ShareTables)
            held_ = openTable();
        if (!GetWeightClass(CodeRec, step)) {
            ErrorText = QStringLiteral("重量係数取得エラー：") + step;
            return 0;
        }
        if (!GetSpecificGravity(CodeRec, step)) {
            ErrorText = QStringLiteral("比重取得エラー：") + step;
            return 0;
        }
        // 0 means failure; a negative bearing weight is returned without an error text.
        const int weight = CalcByFormula(CodeRec, step);
        if (weight == 0)
            ErrorText = QStringLiteral("重量計算エラー：") + step;
        return weight;
    } catch (const std::exception &e) {
        ErrorText = ErrorMessageOf(e);
        return 0;
    }
}

bool TBrixoWtCalc::GetWeightClass(TCataLogCodeRec &rec, QString &errorText)
{
    errorText.clear();
    const auto table = openTable();
    if (rec.NaviCode.isEmpty()) {
        errorText = QStringLiteral("ナビコードが空です");
        return false;
    }
    // An entry such as "101,1" gives formula id "101" and marks a bearing.
    QString rest = table->ReadString(kTypes, rec.NaviCode, QString());
    if (rest.isEmpty()) {
        errorText = QStringLiteral("ナビコードの重量区分データがありません");
        return false;
    }
    QString head;
    SplitFirst(rest, QStringLiteral(","), head);
    if (head.isEmpty()) {
        errorText = QStringLiteral("ナビコードの重量区分値がありません");
        return false;
    }
    // The flag is whatever SplitFirst leaves in rest after taking the head; only exactly "1" marks
    // a bearing.
    rec.IsBearing = rest == QLatin1String("1");
    rec.FormulaId = head;
    return true;
}

bool TBrixoWtCalc::GetSpecificGravity(TCataLogCodeRec &rec, QString &errorText)
{
    errorText.clear();
    // Three items are needed because CalcByFormula reads the third one.
    if (rec.ParamCount < 3) {
        errorText = QStringLiteral("パラメータの数不足しています：") + QString::number(rec.ParamCount);
        return false;
    }
    const TParam &material = rec.Params[1];
    // A name-only item such as "SUS" has Value " ", which trims away, so the key is "SUS".
    const QString materialCode = material.Name + TrimBlanks(material.Value).toString();
    if (materialCode.isEmpty()) {
        errorText = QStringLiteral("材質コードが空です");
        return false;
    }
    const auto table = openTable();
    // The key is the navi code, a hyphen and the material, such as "SFA-S45C"; any non-empty value
    // selects group RE.
    const bool groupRe = !table->ReadString(kMateDupGp, rec.NaviCode + u'-' + materialCode, QString()).isEmpty();
    rec.MaterialGroup = groupRe ? QStringLiteral("RE") : QStringLiteral("AL");
    QString gravity = table->ReadString(kMateDup, materialCode, QString());
    if (!gravity.isEmpty()) {
        QString head;
        SplitFirst(gravity, QStringLiteral(","), head);
        // Group RE takes the first gravity; group AL keeps what SplitFirst leaves after the comma.
        if (groupRe)
            gravity = head;
    } else {
        gravity = table->ReadString(kMate, materialCode, QString());
    }
    if (gravity.isEmpty()) {
        errorText = QStringLiteral("比重のデータがありません：") + materialCode;
        return false;
    }
    rec.Gravity = gravity;
    return true;
}

int TBrixoWtCalc::CalcByFormula(TCataLogCodeRec &rec, QString &errorText)
{
    errorText.clear();
    const auto table = openTable();
    if (rec.IsBearing) {
        // The third item's name and value as the material code is built: a
        // name-only item must not leave a blank that no stored name has.
        const TParam &item = thirdParam(rec);
        const QString key = item.Name + TrimBlanks(item.Value).toString();
        const QString text = table->ReadString(kBearing, key, QString());
        // NaN as the default marks a missing or unreadable entry; the text is read only for the
        // message.
        const double grams = table->ReadFloat(kBearing, key, std::numeric_limits<double>::quiet_NaN());
        const double rounded = std::isnan(grams) ? grams : roundWeight(grams);
        // The range is checked before the cast to int, which would otherwise be undefined.
        if (std::isnan(rounded) || rounded < std::numeric_limits<int>::min() ||
            rounded > std::numeric_limits<int>::max()) {
            errorText = QStringLiteral("ベアリング重量が不正です：") + text;
            return 0;
        }
        return int(rounded);
    }

    // Each name once, the later item winning; values as the formula gets them.
    QStringList definitions, values;
    QHash<QString, qsizetype> defined;
    for (const TParam &p : rec.Params) {
        const QString value = withoutLeadingZeros(p.Value);
        values.append(value);
        if (p.Name.isEmpty())
            continue; // no formula can name it
        const QString line = p.Name + u'=' + value;
        if (const auto it = defined.constFind(p.Name); it != defined.constEnd()) {
            // With "D20" and later "D30", the line "D=30" stays at the first D's position.
            definitions[*it] = line;
        } else {
            defined.insert(p.Name, definitions.size());
            definitions.append(line);
        }
    }

    Formula = table->ReadString(kCalcForm, rec.FormulaId, QString());
    if (Formula.isEmpty()) {
        errorText = QStringLiteral("計算式が見つかりませんでした：") + rec.FormulaId;
        return 0;
    }
    QString resolved = Formula;
    // Only the first "WK" is replaced.
    if (const qsizetype at = resolved.indexOf(QStringLiteral("WK")); at >= 0)
        resolved.replace(at, 2, rec.Gravity);
    if (rec.FormulaId == kGearFormula) {
        const QString gear = table->ReadString(kGear, thirdParam(rec).Value, kGearDefault);
        // Only the first "g" is replaced; "12.5" is used when GEAR has no entry for the third
        // item's value.
        if (const qsizetype at = resolved.indexOf(u'g'); at >= 0)
            resolved.replace(at, 1, gear);
    }
    // Placeholders come last, so a "#" brought in by the gravity or gear text is also replaced.
    resolved = replacePlaceholders(resolved, values);
    // Stored before evaluation, so a failing formula can still be inspected.
    ResolvedFormula = resolved;

    double value = 0;
    try {
        value = EvaluateFormula(resolved, definitions);
    } catch (const std::exception &) {
        errorText = QStringLiteral("計算式実行でエラー：") + resolved;
        return 0;
    }
    const double rounded = roundWeight(value);
    // Only 1 to 99999 is accepted: 0.4 gives 1 and passes, while -0.7 gives -0 and fails, shown as
    // "0".
    if (rounded <= 0 || rounded > kMaxWeight) {
        errorText = QStringLiteral("計算結果が不正です：") + integerText(rounded);
        return 0;
    }
    return int(rounded);
}

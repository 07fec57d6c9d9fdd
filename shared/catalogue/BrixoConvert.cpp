/*
 * Rewrites a catalogue code by filling a code template read from a scrambled table, with errors
 * travelling as TBrixoError and caught into ErrorText. Convert parses CodeRec.Code, picks the
 * first DATA key of the standard table that fits the parsed code through MatchingKey, and hands
 * that key's template to BuildCode with ex false. TBrixoConvertEx::convertItem first rejects short
 * codes, missing required parameters and excluded types, returns fixed replacements directly, and
 * otherwise builds with ex true. BuildCode resolves the "{...}" and "<...>" parts, then
 * applyBrackets fills the "[...]" part from ParamValues, which it rebuilds from CodeRec.Params on
 * each call. In the ex path, MatchedKeyText must be set before BuildCode runs, because
 * applyBrackets uses it to decide which parameters go into the bracket.
 */
#include "shared/catalogue/BrixoConvert.h"

#include "platform/UserInterface.h"
#include "shared/catalogue/EncIniFiles.h"
#include "shared/catalogue/ExpUtils.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/CommText.h"

#include <QDir>

namespace {

// Both tables keep their code templates under this section, keyed by navi-code patterns.
const QString kConvData = QStringLiteral("DATA");
// Joins the lines of a user message.
const QString kConvCrLfText = QStringLiteral("\r\n");

QString convTargetText()
{
    // The scope message shown when no template key fits, both in Convert and in convertItem.
    return QStringLiteral("型式変換ツールは 2009年度版カタログ掲載　板金/プレート加工品（RW□□□/RZ□□□ のみ）が対象です。");
}

// Never returns, so a caller such as convWholeNumber only reaches its return after a successful
// parse.
[[noreturn]] void failConv(const QString &message)
{
    throw TBrixoError(message);
}

QString convTrimmed(const QString &text)
{
    return TrimBlanks(text).toString();
}

bool convIsFormula(const QString &text)
{
    // Any one of the four operator characters makes the text a formula, so a bracket head such as
    // "W-2" is evaluated instead of being looked up as a parameter name.
    return text.contains(u'+') || text.contains(u'-') || text.contains(u'*') || text.contains(u'/');
}

// A whole number of a table or a code; anything else raises.
int convWholeNumber(const QString &text)
{
    bool ok = false;
    const int value = convTrimmed(text).toInt(&ok);
    // An empty or blank bound also fails here, so a range such as "～20" raises instead of reading
    // as 0.
    if (!ok)
        failConv(QStringLiteral("\"%1\" は整数ではありません").arg(text));
    return value;
}

// "low～high" (U+FF5E) holds the value, bounds included.
bool convRangeHolds(const QString &range, int value)
{
    const qsizetype at = range.indexOf(QChar(0xFF5E));
    if (at < 0)
        return false;
    // Only the first U+FF5E splits the range. For example, "100～200" holds both 150 and 200 but
    // not 201; text without the mark holds nothing and raises nothing.
    return convWholeNumber(range.left(at)) <= value && value <= convWholeNumber(range.mid(at + 1));
}

void convReplaceFirst(QString &text, const QString &what, const QString &with)
{
    // Only the first occurrence is replaced; when what is absent the text stays as it was.
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, what.size(), with);
}

// One of the pair present without the other.
bool convOneSided(const QString &text, QChar open, QChar close)
{
    // True when exactly one of the two marks appears. Both present counts as balanced whatever
    // their order, and so does neither.
    return text.contains(open) != text.contains(close);
}

QString convBetween(const QString &text, QChar open, QChar close)
{
    const qsizetype a = text.indexOf(open);
    const qsizetype b = text.indexOf(close, a + 1);
    // The text between the first open mark and the next close mark after it. For example,
    // "A{B-C}D" gives "B-C"; a missing mark gives an empty string.
    return a >= 0 && b > a ? text.mid(a + 1, b - a - 1) : QString();
}

} // namespace

TBrixoConvert::TBrixoConvert(const QString &brixodbDir) : dir_(brixodbDir)
{
    // Without a run-time status dir_ stays empty, and OpenTable then passes an empty file name.
    if (dir_.isEmpty() && WorkStatus)
        dir_ = WorkStatus->ExeDir + QStringLiteral("brixodb");
}

TBrixoConvert::~TBrixoConvert() = default;

// ConvertedCode and ParamValues are left as they are.
void TBrixoConvert::Clear()
{
    ErrorText.clear();
    CodeRec = TCataLogCodeRec();
    SpareRec = TCataLogCodeRec();
}

std::shared_ptr<const TEncMemIniFile> TBrixoConvert::OpenTable(const char *name) const
{
    return OpenSharedEncTable(dir_.isEmpty() ? QString() : QDir(dir_).filePath(QLatin1String(name)));
}

// Every key must contain the navi code. A key without '_' must equal it exactly. With code
// "RWA-T9-W50" and key "RWA_T9", the non-ex form looks for "RWA-" and "-T9-" and matches. Key
// "RWA_W50" fails the non-ex form, because "-W50-" needs a dash after it, but matches the ex form,
// which looks for "-W50".
QString TBrixoConvert::MatchingKey(const TEncMemIniFile &table, const QString &section, bool ex) const
{
    const QString &navi = CodeRec.NaviCode;
    const QString &code = CodeRec.Code;
    QStringList keys;
    table.ReadSection(section, keys);
    for (const QString &key : keys) {
        // ReadSection lists lines that are not pairs as empty names; these are skipped, and an
        // empty navi code matches no key.
        if (key.isEmpty() || navi.isEmpty() || !key.contains(navi))
            continue;
        if (!key.contains(u'_')) {
            if (key == navi)
                return key;
            continue;
        }
        const QStringList segments = key.split(u'_');
        // The first segment may sit anywhere in the code; only the later ones are tied to dashes.
        bool all = code.contains(ex ? segments[0] : segments[0] + u'-');
        for (qsizetype i = 1; all && i < segments.size(); ++i)
            all = code.contains(ex ? u'-' + segments[i] : u'-' + segments[i] + u'-');
        if (all)
            return key;
    }
    return QString();
}

bool TBrixoConvert::Convert()
{
    // Cleared first so that every failure path leaves it empty.
    ConvertedCode.clear();
    try {
        QString parseError;
        const QString code = CodeRec.Code; // the parse resets the record
        // The parse refills NaviCode, Params and Thickness, which MatchingKey and BuildCode read
        // next.
        if (!ParseCatalogCode(code, CodeRec, 0, parseError)) {
            ErrorText = QStringLiteral("カタログコードのパースエラー：") + kConvCrLfText + parseError;
            return false;
        }
        const auto table = OpenTable(kStdTable);
        // The non-ex match needs the dash after each segment.
        const QString key = MatchingKey(*table, kConvData, false);
        if (key.isEmpty()) {
            ErrorText = QStringLiteral("置換データの取得エラー：") + kConvCrLfText + convTargetText() + kConvCrLfText +
                        QStringLiteral("また、現型式は先頭５文字以上を入力してください。");
            return false;
        }
        // BuildCode may throw from failConv; the catch below turns that into ErrorText.
        ConvertedCode = BuildCode(table->ReadString(kConvData, key, QString()), false);
        return !ConvertedCode.isEmpty();
    } catch (const std::exception &e) {
        ErrorText = ErrorMessageOf(e);
        ConvertedCode.clear();
        return false;
    }
}

// The output of the "[...]" part follows the header's example, so "PLA-SS400[W,W|L,L]" gives
// "PLA-SS400-T9-W50-L100". With braces, the result is wrapped as "NAVI-" + template + "-{params}".
QString TBrixoConvert::BuildCode(const QString &source, bool ex)
{
    QString templ = source;
    // Unbalanced marks raise before any table is read.
    if (convOneSided(templ, u'{', u'}'))
        failConv(QStringLiteral("{}記号が片側しかありません"));
    const bool hasBraces = templ.contains(u'{');
    const QString braces = hasBraces ? convBetween(templ, u'{', u'}') : QString();
    if (convOneSided(templ, u'<', u'>'))
        failConv(QStringLiteral("<>記号が片側しかありません"));
    if (templ.contains(u'<')) {
        const QString angle = convBetween(templ, u'<', u'>');
        // Without braces the angle marks are simply dropped, so "A-<B>-C" becomes "A-B-C".
        if (!hasBraces) {
            convReplaceFirst(templ, u'<' + angle + u'>', angle);
        } else {
            // The braces text is the key into the NAVICODE section of the type-check table; a
            // missing entry raises and names that key.
            const QString navi =
                convTrimmed(OpenTable(kTypeCheckTable)->ReadString(QStringLiteral("NAVICODE"), braces, QString()));
            if (navi.isEmpty())
                failConv(QStringLiteral("ナビCode：") + braces + QStringLiteral(" のデータが見つかりませんでした。"));
            // SplitFirst cuts the entry at its first comma, and the piece it yields in first is
            // cut again at its first '-' into head and rest.
            QString rest = navi, first, head;
            SplitFirst(rest, QStringLiteral(","), first);
            rest = first;
            SplitFirst(rest, QStringLiteral("-"), head);
            // "-<angle>" is removed and the braces become head-angle-rest, so the angle text moves
            // into the navi part.
            convReplaceFirst(templ, QStringLiteral("-<") + angle + u'>', QString());
            convReplaceFirst(templ, u'{' + braces + u'}', head + u'-' + angle + u'-' + rest);
        }
    }
    QString naviParams;
    // braces still holds the text read before the replacements. For example, "RWA-W,L" gives
    // naviParams "W,L", and the result ends in "-{W,L}".
    if (hasBraces) {
        const qsizetype dash = braces.indexOf(u'-');
        naviParams = dash < 0 ? QString() : convTrimmed(braces.mid(dash + 1));
    }
    templ = applyBrackets(templ, ex);
    return hasBraces ? QStringLiteral("NAVI-") + templ + QStringLiteral("-{") + naviParams + u'}' : templ;
}

// Looks for the first "name=value" entry whose part before '=' equals name. The pointer refers
// into ParamValues and is only valid until that list changes.
const QString *TBrixoConvert::enteredValue(const QString &name) const
{
    for (const QString &line : ParamValues)
        if (line.section(u'=', 0, 0) == name)
            return &line;
    return nullptr;
}

// Only the first "[...]" is filled. The parentheses are checked for balance even when the template
// has no brackets.
QString TBrixoConvert::applyBrackets(QString templ, bool ex)
{
    if (convOneSided(templ, u'(', u')'))
        failConv(QStringLiteral("()記号が片側しかありません"));
    if (!templ.contains(u'[') && !templ.contains(u']'))
        return templ;
    if (convOneSided(templ, u'[', u']'))
        failConv(QStringLiteral("[]記号が片側しかありません"));
    // The untrimmed text is kept so that the exact "[...]" can be found again for the replacement
    // at the end.
    const QString rawBracket = convBetween(templ, u'[', u']');
    const QString bracket = convTrimmed(rawBracket);
    const QStringList items = bracket.split(u'|');

    QString thickness = CodeRec.Thickness;
    QString kind2Suffix;
    std::shared_ptr<const TEncMemIniFile> tenStd;
    if (ex) {
        tenStd = OpenTable(kTenStdTable);
        // Kind 2, which convertItem sets from T_TYPE_CODE, takes the thickness from the table. The
        // row "B" lists column names and the row under the code's thickness lists their values,
        // position by position.
        if (CodeRec.Kind == 2) {
            const QStringList names = tenStd->ReadString(QStringLiteral("T_TYPE"), QStringLiteral("B"), QString()).split(u',');
            const QStringList values = tenStd->ReadString(QStringLiteral("T_TYPE"), thickness, QString()).split(u',');
            for (qsizetype i = 0; i < names.size(); ++i) {
                const QString name = convTrimmed(names[i]);
                const QString value = convTrimmed(values.value(i));
                if (name == u'T') {
                    if (value.isEmpty())
                        failConv(QStringLiteral("板厚の指定がありません"));
                    thickness = value;
                    break;
                }
                // Names before "T" become suffix parts. For example, names "H,T" with values
                // "20,6" give suffix "-H20" and thickness "6". Without a "T" name the thickness
                // stays as parsed.
                kind2Suffix += u'-' + name + value;
            }
        }
    }

    // Rebuilt on every call, so entries from an earlier item never leak into this one.
    ParamValues.clear();
    QString extra;
    if (!ex) {
        for (const TParam &p : CodeRec.Params)
            ParamValues.append(p.Name + u'=' + p.Value);
    } else {
        // Whole names only: the bracket's names and formula names, and the
        // matched key's segments.
        QString allowedText = bracket;
        // The allowed list is built from the bracket items, with ';' and '|' treated as ',', plus
        // the segments of the matched DATA key.
        allowedText.replace(u'|', u',').replace(u';', u',');
        if (!MatchedKeyText.isEmpty())
            allowedText += u',' + QString(MatchedKeyText).replace(u'_', u',');
        QStringList allowed;
        for (const QString &item : allowedText.split(u','))
            allowed += FormulaNames(item);
        // Unnamed values, and names with Index above 1 that the allowed list lacks, are collected
        // in extra and appended after the template. All other parameters can fill the bracket.
        for (const TParam &p : CodeRec.Params) {
            if (p.Name.isEmpty())
                extra += u'-' + convTrimmed(p.Value);
            else if (p.Index > 1 && !allowed.contains(p.Name))
                extra += u'-' + p.Name + convTrimmed(p.Value);
            else
                ParamValues.append(p.Name + u'=' + p.Value);
        }
    }

    // For thickness "9" the bracket output starts "-T9".
    QString built = QStringLiteral("-T") + thickness;
    // For these templates the thickness is also appended after "-@GHU" outside the bracket.
    if (templ.startsWith(QStringLiteral("TQLW-")) && templ.contains(QStringLiteral("-@GHU")))
        convReplaceFirst(templ, QStringLiteral("-@GHU"), QStringLiteral("-@GHU") + thickness);
    // The type is the template text before its first '-'. When T_VALUE_CHECK gives "1", "-T9"
    // becomes "-T9.0". The thickness variable itself keeps "9".
    if (!thickness.contains(u'.')) {
        const QString type = templ.section(u'-', 0, 0);
        if (OpenTable(kTypeCheckTable)->ReadString(QStringLiteral("T_VALUE_CHECK"), type, QString()) == u'1')
            built += QStringLiteral(".0");
    }

    // Each item is a head and its output letters. For example, "W,W" with "W=50" entered adds
    // "-W50"; a plain name that was not entered adds nothing.
    for (const QString &item : items) {
        QString letters = item, head;
        SplitFirst(letters, QStringLiteral(","), head);
        head = convTrimmed(head);
        const QStringList outputs = letters.split(u';');
        // In the ex path every name the formula uses must have been entered, else the conversion
        // stops with that name.
        if (convIsFormula(head)) {
            if (ex)
                for (const QString &name : FormulaNames(head))
                    if (!enteredValue(name))
                        failConv(QStringLiteral("標準型式に置換の計算式に必要なパラメータがありません（") + name + u'）');
            // The formula sees every entered value after WithoutLeadingZeros.
            QStringList definitions;
            for (const QString &line : ParamValues)
                definitions.append(line.section(u'=', 0, 0) + u'=' + WithoutLeadingZeros(convTrimmed(line.section(u'=', 1))));
            double value = 0;
            // If the evaluation throws, the letters are written without a number and the next item
            // follows; only the ex path rejects a result of zero or less.
            try {
                value = EvaluateFormula(head, definitions);
            } catch (const std::exception &) {
                for (const QString &letter : outputs)
                    built += u'-' + convTrimmed(letter);
                continue;
            }
            if (ex && value <= 0)
                failConv(QStringLiteral("標準型式に置換の計算式の結果が０以下で不正です（") + head + u'）');
            for (const QString &letter : outputs)
                built += u'-' + convTrimmed(letter) + FormulaResultText(value);
        } else if (const QString *line = enteredValue(head)) {
            const QString value = convTrimmed(line->section(u'=', 1));
            for (const QString &letter : outputs)
                built += u'-' + convTrimmed(letter) + value;
        }
    }

    // Order matters here: the kind-2 suffix is added first, the range options read built to find
    // "-ACC" or "-BCC", and only then is the first ":T" replaced by the thickness.
    if (ex) {
        built += kind2Suffix;
        built += rangeOptions(built);
        convReplaceFirst(built, QStringLiteral(":T"), thickness);
    }
    // The first occurrence of the exact original bracket text is replaced by the built output.
    convReplaceFirst(templ, u'[' + rawBracket + u']', built);
    if (ex)
        templ += extra;
    return templ;
}

// Option letters for the AC and BC ranges, each looked at only when the code holds the marker and
// the built text asks for it. A value out of every range raises.
QString TBrixoConvert::rangeOptions(const QString &built) const
{
    // The first parameter in CodeRec.Params order whose name is any one of the listed names. The
    // parameter order, not the list order, decides between "B" and "BC".
    const auto value = [this](std::initializer_list<const char *> names) -> QString {
        for (const TParam &p : CodeRec.Params)
            for (const char *name : names)
                if (p.Name == QLatin1String(name))
                    return convTrimmed(p.Value);
        return QString();
    };
    // Non-numeric text counts as 0, and a 0 in either value skips the AC option entirely.
    const auto lenientInt = [](const QString &text) {
        bool ok = false;
        const int n = text.toInt(&ok);
        return ok ? n : 0;
    };
    const auto tenStd = OpenTable(kTenStdTable);
    QString added;
    const QString &code = CodeRec.Code;
    if (code.contains(QStringLiteral("-AC")) && built.contains(QStringLiteral("-ACC"))) {
        const int b = lenientInt(value({"B", "BC"}));
        const int ac = lenientInt(value({"AC"}));
        if (b != 0 && ac != 0) {
            const QString section = QStringLiteral("AC_OPT");
            // Rows are read from "1" to CNT. A row needs at least three fields: a B range, an AC
            // range and the letter. For example, "100～200,10～20,3" with B 150 and AC 15 adds
            // "-A3".
            const int count = tenStd->ReadInteger(section, QStringLiteral("CNT"), 0);
            bool found = false;
            for (int n = 1; n <= count && !found; ++n) {
                const QStringList line = tenStd->ReadString(section, QString::number(n), QString()).split(u',');
                if (line.size() >= 3 && convRangeHolds(line[0], b) && convRangeHolds(line[1], ac)) {
                    added += QStringLiteral("-A") + convTrimmed(line[2]);
                    found = true;
                }
            }
            if (!found)
                failConv(QStringLiteral("ACの値が範囲外です"));
        }
    }
    if (code.contains(QStringLiteral("-BC")) && built.contains(QStringLiteral("-BCC"))) {
        const QString text = value({"BC"});
        // An absent BC counts as 0; text that is not a whole number raises.
        const int bc = text.isEmpty() ? 0 : convWholeNumber(text);
        const QString section = QStringLiteral("BC_OPT");
        QStringList keys;
        tenStd->ReadSection(section, keys);
        bool found = false;
        for (const QString &key : keys) {
            const QStringList bounds = tenStd->ReadString(section, key, QString()).split(u',');
            // The keys are tried in file order, each value being "low,high" with both bounds
            // included. For example, key "2" with "0,50" and BC 30 adds "-B2".
            if (bounds.size() >= 2 && convWholeNumber(bounds[0]) <= bc && bc <= convWholeNumber(bounds[1])) {
                added += QStringLiteral("-B") + key;
                found = true;
                break;
            }
        }
        if (!found)
            failConv(QStringLiteral("BCの値が範囲外です"));
    }
    return added;
}

// ---------------------------------------------------------------------------

TBrixoConvertEx::TBrixoConvertEx(const QString &brixodbDir, platform::UserInterface *ui)
    : TBrixoConvert(brixodbDir), ui_(ui)
{
}

// Each item starts from an empty record and clears the match from the previous item, since
// applyBrackets reads MatchedKeyText.
QString TBrixoConvertEx::convertItem(const TConvList &item)
{
    CodeRec = TCataLogCodeRec();
    CodeRec.Code = item.SourceCode;
    MatchedKey.clear();
    MatchedKeyText.clear();
    const QString orderCodeHint = QStringLiteral("現型式は発注型式を入力してください。");
    const QString tooShort = convTargetText() + kConvCrLfText + QStringLiteral("また、") + orderCodeHint;
    // Codes of 11 characters or fewer are rejected before parsing.
    if (item.SourceCode.size() <= 11)
        failConv(tooShort);
    QString parseError;
    if (!ParseCatalogCode(item.SourceCode, CodeRec, 0, parseError))
        failConv(parseError);
    const auto table = OpenTable(kTenStdTable);

    const QString paramKey = MatchingKey(*table, QStringLiteral("PARAM_DATA"), true);
    if (paramKey.isEmpty())
        failConv(tooShort);
    const auto present = [this](const QString &name) {
        for (const TParam &p : CodeRec.Params)
            if (p.Name == name)
                return true;
        return false;
    };
    QStringList missing;
    // Each comma entry is one required name. Names joined by ';' are alternatives, and any one of
    // them being present is enough. For example, "W;WD,L" with only L entered reports "[W，WD]".
    for (const QString &entry : table->ReadString(QStringLiteral("PARAM_DATA"), paramKey, QString()).split(u',')) {
        const QString name = convTrimmed(entry);
        if (name.isEmpty())
            continue;
        if (name.contains(u';')) {
            QStringList alternatives;
            bool any = false;
            for (const QString &alt : name.split(u';')) {
                alternatives.append(convTrimmed(alt));
                any = any || present(convTrimmed(alt));
            }
            if (!any)
                missing.append(u'[' + alternatives.join(u'，') + u']');
        } else if (!present(name)) {
            missing.append(name);
        }
    }
    if (!missing.isEmpty())
        failConv(QStringLiteral("必須パラメータがありません（") + missing.join(u'，') + u'）' + kConvCrLfText + orderCodeHint);

    // This is a substring test of the navi code against the listed text. A listed type is checked
    // against the CHG_DATA rows "1" to CNT, which are compared on the whole code.
    if (table->ReadString(QStringLiteral("SP_CHG"), QStringLiteral("TYPE_CODDE"), QString()).contains(CodeRec.NaviCode)) {
        const int count = table->ReadInteger(QStringLiteral("CHG_DATA"), QStringLiteral("CNT"), 0);
        for (int n = 1; n <= count; ++n) {
            const QStringList line = table->ReadString(QStringLiteral("CHG_DATA"), QString::number(n), QString()).split(u',');
            if (convTrimmed(line.value(0)) != CodeRec.Code)
                continue;
            // Fields from the third on are joined again, so a message may itself contain commas. A
            // non-empty message rejects the code; otherwise the second field is returned without
            // building.
            const QString message = convTrimmed(line.mid(2).join(u','));
            if (!message.isEmpty())
                failConv(message);
            return convTrimmed(line.value(1));
        }
    }

    // A matching exclusion key stops the item, and the key is shown with each '_' turned into
    // ",-".
    const QString excluded = MatchingKey(*table, QStringLiteral("JOGAI_LIST"), true);
    if (!excluded.isEmpty())
        failConv(QStringLiteral("誠に申し訳ございませんが置換え型式がありません。（") +
                 QString(excluded).replace(u'_', QStringLiteral(",-")) + u'）' + kConvCrLfText +
                 QStringLiteral("あいにくプライスダウン・納期短縮には対応しておりませんが、継続供給しておりますのでそのままの型式でご注文ください。"));

    // Kind 2 makes applyBrackets take the thickness and the suffix parts from the T_TYPE rows.
    if (table->ReadString(QStringLiteral("T_TYPE"), QStringLiteral("T_TYPE_CODE"), QString()).contains(CodeRec.NaviCode))
        CodeRec.Kind = 2;
    MatchedKey = MatchingKey(*table, kConvData, true);
    if (MatchedKey.isEmpty())
        failConv(convTargetText() + kConvCrLfText + QStringLiteral("また、現型式は先頭５文字以上を入力してください。"));
    // Must be set before BuildCode, which reads it to decide which parameters to keep.
    MatchedKeyText = MatchedKey;
    return BuildCode(table->ReadString(kConvData, MatchedKey, QString()), true);
}

bool TBrixoConvertEx::ConvertAll()
{
    for (TConvList &item : Items) {
        // Marked failed first, so an item keeps "-1" unless its conversion ends without an error.
        item.ErrorText.clear();
        item.Result = QStringLiteral("-1");
        ConvertedCode.clear();
        // Cleared for each item, so after the loop ErrorText, ConvertedCode and the return value
        // describe only the last item.
        ErrorText.clear();
        QString result;
        try {
            result = convertItem(item);
        } catch (const std::exception &e) {
            ErrorText = ErrorMessageOf(e);
            result.clear();
        }
        item.Result = ErrorText.isEmpty() ? QStringLiteral("0") : QStringLiteral("-1");
        ConvertedCode = result;
        item.ConvertedCode = result;
        item.ErrorText = ErrorText;
    }
    // At most one box is shown, holding the last item's error; messages from earlier items stay
    // only in their own ErrorText.
    if (!ErrorText.isEmpty() && ShowErrors) {
        // Without a given interface the current one is used.
        platform::UserInterface &ui = ui_ ? *ui_ : platform::UserInterface::current();
        platform::MessageRequest request;
        request.text = ErrorText;
        ui.showMessage(request);
    }
    return ErrorText.isEmpty();
}

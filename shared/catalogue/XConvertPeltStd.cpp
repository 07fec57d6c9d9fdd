/*
 * Converts between bracket design codes and standard order codes using lines of the table file in
 * the catalogue folder, and writes every outcome as an XML answer in Answer. Both public
 * conversions reset the shared CodeRec, PeltValues and StdValues. They then call readPeltCode,
 * which finds the table line, reads the bracket code's items and checks the line's condition.
 * buildCode rewrites the items through one of the line's two templates, and composeToStd or
 * composeToPelt adds marks, defaults, groups and the bracket part. Each step either goes on or has
 * already written its answer, so callers stop at the first Answered or false.
 */
#include "shared/catalogue/XConvertPeltStd.h"

#include "shared/catalogue/CommKapa1.h"
#include "shared/catalogue/EncIniFiles.h"
#include "shared/catalogue/ExpUtils.h"
#include "shared/catalogue/FormulaParser.h"
#include "shared/pages/FlashMessages.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/CommText.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>
#include <optional>

namespace {

// Sent by both directions' item readers when an item yields neither letters nor value.
const QString kEmptyParam = QStringLiteral("パラメータが空です。カタログコードを確認してください。");
const QString kNotPelt = QStringLiteral("PELT-で始まるコードが必要です");

// Items and table fields are compared after TrimBlanks, so blanks around a '-' or ',' do not
// become part of a name or value.
QString peltTrimmed(const QString &text)
{
    return TrimBlanks(text).toString();
}

// Builds a response with fname, status and message, then one element per name/value pair in the
// given order; callers use the statuses 0, 1, 2 and -1.
QString peltAnswer(const QString &fname, const QString &status, const QString &message,
                   const QList<QPair<QString, QString>> &codes)
{
    QString xml = QLatin1String(flash::kXmlDeclaration) + QStringLiteral("<response>") +
                  flash::XmlElement(QStringLiteral("fname"), fname) + flash::XmlElement(QStringLiteral("status"), status) +
                  flash::XmlElement(QStringLiteral("message"), message);
    for (const auto &[name, value] : codes)
        xml += flash::XmlElement(name, value);
    return xml + QStringLiteral("</response>");
}

// Comma items of a code whose "-" became ",", each its letters and value.
std::vector<TParam> peltParamsOf(const QString &commaText, bool &emptyItem)
{
    std::vector<TParam> params;
    emptyItem = false;
    for (const std::string &raw : formula::splitParams(commaText.toStdString())) {
        QString alpha, rest, ignored;
        SplitAlphaNumber(QString::fromStdString(raw), alpha, rest, ignored);
        TParam p;
        // Index counts from 1 in item order.
        p.Index = int(params.size()) + 1;
        p.Name = peltTrimmed(alpha);
        p.Value = peltTrimmed(rest);
        // One item with neither letters nor value discards every item read so far: the caller gets
        // an empty list with emptyItem set and reports kEmptyParam instead of a short list.
        if (p.Name.isEmpty() && p.Value.isEmpty()) {
            emptyItem = true;
            return {};
        }
        params.push_back(std::move(p));
    }
    return params;
}

QString peltValueLine(const TParam &p)
{
    // '#' stands for an empty value, so peltEntry can tell a name with no value from an absent
    // name; "W" with no number becomes "W=#".
    return p.Name + u'=' + (p.Value.isEmpty() ? QStringLiteral("#") : p.Value);
}

// The entry of name in name=value lines, "#" read as empty.
std::optional<QString> peltEntry(const QStringList &values, const QString &name)
{
    // The first line with the name wins; a present but empty value comes back as an empty string
    // and an absent name as nullopt, which buildCode and composeToStd treat differently.
    for (const QString &line : values) {
        const qsizetype eq = line.indexOf(u'=');
        if (line.left(eq) == name) {
            const QString value = line.mid(eq + 1);
            return value == u'#' ? QString() : value;
        }
    }
    return std::nullopt;
}

bool peltListed(const QString &list, const QString &name)
{
    // An empty name is never listed, even when the list has empty entries such as "A||B".
    return !name.isEmpty() && list.split(u'|').contains(name);
}

// A decimal as a whole number of billionths, so that 10.1 - 2 * 0.05 is 10.
std::optional<std::int64_t> peltDecimal(const QString &text)
{
    const QString t = peltTrimmed(text);
    qsizetype i = 0;
    bool negative = false;
    // Accepts an optional sign, one to nine ASCII integer digits and, after a '.', one to nine
    // fraction digits, and nothing else: ".5", "5." and "1e3" give nullopt, as does an empty or
    // '#'-read value.
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    std::int64_t whole = 0, fraction = 0;
    int digits = 0, fractionDigits = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++digits) {
        if (digits >= 9)
            return std::nullopt;
        whole = whole * 10 + (t[i].unicode() - '0');
    }
    if (i < t.size() && t[i] == u'.') {
        for (++i; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++fractionDigits) {
            if (fractionDigits >= 9)
                return std::nullopt;
            fraction = fraction * 10 + (t[i].unicode() - '0');
        }
        if (fractionDigits == 0)
            return std::nullopt;
    }
    if (i != t.size() || digits == 0)
        return std::nullopt;
    // Pads the fraction to nine digits: "10.1" gives 10*10^9 + 1*10^8 = 10100000000 and "0.05"
    // gives 50000000, so 10.1 - 2*0.05 is exactly 10000000000, which is 10.
    for (int k = fractionDigits; k < 9; ++k)
        fraction *= 10;
    // The largest value, 999999999.999999999, is below 10^18, so twice it in shapeTest still fits
    // in int64.
    const std::int64_t value = whole * 1000000000 + fraction;
    return negative ? -value : value;
}

// "-" then "[" ... "]" from the text: the inner text, the part taken out.
bool peltTakePart(QString &code, QChar open, QChar close, QString &inner)
{
    // The close sign is searched for after the open sign, without nesting: for "A-B-[1,920]-C",
    // inner becomes "1,920" and code becomes "A-B-C", the '-' before the part going with it. A
    // part not preceded by '-' is not found.
    const qsizetype a = code.indexOf(QString(u'-') + open);
    if (a < 0)
        return false;
    const qsizetype b = code.indexOf(close, a + 2);
    if (b < 0)
        return false;
    inner = code.mid(a + 2, b - a - 2);
    code.remove(a, b - a + 1);
    return true;
}

QString peltGroupsText(const QString &groups)
{
    // "P=3|Q=4" becomes "-(P,3)-(Q,4)", the reverse of how readPeltParams stores groups; callers
    // skip an empty list, which would give "-()".
    return QStringLiteral("-(") + QString(groups).replace(u'|', QStringLiteral(")-(")).replace(u'=', u',') + u')';
}

} // namespace

// With no folder given and no run-time status, dir_ stays empty, and tableMissing then fails every
// conversion.
TXConvertPeltStd::TXConvertPeltStd(const QString &brixodbDir) : dir_(brixodbDir)
{
    if (dir_.isEmpty() && WorkStatus)
        dir_ = WorkStatus->ExeDir + QStringLiteral("brixodb");
}

void TXConvertPeltStd::reset(const char *mode)
{
    // Every conversion starts from an empty record and empty value lists, so nothing from an
    // earlier call reaches Answer or the built codes; Mode chooses buildCode's direction.
    Answer.clear();
    ErrorText.clear();
    CodeRec = TPeltCodeRec();
    CodeRec.Mode = QLatin1String(mode);
    PeltValues.clear();
    StdValues.clear();
}

bool TXConvertPeltStd::tableMissing() const
{
    return dir_.isEmpty() || !QFileInfo::exists(QDir(dir_).filePath(QLatin1String(kTable)));
}

void TXConvertPeltStd::fail(const QString &message)
{
    // Status -1 with the message and empty peltcode and peltcode2 elements, under the
    // bracket-to-standard name even when converting the other way.
    ErrorText = message;
    Answer = peltAnswer(QStringLiteral("ORUN_ConvPeltToStd"), QStringLiteral("-1"), message,
                        {{QStringLiteral("peltcode"), QString()}, {QStringLiteral("peltcode2"), QString()}});
}

void TXConvertPeltStd::notConvertible()
{
    // Status 1 with no message: the code was read, but the table has no usable line for it or the
    // line's condition does not hold.
    Answer = peltAnswer(QStringLiteral("ORUN_ConvPeltToStd"), QStringLiteral("1"), QString(),
                        {{QStringLiteral("peltcode"), QString()}, {QStringLiteral("peltcode2"), QString()}});
}

bool TXConvertPeltStd::ConvPeltToStd(const QString &peltCode)
{
    reset("0");
    if (readPeltCode(peltCode) == Step::Answered)
        return true;
    QString message;
    // A formula with a missing parameter or a negative result fails here, with its own message.
    if (!buildCode(message)) {
        fail(message);
        return true;
    }
    composeToStd();
    return true;
}

bool TXConvertPeltStd::ConvStdToPelt(const QString &stdCode, const QString &peltCode)
{
    reset("1");
    // Checked in this order, so the first failing check's message is the one answered.
    if (tableMissing()) {
        fail(QStringLiteral("INIファイルがありません"));
        return false;
    }
    if (stdCode.isEmpty()) {
        fail(QStringLiteral("カタログコードが空です"));
        return false;
    }
    if (peltCode.isEmpty()) {
        fail(QStringLiteral("PELT内部コードが空です"));
        return false;
    }
    if (!peltCode.startsWith(QLatin1String("PELT-"))) {
        fail(kNotPelt);
        return false;
    }
    QString code = stdCode;
    // A standard code given in bracket form is cut back: "PELT-" goes, "-@" and "-$" lose their
    // marks, and the bracket part, every group and the brace part are taken out, leaving the type,
    // the second segment and the items.
    if (code.startsWith(QLatin1String("PELT-"))) {
        code = code.mid(5).replace(QStringLiteral("-@"), QStringLiteral("-")).replace(QStringLiteral("-$"), QStringLiteral("-"));
        QString ignored;
        peltTakePart(code, u'[', u']', ignored);
        while (peltTakePart(code, u'(', u')', ignored)) {
        }
        peltTakePart(code, u'{', u'}', ignored);
    }
    CodeRec.StdCode = code;
    // StdSub is the second segment, which composeToPelt puts into the new bracket code in place of
    // the old bracket code's.
    CodeRec.StdType = code.section(u'-', 0, 0);
    CodeRec.StdSub = code.section(u'-', 1, 1);

    // The bracket code supplies the table line, the marks and the groups; an answered step has
    // already written its answer.
    if (readPeltCode(peltCode) == Step::Answered)
        return false;
    QString message;
    // No items and no message leaves Answer empty, so the false return is then the only sign of
    // failure.
    if (!readStdParams(CodeRec.StdCode, message)) {
        if (!message.isEmpty())
            fail(message);
        return false;
    }
    if (!buildCode(message)) {
        fail(message);
        return false;
    }
    return composeToPelt();
}

TXConvertPeltStd::Step TXConvertPeltStd::readPeltCode(const QString &code)
{
    if (tableMissing()) {
        fail(QStringLiteral("INIファイルがありません"));
        return Step::Answered;
    }
    if (code.isEmpty()) {
        fail(QStringLiteral("PELTコードが空です"));
        return Step::Answered;
    }
    if (!code.startsWith(QLatin1String("PELT-"))) {
        fail(kNotPelt);
        return Step::Answered;
    }
    TPeltCodeRec &r = CodeRec;
    // For "PELT-SF-SS400-T2-A30-[1,920]", this gives PeltCode "SF-SS400-T2-A30-[1,920]", PeltType
    // "SF" and PeltSub "SS400".
    r.PeltCode = code.mid(5);
    r.PeltType = r.PeltCode.section(u'-', 0, 0);
    r.PeltSub = r.PeltCode.section(u'-', 1, 1);

    // The product part comes after the type and the second segment.
    const qsizetype afterTwo = r.PeltType.size() + 1 + r.PeltSub.size();
    // With type "SF" and sub "SS400", afterTwo is 8, the '-' after SS400, so a '[' inside the
    // first two segments is not taken.
    const qsizetype open = r.PeltCode.indexOf(u'[', afterTwo);
    const qsizetype close = open < 0 ? -1 : r.PeltCode.indexOf(u']', open + 1);
    if (close < 0) {
        fail(QStringLiteral("設計対象商品情報が欠落しています"));
        return Step::Answered;
    }
    r.BracketText = r.PeltCode.mid(open + 1, close - open - 1);
    // The first comma item of the bracket text is the kind: "1,920" gives kind "1", which selects
    // the SENSOR section.
    const QString kind = r.BracketText.section(u',', 0, 0);
    // Only a '}' after the first '{' counts; readPeltParams replaces BraceText when it finds a
    // brace part that follows a '-'.
    if (const qsizetype b = r.PeltCode.indexOf(u'{'); b >= 0) {
        const qsizetype e = r.PeltCode.indexOf(u'}', b + 1);
        if (e > b)
            r.BraceText = r.PeltCode.mid(b + 1, e - b - 1);
    }
    QString section;
    // Kinds other than 1 to 5 choose no section, so the code is answered as not convertible
    // without the table being read.
    if (kind == u'1')
        section = QStringLiteral("SENSOR");
    else if (kind == u'2')
        section = QStringLiteral("MOTOR");
    else if (kind == u'3' || kind == u'4' || kind == u'5')
        section = QStringLiteral("CYLINDER");
    // With brace text "X" the key is "SF-X"; without brace text it is just the type.
    const QString key = r.BraceText.isEmpty() ? r.PeltType : r.PeltType + u'-' + r.BraceText;
    const QString value = section.isEmpty() ? QString()
                                            : OpenSharedEncTable(QDir(dir_).filePath(QLatin1String(kTable)))
                                                  ->ReadString(section, key, QString());
    if (value.isEmpty()) {
        notConvertible();
        return Step::Answered;
    }

    // Items are read before the condition is checked, because conditionHolds reads Params and
    // PeltValues; a code without items fails with an empty message.
    QString message;
    if (!readPeltParams(message)) {
        fail(message);
        return Step::Answered;
    }
    const QString condition = value.section(u',', 0, 0);
    // The condition is the line's first comma item and must be exactly one character.
    if (condition.size() != 1 || !conditionHolds(condition[0], kind)) {
        notConvertible();
        return Step::Answered;
    }

    // Items up to the first "$", then the two templates around the last one.
    const qsizetype firstDollar = value.indexOf(u'$');
    const qsizetype lastDollar = value.lastIndexOf(u'$');
    // Both templates are needed, so the line must hold at least two distinct '$'; with more, the
    // standard template runs from the first to the last and keeps the ones in between.
    if (firstDollar < 0 || lastDollar == firstDollar) {
        notConvertible();
        return Step::Answered;
    }
    const QStringList items = value.left(firstDollar).split(u',');
    // items.value gives an empty string past the end, so a short line yields empty fields instead
    // of failing; from "1,PLA,W,C0,,,,,$..." StdTypeName is "PLA", MissingName "W" and DefaultList
    // "C0".
    const auto item = [&](int i) { return peltTrimmed(items.value(i)); };
    r.StdTypeName = item(1);
    r.MissingName = item(2);
    r.DefaultList = item(3);
    r.AtList = item(4);
    r.Spare1 = item(5);
    r.GroupList = item(6);
    r.Spare2 = item(7);
    r.RestItems = items.mid(8).join(u',');
    // Strips one character from each end, so "[A,W|B,L]" gives "A,W|B,L"; text shorter than two
    // characters gives an empty template.
    const auto inner = [](const QString &enclosed) { return enclosed.size() >= 2 ? enclosed.mid(1, enclosed.size() - 2) : QString(); };
    r.StdTemplate = inner(peltTrimmed(value.mid(firstDollar + 1, lastDollar - firstDollar - 1)));
    r.PeltTemplate = inner(peltTrimmed(value.mid(lastDollar + 1)));
    return Step::Go;
}

bool TXConvertPeltStd::readPeltParams(QString &message)
{
    TPeltCodeRec &r = CodeRec;
    // TypeText starts as the type and the second segment; each item is then appended as it was
    // read.
    r.TypeText = r.PeltType + u'-' + r.PeltSub;
    QString rest = r.PeltCode.section(u'-', 2);
    // The leading '-' lets peltTakePart find a group, bracket or brace that is the first remaining
    // segment; it is removed again once those parts are out.
    rest.prepend(u'-');

    QStringList groups;
    QString group;
    while (peltTakePart(rest, u'(', u')', group)) {
        // Kept as "x=y", so that a group comes back as it went.
        const qsizetype comma = group.indexOf(u',');
        if (comma >= 0)
            group[comma] = u'=';
        groups.append(group);
    }
    // Groups are joined with '|', so "-(P,3)-(Q,4)" becomes GroupText "P=3|Q=4", which
    // peltGroupsText writes back as it was.
    r.GroupText = groups.join(u'|');
    QString ignored;
    peltTakePart(rest, u'[', u']', ignored);
    // The brace text may hold "-" of its own: it leaves before the split.
    if (peltTakePart(rest, u'{', u'}', ignored))
        r.BraceText = ignored;
    rest.remove(0, 1);

    // A marked item keeps its value as a parameter; its mark is remembered
    // by name for the way back.
    QStringList at, dollar, segments;
    for (QString segment : rest.split(u'-')) {
        if (segment.startsWith(u'@') || segment.startsWith(u'$')) {
            QString alpha, number, ignoredError;
            SplitAlphaNumber(segment.mid(1), alpha, number, ignoredError);
            (segment[0] == u'@' ? at : dollar).append(peltTrimmed(alpha));
            // Only the mark goes: "@A30" stays as the item "A30", and its letters are kept in
            // AtNames.
            segment.remove(0, 1);
        }
        segments.append(segment);
    }
    // Segments are joined with ',', so peltParamsOf reads "T2-A30" as the items "T2,A30".
    const QString commas = segments.join(u',');
    r.AtNames = at.join(u'|');
    r.DollarNames = dollar.join(u'|');

    bool emptyItem = false;
    // With nothing after the second segment, Params stays empty and the code fails below with an
    // empty message.
    r.Params = rest.isEmpty() ? std::vector<TParam>() : peltParamsOf(commas, emptyItem);
    if (emptyItem) {
        message = kEmptyParam;
        return false;
    }
    if (r.Params.empty()) {
        message.clear();
        return false;
    }
    r.ParamCount = int(r.Params.size());
    for (const TParam &p : r.Params) {
        PeltValues.append(peltValueLine(p));
        // Name and value are joined without '=', as they appear in the code.
        r.TypeText += u'-' + p.Name + p.Value;
    }
    return true;
}

bool TXConvertPeltStd::conditionHolds(QChar condition, const QString &kind) const
{
    const std::vector<TParam> &params = CodeRec.Params;
    const bool motor = kind == u'2';
    const bool sensor = kind == u'1';
    // Returns the first item with the name; its Value is compared as text, so an E of "00" fails
    // eTest.
    const auto find = [&](const char *name) -> const TParam * {
        for (const TParam &p : params)
            if (p.Name == QLatin1String(name))
                return &p;
        return nullptr;
    };
    // Reads through PeltValues, so a name without a value ('#') or a value that peltDecimal
    // rejects gives nullopt, and any test using it then fails.
    const auto decimal = [&](const char *name) {
        const auto entry = peltEntry(PeltValues, QLatin1String(name));
        return entry ? peltDecimal(*entry) : std::nullopt;
    };
    const auto eTest = [&] {
        const TParam *e = find("E");
        return !e || e->Value == u'0';
    };
    // N/NA is checked first; M/MA counts only when N or NA is missing; having neither pair fails.
    const auto pairTest = [&] {
        const TParam *n = find("N"), *na = find("NA");
        if (n && na)
            return n->Value == na->Value;
        const TParam *m = find("M"), *ma = find("MA");
        if (m && ma)
            return m->Value == ma->Value;
        return false;
    };
    const auto shapeTest = [&] {
        const auto v = decimal("V"), a = decimal("A"), x = decimal("X"), l = decimal("L"), w = decimal("W");
        // V=10, A=10.1, X=0.05, L=20, W=40 passes: 10 = 10.1 - 2*0.05 and 2*20 = 40, compared as
        // billionths.
        return v && a && x && l && w && *v == *a - 2 * *x && 2 * *l == *w;
    };
    const auto lengthTest = [&] {
        const auto l = decimal("L"), x = decimal("X");
        // L must be at least X.
        return l && x && *l - *x >= 0;
    };
    const auto zTest = [&] { return find("Z") == nullptr; };
    // The motor's Z before its first E only.
    const auto zBeforeE = [&] {
        // True when an E comes before any Z or neither appears; false when a Z comes first.
        for (const TParam &p : params) {
            if (p.Name == u'E')
                return true;
            if (p.Name == u'Z')
                return false;
        }
        return true;
    };
    // The condition character picks a rule for each kind: motor (2), sensor (1) or cylinder (3 to
    // 5). For conditions 4 to 6 a sensor never converts, and any character outside 0 to 6 fails.
    switch (condition.unicode()) {
    case '0': return true;
    case '1': return motor ? eTest() && shapeTest() : eTest();
    case '2': return motor ? eTest() && zBeforeE() : pairTest();
    case '3': return motor || !sensor ? shapeTest() : lengthTest();
    case '4': return sensor ? false : zTest();
    case '5': return sensor ? false : motor ? zTest() && lengthTest() : lengthTest();
    case '6': return sensor ? false : motor ? eTest() && zBeforeE() && lengthTest() : zTest() && lengthTest();
    default: return false;
    }
}

bool TXConvertPeltStd::readStdParams(const QString &code, QString &message)
{
    message.clear();
    StdValues.clear();
    // Items start at the third segment: from "PLA-SS400-W30-L40" they are "W30,L40".
    const QString rest = code.section(u'-', 2);
    bool emptyItem = false;
    CodeRec.StdParams = rest.isEmpty() ? std::vector<TParam>() : peltParamsOf(QString(rest).replace(u'-', u','), emptyItem);
    if (emptyItem) {
        message = kEmptyParam;
        return false;
    }
    CodeRec.StdParamCount = int(CodeRec.StdParams.size());
    for (const TParam &p : CodeRec.StdParams)
        StdValues.append(peltValueLine(p));
    // False with an empty message when there are no items, which callers treat as a failure with
    // no answer.
    return !CodeRec.StdParams.empty();
}

bool TXConvertPeltStd::buildCode(QString &message)
{
    TPeltCodeRec &r = CodeRec;
    // Mode "1" reads the standard values through the bracket template; otherwise the bracket
    // values go through the standard template.
    const bool toPelt = r.Mode == u'1';
    const QStringList &values = toPelt ? StdValues : PeltValues;
    // Bracket to standard starts with the table's standard type; both directions continue with the
    // bracket code's second segment.
    QString code = (toPelt ? r.PeltType : r.StdTypeName) + u'-' + r.PeltSub;
    const QString templ = toPelt ? r.PeltTemplate : r.StdTemplate;
    const QStringList defaults = r.DefaultList.split(u'|');
    // Each template item is a source name, a comma and the output letters, several letters
    // separated by ';'; with "A,W" the source value of A is written as "-W" plus that value.
    for (const QString &item : templ.split(u'|')) {
        QString letters = item, head;
        SplitFirst(letters, QStringLiteral(","), head);
        head = peltTrimmed(head);
        if (head.isEmpty())
            continue;
        const QStringList outputs = letters.split(u';');
        const bool formula = head.contains(u'+') || head.contains(u'-') || head.contains(u'*') || head.contains(u'/');
        if (!formula) {
            // A name absent from the source adds nothing; a name present with no value writes the
            // letters alone.
            const auto value = peltEntry(values, head);
            if (!value)
                continue;
            for (const QString &letter : outputs)
                code += u'-' + peltTrimmed(letter) + peltTrimmed(*value);
            continue;
        }
        QStringList definitions;
        // Every name in a formula needs a value: the source's, with leading zeros removed; else
        // zero when the defaults hold the name plus "0" (with defaults "C0", "C+0" evaluates with
        // C=0); else the whole conversion fails with a message naming it.
        for (const QString &name : FormulaNames(QString(head).remove(u' '))) {
            if (const auto value = peltEntry(values, name)) {
                definitions.append(name + u'=' + WithoutLeadingZeros(peltTrimmed(*value)));
            } else if (defaults.contains(name + u'0')) {
                definitions.append(name + QStringLiteral("=0"));
            } else {
                message = QStringLiteral("置換の計算式に必要なパラメータがありません（") + name + u'）';
                return false;
            }
        }
        double result = 0;
        try {
            // A formula the evaluator cannot compute still writes its letters, without a value.
            result = EvaluateFormula(head, definitions);
        } catch (const std::exception &) {
            for (const QString &letter : outputs)
                code += u'-' + peltTrimmed(letter);
            continue;
        }
        // A negative result fails the conversion; zero is kept.
        if (result < 0) {
            message = QStringLiteral("置換の計算式の結果がマイナスで不正です（") + head + u'）';
            return false;
        }
        for (const QString &letter : outputs)
            code += u'-' + peltTrimmed(letter) + FormulaResultText(result);
    }
    // ResultCode holds the built code without "PELT-" and without the bracket part; the compose
    // step completes it.
    r.ResultCode = code;
    return true;
}

bool TXConvertPeltStd::composeToPelt()
{
    TPeltCodeRec &r = CodeRec;
    QString message;
    // Reads the built code's items into StdValues, replacing those of the given standard code.
    if (!readStdParams(r.ResultCode, message)) {
        if (!message.isEmpty())
            fail(message);
        return false;
    }
    r.ResultCode2.clear();
    // The new bracket code takes the standard code's second segment, not the old bracket code's.
    QString code = r.PeltType + u'-' + r.StdSub;
    for (const QString &line : StdValues) {
        const qsizetype eq = line.indexOf(u'=');
        const QString name = line.left(eq);
        const QString value = line.mid(eq + 1) == u'#' ? QString() : line.mid(eq + 1);
        // A name that is in both AtNames and DollarNames gets '@'.
        const QString mark = peltListed(r.AtNames, name) ? QStringLiteral("@")
                             : peltListed(r.DollarNames, name) ? QStringLiteral("$")
                                                               : QString();
        code += u'-' + mark + name + value;
    }
    // Marked items the standard side has no word for stay as they were.
    for (const QString &segment : r.PeltCode.split(u'-')) {
        if (!(segment.startsWith(u'@') || segment.startsWith(u'$')))
            continue;
        QString alpha, number, ignored;
        SplitAlphaNumber(segment.mid(1), alpha, number, ignored);
        // Compared by letters only, so an old "@A30" is dropped whenever the built code has any A.
        if (!peltEntry(StdValues, peltTrimmed(alpha)))
            code += u'-' + segment;
    }
    // Groups come from the old bracket code, followed by its bracket part and, when present, its
    // brace part.
    if (!r.GroupText.isEmpty())
        code += peltGroupsText(r.GroupText);
    r.ResultCode = QStringLiteral("PELT-") + code + QStringLiteral("-[") + r.BracketText + u']';
    if (!r.BraceText.isEmpty())
        r.ResultCode += QStringLiteral("-{") + r.BraceText + u'}';
    // Status 0 with peltcode only; this direction leaves ResultCode2 empty.
    Answer = peltAnswer(QStringLiteral("ORUN_ConvStdToPelt"), QStringLiteral("0"), QString(),
                        {{QStringLiteral("peltcode"), r.ResultCode}});
    return true;
}

void TXConvertPeltStd::composeToStd()
{
    TPeltCodeRec &r = CodeRec;
    QStringList values;
    // Splits the built code at every '-', type and second segment included, into name=value lines
    // for the look-ups below.
    for (const QString &segment : r.ResultCode.split(u'-')) {
        QString alpha, number, ignored;
        SplitAlphaNumber(segment, alpha, number, ignored);
        const QString value = peltTrimmed(number);
        values.append(peltTrimmed(alpha) + u'=' + (value.isEmpty() ? QStringLiteral("#") : value));
    }
    r.ResultCode2.clear();
    // When there are defaults and the MissingName item is absent, a second code is offered with
    // the defaults appended: with MissingName "W" and DefaultList "C0", "PLA-SS400-L40" also gives
    // "PLA-SS400-L40-C0".
    if (!r.DefaultList.isEmpty() && !peltEntry(values, r.MissingName))
        r.ResultCode2 = r.ResultCode + u'-' + QString(r.DefaultList).replace(u'|', u'-');
    // For each name in AtList, only the first "-" name value occurrence in each code gains the '@'
    // mark; a name not in the code is skipped.
    for (const QString &name : r.AtList.split(u'|', Qt::SkipEmptyParts)) {
        const auto value = peltEntry(values, name);
        if (!value)
            continue;
        const QString plain = u'-' + name + *value;
        for (QString *code : {&r.ResultCode, &r.ResultCode2}) {
            const qsizetype at = code->indexOf(plain);
            if (at >= 0)
                code->replace(at, plain.size(), QStringLiteral("-@") + name + *value);
        }
    }
    // The groups here come from the table line, not from the bracket code.
    if (!r.GroupList.isEmpty()) {
        r.ResultCode += peltGroupsText(r.GroupList);
        if (!r.ResultCode2.isEmpty())
            r.ResultCode2 += peltGroupsText(r.GroupList);
    }
    // Both codes get the same "PELT-" prefix and bracket part; this direction adds no brace part.
    const QString bracket = QStringLiteral("-[") + r.BracketText + u']';
    r.ResultCode = QStringLiteral("PELT-") + r.ResultCode + bracket;
    if (!r.ResultCode2.isEmpty())
        r.ResultCode2 = QStringLiteral("PELT-") + r.ResultCode2 + bracket;
    // Status 2 instead of 0 when GetKapa1Type gives '2' for the standard type.
    const bool kapa1 = GetKapa1Type(r.StdTypeName, dir_) == u'2';
    Answer = peltAnswer(QStringLiteral("ORUN_ConvPeltToStd"), kapa1 ? QStringLiteral("2") : QStringLiteral("0"), QString(),
                        {{QStringLiteral("peltcode"), r.ResultCode}, {QStringLiteral("peltcode2"), r.ResultCode2}});
}

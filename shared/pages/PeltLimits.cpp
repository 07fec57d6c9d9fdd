// The bracket page's plate limits of "BRIXO_LIMIT_DATA.ini": plate forms by
// material and thickness, the smallest thickness by hole kind and by hole
// diameter, and the hole diameters by screw size.
#include "shared/pages/PeltXML.h"

#include "platform/IniText.h"
#include "shared/catalogue/EncIniFiles.h"
#include "shared/pages/FlashMessages.h"
#include "shared/pages/PageAnswers.h"
#include "shared/pages/PeltTables.h"

#include <QList>
#include <QPair>

#include <algorithm>
#include <functional>
#include <optional>

namespace peltlimits {

using Elements = QList<QPair<QString, QString>>;

// Wraps the elements in one row element, in the order given; for example
// {{"size","M6"},{"prm","N"}} yields a row element holding a size element and then a prm element,
// each written by flash::XmlElement.
QString rowElement(const Elements &elements)
{
    QString row = QStringLiteral("<row>");
    for (const auto &[name, value] : elements)
        row += flash::XmlElement(name, value);
    return row + QStringLiteral("</row>");
}

// The section's keys in the order ReadSection gives them.
QStringList keysOf(const TEncMemIniFile &table, const char *section)
{
    QStringList keys;
    table.ReadSection(QLatin1String(section), keys);
    return keys;
}

// The key's value in the section, read with an empty default.
QString valueOf(const TEncMemIniFile &table, const char *section, const QString &key)
{
    return table.ReadString(QLatin1String(section), key, QString());
}

// The (size, kind) pairs a limit answers: both given, that one; a kind, each
// of its sizes; a size, that size with each kind in turn; neither, each size
// of each kind in turn.
void eachSizeAndKind(const QString &prm, const QString &size, const QStringList &kinds,
                     const std::function<QStringList(const QString &kind)> &sizesOf,
                     const std::function<void(const QString &size, const QString &kind)> &add)
{
    // With both a kind and a size there is exactly one pair, and no size list is read, so a size
    // the table lacks still answers one row.
    if (!prm.isEmpty() && !size.isEmpty()) {
        add(size, prm);
        return;
    }
    // For example, kinds {M,N,Z} with an empty prm and size "M6" yields (M6,M), (M6,N), (M6,Z);
    // with prm "N" and an empty size it yields each size of N paired with N.
    for (const QString &kind : prm.isEmpty() ? kinds : QStringList{prm})
        for (const QString &s : size.isEmpty() ? sizesOf(kind) : QStringList{size})
            add(s, kind);
}

// The thickness entries of one plate group: items split at commas only, so
// that an unquoted entry "1.6<#1>2.3" stays one entry (the codes' reader also
// splits at control characters and blanks). A quoted item is taken whole,
// blanks around an item are dropped.
QStringList splitThicknessGroup(const QString &text)
{
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    QStringList items;
    // A blank or empty text gives no items rather than one empty item; a trailing comma, however,
    // gives a final empty item.
    if (text.trimmed().isEmpty())
        return items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        while (i < n && isBlank(text[i]))
            ++i;
        QString item;
        qsizetype quotedEnd = 0; // blanks up to here lay inside quotes
        while (i < n && text[i] != u',') {
            if (text[i] != u'"') {
                item += text[i++];
                continue;
            }
            for (++i; i < n; ++i) {
                if (text[i] != u'"') {
                    item += text[i];
                } else if (i + 1 < n && text[i + 1] == u'"') {
                    item += u'"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            quotedEnd = item.size();
        }
        // Only blanks after the last quoted part are dropped. For example, ` "2.3 " ` yields "2.3
        // ", whose inner blank survives, while ` 1.6 ` yields "1.6".
        while (item.size() > quotedEnd && isBlank(item.back()))
            item.chop(1);
        items << item;
        if (i >= n)
            break;
        ++i; // the comma
    }
    return items;
}

// One material group of the plate forms: its material codes and its
// thickness entries (an entry "-" holds none).
struct PlateGroup {
    // The group's codes, compared whole and in upper case against the requested material.
    QStringList materials;
    // One list of thicknesses per entry; the entry's position from 1 is also its key in
    // PLT_LIMIT_DATA.
    QList<QStringList> entries;
    int found = 0; // the entry of the wanted thickness, from 1; 0 none
};

} // namespace peltlimits

// Writes fname, status, message and count, then the data. Without rows, the status is written a
// second time and the data holds one empty row. Returns false, leaving ResultXml unchanged, when
// there is no function name.
bool TPeltXML::MakeRowsAnswer(const QString &status)
{
    using flash::XmlElement;
    const QString fname = functionName();
    if (fname.isEmpty())
        return false;
    ResultXml = QLatin1String(flash::kXmlDeclaration) + QStringLiteral("<response>") +
                XmlElement(QStringLiteral("fname"), fname) + XmlElement(QStringLiteral("status"), status) +
                XmlElement(QStringLiteral("message"), ErrorText) +
                XmlElement(QStringLiteral("count"), QString::number(ResultRows.size()));
    if (ResultRows.isEmpty())
        ResultXml += XmlElement(QStringLiteral("status"), status) + QStringLiteral("<data><row></row></data>");
    else
        ResultXml += QStringLiteral("<data>") + ResultRows.join(QString()) + QStringLiteral("</data>");
    ResultXml += QStringLiteral("</response>");
    return true;
}

// Drops any rows already gathered so that the count is 0. It returns true because the request
// still received an answer, only a failing one with status -1.
bool TPeltXML::refuseLimit(const QString &message)
{
    ResultRows.clear();
    ErrorText = message;
    MakeRowsAnswer(QStringLiteral("-1"));
    return true;
}

// An empty result is answered as a failure with the no-data message, not as an empty success.
bool TPeltXML::answerLimitRows()
{
    if (ResultRows.isEmpty())
        return refuseLimit(QStringLiteral("該当するデータがありません"));
    MakeRowsAnswer(QStringLiteral("0"));
    return true;
}

// The value items are the smallest thickness, the low diameter and the high diameter. Seido "1"
// reads D_LIMIT_H, and any other value reads D_LIMIT_L.
bool TPeltXML::GetDLimit(const QString &seido, const QString &dia)
{
    using platform::initext::parseFloat;
    ResultRows.clear();
    if (seido.isEmpty())
        return refuseLimit(QStringLiteral("精度指定がありません"));
    const auto t = OpenSharedEncTable(table(QStringLiteral("BRIXO_LIMIT_DATA.ini")));
    const char *section = seido == QStringLiteral("1") ? "D_LIMIT_H" : "D_LIMIT_L";
    QStringList keys = peltlimits::keysOf(*t, section);
    // Keys are sorted as text, so "10" comes before "2". This order decides which range matches
    // first.
    std::sort(keys.begin(), keys.end());
    for (const QString &key : keys) {
        const QStringList e = pageanswers::SplitCommaText(peltlimits::valueOf(*t, section, key));
        // Without a diameter, every range is listed as "low-high".
        if (dia.isEmpty()) {
            ResultRows << peltlimits::rowElement({{QStringLiteral("seido"), seido},
                                                  {QStringLiteral("dia"), e.value(1) + u'-' + e.value(2)},
                                                  {QStringLiteral("t_min"), e.value(0)}});
            continue;
        }
        const std::optional<double> d = parseFloat(dia), low = parseFloat(e.value(1)), high = parseFloat(e.value(2));
        // A diameter or range bound that does not parse refuses the whole request, even if a later
        // range would have matched.
        if (!d || !low || !high)
            return refuseLimit(QStringLiteral("穴径の計算でエラーが発生しました(") + dia + u')');
        // Both ends are inclusive. For example, dia 3.5 in the range 3.0 to 4.0 answers that
        // range's t_min and stops the scan.
        if (*low <= *d && *d <= *high) {
            ResultRows << peltlimits::rowElement(
                {{QStringLiteral("seido"), seido}, {QStringLiteral("dia"), dia}, {QStringLiteral("t_min"), e.value(0)}});
            break;
        }
    }
    return answerLimitRows();
}

bool TPeltXML::GetTLimit(const QString &prm, const QString &size)
{
    ResultRows.clear();
    const QString m = QStringLiteral("M"), n = QStringLiteral("N"), z = QStringLiteral("Z");
    // An empty kind is allowed and means every kind; anything else outside M, N and Z is refused
    // before the table is opened.
    if (!prm.isEmpty() && prm != m && prm != n && prm != z)
        return refuseLimit(QStringLiteral("穴種が不正です(") + prm + u')');
    const auto t = OpenSharedEncTable(table(QStringLiteral("BRIXO_LIMIT_DATA.ini")));
    // M reads T_G1, while N and Z share T_G2.
    const auto sectionOf = [&](const QString &kind) { return kind == m ? "T_G1" : "T_G2"; };
    const auto add = [&](const QString &s, const QString &kind) {
        ResultRows << peltlimits::rowElement({{QStringLiteral("size"), s},
                                              {QStringLiteral("prm"), kind},
                                              {QStringLiteral("t_min"), peltlimits::valueOf(*t, sectionOf(kind), s)}});
    };
    peltlimits::eachSizeAndKind(
        prm, size, {m, n, z}, [&](const QString &kind) { return peltlimits::keysOf(*t, sectionOf(kind)); }, add);
    return answerLimitRows();
}

bool TPeltXML::GetHoleDia(const QString &prm, const QString &size)
{
    ResultRows.clear();
    // The kind is not checked here: a kind other than N or Z keeps both diameters.
    const auto t = OpenSharedEncTable(table(QStringLiteral("BRIXO_LIMIT_DATA.ini")));
    const QString n = QStringLiteral("N"), z = QStringLiteral("Z");
    const auto add = [&](const QString &s, const QString &kind) {
        QString d = peltlimits::valueOf(*t, "HOLE_SIZE1_DH", s);
        QString d1 = peltlimits::valueOf(*t, "HOLE_SIZE2_D1", s);
        // A plain hole has no counterbore; a counterbore needs both.
        if (kind == n)
            d1.clear();
        // For example, a Z size with a DH value but no D1 value loses its DH value, so no row is
        // produced.
        if (kind == z && d1.isEmpty())
            d.clear();
        if (!d.isEmpty())
            ResultRows << peltlimits::rowElement({{QStringLiteral("size"), s},
                                                  {QStringLiteral("prm"), kind},
                                                  {QStringLiteral("d_val"), d},
                                                  {QStringLiteral("d1_val"), d1}});
    };
    // The sizes of every kind come from HOLE_SIZE1_DH.
    const QStringList sizes = peltlimits::keysOf(*t, "HOLE_SIZE1_DH");
    peltlimits::eachSizeAndKind(prm, size, {n, z}, [&](const QString &) { return sizes; }, add);
    return answerLimitRows();
}

bool TPeltXML::GetPlateFormLimit(const QString &matecd, const QString &tval)
{
    using peltlimits::PlateGroup;
    using platform::initext::parseFloat;
    ResultRows.clear();
    const auto t = OpenSharedEncTable(table(QStringLiteral("BRIXO_LIMIT_DATA.ini")));
    QList<PlateGroup> groups;
    // Exactly three groups are read: keys 1 to 3 of PLT_MATE_GP and of PLT_T_VAL.
    for (int n = 1; n <= 3; ++n) {
        PlateGroup g;
        g.materials = pageanswers::SplitCommaText(peltlimits::valueOf(*t, "PLT_MATE_GP", QString::number(n)));
        for (const QString &entry :
             peltlimits::splitThicknessGroup(peltlimits::valueOf(*t, "PLT_T_VAL", QString::number(n))))
            g.entries << (entry == QStringLiteral("-") ? QStringList() : entry.split(pelttables::kKeySep));
        groups << g;
    }

    const QString material = matecd.toUpper();
    int materialGroup = 0;
    if (!material.isEmpty()) {
        // Whole codes: "S" must not find the group of "SS400".
        for (int n = 0; n < groups.size() && !materialGroup; ++n)
            if (groups[n].materials.contains(material))
                materialGroup = n + 1;
        // A material code that is given but belongs to no group refuses the request.
        if (!materialGroup)
            return refuseLimit(QStringLiteral("指定された材質コードがありません(") + matecd + u')');
    }

    const bool byThickness = !tval.isEmpty();
    const std::optional<double> wanted = parseFloat(tval);
    // Every thickness of each considered group must parse, as must tval; otherwise the answer
    // names the group by its number from 1.
    if (byThickness) {
        bool any = false;
        for (int n = 0; n < groups.size(); ++n) {
            if (materialGroup && n + 1 != materialGroup)
                continue;
            for (int k = 0; k < groups[n].entries.size(); ++k) {
                for (const QString &thickness : groups[n].entries[k]) {
                    const std::optional<double> v = parseFloat(thickness);
                    if (!wanted || !v)
                        return refuseLimit(QString::number(n + 1) +
                                           QStringLiteral("番目の板厚検索でエラーが発生しました。"));
                    // Later entries overwrite earlier ones. For example, entries [1.6, 2.3] and
                    // [2.3] with wanted 2.3 give found = 2.
                    if (*v == *wanted)
                        groups[n].found = k + 1; // the last entry that holds it
                }
            }
            any = any || groups[n].found;
        }
        // The request is refused only when no considered group holds the thickness; groups that do
        // not hold it are skipped below because their found is 0.
        if (!any)
            return refuseLimit(QStringLiteral("材質コードに板厚が該当しません(") + tval + u')');
    }

    // These names pair with the first ten items of the entry's PLT_LIMIT_DATA row, in order; an
    // item the row lacks answers empty.
    static const char *const kLimitNames[] = {"b_val", "r_val", "h_val", "f_nd_g", "f_nd_h",
                                              "f_d_g", "f_d_h", "f_l_g", "f_m_g",  "g_b_m"};
    // One row is produced for each material code, entry and thickness. Without a material, every
    // group's codes answer; with a thickness, only the found entry's matching thicknesses answer.
    for (const PlateGroup &g : groups) {
        for (const QString &m : g.materials) {
            if (!material.isEmpty() && m != material)
                continue;
            for (int k = 0; k < g.entries.size(); ++k) {
                if (byThickness && k + 1 != g.found)
                    continue;
                const QStringList limits = pageanswers::SplitCommaText(
                    peltlimits::valueOf(*t, "PLT_LIMIT_DATA", QString::number(k + 1)));
                for (const QString &thickness : g.entries[k]) {
                    // This compares parsed values, so "2.30" matches a wanted "2.3".
                    if (byThickness && parseFloat(thickness) != wanted)
                        continue;
                    peltlimits::Elements elements{{QStringLiteral("tval"), thickness},
                                                  {QStringLiteral("matecd"), m}};
                    for (int i = 0; i < 10; ++i)
                        elements << qMakePair(QString::fromLatin1(kLimitNames[i]), limits.value(i));
                    ResultRows << peltlimits::rowElement(elements);
                }
            }
        }
    }
    return answerLimitRows();
}

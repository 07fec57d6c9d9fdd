/*
 * Reads a type's shape description from XML and checks a catalogue code against it. CheckCode
 * splits the code on "-" and loads the shape named by the first item through LoadShape. It then
 * requires the second item to be a listed material, collects the letter-and-value items and tests
 * each declared dimension, stopping at the first failing rule. The filled Shape travels in the
 * CheckOutcome, so the drawing code uses the same dimensions and bearing table.
 */
#include "maker/qex/QexShape.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace qex {

int LoadShape(const QString &programFolder, const QString &type, Shape &shape)
{
    // A type holding a slash or dot could reach outside the folder tree, so it counts as having no
    // shape.
    if (type.isEmpty() || type.contains('/') || type.contains('.'))
        return kNoShape;
    // For type "AB12" the path is <folder>/A/AB12/parts_AB12.xml.
    QFile file(programFolder + '/' + type.left(1) + '/' + type + QStringLiteral("/parts_") + type +
               QStringLiteral(".xml"));
    if (!file.exists())
        return kNoShape;
    if (!file.open(QIODevice::ReadOnly))
        return kShapeUnreadable;
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("shape"))
        return kShapeUnreadable;
    shape.type = xml.attributes().value("type").toString();
    shape.outline = xml.attributes().value("outline").toString();
    shape.name = xml.attributes().value("name").toString();
    // Each child is read by its tag and attributes only; skipCurrentElement moves past its content
    // so the loop reaches the next sibling, and unknown tags are passed over.
    while (xml.readNextStartElement()) {
        const auto a = xml.attributes();
        const QStringView tag = xml.name();
        if (tag == QLatin1String("material")) {
            shape.materials << a.value("code").toString();
        } else if (tag == QLatin1String("dim")) {
            Dimension d;
            d.key = a.value("key").toString();
            d.label = a.value("label").toString();
            // A missing numeric attribute reads as 0.
            d.min = a.value("min").toDouble();
            d.max = a.value("max").toDouble();
            d.limit = a.value("limit").toDouble();
            if (a.hasAttribute("values"))
                d.values = a.value("values").toString().split(',');
            shape.dims << d;
        } else if (tag == QLatin1String("bearing")) {
            shape.bearings.insert(a.value("no").toString(), {a.value("bore").toDouble(), a.value("outer").toDouble(),
                                                            a.value("width").toDouble()});
        }
        xml.skipCurrentElement();
    }
    // A type attribute other than the one asked for, or no outline, counts as unreadable, like a
    // parse error.
    if (xml.hasError() || shape.type != type || shape.outline.isEmpty())
        return kShapeUnreadable;
    return kWithinStandard;
}

CheckOutcome CheckCode(const QString &programFolder, const QString &code)
{
    CheckOutcome out;
    // " AB-M1-D20-L100-X " is trimmed and splits into AB, M1, D20, L100 and X.
    const QStringList parts = code.trimmed().split('-');
    out.result = LoadShape(programFolder, parts.value(0), out.shape);
    if (out.result != kWithinStandard)
        return out;
    const Shape &shape = out.shape;
    const QString material = parts.value(1);
    if (!shape.materials.contains(material)) {
        out.result = kNotOffered;
        return out;
    }
    // An item is capital letters and then a value starting with a digit, such as L100, L12.5 or
    // B12AB; anything else is skipped.
    static const QRegularExpression item(QStringLiteral("^([A-Z]+)([0-9][0-9.]*[A-Z]*)$"));
    for (qsizetype i = 2; i < parts.size(); ++i) {
        const auto m = item.match(parts[i]);
        if (!m.hasMatch())
            continue; // an add-on machining option
        const QString key = m.captured(1);
        // A key given twice stops the check, even when both values agree.
        if (out.items.contains(key)) {
            out.result = kDuplicateParameter;
            return out;
        }
        out.items.insert(key, m.captured(2));
    }
    int result = kWithinStandard;
    for (const Dimension &d : shape.dims) {
        // The first declared dimension missing from the code gives kNotOffered.
        if (!out.items.contains(d.key)) {
            out.result = kNotOffered;
            return out;
        }
        const QString written = out.items.value(d.key);
        if (!d.values.isEmpty()) {
            // Only the leading digits are compared with the list: "12AB" is checked as "12".
            static const QRegularExpression digits(QStringLiteral("^[0-9]+"));
            if (!d.values.contains(digits.match(written).captured(0))) {
                out.result = kNotOffered;
                return out;
            }
            continue;
        }
        bool ok = false;
        const double value = written.toDouble(&ok);
        // Take min 10, max 100 and limit 200: 150 passes as special, while 250 or non-numeric text
        // is not offered.
        if (!ok || value < d.min || value > d.limit) {
            out.result = kNotOffered;
            return out;
        }
        // Only the first dimension above max writes the message; later ones keep the result and
        // that first message.
        if (value > d.max && result == kWithinStandard) {
            result = kSpecialOffered;
            out.message = QStringLiteral("%1(%2)が規格範囲(%3～%4)を超えています。特注品としてお見積りできます")
                              .arg(d.label, d.key)
                              .arg(d.min)
                              .arg(d.max);
        }
    }
    out.result = result;
    return out;
}

} // namespace qex

/*
 * Reads the messages a page sends to the program through its address. FlashChunkAssembler joins
 * numbered pieces behind the piece marker into one message behind the whole-message marker.
 * TFlashData::Parse URL-decodes what follows the marker, decodes it as UTF-8 or else as the ANSI
 * code page, and loads it as XML. A request or response root yields FunctionName (looked up in the
 * function table for FunctionNo and HandlerRange), rows of name/value pairs from data, and its
 * other children as Params. XmlEscape and XmlElement build XML text.
 */
#include "shared/pages/FlashMessages.h"

#include "platform/AnsiCodec.h"
#include "shared/catalogue/EncIniFiles.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

#include <exception>
#include <memory>

namespace flash {

// Escapes the five markup characters and writes CR and LF as character references. Tab is kept,
// and every other character below 0x20 is dropped. Example: "a<b", LF gives a&lt;b&#xA;.
QString XmlEscape(const QString &value)
{
    QString out;
    out.reserve(value.size() + value.size() / 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '\'':
            out += QStringLiteral("&apos;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '\r':
            out += QStringLiteral("&#xD;");
            break;
        case '\n':
            out += QStringLiteral("&#xA;");
            break;
        case '\t':
            out += c;
            break;
        default:
            if (c.unicode() >= 0x20)
                out += c;
        }
    }
    return out;
}

// Example: ("fname", "a&b", true) gives <fname>a&amp;b</fname>&#xA;, the line break also written
// as a reference.
QString XmlElement(const QString &name, const QString &value, bool newLine)
{
    QString out = u'<' + name + u'>' + XmlEscape(value) + QStringLiteral("</") + name + u'>';
    if (newLine)
        out += QStringLiteral("&#xA;");
    return out;
}

namespace {

// A non-hex character counts as 0 rather than failing.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return 0;
}

} // namespace

// Gives bytes, not text: each %XX becomes one byte, so encoded multi-byte sequences are rebuilt.
// ASCII passes through and other characters go in as UTF-8. Missing digits at the end read as 0,
// so a trailing "%4" gives byte 0x40. '+' stays as it is.
QByteArray UrlDecode(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'%') {
            if (c.unicode() < 0x80)
                out += char(c.unicode());
            else
                out += text.sliced(i, 1).toUtf8();
            continue;
        }
        const int high = i + 1 < text.size() ? hexValue(text[i + 1]) : 0;
        const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : 0;
        out += char(high * 16 + low);
        i += 2;
    }
    return out;
}

// Strict UTF-8 first; the ANSI code page is used only when the bytes are not valid UTF-8.
QString PayloadText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromStdString(platform::ansi::decode(std::string_view(bytes.constData(), bytes.size())));
}

// Example: base "C:/app" gives "C:/app/brixodb/FunctionList.ini"; an empty base gives a relative
// path.
QString FunctionTablePath(const QString &baseFolder)
{
    QString base = baseFolder;
    if (!base.isEmpty() && !base.endsWith(u'/'))
        base += u'/';
    return base + QStringLiteral("brixodb/FunctionList.ini");
}

} // namespace flash

// Same slash rule as FunctionTablePath, so SelectPartsFolder sits directly under the base.
TFlashData::TFlashData(const QString &baseFolder)
{
    BaseFolder = baseFolder;
    if (!BaseFolder.isEmpty() && !BaseFolder.endsWith(u'/'))
        BaseFolder += u'/';
    SelectPartsFolder = BaseFolder + QStringLiteral("select-parts/");
}

// Examples: 10 gives 1, 75 gives 0, 120 gives 3, and 150 or -1 give 2.
int TFlashData::RangeOf(int functionNo)
{
    // Compared unsigned, so that -1 falls outside every range.
    const auto n = static_cast<unsigned>(functionNo);
    if (n >= 50 && n <= 99)
        return 0;
    if (n <= 49)
        return 1;
    if (n >= 100 && n <= 149)
        return 3;
    return 2;
}

int TFlashData::LookupFunctionNo(const QString &name)
{
    // Reset first, so a name missing from the table, or a non-number there, leaves -1 and range 2.
    // The lookup uses the lowercased name.
    FunctionNo = -1;
    const TEncMemIniFile table(flash::FunctionTablePath(BaseFolder));
    bool ok = false;
    const int no = table.ReadString(QStringLiteral("FUNCNO"), name.toLower(), QString()).trimmed().toInt(&ok);
    if (ok)
        FunctionNo = no;
    HandlerRange = RangeOf(FunctionNo);
    return FunctionNo;
}

QString TFlashData::Param(const QString &name) const
{
    const QString *value = flash::FindValue(Params, name);
    return value ? *value : QString();
}

bool TFlashData::HasParam(const QString &name) const
{
    return flash::FindValue(Params, name) != nullptr;
}

// Compares names case-sensitively and stops at the first match, so a duplicate name yields its
// first value.
const QString *flash::FindValue(const TFlashData::Pairs &pairs, QStringView name)
{
    for (const auto &[n, value] : pairs)
        if (n == name)
            return &value;
    return nullptr;
}

namespace {

// An element of a loaded document: its name, its own text and its children.
struct XmlNode {
    QString name;
    QString text;
    std::vector<std::unique_ptr<XmlNode>> children;
};

// The root of a well-formed document, or nothing when it does not load.
std::unique_ptr<XmlNode> loadDocument(const QString &xml)
{
    // Builds the tree with a stack of open elements. Text outside the root is ignored, and text
    // split across several Characters tokens or around child elements is joined into one.
    QXmlStreamReader reader(xml);
    std::unique_ptr<XmlNode> root;
    std::vector<XmlNode *> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto node = std::make_unique<XmlNode>();
            node->name = reader.name().toString();
            XmlNode *raw = node.get();
            if (open.empty())
                root = std::move(node);
            else
                open.back()->children.push_back(std::move(node));
            open.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!open.empty())
                open.back()->text += reader.text();
            break;
        default:
            break;
        }
    }
    // A reader error anywhere, even after the root has closed, discards the whole tree.
    if (reader.hasError() || !root)
        return nullptr;
    return root;
}

} // namespace

bool TFlashData::Parse(const QString &text)
{
    // Only Rows is cleared here; Params keeps earlier entries and gets new ones appended.
    Rows.clear();
    const qsizetype at = text.indexOf(QLatin1String(flash::kMarker));
    if (at < 0) {
        FunctionNo = -1;
        return false;
    }
    // Kind stays 2 when the payload does not load or its root is neither request nor response, and
    // true is still returned in those cases.
    Kind = 2;
    try {
        // The payload is taken from 7 characters past the start of the marker.
        const QString xml = flash::PayloadText(flash::UrlDecode(QStringView(text).sliced(at + 7)));
        const std::unique_ptr<XmlNode> root = loadDocument(xml);
        if (!root)
            return true;
        if (root->name == QStringLiteral("request"))
            Kind = 0;
        else if (root->name == QStringLiteral("response"))
            Kind = 1;
        else
            return true;
        XmlText = xml;
        for (const auto &child : root->children) {
            const QString name = child->name.toLower();
            if (name == QStringLiteral("fname")) {
                // The stored name is cut to 255 characters, but the lookup uses the full text.
                FunctionName = child->text.left(255);
                LookupFunctionNo(child->text);
            } else if (name == QStringLiteral("data")) {
                for (const auto &row : child->children) {
                    if (row->name != QStringLiteral("row"))
                        continue;
                    Pairs entries;
                    // Items with empty text are skipped, so a row element holding none of them
                    // still adds an empty row.
                    for (const auto &item : row->children)
                        if (!item->text.isEmpty())
                            entries.append({item->name, item->text});
                    Rows.push_back(std::move(entries));
                }
            } else if (!child->text.isEmpty()) {
                Params.append({child->name, child->text});
            }
        }
    } catch (const std::exception &) {
        // An unreadable function table: what was read so far stands.
    }
    return true;
}

// Unlike Parse, keeps children with empty text too. It gives nothing when the root name differs,
// compared case-sensitively.
std::optional<TFlashData::Pairs> flash::ChildElements(const QString &xml, QStringView rootName)
{
    const std::unique_ptr<XmlNode> root = loadDocument(xml);
    if (!root || root->name != rootName)
        return std::nullopt;
    TFlashData::Pairs children;
    for (const auto &child : root->children)
        children.append({child->name, child->text});
    return children;
}

// Takes a whole message behind kMarker or a piece behind kPieceMarker written as "i,n:text", and
// returns Complete once the piece whose i equals n arrives. Example: "1,2:ab" then "2,2:cd" give
// kMarker followed by "abcd", with a count of 2.
FlashChunkAssembler::Result FlashChunkAssembler::Feed(const QString &address)
{
    dropped_.clear();
    qsizetype at = address.indexOf(QLatin1String(flash::kMarker));
    if (at >= 0) {
        // A whole message discards any pieces collected so far.
        collected_ = address.sliced(at + 7);
        message_ = QLatin1String(flash::kMarker) + collected_;
        collected_.clear();
        pieceCount_ = 1;
        return Result::Complete;
    }
    at = address.indexOf(QLatin1String(flash::kPieceMarker));
    if (at < 0)
        return Result::NotBridge;
    const QString rest = address.sliced(at + 7);
    const qsizetype colon = rest.indexOf(u':');
    const QStringList head = (colon < 0 ? QString() : rest.left(colon)).split(u',');
    bool okI = false, okN = false;
    const int i = head.size() == 2 ? head[0].trimmed().toInt(&okI) : 0;
    const int n = head.size() == 2 ? head[1].trimmed().toInt(&okN) : 0;
    // A piece with unreadable numbers is dropped with a note in dropped_, but what was already
    // collected is kept.
    if (!okI || !okN || i < 1 || n < 1 || i > n) {
        dropped_ = QStringLiteral("piece dropped, its numbers do not read: ") + (colon < 0 ? rest : rest.left(colon));
        return Result::Partial;
    }
    // A first piece starts a new message, whatever was left of an earlier one.
    if (i == 1)
        collected_.clear();
    collected_ += rest.sliced(colon + 1);
    // Order and gaps are not checked: each piece is appended whatever its number, and only i == n
    // finishes the message.
    if (i != n)
        return Result::Partial;
    message_ = QLatin1String(flash::kMarker) + collected_;
    collected_.clear();
    pieceCount_ = n;
    return Result::Complete;
}

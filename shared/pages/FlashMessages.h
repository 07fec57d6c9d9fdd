#pragma once
// The messages the design pages and the program exchange. A page sends a
// request by navigating to "$FLASH:" followed by the percent-encoded XML (a
// long one may come as numbered pieces "$FLASH,i,n:piece"); the program
// answers by calling a script function of the page with an XML response.
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace flash {

inline constexpr char kMarker[] = "$FLASH:";
inline constexpr char kPieceMarker[] = "$FLASH,";
inline constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// "&", "'", '"', "<", ">" as entities, CR and LF as character references;
// other control characters below 0x20 (tab aside) are dropped, since no XML
// parser accepts them.
QString XmlEscape(const QString &value);
// "<name>" + escaped value + "</name>", and "&#xA;" after it when newLine.
QString XmlElement(const QString &name, const QString &value, bool newLine = false);
// Each "%" with the two characters after it becomes the byte of that
// hexadecimal value; a character that is no hexadecimal digit, or missing at
// the end, counts as 0. Other bytes are copied.
QByteArray UrlDecode(QStringView text);
// The text of decoded payload bytes: UTF-8, or CP932 when they are not valid
// UTF-8.
QString PayloadText(const QByteArray &bytes);

// The function table "brixodb/FunctionList.ini" below a program folder.
QString FunctionTablePath(const QString &baseFolder);

} // namespace flash

// One parsed page message.
class TFlashData {
public:
    using Pair = std::pair<QString, QString>;
    using Pairs = QList<Pair>;

    // baseFolder: the program folder, where "brixodb" lies.
    explicit TFlashData(const QString &baseFolder = QString());

    int Kind = 2; // 0 request, 1 response, 2 anything else
    QString FunctionName;
    int FunctionNo = -1;
    int HandlerRange = 2; // 0 parts page (50..99), 1 bracket page (0..49), 3 (100..149), 2 other
    Pairs Params;         // parameter elements in their order
    int TargetNo = 0;     // set by the bracket page's target-information function
    std::vector<Pairs> Rows;
    QString XmlText;
    QString BaseFolder;        // with a trailing "/"
    QString SelectPartsFolder; // BaseFolder + "select-parts/"

    // True when text holds "$FLASH:"; what follows it is decoded and read.
    // XML that does not load leaves Kind 2 and nothing read.
    bool Parse(const QString &text);
    // The number of the lower-cased name in the table's "FUNCNO", -1 when
    // absent; sets HandlerRange.
    int LookupFunctionNo(const QString &name);

    // The first parameter of that name (as written), or an empty text.
    QString Param(const QString &name) const;
    bool HasParam(const QString &name) const;

    static int RangeOf(int functionNo);
};

// Joins the pieces of a split message. The parts page may send
// "$FLASH,i,n:piece" for i = 1..n; the joined text is handled as one message.
class FlashChunkAssembler {
public:
    enum class Result {
        NotBridge, // neither marker: the navigation proceeds
        Partial,   // a piece was kept (or dropped); cancel and wait for more
        Complete,  // message() holds "$FLASH:" + the whole text
    };

    Result Feed(const QString &address);
    const QString &Message() const { return message_; }
    // How many navigations the last whole message came in (1 for "$FLASH:").
    int PieceCount() const { return pieceCount_; }
    // Why the last piece was dropped; empty when it was not.
    const QString &Dropped() const { return dropped_; }

private:
    QString collected_;
    QString message_;
    QString dropped_;
    int pieceCount_ = 0;
};

namespace flash {

// The direct children of a document whose root element is rootName, as
// (name, text) in their order; nothing when the XML does not load or its
// root has another name.
std::optional<TFlashData::Pairs> ChildElements(const QString &xml, QStringView rootName);
// The text of the first pair of that name; nothing when there is none (an
// empty text is a pair that is there).
const QString *FindValue(const TFlashData::Pairs &pairs, QStringView name);

} // namespace flash

// The title fields, the server log, the add-on rule and the recent files of
// the parts design screen.
#include "main/design/OrunController.h"

#include "platform/AnsiQt.h"
#include "platform/Formats.h"
#include "platform/Registry.h"
#include "shared/catalogue/CommKapa1.h"
#include "shared/orders/ZorDBMan.h"
#include "shared/status/CommData.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/Clock.h"
#include "shared/text/MruList.h"


namespace {

const QString kDefaultCompany = QStringLiteral("株式会社ノヴァリ");
constexpr int kMaxRecentFiles = 10;

} // namespace

// Each line goes to the view's server log stamped with the clock's current time, with kMaxLogLines
// passed as the line limit.
void TOrunController::WriteWebLog(const QString &text)
{
    WriteStampedLog(view_.ServerLog(), Clock().now(), kMaxLogLines, text);
}

// Looks up the order code's add-on type in the brixodb folder under the program folder. Type "1"
// allows. Type "2" allows only while the screen's Code (not orderCode) starts with "PELT-". Any
// other value, an empty one included, refuses.
bool TOrunController::IsKapa1Allowed(const QString &orderCode) const
{
    const QString value = GetKapa1Type(orderCode, ProgramFolder() + QStringLiteral("/brixodb"));
    if (value == u"1")
        return true;
    return value == u"2" && Code.startsWith(QLatin1String("PELT-"));
}

// An empty text is accepted, meaning the quantity is left blank. Any other text must be no longer
// than TOrunTitleLimits::Quantity and made only of ASCII digits, so a sign or a space fails. Its
// value must also not exceed MaxQuantity. For example "007" passes as 7 if three characters fit
// the limit.
bool TOrunController::IsQuantityText(const QString &text)
{
    if (text.isEmpty())
        return true;
    if (text.size() > TOrunTitleLimits::Quantity)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return text.toInt() <= TOrunTitleLimits::MaxQuantity;
}

void TOrunController::FillDrawingTitle(TQexPrintData &printData)
{
    const TOrunTitleFields fields = view_.TitleFields();
    // The system version is kept in thousandths and shown as a decimal: 1250 becomes 1.25, 1234
    // becomes 1.234, and with no status it is 0.
    const int version = Status() ? Status()->GetSysVersionNo() : 0;
    // The drawing's title block holds CP932 bytes.
    const auto cut = [](const QString &text, qsizetype bytes) { return platform::ansi::cutToAnsiWidth(text, bytes); };
    // Each value is cut to its field's byte width in CP932, where a full-width character takes two
    // bytes. For example, the 10-byte drafter field holds at most five full-width characters.
    printData.VER = cut(platform::FormatFloat(QStringLiteral("0.00#"), version / 1000.0), 15);
    printData.SINANAME = cut(view_.PartNameLabel(), 160);
    printData.USER_SINANM = cut(fields.UserPartName, 80);
    printData.USER_SINACD = cut(fields.UserPartCode, 74);
    printData.TOKUNAME = cut(fields.Company, 30);
    printData.DRAFT = cut(fields.Drafter, 10);
    printData.DESIGN = cut(fields.Designer, 10);
    printData.CHECK = cut(fields.Checker, 10);
    printData.SURYO = cut(fields.Quantity, 5);
    printData.BUBAN = cut(fields.PartNo, 4);
    printData.COMMENT = cut(fields.Comment, 200);
}

void TOrunController::StoreTitleFields(brixo::TOrunParts &part) const
{
    // The edits keep within the fields' bytes; an untouched stored text keeps
    // its own.
    const TOrunTitleFields fields = view_.TitleFields();
    part.USER_SINANM.setTextUnlessSame(fields.UserPartName);
    part.USER_SINACD.setTextUnlessSame(fields.UserPartCode.toUpper());
    part.DRAW_PART_NO.setTextUnlessSame(fields.PartNo);
    bool number = false;
    // A quantity that is not a number after trimming, or one AMOUNT refuses, is stored as 0.
    // ShowTitleFields turns 0 back into an empty field, so blank and invalid input both come back
    // blank.
    const int quantity = fields.Quantity.trimmed().toInt(&number);
    if (!number || !part.AMOUNT.trySet(quantity))
        part.AMOUNT.set(0);
    part.COMPANY_NAME.setTextUnlessSame(fields.Company);
    part.DRAWING_CHECK.setTextUnlessSame(fields.Checker);
    part.DESIGN.setTextUnlessSame(fields.Designer);
    part.DRAFTING.setTextUnlessSame(fields.Drafter);
    // Line breaks are removed, not replaced, so a multi-line comment is stored as one line with
    // its lines run together.
    QString comment = fields.Comment;
    comment.remove(u'\r');
    comment.remove(u'\n');
    part.MEMO.setTextUnlessSame(comment);
}

// Reverses StoreTitleFields: a stored quantity of 0 shows as empty. With companyDefault set, an
// empty company is shown as the default company name. Reading a saved file passes false, so an
// empty stored company stays empty.
void TOrunController::ShowTitleFields(const brixo::TOrunParts &part, bool companyDefault)
{
    TOrunTitleFields fields;
    fields.UserPartName = part.USER_SINANM.text();
    fields.UserPartCode = part.USER_SINACD.text();
    fields.PartNo = part.DRAW_PART_NO.text();
    const int quantity = part.AMOUNT.get();
    fields.Quantity = quantity == 0 ? QString() : QString::number(quantity);
    fields.Company = part.COMPANY_NAME.text();
    if (companyDefault && fields.Company.isEmpty())
        fields.Company = kDefaultCompany;
    fields.Checker = part.DRAWING_CHECK.text();
    fields.Designer = part.DESIGN.text();
    fields.Drafter = part.DRAFTING.text();
    fields.Comment = part.MEMO.text();
    view_.ShowTitleFields(fields);
}

void TOrunController::SetTitleFieldsEditable(bool editable)
{
    view_.SetTitleFieldsEditable(editable);
}

// Clears the one title field whose menu label matches item, or every field when item is empty or
// the "all" label. An unknown label clears nothing but still re-shows the current fields.
void TOrunController::pmClear(const QString &item)
{
    TOrunTitleFields fields = view_.TitleFields();
    const bool all = item.isEmpty() || item == u"全て";
    // Each entry pairs a menu label with a pointer into the local copy of the fields; that copy is
    // what gets shown afterwards.
    const std::pair<const char16_t *, QString *> named[] = {
        {u"名称", &fields.UserPartName}, {u"図番", &fields.UserPartCode}, {u"部番", &fields.PartNo},
        {u"数量", &fields.Quantity},     {u"社名", &fields.Company},      {u"検図", &fields.Checker},
        {u"設計", &fields.Designer},     {u"製図", &fields.Drafter},      {u"備考", &fields.Comment},
    };
    for (const auto &[label, field] : named)
        if (all || item == QStringView(label))
            field->clear();
    view_.ShowTitleFields(fields);
}

// ------------------------------------------------------------- recent files

namespace {

// A registry passed in is used first, then the common data's MRU registry; with neither, the list
// is built over a null store. The list holds at most kMaxRecentFiles entries under the design
// screen's MRU section.
TMruList recentFiles(platform::Registry *given)
{
    platform::Registry *store = given ? given : (CommDataM ? CommDataM->MRUListReg.get() : nullptr);
    return TMruList(store, MruListKey(QLatin1String(kOrunMruSection)), kMaxRecentFiles);
}

} // namespace

// A fresh list object is built on each call, so reads and adds go through the store and nothing is
// held in this object.
QStringList TOrunController::RecentFiles() const
{
    return recentFiles(ctx_.MruStore).Items();
}

void TOrunController::AddRecentFile(const QString &path)
{
    recentFiles(ctx_.MruStore).Add(path);
}

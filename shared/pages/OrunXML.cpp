/*
 * Handles the parts page's requests, numbered 50 to 71. RunFunction dispatches each number to a
 * method that reads the encrypted tables below "brixodb", runs the drawing program or converts
 * codes. The answer is left in ResultXml: as a plain status answer from BuildSimpleResponse, or as
 * a row table from BuildTableResponse. Execute then sends it, except for function 53 and DXF mode,
 * where MakeDrawing answers by itself. A false return means no answer reaches the page.
 * GetTargetInfo records targetKind_, which BuildTableResponse uses to choose the column key.
 */
#include "shared/pages/OrunXML.h"

#include "BuildConfig.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "shared/catalogue/BrixoCalcMan.h"
#include "shared/catalogue/EncIniFiles.h"
#include "shared/catalogue/XConvertPeltStd.h"
#include "shared/pages/PageAnswers.h"
#include "shared/text/BrixoError.h"
#include "shared/text/CommText.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <exception>
#include <map>

using flash::XmlElement;
using pageanswers::NullIfHash;
using pageanswers::QuotedRow;
using pageanswers::SplitCommaText;

namespace {

const QString kData = QStringLiteral("DATA");
const QString kTypeCheck = QStringLiteral("QEX_TYPE_CHECK.ini");
const QString kTypeInfo = QStringLiteral("TB_TYPE_INFO.ini");

QString upperCode(const QString &code)
{
    // Trimmed by TrimBlanks, then upper-cased; every code check below compares upper-case keys.
    return TrimBlanks(code).toString().toUpper();
}

QString firstItem(const QString &code)
{
    // The text before the first dash: "ABC-10-X" gives "ABC", and a code without a dash gives
    // itself.
    return code.section(u'-', 0, 0);
}

// A type that may name a folder below "select-parts".
bool isShapeType(const QString &type)
{
    // The pattern is anchored and allows only upper-case letters, digits and underscores. A type
    // with "/", "." or blanks therefore never reaches the file path; an empty type fails too.
    static const QRegularExpression allowed(QStringLiteral("^[A-Z0-9_]+$"));
    return allowed.match(type).hasMatch();
}

QString withoutBlanks(QString text)
{
    // Removes both the ASCII space and the ideographic space U+3000.
    return text.remove(u' ').remove(QChar(0x3000));
}

// Items from..to of values (those that exist) into out; with hash, "#" reads empty.
void take(const QStringList &values, int from, int to, QStringList &out, bool hash = false)
{
    // The range is inclusive and cut at the list's end. For example, take(v, 0, 9, out) appends up
    // to ten items.
    for (int i = from; i <= to && i < values.size(); ++i)
        out << (hash ? NullIfHash(values[i]) : values[i]);
}

// Indexed by targetKind_ - 1, for target kinds 1 to 6.
const char *const kTargetKeys[] = {"orun_gettargetinfo1_1", "orun_gettargetinfo1_2", "orun_gettargetinfo1_3",
                                   "orun_gettargetinfo2",   "orun_gettargetinfo3_1", "orun_gettargetinfo3_2"};

// Template is the TEMPLATES key, Values the HOLE_VALUES key, and Missing the error text when the
// template does not have two items.
struct THoleKind {
    int Template;
    const char *Values;
    const char *Missing;
};
// Indexed by a hole's Kind byte. Entries 0 to 2 are the standard holes that are always added;
// entries 3 to 7 are added by the TYPES actions in GetHoleInfo.
const THoleKind kHoleKinds[] = {
    {1, "N_HOLE_STD_VAL", "標準穴の表示フォーマットがありません"},
    {10, "Z_HOLE_STD_VAL", "標準サグリ穴の表示フォーマットがありません"},
    {20, "F_HOLE_STD_VAL", "標準皿穴の表示フォーマットがありません"},
    {2, "N_HOLE_STD_VAL", "長穴の表示フォーマットがありません"},
    {3, "N_HOLE_STD_VAL", "旋回穴の表示フォーマットがありません"},
    {11, "Z_HOLE_H_NONE_VAL", "深さ指定無しサグリ穴の表示フォーマットがありません"},
    {10, "Z_HOLE_SP1_VAL", "低頭サグリ穴の表示フォーマットがありません"},
    {20, "F_HOLE_SP1_VAL", "低頭皿穴の表示フォーマットがありません"},
};

// Thrown only by GetHoleInfo's add and caught there; it turns into an answer, not a failure.
struct THoleError {
    QString Text;
};

} // namespace

TOrunXML::TOrunXML() : TFlashXML(QStringLiteral("ORUN_SetResult")) {}

QString TOrunXML::baseFolder() const
{
    // With no Data, the base folder is empty and table paths become relative.
    return Data ? Data->BaseFolder : QString();
}

QString TOrunXML::table(const QString &name) const
{
    // For example, base "/app/" and name "TB_TYPE_INFO.ini" give "/app/brixodb/TB_TYPE_INFO.ini".
    return QDir(baseFolder()).filePath(QStringLiteral("brixodb/") + name);
}

QString TOrunXML::functionName() const
{
    return Data ? Data->FunctionName : QString();
}

void TOrunXML::BuildSimpleResponse(const QString &functionName, const QString &status, const QString &message,
                                   const QString &sinacd)
{
    QList<QPair<QString, QString>> more;
    // Only ORUN_ValidCheck answers carry a sinacd element; every other name gets fname, status and
    // message only.
    if (functionName == QStringLiteral("ORUN_ValidCheck"))
        more = {{QStringLiteral("sinacd"), sinacd}};
    ResultXml = pageanswers::SimpleAnswer(functionName, status, message, more);
}

bool TOrunXML::BuildTableResponse(const QString &)
{
    pageanswers::TTableAnswer answer;
    answer.FunctionName = functionName();
    answer.ErrorText = ErrorText;
    const QString lower = answer.FunctionName.toLower();
    answer.ColumnKey = lower;
    if (lower == QStringLiteral("orun_gettargetinfo")) {
        // For target information, kinds 1 to 6 choose their own key; kind 4, for example, gives
        // "orun_gettargetinfo2". An unknown kind with rows is an error. With no rows, the answer
        // keeps the function's own key and carries the error text already set.
        if (targetKind_ < 1 || targetKind_ > 6) {
            if (!ResultRows.isEmpty()) {
                ErrorText = QStringLiteral("対象データが見つかりません。TargetNo=") + QString::number(targetKind_);
                return false;
            }
        } else {
            answer.ColumnKey = QLatin1String(kTargetKeys[targetKind_ - 1]);
        }
    }
    // Pattern answers drop empty values and the material table gets titles; what these flags do is
    // left to BuildTableAnswer.
    answer.DropNone = lower.startsWith(QStringLiteral("orun_getpattern_"));
    answer.MaterialTitles = lower == QStringLiteral("orun_getmaterial_m");
    return pageanswers::BuildTableAnswer(answer, ResultRows, baseFolder(), ResultXml, ErrorText);
}

bool TOrunXML::RunFunction(int functionNo)
{
    // Stored before dispatch, so AnsweredItself judges this request's number.
    functionNo_ = functionNo;
    // Each parameter is the first of that name, or empty when the page did not send it.
    const auto p = [this](const char *name) { return Data->Param(QLatin1String(name)); };
    switch (functionNo) {
    case 50: return ValidCheck(p("sinacd"));
    case 51: return TValCheck(p("sinacd"));
    case 52: return CheckCode(p("sinacd"));
    case 53: return MakeDrawing(p("sinacd"));
    case 54: return OwnerReset();
    case 55: return GetTargetInfo(p("kind"), p("seq"), p("rod_def_dir"));
    case 60: return GetTypeInfo(p("navicd"));
    case 61:
    case 62:
    case 63:
    // Number 65 keeps GetPattern's default mount table, the sensor table.
    case 65: return GetPattern(functionNo, p("mount_type"));
    case 64: return GetMaterial(p("partsid"), p("codename"));
    case 66: return CallPelt(p("inputparts"));
    case 67: return GetInitParam();
    case 68: return CalcWeight(p("sinacd"));
    case 69: return GetHoleInfo(p("sinacd"));
    case 70: return ConvPeltToStd(p("peltcode"));
    case 71: return ConvStdToPelt(p("catalogcd"), p("peltcode"));
    // A number without a handler makes Execute send nothing.
    default: return false;
    }
}

bool TOrunXML::AnsweredItself() const
{
    return functionNo_ == 53 || DxfMode;
}

bool TOrunXML::ValidCheck(const QString &sinacd)
{
    const QString code = upperCode(sinacd);
    const QString path = table(kTypeCheck);
    // With no code or no check table, no answer is sent at all.
    if (code.isEmpty() || !QFile::exists(path))
        return false;
    const auto t = OpenSharedEncTable(path);
    const QString type = firstItem(code);
    const QStringList items = code.split(u'-');
    const auto value = [&](const char *section, const QString &key) {
        return t->ReadString(QLatin1String(section), key, QString());
    };
    const QString fname = QStringLiteral("ORUN_ValidCheck");

    // The checks run in this order and the first that applies answers: unsupported (-2),
    // discontinued material (-3), renamed type (1), discontinued option (-4), discontinued type
    // (-5), a navigation code (2), no shape (-6); otherwise 0.
    if (value("MITAIOU", type) == QStringLiteral("1")) {
        BuildSimpleResponse(fname, QStringLiteral("-2"),
                            QStringLiteral("型式") + type + QStringLiteral("は、未サポートです。詳しくは受付デスクまでお問い合わせ下さい。"));
        return true;
    }
    if (items.size() >= 2) {
        // The first two items. For example, "ABC-SS-10" gives "ABC-SS".
        const QString mate = items[0] + u'-' + items[1];
        if (value("HAISHI_MATE", mate) == QStringLiteral("1")) {
            BuildSimpleResponse(fname, QStringLiteral("-3"),
                                QStringLiteral("ご指定の商品 ") + mate +
                                    QStringLiteral(" の指定材質は廃止となっております。詳しくは受付デスクまでお問い合わせ下さい。"));
            return true;
        }
    }
    if (const QString newType = value("CHG_TYPE", type); !newType.isEmpty()) {
        // Everything after the first dash is kept. For example, "OLD-SS-10" with OLD renamed to
        // NEW answers sinacd "NEW-SS-10".
        const QString rest = code.section(u'-', 1);
        BuildSimpleResponse(fname, QStringLiteral("1"), QStringLiteral("型式 ") + type + QStringLiteral(" は、型式 ") + newType + QStringLiteral(" に変更されました。"),
                            newType + u'-' + rest);
        return true;
    }
    // The option is searched as "-" plus its text anywhere in the code, so it also matches an item
    // that only begins with it.
    if (const QString option = value("HAISHI_OPT", type); !option.isEmpty() && code.contains(u'-' + option)) {
        BuildSimpleResponse(fname, QStringLiteral("-4"),
                            QStringLiteral("ご指定の ") + option +
                                QStringLiteral(" オプションは規格廃止となっております。詳しくは受付デスクまでお問い合わせ下さい。"),
                            option);
        return true;
    }
    if (value("HAISHI_TYPE", type) == QStringLiteral("1")) {
        BuildSimpleResponse(fname, QStringLiteral("-5"),
                            QStringLiteral("ご指定の型式") + type + QStringLiteral("は廃止となっております。詳しくは受付デスクまでお問い合わせ下さい。"));
        return true;
    }
    if (items.size() == 2) {
        // Only codes of exactly two items are looked up, keyed by the whole code, with blanks
        // removed. For example, "ABC-10" with entry "N12,x" answers "NAVI-N12-{10}".
        const QString navi = withoutBlanks(value("NAVICODE", code));
        if (!navi.isEmpty()) {
            const QStringList parts = SplitCommaText(navi);
            BuildSimpleResponse(fname, QStringLiteral("2"),
                                QStringLiteral("NAVI-") + parts.value(0) + QStringLiteral("-{") + items[1] + u'}');
            return true;
        }
    }
    // The type names a folder: it must not lead anywhere else.
    bool shape = isShapeType(type);
    if (shape) {
        // The data's own select-parts folder is preferred; otherwise the one below the base
        // folder.
        const QString folder = Data->SelectPartsFolder.isEmpty() ? baseFolder() + QStringLiteral("select-parts/")
                                                                 : Data->SelectPartsFolder;
        // For type ABC, the file is "A/ABC/parts_ABC.xml" below that folder.
        shape = QFile::exists(QDir(folder).filePath(type.left(1) + u'/' + type + QStringLiteral("/parts_") + type + QStringLiteral(".xml")));
    }
    if (!shape) {
        BuildSimpleResponse(fname, QStringLiteral("-6"), QStringLiteral("ご指定の形状") + type + QStringLiteral("は、ご利用できません。"));
        return true;
    }
    BuildSimpleResponse(fname, QStringLiteral("0"), QString());
    return true;
}

bool TOrunXML::TValCheck(const QString &sinacd)
{
    const QString code = upperCode(sinacd);
    const QString path = table(kTypeCheck);
    if (code.isEmpty() || !QFile::exists(path))
        return false;
    const QString type = firstItem(code);
    // The decimal-thickness warning is answered under the ORUN_ValidCheck name with status 1; a
    // type without it gets ORUN_TValCheck with status 0.
    if (OpenSharedEncTable(path)->ReadString(QStringLiteral("T_VALUE_CHECK"), type, QString()) == QStringLiteral("1"))
        BuildSimpleResponse(QStringLiteral("ORUN_ValidCheck"), QStringLiteral("1"),
                            QStringLiteral("型式") + type + QStringLiteral("板厚Tの値に少数が含みます。"));
    else
        BuildSimpleResponse(QStringLiteral("ORUN_TValCheck"), QStringLiteral("0"), QString());
    return true;
}

bool TOrunXML::CheckCode(const QString &sinacd)
{
    if (!Qex) {
        ErrorText = QStringLiteral("図面作成プログラムが使えません");
        return false;
    }
    // The print data is copied into the drawing program before every run.
    Qex->PrintData() = PrintData;
    const int result = Qex->RunCheck(sinacd);
    BuildSimpleResponse(functionName(), QString::number(result), result == 0 ? QString() : Qex->LastMessage());
    return true;
}

int TOrunXML::runDrawing(const QString &sinacd)
{
    if (OwnerForm)
        OwnerForm->PointForDrawing();
    Qex->PrintData() = PrintData;
    // After a failed check, a code shorter than 75 characters is passed with an empty order code;
    // otherwise sinacd serves as both.
    const QString orderCode = (CheckResult != 0 && sinacd.size() < 75) ? QString() : sinacd;
    // DXF mode takes precedence over print mode; with neither, only the check runs.
    if (DxfMode)
        return Qex->RunDxf(orderCode, sinacd, false);
    if (PrintMode)
        return Qex->RunPrint(orderCode, sinacd, false);
    return Qex->RunCheck(sinacd);
}

void TOrunXML::makeDrawing(const QString &sinacd)
{
    // Forces print mode so the run below prints, or writes DXF; its result is not used.
    PrintMode = true;
    runDrawing(sinacd);
    if (DxfMode) {
        DxfFile = Qex->GetDxfName();
        AddLog(QStringLiteral("DXF PATH = ") + DxfFile);
    } else {
        DrawingFile = Qex->GetPdfName();
        // After a PDF the result code is cleared; after a DXF it keeps the checked code.
        ResultCode.clear();
        AddLog(QStringLiteral("PDF PATH = ") + DrawingFile);
    }
}

bool TOrunXML::MakeDrawing(const QString &sinacd)
{
    const QString fname = functionName();
    // The skip flag lasts for one request: it is cleared and answered with 0 without drawing, and
    // in DXF mode nothing is sent.
    if (SkipDrawing) {
        SkipDrawing = false;
        BuildSimpleResponse(fname, QStringLiteral("0"), QString());
        if (!DxfMode)
            SendResult(ResultXml);
        return true;
    }
    if (!Qex) {
        ErrorText = QStringLiteral("図面作成プログラムが使えません");
        return false;
    }
    DrawingFile.clear();
    DxfFile.clear();
    ResultCode = sinacd;
    CheckedCode = sinacd;
    // Cleared before the first run, so outside DXF mode runDrawing only checks. In DXF mode this
    // first run already goes through RunDxf.
    PrintMode = false;
    CheckResult = runDrawing(sinacd);
    SpecialOrder = false;
    const QString message = CheckResult == 0 ? QString() : Qex->LastMessage();
    // The page hears the check's result before any question is asked; in DXF
    // mode the program runs this itself and no page waits.
    BuildSimpleResponse(fname, QString::number(CheckResult), message);
    if (!DxfMode)
        SendResult(ResultXml);
    if (DxfMode) {
        makeDrawing(sinacd);
        return true;
    }
    using Answer = IUserPrompt::Answer;
    Answer answer = Answer::Closed;
    if (CheckResult != 0) {
        // A nonzero result other than -1 and no greater than 100 is passed as the prompt's third
        // argument. For example, 5 passes true, while -1 or 150 passes false.
        const bool special = CheckResult != -1 && CheckResult <= 100;
        const QString text = QStringLiteral("パラメーターの値に問題があります。\r\n内容：") + message +
                             QStringLiteral("\r\n\r\n強制的に図面を作成しますか？\r\n確認用の別画面が表示されます。\r\n"
                                            "（図面が表示されない場合があります）");
        // Without a prompt the answer is Closed, which is neither No nor SpecialEstimate, so the
        // drawing is still made.
        answer = Prompt ? Prompt->Ask(true, text, special) : Answer::Closed;
    } else {
        const QString text = QStringLiteral("規格チェックしました。\r\nエラーはありません。\r\n"
                                            "画面右下部のボタンから「部品保存」を行ってください。\r\n\r\n"
                                            "図面を表示しますか？\r\n（別画面で表示されます。確認後は画面を閉じてください。）");
        answer = Prompt ? Prompt->Ask(false, text, false) : Answer::Closed;
    }
    if (answer == Answer::No) {
        DxfFile.clear();
        return true;
    }
    if (answer == Answer::SpecialEstimate) {
        if (Prompt)
            Prompt->Inform(QStringLiteral("特注図面を表示しますので確認してください。\r\n"
                                          "確認後、Step4の [特注見積] ボタンを押してください。\r\n"
                                          "見積回答は通常翌日となります。（土祝日を除く）"));
        // The version is SystemVersion divided by 1000, formatted with "0.00#".
        PrintData.VER = platform::FormatFloat(QStringLiteral("0.00#"), SystemVersion / 1000.0);
        // These print fields are emptied for the special-order drawing.
        for (QString *field : {&PrintData.USER_SINANM, &PrintData.USER_SINACD, &PrintData.TOKUNAME, &PrintData.DRAFT,
                               &PrintData.DESIGN, &PrintData.CHECK, &PrintData.SURYO, &PrintData.BUBAN,
                               &PrintData.COMMENT})
            field->clear();
        SpecialOrder = true;
    }
    makeDrawing(sinacd);
    return true;
}

bool TOrunXML::OwnerReset()
{
    ResultXml.clear();
    if (OwnerForm)
        OwnerForm->BlankDrawWindow();
    BuildSimpleResponse(functionName(), QStringLiteral("0"), QString());
    return true;
}

bool TOrunXML::GetTargetInfo(const QString &kind, const QString &seq, const QString &rodDefDir)
{
    ResultRows.clear();
    targetKind_ = 0;
    QString master;
    // Kind 1 reads the sensor master, 2 the motor master, and 3 to 5 the cylinder master.
    if (kind == QStringLiteral("1"))
        master = QStringLiteral("TB_SENSOR_MST.ini");
    else if (kind == QStringLiteral("2"))
        master = QStringLiteral("TB_MOTER_MST.ini");
    else if (kind == QStringLiteral("3") || kind == QStringLiteral("4") || kind == QStringLiteral("5"))
        master = QStringLiteral("TB_CYLINDER_MST.ini");
    else {
        ErrorText = QStringLiteral("設計対象種別の指定が間違っています。KIND=") + kind;
        return false;
    }

    // Every failure inside returns from this lambda with ErrorText set and no row. The table
    // answer below is still built and carries that error text.
    [&] {
        const auto mst = OpenSharedEncTable(table(master));
        const QStringList mrow = pageanswers::FindMasterRow(*mst, seq, false);
        if (mrow.isEmpty()) {
            ErrorText = QStringLiteral("マスターデータが見つかりませんでした。SEQ=") + seq;
            return;
        }
        // Cylinders: the direction digit of the kind, its mount in item 13 on.
        const int d = std::max(kind.toInt() - 3, 0);
        pageanswers::TTargetDetail way;
        if (!pageanswers::ChooseTargetDetail(std::min(kind.toInt(), 3), mrow, seq, 13 + d, QString::number(d),
                                             rodDefDir.isEmpty() ? QStringLiteral("#") : rodDefDir, way,
                                             ErrorText))
            return;
        targetKind_ = way.Target;
        const QString detail = way.Table, detailKey = way.Key;
        const auto dtl = OpenSharedEncTable(table(detail));
        // The sentinel default tells a missing detail key apart from an empty value.
        const QString none = QStringLiteral("\x01none");
        const QString dvalue = dtl->ReadString(kData, detailKey, none);
        if (dvalue == none) {
            ErrorText = QStringLiteral("詳細データが見つかりませんでした。SEQ=") + seq;
            return;
        }
        const QStringList drow = SplitCommaText(dvalue);
        QStringList out;
        // Columns depend on the chosen target. For example, target 1 gives master items 0 to 9
        // plus detail item 0, eleven in all. Where hash is set, "#" reads as empty.
        switch (targetKind_) {
        case 1: take(mrow, 0, 9, out), take(drow, 0, 0, out); break;
        case 2: take(mrow, 0, 9, out), take(drow, 0, 1, out); break;
        case 3: take(mrow, 0, 9, out), take(drow, 0, 19, out); break;
        case 4: {
            const QString ver = mst->ReadString(QStringLiteral("CONFIG"), QStringLiteral("VER"), QString());
            take(mrow, 0, 1, out), take(mrow, 2, 4, out, true), take(mrow, 5, 9, out);
            // The master's VER is compared as text; from "2.50" on, detail items 0 to 22 are
            // taken, otherwise 0 to 14.
            take(drow, 0, ver >= QStringLiteral("2.50") ? 22 : 14, out);
            break;
        }
        case 5: take(mrow, 0, 2, out), take(mrow, 3, 4, out, true), take(mrow, 5, 15, out), take(drow, 0, 15, out); break;
        default:
            take(mrow, 0, 2, out), take(mrow, 3, 4, out, true), take(mrow, 5, 14, out), take(mrow, 15, 15, out, true);
            take(drow, 0, 22, out);
        }
        ResultRows << QuotedRow(out);
    }();
    return BuildTableResponse(QStringLiteral("0"));
}

bool TOrunXML::GetTypeInfo(const QString &navicd)
{
    ResultXml.clear();
    const QString code = upperCode(navicd);
    const QString type = firstItem(code);
    // Set to the type even when the method fails below.
    ResultCode = type;
    const QString infoPath = table(kTypeInfo);
    if (type.isEmpty() || !QFile::exists(infoPath))
        return false;
    ResultRows.clear();
    const QString row = OpenSharedEncTable(infoPath)->ReadString(kData, type, QString());
    TypeInfo = row;
    QStringList items = SplitCommaText(row);
    QString page, extra, site;
    if (!row.isEmpty()) {
        // The KAPA1 flag comes from the type-check table, not from the type information.
        Kapa1Flag = OpenSharedEncTable(table(kTypeCheck))->ReadString(QStringLiteral("KAPA1"), type, QString()) == QStringLiteral("1");
        const auto pdf = OpenSharedEncTable(table(QStringLiteral("TB_TYPE_INFO_PDF.ini")));
        const QString dir = pdf->ReadString(QStringLiteral("PATH"), QStringLiteral("DIR"), QString());
        const QString pdfDir = pdf->ReadString(QStringLiteral("PATH"), QStringLiteral("PDF_DIR"), QString());
        const QString priceDir = pdf->ReadString(QStringLiteral("PATH"), QStringLiteral("PRICE_DIR"), QString());
        site = QStringLiteral("LOCAL");
        QString f = items.value(0);
        const QString catalogue = QString::fromUtf8(buildconfig::kCatalogueId);
        // "M" followed by four characters that IsAsciiDigits accepts becomes a four-digit page
        // with the catalogue id as extra. For example, "M0123" gives "0123", and items[0] is
        // replaced so rtpage carries it too. "N..." gives page 9999 with the catalogue id as
        // extra.
        if (f.startsWith(u'M') && IsAsciiDigits(f.mid(1, 4))) {
            extra = catalogue;
            f = QStringLiteral("%1").arg(f.mid(1, 4).toInt(), 4, 10, QChar(u'0'));
            page = f;
            if (!items.isEmpty())
                items[0] = f;
        } else if (f.startsWith(u'N')) {
            extra = catalogue;
            page = QStringLiteral("9999");
        } else if (IsAsciiDigits(f)) {
            // Digits only give a three-digit page: "7" gives "007", while "1234" stays "1234".
            page = QStringLiteral("%1").arg(f.toInt(), 3, 10, QChar(u'0'));
        } else if (!f.isEmpty()) {
            // Also a page "M" without its number.
            page = QStringLiteral("9999");
        }
        if (!f.isEmpty()) {
            const platform::IniFile navi(table(QStringLiteral("PARTS_NAVICODE_TBL.ini")));
            // A code in the navigation table gives its product page from item 14 and its price
            // list from item 15. When a doc/kikaku file exists, the option document from item 0 is
            // added. Otherwise the product page is "P" plus the page item plus ".pdf".
            if (navi.valueExists(QStringLiteral("NAVICODE"), code)) {
                const QStringList n = SplitCommaText(navi.readString(QStringLiteral("NAVICODE"), code, QString()));
                ResultRows << QuotedRow({QStringLiteral("商品ページ"), pdfDir + n.value(14)});
                ResultRows << QuotedRow({QStringLiteral("価格表"), priceDir + n.value(15)});
                if (QFile::exists(baseFolder() + QStringLiteral("doc/kikaku/") + n.value(0) + QStringLiteral("-O.pdf")))
                    ResultRows << QuotedRow({QStringLiteral("ブリクソ専用オプション"), dir + n.value(0) + QStringLiteral("-O.pdf")});
            } else {
                ResultRows << QuotedRow({QStringLiteral("商品ページ"), pdfDir + u'P' + f + QStringLiteral(".pdf")});
            }
        }
        // Flag n - 1 of the type's DATA row set to "1" enables PDF entry n. The entries are sorted
        // by their item 0, and entries with equal keys keep their table order; each row holds item
        // 1 and the folder plus item 2.
        const QStringList flags = SplitCommaText(pdf->ReadString(kData, type, QString()));
        std::multimap<QString, QStringList> documents;
        const int count = pdf->ReadInteger(QStringLiteral("PDF"), QStringLiteral("CNT"), 0);
        for (int n = 1; n <= count; ++n) {
            if (flags.value(n - 1) != QStringLiteral("1"))
                continue;
            const QStringList entry = SplitCommaText(pdf->ReadString(QStringLiteral("PDF"), QString::number(n), QString()));
            documents.emplace(entry.value(0), QStringList{entry.value(1), dir + entry.value(2)});
        }
        for (const auto &[key, doc] : documents)
            ResultRows << QuotedRow(doc);
    }
    // The type row must have exactly three items, or no answer is sent even though rows were
    // built.
    if (items.size() != 3)
        return false;
    pageanswers::TTableAnswer answer;
    answer.FunctionName = functionName();
    answer.ColumnKey = answer.FunctionName.toLower();
    answer.ErrorText = ErrorText;
    answer.HeadExtra = {{QStringLiteral("navicd"), code},     {QStringLiteral("page"), page},
                        {QStringLiteral("rtpage"), items[0]}, {QStringLiteral("path"), items[1]},
                        {QStringLiteral("sinaname"), items[2]}, {QStringLiteral("extra"), extra},
                        {QStringLiteral("site"), site}};
    return pageanswers::BuildTableAnswer(answer, ResultRows, baseFolder(), ResultXml, ErrorText);
}

bool TOrunXML::GetPattern(int functionNo, const QString &mountType)
{
    // Sensor, the default, serves number 65.
    pageanswers::TMountTable kind = pageanswers::TMountTable::Sensor;
    switch (functionNo) {
    case 61: kind = pageanswers::TMountTable::Motor; break;
    case 62: kind = pageanswers::TMountTable::CenterCyl; break;
    case 63: kind = pageanswers::TMountTable::TanmenCyl; break;
    }
    const int read = pageanswers::ReadMountTypeRow(baseFolder(), kind, mountType, ResultRows);
    // A sensor row of another length still answers, with no rows.
    if (read < 0 || (read == 0 && functionNo != 65))
        return false;
    return BuildTableResponse(QStringLiteral("0"));
}

bool TOrunXML::GetMaterial(const QString &partsId, const QString &codeName)
{
    ResultRows.clear();
    // The count read is not checked, so the table is answered even with no rows.
    pageanswers::ReadMaterialRows(table(QStringLiteral("TB_NAME_MATERIAL_M.ini")), partsId, codeName, ResultRows);
    return BuildTableResponse(QStringLiteral("0"));
}

bool TOrunXML::CallPelt(const QString &inputParts)
{
    // Emptied first, so an empty input leaves no stale input behind and sends nothing.
    PeltInput.clear();
    if (inputParts.isEmpty())
        return false;
    PeltInput = inputParts;
    BuildSimpleResponse(functionName(), QStringLiteral("0"), QString());
    return true;
}

bool TOrunXML::GetInitParam()
{
    // The screen's start code goes to sinacd for an order code and to catalogcd otherwise, leaving
    // the other empty. Without a form, all of them are empty.
    const QString code = OwnerForm ? OwnerForm->StartCode() : QString();
    const bool order = OwnerForm && OwnerForm->IsOrderCode();
    ResultXml = QLatin1String(flash::kXmlDeclaration) + QStringLiteral("<response>") +
                XmlElement(QStringLiteral("fname"), functionName()) +
                XmlElement(QStringLiteral("status"), QStringLiteral("0")) +
                XmlElement(QStringLiteral("message"), QString()) +
                XmlElement(QStringLiteral("sinacd"), order ? code : QString()) +
                XmlElement(QStringLiteral("catalogcd"), order ? QString() : code) +
                XmlElement(QStringLiteral("inputparts"), OwnerForm ? OwnerForm->InputParts() : QString()) +
                XmlElement(QStringLiteral("stackpanel"), OwnerForm ? OwnerForm->StackPanel() : QString()) +
                XmlElement(QStringLiteral("position"), OwnerForm ? OwnerForm->Position() : QString()) +
                QStringLiteral("</response>");
    return true;
}

bool TOrunXML::CalcWeight(const QString &sinacd)
{
    const auto answer = [this](const QString &status, const QString &message, const QString &weight) {
        ResultXml = QLatin1String(flash::kXmlDeclaration) + QStringLiteral("<response>") +
                    XmlElement(QStringLiteral("fname"), functionName()) + XmlElement(QStringLiteral("status"), status) +
                    XmlElement(QStringLiteral("message"), message) + XmlElement(QStringLiteral("weight"), weight) +
                    QStringLiteral("</response>");
    };
    // A missing code is still answered, with status 1 and weight 0.
    if (sinacd.isEmpty()) {
        answer(QStringLiteral("1"), QStringLiteral("商品コードがありません"), QStringLiteral("0"));
        return true;
    }
    try {
        TBrixoWtCalc calc(QDir(baseFolder()).filePath(QStringLiteral("brixodb")));
        const int grams = calc.CalcWeight(sinacd);
        // A weight of 0 or less answers status 1 with the calculator's error text, CRLF replaced
        // by a full-width semicolon, and weight 0.
        if (grams <= 0)
            answer(QStringLiteral("1"), QString(calc.ErrorText).replace(QStringLiteral("\r\n"), QStringLiteral("；")),
                   QStringLiteral("0"));
        else
            answer(QStringLiteral("0"), QString(), QString::number(grams));
        return true;
    } catch (const std::exception &e) {
        ErrorText = QString::fromUtf8(e.what());
        return false;
    }
}

bool TOrunXML::ConvPeltToStd(const QString &peltcode)
{
    const QString code = TrimBlanks(peltcode).toString();
    if (code.isEmpty())
        return false;
    try {
        TXConvertPeltStd conv(QDir(baseFolder()).filePath(QStringLiteral("brixodb")));
        const bool done = conv.ConvPeltToStd(code);
        ResultXml = conv.Answer;
        // The conversion must succeed and produce an answer.
        return done && !ResultXml.isEmpty();
    } catch (const std::exception &e) {
        ErrorText = ErrorMessageOf(e);
        return false;
    }
}

bool TOrunXML::ConvStdToPelt(const QString &catalogcd, const QString &peltcode)
{
    const QString code = TrimBlanks(peltcode).toString();
    if (code.isEmpty())
        return false;
    try {
        TXConvertPeltStd conv(QDir(baseFolder()).filePath(QStringLiteral("brixodb")));
        conv.ConvStdToPelt(TrimBlanks(catalogcd).toString(), code);
        // A failure is an answer too, so that the page can tell the user;
        // only a code without items leaves none.
        ResultXml = conv.Answer;
        return !ResultXml.isEmpty();
    } catch (const std::exception &e) {
        ErrorText = ErrorMessageOf(e);
        return false;
    }
}

bool TOrunXML::GetHoleInfo(const QString &sinacd)
{
    const QString code = TrimBlanks(sinacd).toString();
    if (code.isEmpty())
        return false;
    // The first item of the code, trimmed again.
    const QString type = TrimBlanks(code.section(u'-', 0, 0)).toString();
    std::shared_ptr<const TEncMemIniFile> t;
    try {
        t = OpenSharedEncTable(table(QStringLiteral("BRIXO_HOLES_INFO.ini")));
    } catch (const std::exception &e) {
        ErrorText = QString::fromUtf8(e.what());
        return false;
    }
    const auto read = [&](const char *section, const QString &key) {
        return t->ReadString(QLatin1String(section), key, QString());
    };
    THoleInfoRec holes;
    const auto add = [&](std::uint8_t kind, const QString &params) {
        // Appends a hole of that kind, taking its parameter count from template item 0, its format
        // from item 1 and its values from HOLE_VALUES. A template with fewer than two items throws
        // that kind's Missing text.
        const THoleKind &k = kHoleKinds[kind];
        const QStringList tmpl = SplitCommaText(read("TEMPLATES", QString::number(k.Template)));
        if (tmpl.size() < 2)
            throw THoleError{QString::fromUtf8(k.Missing)};
        holes.push_back({kind, params, tmpl[0].toInt(), tmpl[1], read("HOLE_VALUES", QLatin1String(k.Values))});
    };
    // Returns the first hole of that kind, or null, so remove and append do nothing for a kind not
    // added.
    const auto first = [&](std::uint8_t kind) -> THolesInfo * {
        for (THolesInfo &h : holes)
            if (h.Kind == kind)
                return &h;
        return nullptr;
    };
    const auto remove = [&](std::uint8_t kind, const QStringList &list) {
        if (THolesInfo *h = first(kind)) {
            QStringList values = SplitCommaText(h->Values);
            values.removeIf([&](const QString &v) { return list.contains(v); });
            h->Values = pageanswers::JoinCommaText(values);
        }
    };
    const auto append = [&](std::uint8_t kind, const QStringList &list) {
        if (THolesInfo *h = first(kind))
            h->Values = pageanswers::JoinCommaText(SplitCommaText(h->Values) + list);
    };
    try {
        // The three standard holes, kinds 0 to 2, come first, with parameters from STD_PARAMS keys
        // 1 to 3.
        for (std::uint8_t k = 0; k < 3; ++k)
            add(k, read("STD_PARAMS", QString::number(k + 1)));
        const QStringList actions = read("TYPES", type).split(u'|');
        // The type's row is split at "|", and each piece's position picks an action; the piece
        // after the last "|" is not read, and at most pieces 0 to 8 are. For example, "a,b||c|"
        // removes a and b from kind 0 and adds kind 3 with "a,b", skips the empty piece, then
        // removes c from kind 1 and adds kind 5.
        for (qsizetype i = 0; i + 1 < actions.size() && i <= 8; ++i) {
            const QString &v = actions[i];
            if (v.isEmpty())
                continue;
            const QStringList list = SplitCommaText(v);
            switch (i) {
            case 0: remove(0, list), add(3, v); break;
            case 1: remove(0, list), add(4, v); break;
            case 2: remove(1, list), add(5, v); break;
            case 3: remove(1, list), add(6, v); break;
            case 4: remove(2, list), add(7, v); break;
            // Piece 5 removes its values from all three standard holes; pieces 6 to 8 append to
            // them.
            case 5: remove(0, list), remove(1, list), remove(2, list); break;
            case 6: append(0, list); break;
            case 7: append(1, list); break;
            default: append(2, list);
            }
        }
    } catch (const THoleError &e) {
        ErrorText = e.Text;
        // A missing template is answered, with status 1, the message and count 0, so the method
        // returns true.
        ResultXml = QLatin1String(flash::kXmlDeclaration) + QStringLiteral("<response>") +
                    XmlElement(QStringLiteral("fname"), QStringLiteral("ORUN_GetHoleInfo")) +
                    XmlElement(QStringLiteral("status"), QStringLiteral("1")) +
                    XmlElement(QStringLiteral("message"), e.Text) + XmlElement(QStringLiteral("count"), QStringLiteral("0")) +
                    QStringLiteral("</response>");
        return true;
    }
    QString data;
    // One row per hole, in the order the holes were added.
    for (const THolesInfo &h : holes)
        data += QStringLiteral("<row>") + XmlElement(QStringLiteral("params"), h.Params) +
                XmlElement(QStringLiteral("prmcount"), QString::number(h.PrmCount)) +
                XmlElement(QStringLiteral("format"), h.Format) + XmlElement(QStringLiteral("values"), h.Values) +
                QStringLiteral("</row>");
    ResultXml = QLatin1String(flash::kXmlDeclaration) + QStringLiteral("<response>") +
                XmlElement(QStringLiteral("fname"), QStringLiteral("ORUN_GetHoleInfo")) +
                XmlElement(QStringLiteral("status"), QStringLiteral("0")) + XmlElement(QStringLiteral("message"), QString()) +
                XmlElement(QStringLiteral("count"), QString::number(holes.size())) + QStringLiteral("<data>") + data +
                QStringLiteral("</data></response>");
    return true;
}

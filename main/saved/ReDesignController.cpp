/*
 * Shows one saved part's details and drawing information and offers its commands: edit and save
 * the drawing fields, refresh the product name, hand the part to the design screen, and launch
 * Kapa1Man. ReDesignCommandsOf sets which commands a row enables from the part and its status
 * caption. RowSelected either shows the loaded part through ShowPart or clears everything through
 * ClearPart. The commands that write the file (sbtnZuKousinClick, sbtnGetNameClick) read it fresh,
 * change only their own fields and save. Most steps check Alive (and sbtnKapa1Click also a
 * QPointer to itself) after any wait or message before touching the view again.
 */
#include "main/saved/ReDesignController.h"

#include "main/design/OrunOperationSteps.h"
#include "platform/Formats.h"
#include "shared/catalogue/CommKapa1.h"
#include "shared/pages/PageAnswers.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/Clock.h"
#include "shared/text/CommDates.h"
#include "shared/widgets/BrixoCustomForm.h"

#include <QCoreApplication>
#include <QFileInfo>

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

namespace redesign {

// Error text used when the codes for Kapa1Man cannot be built: an empty normalized design code, or
// a code that fails isArgument.
const QString kIncomplete = QStringLiteral("保存データが不完全のため、カパワンをご利用いただけません。");
// Warning text used for a part whose check status is '3', or when the Qex check rejects the
// normalized design code.
const QString kNotAvailable = QStringLiteral("ご指定の寸法ではカパワンをご利用いただけません。\r\nお問い合わせください。");

// The match is case-sensitive, so "k1-" does not count as an add-on code.
bool isAddOnCode(const QString &orderCode)
{
    return orderCode.startsWith(QLatin1String("K1-")) || orderCode.startsWith(QLatin1String("KAPA1-"));
}

// A code Kapa1Man takes as one argument: not empty, no blank, no control
// character.
bool isArgument(const QString &code)
{
    // An empty code is rejected here because the loop below would accept it.
    if (code.isEmpty())
        return false;
    // QChar::isSpace takes Unicode whitespace, so a full-width blank also rejects the code.
    for (const QChar c : code)
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
    return true;
}

// The number of an edit that holds a 16-bit count; 0 for anything else.
int countOf(const QString &text)
{
    // For example " 12 " gives 12, while "-3", "abc" or a value above TReDesignLimits::MaxCount
    // all give 0.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= 0 && value <= TReDesignLimits::MaxCount ? value : 0;
}

// Zero shows as an empty edit, and countOf reads an empty edit back as 0, so a count of 0 survives
// a show-and-save round trip.
QString countText(int value)
{
    return value == 0 ? QString() : QString::number(value);
}

// Removes the text from the first open mark to the first close mark after
// it; false when there is no such pair.
bool removeGroup(QString &text, const QString &open, QChar close)
{
    // Only the first pair is removed. The close mark is searched from the start of the text, so a
    // close mark before the open mark leaves the text unchanged.
    const qsizetype from = text.indexOf(open);
    if (from < 0)
        return false;
    const qsizetype to = text.indexOf(close);
    if (to <= from)
        return false;
    // For example, "X-[AB]Y" has the open mark at 1 and the close mark at 5, so five characters go
    // and "XY" is left.
    text.remove(from, to - from + 1);
    return true;
}

} // namespace redesign

// ------------------------------------------------------------------- rules

TReDesignCommands ReDesignCommandsOf(const brixo::OrunPartsRecord &part, const QString &caption)
{
    TReDesignCommands c;
    // The cases are tried in order: an add-on code offers only Kapa1, a set Kapa1Flag offers both,
    // and any other part offers redesign unless its check status is '4'.
    if (redesign::isAddOnCode(part.sinacd.text())) {
        c.Kapa1 = true;
    } else if (part.Kapa1Flag.get() != 0) {
        c.ReDesign = true;
        c.Kapa1 = true;
    } else if (part.checkstatus.ch() != '4') {
        c.ReDesign = true;
    }
    c.Preview = true;
    // The caption only takes commands away: "外" drops Kapa1, and "未" or "？" drop Kapa1 and
    // Preview. ReDesign is never changed by the caption.
    if (caption == QStringLiteral("外")) {
        c.Kapa1 = false;
    } else if (caption == QStringLiteral("未") || caption == QStringLiteral("？")) {
        c.Kapa1 = false;
        c.Preview = false;
    }
    return c;
}

QString NormalizeDesignCode(const QString &code)
{
    QString text = code.trimmed();
    // Every "-(" group that is closed; an unclosed one stays and ends the
    // removal.
    while (true) {
        // The close mark is searched after the open mark, so "AB-(1)-(2)C" loses both groups and
        // becomes "ABC".
        const qsizetype from = text.indexOf(QLatin1String("-("));
        if (from < 0)
            break;
        const qsizetype to = text.indexOf(u')', from + 2);
        if (to < 0)
            break;
        text.remove(from, to - from + 1);
    }
    // A trace: "PELT-ABC-[X]@" loses "-[X]", then "PELT-", then '@', and ends as "ABC".
    redesign::removeGroup(text, QStringLiteral("-["), u']');
    redesign::removeGroup(text, QStringLiteral("-{"), u'}');
    if (const qsizetype pelt = text.indexOf(QLatin1String("PELT-")); pelt >= 0)
        text.remove(pelt, 5);
    text.remove(u'@').remove(u'$');
    return text;
}

TOrunHandOver ReDesignHandOver(const brixo::OrunPartsRecord &part, const QString &path)
{
    TOrunHandOver h;
    const QString design = part.DesignCode.text();
    const QString catalog = part.catalogcd.text();
    // The design code is preferred, then the catalogue code. Only when both are empty does the
    // order code go, marked with IsOrderCode.
    if (!design.isEmpty()) {
        h.Code = design;
    } else if (!catalog.isEmpty()) {
        h.Code = catalog;
    } else {
        h.Code = part.sinacd.text();
        h.IsOrderCode = true;
    }
    h.PartFilePath = path;
    // A bracket design is checked again on the bracket's way.
    h.SkipFirstCheck = part.checkstatus.ch() == '1' && !design.startsWith(QLatin1String("PELT-"));
    h.InputParts = part.inputparts.text();
    h.StackPanel = part.stackpanel.text();
    h.Position = part.position.text();
    return h;
}

// -------------------------------------------------------------- controller

TReDesignController::TReDesignController(TFileMenteContext context, TFileMenteView &baseView, TReDesignView &view,
                                         TFileMenteWorkLink &work, QObject *parent)
    : TFileMenteController(std::move(context), baseView, work, 1, parent), view_(view)
{
}

// An empty image gets one default part, so front() is always valid. Callers that reach here with
// no part get a blank one instead of an out-of-range access.
brixo::TOrunParts &TReDesignController::part()
{
    if (FileImage.Parts.empty())
        FileImage.Parts.resize(1);
    return FileImage.Parts.front();
}

void TReDesignController::FormCreate()
{
    // ReportPage and the hidden check boxes are set before the base's FormCreate runs.
    ReportPage = 1;
    Model().SetCheckBoxes(false);
    TFileMenteController::FormCreate();
    const bool kapa1 = Kapa1Offered();
    view_.SetReDesignCommandVisible(TReDesignCommand::Kapa1, kapa1);
    // The screen starts with a blank part and every part command disabled until a row is selected.
    ClearPart();
}

bool TReDesignController::Kapa1Offered() const
{
    // This is checked on every call, so the Kapa1 command follows the program appearing or going
    // away. The click and double-click handlers check it again.
    return QFileInfo(orunops::Kapa1ManProgram(ProgramFolder())).isExecutable();
}

QString TReDesignController::GetKapa1Type(const QString &code) const
{
    return ::GetKapa1Type(code, BrixodbDir());
}

void TReDesignController::LocateFile(const QString &fileName)
{
    // LocatePath is stored even when the file does not exist.
    LocatePath = fileName;
    const QFileInfo info(fileName);
    if (!info.isFile())
        return;
    // The list is filled at once: no wait for the tree.
    showFolder(info.absolutePath(), false);
    const QString name = info.fileName().toUpper();
    // Rows match by file name alone, without case. The first match is selected and scrolled to;
    // with no match nothing is selected.
    for (int row = 0; row < RowCount(); ++row) {
        if (QFileInfo(Row(row).Path()).fileName().toUpper() == name) {
            selectOnly(row);
            View().ScrollToRow(row);
            return;
        }
    }
}

// ------------------------------------------------------------- select step

void TReDesignController::setCommands(const TReDesignCommands &commands)
{
    // GetName and ZuKousin are not part of the rules and are set apart by their callers.
    view_.SetCommandEnabled(TReDesignCommand::ReDesign, commands.ReDesign);
    view_.SetCommandEnabled(TReDesignCommand::Kapa1, commands.Kapa1);
    view_.SetCommandEnabled(TReDesignCommand::Preview, commands.Preview);
}

void TReDesignController::RowSelected(int row, bool loaded)
{
    // A file gone or unreadable leaves no part to act on: the last part shown
    // is cleared with its commands, and the user told why.
    if (!loaded) {
        ClearPart();
        brixo::TOrunFILE image;
        // The image read here is discarded; only the read's outcome for the user matters.
        ReadPartFresh(Row(row).Path(), image);
        return;
    }
    try {
        const brixo::TOrunParts &p = part();
        // A part with check status '4' previews its stored drawing (tag 100). Any other part is
        // drawn; see sbtnPreviewClick.
        if (!Closing)
            PreviewTag = p.checkstatus.ch() == '4' ? 100 : 0;
        ShowPart(p, QFileInfo(Row(row).Path()).fileName());
        // This must come after ShowPart, because ShowPart starts with ClearPart, which disables
        // every command.
        setCommands(ReDesignCommandsOf(p, Row(row).Caption));
        view_.SetCommandEnabled(TReDesignCommand::GetName, true);
        view_.SetCommandEnabled(TReDesignCommand::ZuKousin, false);
        // The fields were just filled by ShowPart and are not user edits, so the modified mark and
        // ZuKousin start cleared.
        View().Form().Modified = false;
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

void TReDesignController::NoRowSelected()
{
    ClearPart();
}

void TReDesignController::ShowPart(const brixo::OrunPartsRecord &p, const QString &fileName)
{
    ClearPart();
    TReDesignDisplay d;
    d.OrderCode = p.sinacd.text();
    // The order code's length is always shown, even "0", while the short code's length stays blank
    // when there is no short code.
    d.OrderCodeLength = QString::number(d.OrderCode.size());
    d.ShortCode = p.NaviTanCode.text();
    d.ShortCodeLength = d.ShortCode.isEmpty() ? QString() : QString::number(d.ShortCode.size());
    d.NaviCode = p.navicode.text();
    d.PartName = p.partsname.text();
    d.Created = FormatStampMinutes(p.CreatedStamp.text());
    d.Updated = FormatStampMinutes(p.UpdatedStamp.text());
    d.Kapa1 = p.Kapa1Flag.get() != 0 ? QStringLiteral("対象") : QStringLiteral("対象外");
    d.FileName = fileName;
    const brixo::TMaterialNames names = ReadMaterialNames(p.catalogcd.text());
    d.Material = names.Material;
    d.SurfaceValue = names.SurfaceValue;
    d.HeatValue = names.HeatValue;
    // A missing label falls back to the default before the full-width colon is added, giving the
    // same "表面処理：" that ClearPart shows.
    d.SurfaceLabel = (names.SurfaceLabel.isEmpty() ? QStringLiteral("表面処理") : names.SurfaceLabel) + u'：';
    d.HeatLabel = (names.HeatLabel.isEmpty() ? QStringLiteral("熱処理") : names.HeatLabel) + u'：';
    // shown_ keeps the display so sbtnGetNameClick can show a new product name without reading the
    // file again.
    shown_ = d;
    view_.ShowDisplay(d);

    TReDesignFields f;
    f.UserPartName = p.USER_SINANM.text();
    f.UserPartCode = p.USER_SINACD.text();
    f.PartNo = p.DRAW_PART_NO.text();
    f.Quantity = redesign::countText(p.AMOUNT.get());
    f.Checker = p.DRAWING_CHECK.text();
    f.Designer = p.DESIGN.text();
    f.Drafter = p.DRAFTING.text();
    f.Company = p.COMPANY_NAME.text();
    f.Comment = p.MEMO.text();
    f.Weight = redesign::countText(p.weight.get());
    view_.ShowFields(f);

    // Parts with check status '4' get read-only fields, which FieldEdited and sbtnZuKousinClick
    // also refuse to act on.
    if (p.checkstatus.ch() == '4')
        view_.SetFieldsEditable(false, QStringLiteral("図面情報（編集不可）：特注部品は編集できません"), true);
    else
        view_.SetFieldsEditable(true, QStringLiteral("選択部品の図面情報（編集可）："), false);
}

void TReDesignController::ClearPart()
{
    TReDesignDisplay d;
    d.SurfaceLabel = QStringLiteral("表面処理：");
    d.HeatLabel = QStringLiteral("熱処理：");
    // Resetting shown_ stops a later product-name refresh from showing the previous part's values.
    shown_ = d;
    view_.ShowDisplay(d);
    view_.ShowFields(TReDesignFields());
    // Without a part the blank fields take no edit: an update would write
    // them over the last part's drawing information.
    view_.SetFieldsEditable(false, QStringLiteral("選択部品の図面情報："), false);
    // Without a part no command has anything to act on.
    setCommands(TReDesignCommands());
    view_.SetCommandEnabled(TReDesignCommand::ZuKousin, false);
    view_.SetCommandEnabled(TReDesignCommand::GetName, false);
    View().Form().Modified = false;
}

void TReDesignController::FieldEdited()
{
    // The PartPath check comes first, so part() is not asked to make up a blank part when no file
    // is selected.
    if (PartPath().isEmpty() || part().checkstatus.ch() == '4')
        return;
    view_.SetCommandEnabled(TReDesignCommand::ZuKousin, true);
    View().Form().Modified = true;
}

// ----------------------------------------------------------------- commands

void TReDesignController::sbtnZuKousinClick()
{
    try {
        // Only the part in hand's file, read fresh: another tab may have
        // written its codes, prices or drawing since it was selected, and
        // only the drawing information and the update time are this
        // command's.
        const QString path = PartPath();
        if (path.isEmpty() || part().checkstatus.ch() == '4')
            return;
        brixo::TOrunFILE image;
        // Nothing is written when the fresh read fails or the screen is gone after it.
        if (!ReadPartFresh(path, image) || !Alive())
            return;
        const TReDesignFields f = view_.Fields();
        brixo::TOrunParts &p = image.Parts.front();
        // The edits keep within the fields' bytes; an untouched stored text
        // keeps its own.
        p.USER_SINANM.setTextUnlessSame(f.UserPartName);
        p.USER_SINACD.setTextUnlessSame(f.UserPartCode);
        p.DRAW_PART_NO.setTextUnlessSame(f.PartNo);
        // A non-number or out-of-range quantity is stored as 0; the weight below is handled the
        // same way.
        p.AMOUNT.set(std::uint16_t(redesign::countOf(f.Quantity)));
        p.DRAWING_CHECK.setTextUnlessSame(f.Checker);
        p.DESIGN.setTextUnlessSame(f.Designer);
        p.DRAFTING.setTextUnlessSame(f.Drafter);
        p.COMPANY_NAME.setTextUnlessSame(f.Company);
        QString comment = f.Comment;
        // Line breaks are dropped, so the stored comment is a single line.
        comment.remove(u'\r').remove(u'\n');
        p.MEMO.setTextUnlessSame(comment);
        p.weight.set(std::uint16_t(redesign::countOf(f.Weight)));
        // The update time is written as a twelve-digit stamp, year to second, taken from Clock().
        p.UpdatedStamp.setText(platform::FormatDateTime(QStringLiteral("yymmddhhnnss"), Clock().now()));
        // Only a saved image replaces FileImage. A failed save keeps the edits, the modified mark
        // and an enabled update command, so the user can try again.
        if (SavePartFile(image, path) && Alive()) {
            FileImage = std::move(image);
            View().Form().Modified = false;
            view_.SetCommandEnabled(TReDesignCommand::ZuKousin, false);
        }
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

void TReDesignController::sbtnGetNameClick()
{
    try {
        const QString path = PartPath();
        brixo::TOrunFILE image;
        if (path.isEmpty() || !ReadPartFresh(path, image) || !Alive())
            return;
        brixo::TOrunParts &p = image.Parts.front();
        const QString name = pageanswers::GetTypeName(ProgramFolder(), p.catalogcd.text());
        // An empty lookup or an unchanged name writes nothing.
        if (name.isEmpty() || name == p.partsname.text())
            return;
        // The product name alone goes into the file as it is now.
        p.partsname.setText(name);
        shown_.PartName = name;
        view_.ShowDisplay(shown_);
        // After a successful save the select handler runs again. A failure is reported while the
        // new name stays on display.
        if (SavePartFile(image, path))
            RunSelectHandler();
        else
            Tell(MessageKind::Error, QStringLiteral("ノヴァリ商品名の更新に失敗しました"));
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

void TReDesignController::sbtnReDesignClick()
{
    const QString path = PartPath();
    if (path.isEmpty())
        return;
    // The command stays disabled during the handover so repeated clicks cannot start a second one.
    // It comes back even after an exception, as long as the screen is alive.
    view_.SetCommandEnabled(TReDesignCommand::ReDesign, false);
    try {
        // The handover is built from FileImage as it was when the row was selected, not from a
        // fresh read.
        Work().OpenOrunForPart(ReDesignHandOver(part(), path));
    } catch (const std::exception &e) {
        ShowError(e);
    }
    if (Alive())
        view_.SetCommandEnabled(TReDesignCommand::ReDesign, true);
}

void TReDesignController::sbtnPreviewClick()
{
    if (PartPath().isEmpty())
        return;
    // PreviewTag is set in RowSelected: 100 for a part with check status '4', otherwise 0.
    if (PreviewTag != 0)
        ShowStoredDrawing();
    else
        ShowPartDrawingOrDxf(TDrawingOutput::Drawing);
}

void TReDesignController::lvPartsListDblClick()
{
    // Redesign takes the double click when it is enabled. Kapa1 is used only when its command is
    // enabled and the program is still executable.
    if (view_.CommandEnabled(TReDesignCommand::ReDesign))
        sbtnReDesignClick();
    else if (view_.CommandEnabled(TReDesignCommand::Kapa1) && Kapa1Offered())
        sbtnKapa1Click();
}

TKapa1Codes TReDesignController::Kapa1Codes(brixo::OrunPartsRecord &p)
{
    TKapa1Codes codes;
    const QString orderCode = p.sinacd.text();
    if (redesign::isAddOnCode(orderCode)) {
        codes.First = p.catalogcd.text();
        QString design = p.DesignCode.text();
        if (design.isEmpty()) {
            // The design code of an add-on part is its catalogue code up to
            // the add-on option; the part keeps it while it is in hand.
            const int at = FindKapa1OptionPos(codes.First, BrixodbDir());
            // A position of 0 or less leaves the design code empty, so Second fails isArgument and
            // the result is kIncomplete. Position 6, for example, keeps the first five characters.
            if (at > 0) {
                design = codes.First.left(at - 1);
                p.DesignCode.setText(design);
            }
        }
        codes.Second = design;
    } else if (GetKapa1Type(orderCode) != QStringLiteral("2")) {
        codes.First = codes.Second = orderCode;
    } else {
        const QString normal = NormalizeDesignCode(p.DesignCode.text());
        if (normal.isEmpty()) {
            codes.Error = redesign::kIncomplete;
            return codes;
        }
        // Only files of system version 285 or lower run the Qex check. A nonzero result returns
        // the warning before the argument check.
        if (p.SysVersionNo.get() <= 285) {
            const TBrixoBusyScope busy(View().Form());
            const std::unique_ptr<IQexDriver> driver = NewQex();
            const int result = driver->RunCheck(normal);
            // When the screen is gone, codes comes back with no error or warning and empty codes;
            // the caller checks Alive before using it.
            if (!Alive())
                return codes;
            if (result != 0) {
                codes.Warning = redesign::kNotAvailable;
                return codes;
            }
        }
        codes.First = codes.Second = normal;
    }
    // Each code must be a single command-line argument for Kapa1Man; otherwise the part counts as
    // incomplete.
    if (!redesign::isArgument(codes.First) || !redesign::isArgument(codes.Second))
        codes.Error = redesign::kIncomplete;
    return codes;
}

void TReDesignController::sbtnKapa1Click()
{
    if (!Kapa1Offered() || PartPath().isEmpty())
        return;
    // The QPointer catches the controller being deleted during the busy waits and the dialogs
    // below.
    const QPointer<TReDesignController> self(this);
    view_.SetCommandEnabled(TReDesignCommand::Kapa1, false);
    try {
        TWorkStatus *status = Status();
        // status may be null. A missing user falls into the membership error, so status->Ini is
        // read only when status is set.
        const TNowUserInfo *user = status ? &status->UserInfo : nullptr;
        bool online = false;
        {
            const TBrixoBusyScope busy(View().Form());
            online = CheckInternet();
        }
        if (!self || !Alive())
            return;
        if (!online) {
            Tell(MessageKind::Error, QStringLiteral("インターネットに接続できませんでした。"));
        } else if (!user || user->MemberType == 2) {
            Tell(MessageKind::Error, QStringLiteral("追加工カパワンは、「ＥＣサービスメンバー」又は、"
                                                    "「ＺＯＲ利用登録メンバー」のみご利用可能です。"));
        } else if (user->CST_NO.isEmpty()) {
            // Registration opens only on OK and only while the screen is still alive.
            if (Tell(MessageKind::Error,
                     QStringLiteral("お客様の登録情報が不完全です。再度、「ブリクソ会員登録」を行ってください。\r\n"
                                    "登録画面を起動します。よろしいですか？"),
                     MessageButtons::OkCancel) == MessageAnswer::Ok &&
                Alive())
                view_.OpenMemberRegistration();
        } else {
            bool loggedIn = false;
            {
                const TBrixoBusyScope busy(View().Form());
                loggedIn = Login();
            }
            if (!self || !Alive())
                return;
            if (loggedIn) {
                brixo::TOrunParts &p = part();
                if (p.checkstatus.ch() == '3') {
                    Tell(MessageKind::Warning, redesign::kNotAvailable);
                } else {
                    const TKapa1Codes codes = Kapa1Codes(p);
                    if (!self || !Alive())
                        return;
                    if (!codes.Error.isEmpty()) {
                        Tell(MessageKind::Error, codes.Error);
                    } else if (!codes.Warning.isEmpty()) {
                        Tell(MessageKind::Warning, codes.Warning);
                    } else {
                        const QString program = orunops::Kapa1ManProgram(ProgramFolder());
                        // The window id goes to Kapa1Man when set, otherwise the process id.
                        const QStringList arguments = orunops::Kapa1ManArguments(
                            WindowId ? WindowId : QCoreApplication::applicationPid(), codes.First, codes.Second,
                            status->Ini.UseHttps);
                        const auto &start = Context().StartProgram;
                        // The context's StartProgram is used when it is set, otherwise the
                        // platform's startProgram.
                        const platform::StartResult started =
                            start ? start(program, arguments) : platform::startProgram(program, arguments);
                        if (!started.started)
                            Tell(MessageKind::Error, QStringLiteral("カパワン起動に失敗しました"));
                    }
                }
            }
        }
    } catch (const std::exception &e) {
        ShowError(e);
    }
    if (!self || !Alive())
        return;
    // The command is enabled again after every outcome, including refusals and exceptions, as long
    // as the controller and screen survive.
    view_.SetCommandEnabled(TReDesignCommand::Kapa1, true);
    // A part Kapa1Man wrote meanwhile shows in the list.
    ListFolder(CurrentFolder());
}

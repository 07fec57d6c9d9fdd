// The bracket page's dispatch and answers, the master and detail tables of
// the targets, target information and the calls of other screens.
#include "shared/pages/PeltXML.h"

#include "platform/IniText.h"
#include "shared/catalogue/EncIniFiles.h"
#include "shared/pages/PageAnswers.h"
#include "shared/pages/PeltTables.h"
#include "shared/text/CommText.h"

#include <QDir>
#include <QFile>

namespace peltxml {

// MakeTableAnswer picks one of these four column keys by TargetNo minus 1, so only targets 1 to 4
// have a column list.
const char *const kTargetKeys[] = {"pelt_gettargetinfo1_1", "pelt_gettargetinfo1_2", "pelt_gettargetinfo1_3",
                                   "pelt_gettargetinfo2"};

// The type filter of the master scans: "*" and a text that must occur,
// otherwise a text the item must begin with; empty or a lone "*" passes all.
bool typeMatches(const QString &typecd, const QString &text)
{
    if (typecd.isEmpty() || typecd == QStringLiteral("*"))
        return true;
    // For example, "*AB" passes "XABY", while "AB" passes "ABC" but not "XAB".
    if (typecd.startsWith(u'*'))
        return text.contains(QStringView(typecd).mid(1));
    return text.startsWith(typecd);
}

// The sensor master's shape item against the shapecd parameter: an empty
// item never occurs.
bool itemIn(const QString &item, const QString &text)
{
    // The item must occur inside the parameter text, for example item "B" with shapecd "ABC"
    // passes.
    return !item.isEmpty() && text.contains(item);
}

// The item at index of a row, when the row has it (an empty item is an
// item): it occurs in, or begins, the given text as literally as written, so
// an empty one passes. A row too short to have it fails.
bool rowItemIn(const QStringList &row, qsizetype index, const QString &text)
{
    return index < row.size() && text.contains(row.at(index));
}

bool rowItemBegins(const QStringList &row, qsizetype index, const QString &text)
{
    return index < row.size() && text.startsWith(row.at(index));
}

// Both texts as numbers, equal; false when either does not convert.
bool sameNumber(const QString &a, const QString &b)
{
    const auto x = platform::initext::parseFloat(a);
    const auto y = platform::initext::parseFloat(b);
    // The texts are compared as numbers, so "10" and "10.0" match, and "10" and "" do not.
    return x && y && *x == *y;
}

void splitKey(const QString &key, QString &head, QString &tail)
{
    // tail starts as the whole key and is handed to SplitFirst with the key separator, which fills
    // head.
    tail = key;
    SplitFirst(tail, QString(pelttables::kKeySep), head);
}

} // namespace peltxml

TPeltXML::TPeltXML() : TFlashXML(QStringLiteral("PELT_SetResult")) {}

QString TPeltXML::baseFolder() const
{
    // Without Data the base folder is empty, and table paths then rest on an empty folder.
    return Data ? Data->BaseFolder : QString();
}

QString TPeltXML::table(const QString &name) const
{
    // Every table is read from the brixodb folder under the base folder.
    return QDir(baseFolder()).filePath(QStringLiteral("brixodb/") + name);
}

QString TPeltXML::functionName() const
{
    return Data ? Data->FunctionName : QString();
}

QString TPeltXML::param(const char *name) const
{
    // Without Data every parameter is empty, so every optional filter of the handlers counts as
    // not given.
    return Data ? Data->Param(QLatin1String(name)) : QString();
}

brixo::PartFileEnv TPeltXML::partFiles() const
{
    return DesignForm ? DesignForm->PartFiles() : brixo::PartFileEnv();
}

bool TPeltXML::MakeTableAnswer(const QString &status)
{
    pageanswers::TTableAnswer answer;
    answer.FunctionName = functionName();
    const QString lower = answer.FunctionName.toLower();
    // The column key is the function name in lower case, except for a target information answer
    // that has rows.
    answer.ColumnKey = lower;
    if (lower == QStringLiteral("pelt_gettargetinfo") && !ResultRows.isEmpty()) {
        // Only targets 1 to 4 have column keys. Any other target with rows adds an error and
        // returns false before ResultXml is built.
        if (TargetNo < 1 || TargetNo > 4) {
            ErrorText += QStringLiteral("センサー系の対象が見つかりません。TargetNo=") + QString::number(TargetNo);
            return false;
        }
        answer.ColumnKey = QLatin1String(peltxml::kTargetKeys[TargetNo - 1]);
    }
    answer.ErrorText = ErrorText;
    // These flags are set only for the four pattern lookups and for the material function name
    // respectively.
    answer.DropNone = lower == QStringLiteral("pelt_getpattern_moter") ||
                      lower == QStringLiteral("pelt_getpattern_center_cyl") ||
                      lower == QStringLiteral("pelt_getpattern_tanmen_cyl") ||
                      lower == QStringLiteral("pelt_getpattern_sensor");
    answer.MaterialTitles = lower == QStringLiteral("pelt_getmaterial_m");
    // This status is handed on for an answer without rows. Its titles and the dropping of empty
    // rows are both turned off.
    answer.RowlessStatus = status;
    answer.RowlessTitles = false;
    answer.DropEmptyRows = false;
    // ErrorText goes in both inside answer and as an output, so the builder can add to it.
    return pageanswers::BuildTableAnswer(answer, ResultRows, baseFolder(), ResultXml, ErrorText);
}

void TPeltXML::MakeSimpleAnswer(const QString &functionName, const QString &status, const QString &message)
{
    ResultXml = pageanswers::SimpleAnswer(functionName, status, message);
}

bool TPeltXML::RunFunction(int functionNo)
{
    // Reset on every call; only function 25 sets it, after sending its own result.
    answered_ = false;
    const auto p = [this](const char *name) { return param(name); };
    switch (functionNo) {
    case 0: return GetSensorMaster(p("makercd"), p("series"), p("shapecd"), p("categoly"), p("typecd"));
    case 1:
    case 2:
    case 3:
    // 1, 2 and 3 read the three sensor detail tables, and 5 falls through to the motor detail
    // table in GetDetail.
    case 5: return GetDetail(functionNo, p("seq"));
    case 4:
        return GetMotorMaster(p("makercd"), p("typecd"), p("series"), p("key2"), p("key3"), p("key4"), p("shapecd"));
    case 6:
        return GetCylinderMaster(p("makercd"), p("typecd"), p("shapecd"), p("seq"), p("series"), p("key4"),
                                 p("stroke"), p("tube_dia"));
    case 7: return GetCenterCylDetail(p("seq"), p("men_type"));
    case 8: return GetTanmenCylDetail(p("seq"), p("men_type"), p("rod_def_dir"));
    case 9:
    case 10:
        // 9 and 10 use dia_type as the fifth key part, while 11 uses seido_type instead.
        return GetSensorPattern(functionNo, p("mount_type"), p("base_type"), p("main_type"), p("kakou_type"),
                                p("dia_type"));
    case 11:
        return GetSensorPattern(functionNo, p("mount_type"), p("base_type"), p("main_type"), p("kakou_type"),
                                p("seido_type"));
    case 12:
    case 13:
    case 14:
        return GetPattern(functionNo, {p("mount_type"), p("base_type"), p("main_type"), p("kakou_type"),
                                       p("seido_type"), p("face_type"), p("rib_type")});
    case 15: return GetMaterial(p("partsid"), p("codename"));
    // The save runs, but the call always reports false.
    case 16: SaveBracketFile(); return false;
    case 17: OpenBracketFile(); return true;
    case 18: return GetTargetInfo(p("kind"), p("seq"));
    case 19:
    case 20:
    case 21:
    // 31 is not mapped in GetMountType, so it reads the sensor mount table and also answers when
    // no row is read.
    case 31: return GetMountType(functionNo, p("mount_type"));
    case 22:
    case 23: return GetDefaultValues(functionNo, p("size"), p("main_type"));
    case 24:
        // The save name the page shows is the page's own: nothing to keep.
        ResultXml.clear();
        return true;
    case 25: {
        // An empty catalogue code fails here, and nothing is sent.
        if (!CallOrun(p("catalogcd"), p("inputparts"), p("stackpanel")))
            return false;
        // The answer is sent at once, and answered_ records that it has been sent.
        SendResult(ResultXml);
        answered_ = true;
        if (DesignForm)
            DesignForm->HandedOver(orunOpened_);
        return true;
    }
    case 26: return GetMotorAttach(p("mount_type"));
    case 27: return TValCheck(p("sinacd"));
    case 28: return GetCylinderAttach(p("mount_type"), p("main_type"), p("face_type"));
    case 29: return GetMountRotate(p("mount_type"));
    case 30: return GetTAtHeight(p("t_val"));
    case 32: return GetInitParam();
    case 33: return CallPelt(p("inputparts"));
    case 34: return GetPlateFormLimit(p("matecd"), p("tval"));
    case 35: return GetTLimit(p("prm"), p("size"));
    case 36: return GetDLimit(p("seido"), p("dia"));
    case 37: return GetHoleDia(p("prm"), p("size"));
    // Unknown function numbers build no answer.
    default: return false;
    }
}

bool TPeltXML::GetSensorMaster(const QString &makercd, const QString &series, const QString &shapecd,
                               const QString &categoly, const QString &typecd)
{
    using pageanswers::SplitCommaText;
    ResultRows.clear();
    const auto mst = OpenSharedEncTable(table(QStringLiteral("TB_SENSOR_MST.ini")));
    // The callback returns true to go on scanning; only the cylinder scan returns false, to stop
    // after its first match.
    pageanswers::ScanMasterKeys(*mst, makercd, [&](const QString &key, const QString &value) {
        // Here the type filter is matched against the whole table key, not against an item of the
        // value.
        if (!peltxml::typeMatches(typecd, key))
            return true;
        const QStringList e = SplitCommaText(value);
        const QString category = e.value(5);
        if (!categoly.isEmpty()) {
            // A leading "*" matches by containment; otherwise the category must be equal, so "*AB"
            // passes "XABY" but "AB" does not pass "ABC".
            const bool pass = categoly.startsWith(u'*') ? category.contains(QStringView(categoly).mid(1))
                                                        : categoly == category;
            if (!pass)
                return true;
        }
        if (!shapecd.isEmpty() && !peltxml::itemIn(e.value(6), shapecd))
            return true;
        // Series is a prefix of item 4, for example "SX" passes "SX100".
        if (!series.isEmpty() && !e.value(4).startsWith(series))
            return true;
        QString head, tail;
        peltxml::splitKey(key, head, tail);
        // Only the key's tail goes into the row in quotes; the value follows unchanged.
        ResultRows << pelttables::quoted(tail) + u',' + value;
        return true;
    });
    MakeTableAnswer(QStringLiteral("0"));
    return true;
}

bool TPeltXML::GetDetail(int functionNo, const QString &seq)
{
    QString name;
    switch (functionNo) {
    case 1: name = QStringLiteral("TB_NEJI_SENSOR_DTL.ini"); break;
    case 2: name = QStringLiteral("TB_MARU_SENSOR_DTL.ini"); break;
    case 3: name = QStringLiteral("TB_HAKO_SENSOR_DTL.ini"); break;
    default: name = QStringLiteral("TB_MOTER_DTL.ini");
    }
    ResultRows.clear();
    const QString value = pelttables::dataValue(*OpenSharedEncTable(table(name)), seq);
    // The detail value is answered raw, without a quoted key in front of it.
    if (!value.isEmpty())
        ResultRows << value;
    MakeTableAnswer(QStringLiteral("0"));
    return true;
}

bool TPeltXML::GetMotorMaster(const QString &makercd, const QString &typecd, const QString &series,
                              const QString &key2, const QString &key3, const QString &key4,
                              const QString &shapecd)
{
    ResultRows.clear();
    const auto mst = OpenSharedEncTable(table(QStringLiteral("TB_MOTER_MST.ini")));
    pageanswers::ScanMasterKeys(*mst, makercd, [&](const QString &key, const QString &value) {
        const QStringList e = pageanswers::SplitCommaText(value);
        // The key holds the maker and the SEQ: the type is the first item.
        if (!peltxml::typeMatches(typecd, e.value(0)))
            return true;
        if (!series.isEmpty() && !e.value(6).startsWith(series))
            return true;
        // Keys 2 to 4 must equal value items 1 to 3 exactly; an empty key is skipped.
        const QString *keys[] = {&key2, &key3, &key4};
        for (int i = 0; i < 3; ++i)
            if (!keys[i]->isEmpty() && *keys[i] != e.value(i + 1))
                return true;
        // Item 6 is also the item the series prefix is checked against.
        if (!shapecd.isEmpty() && !peltxml::rowItemIn(e, 6, shapecd))
            return true;
        QString head, tail;
        peltxml::splitKey(key, head, tail);
        QString row = pelttables::quoted(tail) + u',' + value;
        // Every '#' is removed from the whole row, value included, so "#" placeholder items come
        // out empty.
        ResultRows << row.remove(u'#');
        return true;
    });
    MakeTableAnswer(QStringLiteral("0"));
    return true;
}

bool TPeltXML::GetCylinderMaster(const QString &makercd, const QString &typecd, const QString &shapecd,
                                 const QString &seq, const QString &series, const QString &key4,
                                 const QString &stroke, const QString &tubeDia)
{
    ResultRows.clear();
    const auto mst = OpenSharedEncTable(table(QStringLiteral("TB_CYLINDER_MST.ini")));
    pageanswers::ScanMasterKeys(*mst, makercd, [&](const QString &key, const QString &value) {
        if (!peltxml::typeMatches(typecd, key))
            return true;
        QString head, tail;
        peltxml::splitKey(key, head, tail);
        // The row puts tail, then head, then the value. The row indexes below therefore run two
        // ahead of the value's own items: r[2] is the value's item 0.
        QString row = pelttables::quoted(tail) + u',' + pelttables::quoted(head) + u',' + value;
        // The '#' marks are removed before splitting, so a "#" item compares as empty below.
        row.remove(u'#');
        const QStringList r = pageanswers::SplitCommaText(row);
        // With a SEQ given, only the first item is tested and the other filters are skipped.
        if (!seq.isEmpty()) {
            if (r.value(0) != seq)
                return true;
            ResultRows << row;
            // Returning false stops the scan at the first matching SEQ, so there is at most one
            // row.
            return false;
        }
        // A row with no stroke fails whenever a stroke is asked for; for example, stroke "50"
        // passes item "50.0".
        if (!stroke.isEmpty() && (r.value(3).isEmpty() || !peltxml::sameNumber(r.value(3), stroke)))
            return true;
        if (!series.isEmpty() && !r.value(9).startsWith(series))
            return true;
        if (!tubeDia.isEmpty() && !peltxml::sameNumber(r.value(2), tubeDia))
            return true;
        if (!key4.isEmpty() && !r.value(4).startsWith(key4))
            return true;
        // shapecd must begin with item 7, and a row too short to have item 7 fails.
        if (!shapecd.isEmpty() && !peltxml::rowItemBegins(r, 7, shapecd))
            return true;
        ResultRows << row;
        return true;
    });
    MakeTableAnswer(QStringLiteral("0"));
    return true;
}

bool TPeltXML::GetCenterCylDetail(const QString &seq, const QString &menType)
{
    ResultRows.clear();
    const auto dtl = OpenSharedEncTable(table(QStringLiteral("TB_CENTER_CYL_DTL.ini")));
    const auto add = [&](const QString &men) {
        // The key is the SEQ and the face type joined by the key separator.
        const QString value = pelttables::dataValue(*dtl, pelttables::joinKey({seq, men}));
        if (!value.isEmpty())
            ResultRows << pelttables::quoted(men) + u',' + value;
    };
    // With no face type, face "0" is looked up first and then face "1", and each face that is
    // found adds one row in that order.
    if (!menType.isEmpty()) {
        add(menType);
    } else {
        add(QStringLiteral("0"));
        add(QStringLiteral("1"));
    }
    MakeTableAnswer(QStringLiteral("0"));
    return true;
}

bool TPeltXML::GetTanmenCylDetail(const QString &seq, const QString &menType, const QString &rodDefDir)
{
    ResultRows.clear();
    const auto dtl = OpenSharedEncTable(table(QStringLiteral("TB_TANMEN_CYL_DTL.ini")));
    const auto add = [&](const QString &rod, const QString &shown) {
        // The key is the SEQ, the face type and the rod direction.
        const QString value = pelttables::dataValue(*dtl, pelttables::joinKey({seq, menType, rod}));
        if (!value.isEmpty())
            ResultRows << pageanswers::QuotedRow({menType, shown}) + u',' + value;
    };
    // With no rod direction, three lookups are made in order: "#", then "0", then "1".
    if (!rodDefDir.isEmpty()) {
        add(rodDefDir, rodDefDir);
    } else {
        // The row for any rod direction shows none.
        add(QStringLiteral("#"), QString());
        add(QStringLiteral("0"), QStringLiteral("0"));
        add(QStringLiteral("1"), QStringLiteral("1"));
    }
    MakeTableAnswer(QStringLiteral("0"));
    return true;
}

bool TPeltXML::GetTargetInfo(const QString &kind, const QString &seq)
{
    using pageanswers::SplitCommaText;
    ResultRows.clear();
    // Reset first, so a failed lookup leaves target 0.
    TargetNo = 0;
    QString master;
    if (kind == QStringLiteral("1"))
        master = QStringLiteral("TB_SENSOR_MST.ini");
    else if (kind == QStringLiteral("2"))
        master = QStringLiteral("TB_MOTER_MST.ini");
    else if (kind == QStringLiteral("3"))
        master = QStringLiteral("TB_CYLINDER_MST.ini");
    else {
        // An unknown kind adds an error and returns false with no answer built.
        ErrorText += QStringLiteral("設計対象種別の指定が間違っています。KIND=") + kind;
        return false;
    }
    // The lambda runs at once, so each early return skips to MakeTableAnswer with whatever rows
    // exist.
    [&] {
        const QStringList m =
            pageanswers::FindMasterRow(*OpenSharedEncTable(table(master)), seq, kind == QStringLiteral("3"));
        if (m.isEmpty()) {
            // Assigned rather than appended, so this message replaces any earlier text in
            // ErrorText.
            ErrorText = QStringLiteral("マスターデータが見つかりませんでした。SEQ=") + seq;
            return;
        }
        // A cylinder's row carries its type after the SEQ: direction 0's
        // mount is item 13, and its end face takes any rod direction.
        pageanswers::TTargetDetail way;
        if (!pageanswers::ChooseTargetDetail(kind.toInt(), m, seq, 13, QStringLiteral("0"), QStringLiteral("#"), way,
                                             ErrorText))
            return;
        TargetNo = way.Target;
        const QString detail = way.Table, detailKey = way.Key;
        const QString value = pelttables::dataValue(*OpenSharedEncTable(table(detail)), detailKey);
        if (value.isEmpty()) {
            ErrorText = QStringLiteral("詳細データが見つかりませんでした。SEQ=") + seq;
            return;
        }
        const QStringList d = SplitCommaText(value);
        // Items a short row lacks are left out: the answer then tells that
        // the row does not fit its column list.
        QStringList out;
        const auto take = [&out](const QStringList &from, int last) {
            // take copies items 0 to last, as far as the row goes; for example, take(m, 9) gives
            // at most ten items.
            for (int i = 0; i <= last && i < from.size(); ++i)
                out << from[i];
        };
        // Target 1 gives master items 0–9 plus detail item 0, eleven in all. Target 5 gives 16
        // plus 16, and any other target beyond 4 gives 16 plus 23.
        switch (TargetNo) {
        case 1: take(m, 9), take(d, 0); break;
        case 2: take(m, 9), take(d, 1); break;
        case 3:
        case 4: take(m, 9), take(d, 22); break;
        case 5: take(m, 15), take(d, 15); break;
        default: take(m, 15), take(d, 22);
        }
        ResultRows << pageanswers::QuotedRow(out);
    }();
    // Handled whatever the lookup found; a cylinder's row has no column list
    // and answers an empty text.
    MakeTableAnswer(QStringLiteral("0"));
    // The result of MakeTableAnswer is ignored: a failed lookup still answers with no rows, and a
    // cylinder row makes MakeTableAnswer return false.
    return true;
}

bool TPeltXML::CallOrun(const QString &catalogcd, const QString &inputparts, const QString &stackpanel)
{
    if (catalogcd.isEmpty())
        return false;
    // The catalogue code is kept before the form is opened.
    CallCode = catalogcd;
    // Stays false without a WorkWindow, and DesignForm is then told that nothing opened.
    orunOpened_ = false;
    if (WorkWindow) {
        // The order-code mode is turned off before the form opens.
        WorkWindow->SetIsOrderCode(false);
        orunOpened_ = WorkWindow->OpenOrunForm(catalogcd, inputparts, stackpanel);
    }
    // The answer is status "0" even when the form did not open.
    MakeSimpleAnswer(QStringLiteral("PELT_CallORUN"), QStringLiteral("0"), QString());
    return true;
}

bool TPeltXML::CallPelt(const QString &inputparts)
{
    if (WorkWindow)
        WorkWindow->OpenPeltForm(inputparts);
    // Status "0" is answered even when there is no WorkWindow to open the form.
    MakeSimpleAnswer(QStringLiteral("PELT_CallPELT"), QStringLiteral("0"), QString());
    return true;
}

bool TPeltXML::GetInitParam()
{
    // The one extra item is inputparts, and it is empty without DesignForm.
    ResultXml = pageanswers::SimpleAnswer(QStringLiteral("PELT_GetInitParam"), QStringLiteral("0"), QString(),
                                          {{QStringLiteral("inputparts"),
                                            DesignForm ? DesignForm->InputParts() : QString()}});
    return true;
}

bool TPeltXML::TValCheck(const QString &sinacd)
{
    // The code is trimmed and upper-cased, so "abc-1 " and "ABC-1" find the same entry.
    const QString code = TrimBlanks(sinacd).toString().toUpper();
    const QString path = table(QStringLiteral("QEX_TYPE_CHECK.ini"));
    // An empty code or a missing check table returns false without an answer.
    if (code.isEmpty() || !QFile::exists(path))
        return false;
    // The type is the text before the first '-', for example "ABC-12" gives "ABC"; a code with no
    // '-' is taken whole.
    const QString type = code.section(u'-', 0, 0);
    // Only "1" answers status 1 with the warning; a missing type or any other value answers "0".
    if (OpenSharedEncTable(path)->ReadString(QStringLiteral("T_VALUE_CHECK"), type, QString()) ==
        QStringLiteral("1"))
        MakeSimpleAnswer(QStringLiteral("PELT_TValCheck"), QStringLiteral("1"),
                         QStringLiteral("型式") + type + QStringLiteral("板厚Tの値に少数が含みます。"));
    else
        MakeSimpleAnswer(QStringLiteral("PELT_TValCheck"), QStringLiteral("0"), QString());
    return true;
}

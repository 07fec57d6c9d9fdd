// The bracket page's target information, attachments, turns and heights,
// the thickness check, its start values and the calls of other screens.
#include "tests/shared/pages/PeltFixtures.h"

namespace {

using peltfixtures::PeltTest;
using peltfixtures::kHead;
using peltfixtures::kS;
using peltfixtures::rowless;
using peltfixtures::rowsOf;
using peltfixtures::values;

// Each test starts with sensor, motor and cylinder master tables and their detail tables written
// into the fixture folder, so PELT_GetTargetInfo has rows to find and rows to refuse.
class PeltTargets : public PeltTest {
protected:
    PeltTargets()
    {
        // Two sensor makers are listed, and each row's seventh item is the shape and its ninth the
        // mount type, as the full answer for 910 names them; 945 carries S3, which the failures
        // test expects to be refused, and 946 points at a box detail row of only three items.
        folder.scrambled(QStringLiteral("TB_SENSOR_MST.ini"),
                         {"[MAKER]", "CNT=2", "1=OMK", "2=KYN", "[OMK]",
                          QStringLiteral("E2E") + kS + QStringLiteral("910=m1,m2,m3,m4,m5,m6,ねじ,m8,S0"),
                          QStringLiteral("E2EC") + kS + QStringLiteral("915=m1,m2,m3,m4,m5,m6,丸,m8,S1"), "[KYN]",
                          QStringLiteral("PZ") + kS + QStringLiteral("940=m1,m2,m3,m4,m5,m6,角,m8,S2"),
                          QStringLiteral("LR") + kS + QStringLiteral("945=m1,m2,m3,m4,m5,m6,特殊,m8,S3"),
                          QStringLiteral("PZ") + kS + QStringLiteral("946=m1,m2,m3,m4,m5,m6,短い,m8,S2")});
        folder.scrambled(QStringLiteral("TB_NEJI_SENSOR_DTL.ini"), {"[DATA]", "910=M12×1,12,35,17,4,N1SP"});
        folder.scrambled(QStringLiteral("TB_MARU_SENSOR_DTL.ini"), {"[DATA]", "915=6.5,30,3,N2FP"});
        folder.scrambled(QStringLiteral("TB_HAKO_SENSOR_DTL.ini"),
                         {"[DATA]", QStringLiteral("940=") + values("d", 24), "946=1,2,3"});
        folder.scrambled(QStringLiteral("TB_MOTER_MST.ini"),
                         {"[MAKER]", "CNT=1", "1=MTB", "[MTB]",
                          QStringLiteral("MTB") + kS + QStringLiteral("MT1=AC,#,m3,m4,m5,m6,m7,m8,m9,m10")});
        folder.scrambled(QStringLiteral("TB_MOTER_DTL.ini"), {"[DATA]", QStringLiteral("MT1=") + values("d", 24)});
        folder.scrambled(QStringLiteral("TB_CYLINDER_MST.ini"),
                         {"[MAKER]", "CNT=1", "1=SMK", "[SMK]",
                          QStringLiteral("CQ2") + kS + QStringLiteral("C1=20,20,M,#,SMK,S,m7,m8,m9,m10,m11,0,0,1,#"),
                          QStringLiteral("CDM2") + kS + QStringLiteral("C2=25,50,M,#,SMK,R,m7,m8,m9,m10,m11,1,1,0,1")});
        folder.scrambled(QStringLiteral("TB_CENTER_CYL_DTL.ini"),
                         {"[DATA]", QStringLiteral("C1") + kS + QStringLiteral("0=") + values("c", 17)});
        folder.scrambled(QStringLiteral("TB_TANMEN_CYL_DTL.ini"),
                         {"[DATA]", QStringLiteral("C2") + kS + "0" + kS + QStringLiteral("#=") + values("t", 24)});
    }
    // Asks for one target by kind and seq with an empty rod direction; the tests below find 910
    // only under kind 1, MT1 under kind 2 and the cylinders under kind 3.
    QString target(const char *kind, const char *seq)
    {
        return run(QStringLiteral("PELT_GetTargetInfo"), {{"kind", kind}, {"seq", seq}, {"rod_def_dir", ""}});
    }
};

TEST_F(PeltTargets, SensorAnswerInFull)
{
    // The nine master items follow seq in the master's order, and thread is the first item of the
    // threaded detail row for 910.
    EXPECT_EQ(target("1", "910"),
              kHead + QStringLiteral("<fname>PELT_GetTargetInfo</fname><message></message><count>1</count><status>0</status>"
                      "<data><row><seq>910</seq><makercd>m1</makercd><makername>m2</makername><model>m3</model>"
                      "<name>m4</name><series>m5</series><category>m6</category><shape>ねじ</shape><size>m8</size>"
                      "<mtype>S0</mtype><thread>M12×1</thread></row></data></response>"));
}

TEST_F(PeltTargets, DetailTableAndItemsByTarget)
{
    // items counts the name-value pairs of the one row answered, and last is the value of its
    // final pair.
    const struct {
        const char *kind, *seq;
        int items;
        const char *last;
    } rows[] = {
        {"1", "915", 12, "30"},  // round sensor: diameter and length
        {"1", "940", 33, "d22"}, // box sensor: 23 detail items of its 24
        {"2", "MT1", 33, "d22"}, // motor
    };
    for (const auto &r : rows) {
        const auto got = rowsOf(target(r.kind, r.seq));
        ASSERT_EQ(got.size(), 1) << r.seq;
        EXPECT_EQ(got[0].size(), r.items) << r.seq;
        EXPECT_EQ(got[0].last().second, QString::fromLatin1(r.last)) << r.seq;
    }
    // The motor's "#" stays as the table has it.
    EXPECT_EQ(rowsOf(target("2", "MT1")).value(0).value(2).second, QStringLiteral("#"));
}

// An unknown seq and a refused mount type both answer status 0 with no rows; only the short detail
// row answers status -1.
TEST_F(PeltTargets, FailuresAnswerStatusZeroWithTheirMessage)
{
    const struct {
        const char *kind, *seq;
        QString expected;
    } rows[] = {
        {"1", "945", rowless(u"PELT_GetTargetInfo"_qs, u"0"_qs, u"取付タイプ種別の指定が間違っています。MTYPE=m6"_qs)},
        {"1", "999", rowless(u"PELT_GetTargetInfo"_qs, u"0"_qs, u"マスターデータが見つかりませんでした。SEQ=999"_qs)},
        {"2", "910", rowless(u"PELT_GetTargetInfo"_qs, u"0"_qs, u"マスターデータが見つかりませんでした。SEQ=910"_qs)},
        // A detail row shorter than the items read.
        {"1", "946",
         kHead + u"<fname>PELT_GetTargetInfo</fname><message>データ数と項目数が一致しません</message><count>1</count>"
                 "<status>-1</status><typecd></typecd><page></page><path></path><sinaname></sinaname></response>"_qs},
        // A cylinder found has no column list: an empty answer.
        {"3", "C1", u""_qs},
        {"3", "C2", u""_qs},
        {"3", "C9", rowless(u"PELT_GetTargetInfo"_qs, u"0"_qs, u"マスターデータが見つかりませんでした。SEQ=C9"_qs)},
        // Cylinders come as kind 3 only.
        {"4", "C1", u"(none)"_qs},
        {"", "C1", u"(none)"_qs},
    };
    for (const auto &r : rows)
        EXPECT_EQ(target(r.kind, r.seq), r.expected) << r.kind << " " << r.seq;
    // lastError keeps the most recent error even when the answer itself is empty, so each check
    // follows its own call directly.
    target("3", "C2");
    EXPECT_EQ(lastError, QStringLiteral("センサー系の対象が見つかりません。TargetNo=6"));
    // Kind 5 is refused with a different error, one that names the kind.
    target("5", "C1");
    EXPECT_EQ(lastError, QStringLiteral("設計対象種別の指定が間違っています。KIND=5"));
}

TEST_F(PeltTest, AttachmentFlagsByShape)
{
    // Each shape is a mount type, main type and face. T2LP's row is all ones, so the zeros in its
    // answers show which of the five flags that shape leaves at 0 for a fourteen-item row, and
    // faces F and R answer the same.
    folder.scrambled(QStringLiteral("TB_CYLINDER_ATTACH.ini"), {"[DATA]", "T2LP=1,1,1,1,1,1,1,1,1,1,1,1,1,1",
                                                                 "C1=1,0,1,0,1,0,1,0,1,0,1,0,1,0", "SHORT=1,1"});
    const struct {
        const char *mount, *main, *face;
        QString row;
    } rows[] = {
        {"T2LP", "F", "", u"1|1|0|0|1"_qs},
        {"T2LP", "T", "", u"1|1|0|0|1"_qs},
        {"T2LP", "L", "F", u"1|0|1|1|1"_qs},
        {"T2LP", "L", "R", u"1|0|1|1|1"_qs},
        {"C1", "F", "", u"1|0|0|0|1"_qs},
        {"C1", "T", "", u"0|1|0|0|0"_qs},
        {"C1", "L", "F", u"1|0|0|1|0"_qs},
        {"C1", "L", "R", u"1|0|0|1|0"_qs},
        {"SHORT", "T", "", u"0|0|0|0|0"_qs}, // items a short row lacks are "0"
    };
    for (const auto &r : rows)
        EXPECT_EQ(this->rows(QStringLiteral("PELT_GetCylinder_Attach"),
                             {{"mount_type", r.mount}, {"main_type", r.main}, {"face_type", r.face}}),
                  QStringList{r.row})
            << r.mount << r.main << r.face;
    // Any other shape gives one empty row, which fits no column list.
    EXPECT_TRUE(run(QStringLiteral("PELT_GetCylinder_Attach"), {{"mount_type", "T2LP"}, {"main_type", "L"}})
                    .contains(QStringLiteral("<message>データ数と項目数が一致しません</message>")));
    // An empty mount type answers no row at all, unlike an unknown shape of a known mount type.
    EXPECT_EQ(run(QStringLiteral("PELT_GetCylinder_Attach"), {{"mount_type", ""}, {"main_type", "F"}}),
              rowless(QStringLiteral("PELT_GetCylinder_Attach")));
}

TEST_F(PeltTest, KeyedRowsOfOneOrEveryKey)
{
    // M3 has a key but no value, so it is left out both of its own answer and of the answer for
    // every key.
    folder.scrambled(QStringLiteral("TB_MOTER_ATTACH.ini"), {"[DATA]", "M1FP=0,1,1", "M2LP=1,1,0", "M3="});
    folder.scrambled(QStringLiteral("TB_T_AT_Height.ini"), {"[DATA]", "2.3=10,80", "6=20,150"});
    // An empty mount type lists nothing in the rotate table, while the other two tables answer
    // every key in table order.
    folder.scrambled(QStringLiteral("TB_Mount_Type_Rotate.ini"), {"[DATA]", "N2FP=1,0,1,全方向", "N2HP=0"});
    const struct {
        const char *fname, *name, *value;
        QStringList rows;
    } rows[] = {
        {"PELT_GetMoter_Attach", "mount_type", "M2LP", {"M2LP|1|1|0"}},
        {"PELT_GetMoter_Attach", "mount_type", "", {"M1FP|0|1|1", "M2LP|1|1|0"}},
        {"PELT_GetMoter_Attach", "mount_type", "M3", {}},
        {"PELT_T_AT_Height", "t_val", "6", {"6|20|150"}},
        {"PELT_T_AT_Height", "t_val", "", {"2.3|10|80", "6|20|150"}},
        {"PELT_T_AT_Height", "t_val", "9", {}},
        // The first three items; those a short value lacks are empty.
        {"PELT_Mount_Type_Rotate", "mount_type", "N2FP", {"N2FP|1|0|1"}},
        {"PELT_Mount_Type_Rotate", "mount_type", "N2HP", {"N2HP|0||"}},
        {"PELT_Mount_Type_Rotate", "mount_type", "", {}},
    };
    // rows gives each answered row as its values joined by |, with the key first.
    for (const auto &r : rows)
        EXPECT_EQ(this->rows(QString::fromLatin1(r.fname), {{r.name, r.value}}), r.rows) << r.fname << r.value;
}

TEST_F(PeltTest, ThicknessCheckByTheCodesType)
{
    const QString fname = QStringLiteral("PELT_TValCheck");
    EXPECT_EQ(run(fname, {{"sinacd", "ML-SS400-T9"}}), QStringLiteral("(none)")); // no table
    // Once ML is listed, the code is trimmed and matched in any case, so " ml-ss400-t9 " counts as
    // ML, and both ML codes get status 1 whatever their T value; SF is not listed and gets status
    // 0.
    folder.scrambled(QStringLiteral("QEX_TYPE_CHECK.ini"), {"[T_VALUE_CHECK]", "ML=1"});
    for (const char *code : {" ml-ss400-t9 ", "ML-SS400-T2.3"})
        EXPECT_EQ(run(fname, {{"sinacd", QString::fromUtf8(code)}}),
                  kHead + QStringLiteral("<fname>PELT_TValCheck</fname><status>1</status>"
                                         "<message>型式ML板厚Tの値に少数が含みます。</message></response>"))
            << code;
    EXPECT_EQ(run(fname, {{"sinacd", "SF"}}),
              kHead + QStringLiteral("<fname>PELT_TValCheck</fname><status>0</status><message></message></response>"));
    // A code that is blank once trimmed answers nothing, just as having no table does.
    EXPECT_EQ(run(fname, {{"sinacd", " "}}), QStringLiteral("(none)"));
}

TEST_F(PeltTest, StartValuesAndTheSaveName)
{
    // The start values answer as given, with each & escaped as &amp; inside the XML element.
    screen.inputParts = QStringLiteral("k=1&s=920&m=N1NP");
    EXPECT_EQ(run(QStringLiteral("PELT_GetInitParam")),
              kHead + QStringLiteral("<fname>PELT_GetInitParam</fname><status>0</status><message></message>"
                      "<inputparts>k=1&amp;s=920&amp;m=N1NP</inputparts></response>"));
    // The save name is the page's own: an empty answer.
    EXPECT_EQ(ask(QStringLiteral("PELT_SetSaveName"), {{"savename", "a"}, {"cust_cd", "b"}}), QStringList{QString()});
    // Numbers without a function answer nothing.
    folder.scrambled(QStringLiteral("FunctionList.ini"), {"[FUNCNO]", "pelt_x=38", "pelt_y=49"});
    EXPECT_EQ(run(QStringLiteral("PELT_X")), QStringLiteral("(none)"));
    EXPECT_EQ(run(QStringLiteral("PELT_Y")), QStringLiteral("(none)"));
}

// PELT_CallORUN passes its code, input parts and panel to the work window and records the outcome
// on the screen; the answer is the same whether a tab opens or not.
TEST_F(PeltTest, HandOverToAPartsScreen)
{
    const QString answer =
        kHead + QStringLiteral("<fname>PELT_CallORUN</fname><status>0</status><message></message></response>");
    const QList<QPair<QString, QString>> params{
        {"catalogcd", "PELT-SB-SS400-T2-A30-B40-C0-[1,920]"}, {"inputparts", "k=1&s=920"}, {"stackpanel", "panel=target"}};
    // Without a code nothing is asked and nothing answered.
    EXPECT_EQ(run(QStringLiteral("PELT_CallORUN"), {{"catalogcd", ""}, {"inputparts", "k=1"}}), QStringLiteral("(none)"));
    // An empty catalogue code stops before either the work window or the screen is touched.
    EXPECT_TRUE(work.calls.isEmpty());
    EXPECT_TRUE(screen.handedOver.isEmpty());

    EXPECT_EQ(run(QStringLiteral("PELT_CallORUN"), params), answer);
    // SetIsOrderCode:0 comes before the opening, and the three parameters reach OpenOrunForm
    // joined by |.
    EXPECT_EQ(work.calls, QStringList({u"SetIsOrderCode:0"_qs,
                                       u"OpenOrunForm:PELT-SB-SS400-T2-A30-B40-C0-[1,920]|k=1&s=920|panel=target"_qs}));
    EXPECT_EQ(screen.handedOver, QList<bool>{true});

    // Refused at the tab limit: the same answer, and the screen hears it.
    work.opens = false;
    // With work.opens false the window refuses, and handedOver gains false while the answer stays
    // the same.
    EXPECT_EQ(run(QStringLiteral("PELT_CallORUN"), params), answer);
    EXPECT_EQ(screen.handedOver, QList<bool>({true, false}));

    // Another bracket screen.
    work.calls.clear();
    // PELT_CallPELT passes only its input parts, to OpenPeltForm.
    EXPECT_EQ(run(QStringLiteral("PELT_CallPELT"), {{"inputparts", "k=2"}}),
              kHead + QStringLiteral("<fname>PELT_CallPELT</fname><status>0</status><message></message></response>"));
    EXPECT_EQ(work.calls, QStringList{u"OpenPeltForm:k=2"_qs});
}

TEST_F(PeltTest, WithoutAWorkWindowTheCallsStillAnswer)
{
    // orunfixtures::ask runs the handler with a page but no work window; the call still answers
    // once, and CallCode keeps the code it was given.
    TPeltXML handler;
    const QStringList got = orunfixtures::ask(handler, page, folder, QStringLiteral("PELT_CallORUN"),
                                              {{"catalogcd", "PELT-X"}});
    EXPECT_EQ(got.size(), 1);
    EXPECT_EQ(handler.CallCode, QStringLiteral("PELT-X"));
    // Without a page nothing runs.
    TPeltXML unbound;
    // The request is a percent-encoded XML body after $FLASH:, which Parse must accept before
    // Execute is tried.
    TFlashData data(folder.base);
    ASSERT_TRUE(data.Parse(QStringLiteral("$FLASH:%3Crequest%3E%3Cfname%3EPELT_GetInitParam%3C/fname%3E%3C/request%3E")));
    unbound.SetFlashData(&data);
    EXPECT_FALSE(unbound.Execute());
}

} // namespace

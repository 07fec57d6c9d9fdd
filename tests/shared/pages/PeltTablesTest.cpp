// The bracket page's table answers: the master scans and their filters, the
// detail rows, the bracket patterns and mount types, the default values by
// size, over catalogue tables written per test.
#include "tests/shared/pages/PeltFixtures.h"

namespace {

using peltfixtures::PeltTest;
using peltfixtures::RecordingPage;
using peltfixtures::kHead;
using peltfixtures::kS;
using peltfixtures::rowless;
using peltfixtures::values;

// The first value of each row (the SEQ of the master answers).
QStringList firsts(const QStringList &rows)
{
    // section(u'|', 0, 0) gives the text before the first '|', or the whole row when it has none.
    // An empty list of rows gives an empty list.
    QStringList out;
    for (const QString &row : rows)
        out << row.section(u'|', 0, 0);
    return out;
}

// Each master key is a type code, then kS, then the SEQ; the answers begin with that SEQ. The
// sensor table holds three rows under maker OMK and one under KYN.
class PeltMasters : public PeltTest {
protected:
    PeltMasters()
    {
        // Row A1 has a quoted name that contains a space. Row A3 has an empty shape, which the
        // filter tests rely on.
        folder.scrambled(QStringLiteral("TB_SENSOR_MST.ini"),
                         {"[MAKER]", "CNT=2", "1=OMK,オムカ", "2=KYN,キーン", "[OMK]",
                          QStringLiteral("SFX") + kS + QStringLiteral("A1=OMK,オムカ,M1,\"近接 ねじ\",E2E-X,近接,N,M12,S0"),
                          QStringLiteral("XSF") + kS + QStringLiteral("A2=OMK,オムカ,M2,光電,E2E,光電,H,11,S2"),
                          QStringLiteral("AB") + kS + QStringLiteral("A3=OMK,オムカ,M3,近接,EV,近接,,M8,S0"), "[KYN]",
                          QStringLiteral("SF") + kS + QStringLiteral("B1=KYN,キーン,M4,レーザ,EZ,レーザ,M,6,S1")});
        // The first item of a motor row is its type. T2 holds "#" in three items, and the answer
        // shows these as empty. T3's type is XAC, which contains AC.
        folder.scrambled(QStringLiteral("TB_MOTER_MST.ini"),
                         {"[MAKER]", "CNT=1", "1=MTB", "[MTB]",
                          QStringLiteral("MTB") + kS + QStringLiteral("T1=AC,400,200V,無,MTB,三つ葉,KR60,M1,サーボ,□60"),
                          QStringLiteral("MTB") + kS + QStringLiteral("T2=ST,#,#,#,MTB,三つ葉,PK60,M2,ステップ,□60"),
                          QStringLiteral("MTB") + kS + QStringLiteral("T3=XAC,750,200V,有,MTB,三つ葉,KR80,M3,サーボ,□80")});
        // Both makers hold a row with the SEQ C1. The KGN row has "x" as its second item, which
        // the stroke filter cannot read as a number.
        folder.scrambled(QStringLiteral("TB_CYLINDER_MST.ini"),
                         {"[MAKER]", "CNT=2", "1=SMK", "2=KGN", "[SMK]",
                          QStringLiteral("CQ2") + kS + QStringLiteral("C1=20,20,M,#,SMK,S,エス,CQ2,M1,薄形,10,0,0,1,#"),
                          QStringLiteral("CDM2") + kS + QStringLiteral("C2=25,50,F,#,SMK,R,エス,CDM2,M2,標準,10,1,1,0,1"),
                          "[KGN]",
                          QStringLiteral("CQ2") + kS + QStringLiteral("C1=32,x,M,#,KGN,S,コガネ,CQ2K,M3,薄形,12,0,0,1,#")});
    }
};

TEST_F(PeltMasters, SensorAnswerInFull)
{
    // The quoted name is answered without its quotes. The SEQ comes from the part of the key after
    // kS.
    EXPECT_EQ(run(QStringLiteral("PELT_GetSensor_Mst"), {{"makercd", "OMK"}, {"typecd", "SF"}}),
              kHead + QStringLiteral("<fname>PELT_GetSensor_Mst</fname><message></message><count>1</count><status>0</status>"
                      "<data><row><seq>A1</seq><makercd>OMK</makercd><makername>オムカ</makername><model>M1</model>"
                      "<name>近接 ねじ</name><series>E2E-X</series><category>近接</category><shape>N</shape>"
                      "<size>M12</size><mtype>S0</mtype></row></data></response>"));
    // An unknown maker is not an error: it gives status 0 and no rows.
    EXPECT_EQ(run(QStringLiteral("PELT_GetSensor_Mst"), {{"makercd", "XYZ"}}), rowless(QStringLiteral("PELT_GetSensor_Mst")));
}

TEST_F(PeltMasters, SensorFilters)
{
    // The filters by the keys SFX, XSF, AB and SF. "*SF" matches any key that contains SF, while
    // "SF" matches only SFX and SF. "*" and "" pass all rows. categoly, spelled as it stands,
    // compares whole values unless it begins with "*", so "近" finds nothing. shapecd passes a row
    // whose shape occurs in the value. series compares the beginning: "EV-" does not begin "EV".
    const struct {
        const char *name, *value;
        QStringList seqs;
    } rows[] = {
        {"typecd", "*SF", {"A1", "A2", "B1"}}, // occurs in the key
        {"typecd", "SF", {"A1", "B1"}},        // the key begins with it
        {"typecd", "*", {"A1", "A2", "A3", "B1"}},
        {"typecd", "", {"A1", "A2", "A3", "B1"}},
        {"makercd", "KYN", {"B1"}},
        {"categoly", "近接", {"A1", "A3"}},
        {"categoly", "*光", {"A2"}},
        {"categoly", "*", {"A1", "A2", "A3", "B1"}},
        {"categoly", "近", {}},
        {"shapecd", "NH", {"A1", "A2"}}, // an empty shape never occurs
        {"shapecd", "X", {}},
        {"series", "E2E", {"A1", "A2"}},
        {"series", "EV-", {}},
    };
    // this->rows is needed because the local array named rows hides the fixture's member function
    // rows.
    for (const auto &r : rows)
        EXPECT_EQ(firsts(this->rows(QStringLiteral("PELT_GetSensor_Mst"),
                                    {{QString::fromUtf8(r.name), QString::fromUtf8(r.value)}})),
                  r.seqs)
            << r.name << " " << r.value;
}

// typecd is matched against the first item (AC, ST, XAC), not the key, so "MTB" finds nothing.
// "*AC" also finds XAC. For shapecd, a row passes when its shape item occurs in the value: PK60
// and KR80 occur in "KR80,PK60", but KR60 does not.
TEST_F(PeltMasters, MotorFiltersTheTypeOnTheFirstItem)
{
    const struct {
        QList<QPair<QString, QString>> params;
        QStringList seqs;
    } rows[] = {
        {{{"typecd", "AC"}}, {"T1"}},
        {{{"typecd", "*AC"}}, {"T1", "T3"}},
        {{{"typecd", "MTB"}}, {}}, // the key's maker is no type
        {{{"key2", "400"}}, {"T1"}},
        {{{"key3", "200V"}, {"key4", "有"}}, {"T3"}},
        {{{"series", "KR"}}, {"T1", "T3"}},
        {{{"shapecd", "KR80,PK60"}}, {"T2", "T3"}},
        {{{"makercd", "ORK"}}, {}},
    };
    // Failures are labelled with the first parameter's name, the one distinct part of each row.
    for (const auto &r : rows)
        EXPECT_EQ(firsts(this->rows(QStringLiteral("PELT_GetMoter_Mst"), r.params)), r.seqs)
            << r.params.value(0).first.toStdString();
    // "#" (no value) is removed from the rows.
    EXPECT_EQ(this->rows(QStringLiteral("PELT_GetMoter_Mst"), {{"typecd", "ST"}}),
              QStringList{QStringLiteral("T2|ST||||MTB|三つ葉|PK60|M2|ステップ|□60")});
}

// A cylinder answer starts with the SEQ and the part of the key before kS, and then the items; a
// "#" item is answered empty.
TEST_F(PeltMasters, CylinderRowsBeginWithTheKeysHead)
{
    const struct {
        QList<QPair<QString, QString>> params;
        QStringList rows;
    } rows[] = {
        // The SEQ finds one row, across makers.
        {{{"seq", "C1"}}, {"C1|CQ2|20|20|M||SMK|S|エス|CQ2|M1|薄形|10|0|0|1|"}},
        {{{"tube_dia", "20.0"}}, {"C1|CQ2|20|20|M||SMK|S|エス|CQ2|M1|薄形|10|0|0|1|"}},
        // A stroke that is no number drops its row.
        {{{"stroke", "50"}}, {"C2|CDM2|25|50|F||SMK|R|エス|CDM2|M2|標準|10|1|1|0|1"}},
        {{{"stroke", "x"}}, {}},
    };
    for (const auto &r : rows)
        EXPECT_EQ(this->rows(QStringLiteral("PELT_GetCylinder_Mst"), r.params), r.rows)
            << r.params.value(0).first.toStdString();
    // shapecd passes a row when the value begins with the row's shape item: "SQ" begins with S,
    // which both C1 rows hold and C2 (R) does not. series "CQ" begins both CQ2 and CQ2K. "*DM"
    // occurs in the key CDM2.
    const struct {
        QList<QPair<QString, QString>> params;
        QStringList seqs;
    } filters[] = {
        {{{"key4", "F"}}, {"C2"}},
        {{{"shapecd", "SQ"}}, {"C1", "C1"}}, // begins with the shape
        {{{"series", "CQ"}}, {"C1", "C1"}},
        {{{"typecd", "*DM"}}, {"C2"}},
        {{{"makercd", "KGN"}, {"seq", "C1"}}, {"C1"}},
        {{{"seq", "C9"}}, {}},
    };
    // Both C1 rows come back for the shape and series filters, one for each maker.
    for (const auto &f : filters)
        EXPECT_EQ(firsts(this->rows(QStringLiteral("PELT_GetCylinder_Mst"), f.params)), f.seqs)
            << f.params.value(0).first.toStdString();
    // The third and fourth values of KGN's row are 32 and x: the row whose second item is not a
    // number is still answered when no stroke is asked for.
    EXPECT_EQ(this->rows(QStringLiteral("PELT_GetCylinder_Mst"), {{"makercd", "KGN"}, {"seq", "C1"}}).value(0).section(u'|', 2, 3),
              QStringLiteral("32|x"));
}

// An empty shape item is an item: the motor's "occurs in" and the
// cylinder's "begins with" take it as written, so it passes every shapecd;
// only the sensor's never occurs. A row too short to have the item fails.
TEST_F(PeltMasters, AnEmptyShapeItemPassesWhereItIsTakenAsWritten)
{
    // Three rows per table: one with a shape item, one with an empty shape item, and one that ends
    // before the shape item.
    folder.scrambled(QStringLiteral("TB_SENSOR_MST.ini"),
                     {"[MAKER]", "CNT=1", "1=OMK", "[OMK]",
                      QStringLiteral("SF") + kS + QStringLiteral("A1=OMK,オムカ,M1,近接,E2E,近接,N,M12,S0"),
                      QStringLiteral("SF") + kS + QStringLiteral("A2=OMK,オムカ,M2,近接,E2E,近接,,M12,S0"),
                      QStringLiteral("SF") + kS + QStringLiteral("A3=OMK,オムカ,M3,近接,E2E,近接")});
    // T2 keeps the shape position but leaves it empty. T3 stops after six items.
    folder.scrambled(QStringLiteral("TB_MOTER_MST.ini"),
                     {"[MAKER]", "CNT=1", "1=MTB", "[MTB]",
                      QStringLiteral("MTB") + kS + QStringLiteral("T1=AC,400,200V,無,MTB,三つ葉,KR60,M1,サーボ,□60"),
                      QStringLiteral("MTB") + kS + QStringLiteral("T2=AC,400,200V,無,MTB,三つ葉,,M2,サーボ,□60"),
                      QStringLiteral("MTB") + kS + QStringLiteral("T3=AC,400,200V,無,MTB,三つ葉")});
    // C2's sixth item is empty. C3 ends after its fifth item.
    folder.scrambled(QStringLiteral("TB_CYLINDER_MST.ini"),
                     {"[MAKER]", "CNT=1", "1=SMK", "[SMK]",
                      QStringLiteral("CQ2") + kS + QStringLiteral("C1=20,20,M,#,SMK,S,エス,CQ2,M1,薄形,10,0,0,1,#"),
                      QStringLiteral("CQ2") + kS + QStringLiteral("C2=20,20,M,#,SMK,,エス,CQ2,M1,薄形,10,0,0,1,#"),
                      QStringLiteral("CQ2") + kS + QStringLiteral("C3=20,20,M,#,SMK")});
    // Sensor NH passes only A1. Motor KR60 passes T1 and T2, because the empty item occurs in any
    // value. Cylinder SQ passes C1 and C2, because every value begins with the empty item. Each
    // short row fails.
    const struct {
        const char *fname, *shapecd;
        QStringList seqs;
    } rows[] = {
        {"PELT_GetSensor_Mst", "NH", {"A1"}},
        {"PELT_GetMoter_Mst", "KR60", {"T1", "T2"}},
        {"PELT_GetMoter_Mst", "PK60", {"T2"}},
        {"PELT_GetCylinder_Mst", "SQ", {"C1", "C2"}},
        {"PELT_GetCylinder_Mst", "RQ", {"C2"}},
    };
    for (const auto &r : rows)
        EXPECT_EQ(firsts(this->rows(QString::fromUtf8(r.fname), {{"shapecd", QString::fromUtf8(r.shapecd)}})), r.seqs)
            << r.fname << " " << r.shapecd;
}

class PeltDetails : public PeltTest {
protected:
    PeltDetails()
    {
        // A screw-sensor detail under the plain key 910, with six items.
        folder.scrambled(QStringLiteral("TB_NEJI_SENSOR_DTL.ini"), {"[DATA]", "910=M12×1,12,35,17,4,N1SP/N2HP"});
        folder.scrambled(QStringLiteral("TB_MOTER_DTL.ini"), {"[DATA]", QStringLiteral("T1=") + values("d", 24)});
        // Face "1" is written before face "0", so the face-"0"-first order that
        // CylinderFacesAndRodDirections checks comes from the page, not from the file.
        folder.scrambled(QStringLiteral("TB_CENTER_CYL_DTL.ini"),
                         {"[DATA]", QStringLiteral("C1") + kS + QStringLiteral("1=") + values("b", 17),
                          QStringLiteral("C1") + kS + QStringLiteral("0=") + values("a", 17)});
        // The keys are SEQ, face and rod direction separated by kS. The rod direction "#" means
        // any direction.
        folder.scrambled(QStringLiteral("TB_TANMEN_CYL_DTL.ini"),
                         {"[DATA]", QStringLiteral("C2") + kS + QStringLiteral("0") + kS + QStringLiteral("1=") + values("r", 24),
                          QStringLiteral("C2") + kS + QStringLiteral("0") + kS + QStringLiteral("#=") + values("h", 24)});
    }
};

TEST_F(PeltDetails, DetailRowsByKey)
{
    EXPECT_EQ(run(QStringLiteral("PELT_GetNeji_Sensor_Dtl"), {{"seq", "910"}}),
              kHead + QStringLiteral("<fname>PELT_GetNeji_Sensor_Dtl</fname><message></message><count>1</count><status>0</status>"
                      "<data><row><thread>M12×1</thread><size>12</size><threadlength>35</threadlength>"
                      "<nutwidth>17</nutwidth><nutthick>4</nutthick><mounts>N1SP/N2HP</mounts></row></data></response>"));
    // An SEQ that is not in the table answers status 0 without rows.
    EXPECT_EQ(run(QStringLiteral("PELT_GetNeji_Sensor_Dtl"), {{"seq", "911"}}),
              rowless(QStringLiteral("PELT_GetNeji_Sensor_Dtl")));
    // Motor details are answered as the table's items in their order, so replacing the commas
    // gives the expected row.
    EXPECT_EQ(rows(QStringLiteral("PELT_GetMoter_Dtl"), {{"seq", "T1"}}), QStringList{values("d", 24).replace(u',', u'|')});
    // No table at all reads as empty.
    EXPECT_EQ(run(QStringLiteral("PELT_GetHako_Sensor_Dtl"), {{"seq", "920"}}),
              rowless(QStringLiteral("PELT_GetHako_Sensor_Dtl")));
}

TEST_F(PeltDetails, CylinderFacesAndRodDirections)
{
    // Keeps the first three values of each row: the face, then the rod direction or the first
    // item.
    const auto heads = [](const QStringList &rows) {
        QStringList out;
        for (const QString &row : rows)
            out << row.section(u'|', 0, 2);
        return out;
    };
    // Center rows start with the face and then the items. Tanmen rows start with the face, the rod
    // direction (a "#" key answered empty), and then the items. The "#" row comes before "1".
    const struct {
        const char *fname;
        QList<QPair<QString, QString>> params;
        QStringList heads;
    } rows[] = {
        // Without a face both faces, "0" first.
        {"PELT_GetCenter_Cyl_Dtl", {{"seq", "C1"}}, {"0|a0|a1", "1|b0|b1"}},
        {"PELT_GetCenter_Cyl_Dtl", {{"seq", "C1"}, {"men_type", "1"}}, {"1|b0|b1"}},
        {"PELT_GetCenter_Cyl_Dtl", {{"seq", "C9"}}, {}},
        // Without a rod direction: any ("#", shown empty), "0", "1".
        {"PELT_GetTanmen_Cyl_Dtl", {{"seq", "C2"}, {"men_type", "0"}}, {"0||h0", "0|1|r0"}},
        {"PELT_GetTanmen_Cyl_Dtl", {{"seq", "C2"}, {"men_type", "0"}, {"rod_def_dir", "1"}}, {"0|1|r0"}},
        {"PELT_GetTanmen_Cyl_Dtl", {{"seq", "C2"}, {"men_type", "1"}}, {}},
    };
    // Failures are labelled with the request and its number of parameters.
    for (const auto &r : rows)
        EXPECT_EQ(heads(this->rows(QString::fromLatin1(r.fname), r.params)), r.heads)
            << r.fname << " " << r.params.size();
}

class PeltShapes : public PeltTest {
protected:
    PeltShapes()
    {
        // A shared value for both sensor keys: the quoted name contains a space.
        const QString shape = QStringLiteral("=SF,\"ねじ 平\",40,30,60,40,30,80,0,0,0,2.3");
        // One key has five parts, ending in the hole type L; the other has only four.
        folder.scrambled(QStringLiteral("TB_SENSOR_NEJI_BKT.ini"),
                         {"[DATA]", QStringLiteral("N1SP") + kS + "1FP" + kS + "H" + kS + "S" + kS + "L" + shape,
                          QStringLiteral("N1SP") + kS + "1FP" + kS + "H" + kS + "S" + shape});
        // Two motor keys of seven parts: one with "#" for face and rib, one with F and R.
        folder.scrambled(QStringLiteral("TB_MOTER_BKT.ini"),
                         {"[DATA]",
                          QStringLiteral("M2LP") + kS + "2L" + kS + "L" + kS + "S" + kS + "N" + kS + "#" + kS + "#" +
                              QStringLiteral("=ML,L金具,80,60,120,100,60,150,60,40,100,9"),
                          QStringLiteral("M2LP") + kS + "2L" + kS + "L" + kS + "S" + kS + "N" + kS + "F" + kS + "R" +
                              QStringLiteral("=ML,リブ付き,80,60,120,100,60,150,60,40,100,9")});
    }
};

TEST_F(PeltShapes, SensorPatternsByTheirKey)
{
    const QString fname = QStringLiteral("PELT_GetSensor_Neji_Bkt");
    const QList<QPair<QString, QString>> key{
        {"mount_type", "N1SP"}, {"base_type", "1FP"}, {"main_type", "H"}, {"kakou_type", "S"}};
    // With the hole type the key has five parts, and the answer names the five key columns before
    // the shape's items.
    EXPECT_EQ(run(fname, key + QList<QPair<QString, QString>>{{"dia_type", "L"}}),
              kHead + QStringLiteral("<fname>PELT_GetSensor_Neji_Bkt</fname><message></message><count>1</count><status>0</status>"
                      "<data><row><mount_type>N1SP</mount_type><base_type>1FP</base_type><main_type>H</main_type>"
                      "<kakou_type>S</kakou_type><dia_type>L</dia_type><bkt_type>SF</bkt_type><name>ねじ 平</name>"
                      "<a_def>40</a_def><a_min>30</a_min><a_max>60</a_max><b_def>40</b_def><b_min>30</b_min>"
                      "<b_max>80</b_max><c_def>0</c_def><c_min>0</c_min><c_max>0</c_max><t_def>2.3</t_def></row>"
                      "</data></response>"));
    // Without the hole type the key has four parts: one item fewer than the
    // column list.
    EXPECT_TRUE(run(fname, key).contains(QStringLiteral("<status>-1</status>")));
    // A hole type with no key answers status 0 without rows, unlike the missing hole type, which
    // answers -1.
    EXPECT_EQ(run(fname, key + QList<QPair<QString, QString>>{{"dia_type", "S"}}), rowless(fname));
}

TEST_F(PeltShapes, EmptyFaceAndRibReadTheHashKey)
{
    const QString fname = QStringLiteral("PELT_GetMoter_Bkt");
    // This lambda hides the fixture's member ask within the test. The padded " M2LP " is answered
    // as M2LP.
    const auto ask = [&](const char *face, const char *rib) {
        return rows(fname, {{"mount_type", " M2LP "}, {"base_type", "2L"}, {"main_type", "L"}, {"kakou_type", "S"},
                            {"seido_type", "N"}, {"face_type", QString::fromUtf8(face)}, {"rib_type", QString::fromUtf8(rib)}});
    };
    // The face "#" is answered empty, the rib stays "#".
    EXPECT_EQ(ask("", ""), QStringList{QStringLiteral("M2LP|2L|L|S|N||#|ML|L金具|80|60|120|100|60|150|60|40|100|9")});
    // A face of "#" and a rib of a single space read the same "#" key as empty values do.
    EXPECT_EQ(ask("#", " "), ask("", ""));
    // Values six to nine are the face, the rib, the bracket type and the name of the F/R row.
    EXPECT_EQ(ask("F", "R").value(0).section(u'|', 5, 8), QStringLiteral("F|R|ML|リブ付き"));
    // No key holds R as its face, so there is no row.
    EXPECT_EQ(ask("R", "R"), QStringList());
}

TEST_F(PeltShapes, MaterialsWithoutRowsCarryNoTitles)
{
    // Written with folder.plain, unlike the other tables, which are written with folder.scrambled.
    folder.plain(QStringLiteral("TB_NAME_MATERIAL_M.ini"),
                 {"[DATA]", "SF-SS400=SS400,三価クロメート,無処理,,熱,一般構造用圧延鋼材,7.85,標準"});
    // partsid ML has no row, so the answer has no title3 or title4.
    EXPECT_EQ(run(QStringLiteral("PELT_GetMaterial_M"), {{"partsid", "ML"}, {"codename", ""}}),
              rowless(QStringLiteral("PELT_GetMaterial_M")));
    // partsid "sf" finds the key SF-SS400, and the answer gives partsid as SF. The titles appear
    // only together with rows. The item 熱 is answered as title4 instead of in the row.
    EXPECT_EQ(run(QStringLiteral("PELT_GetMaterial_M"), {{"partsid", "sf"}, {"codename", ""}}),
              kHead + QStringLiteral("<fname>PELT_GetMaterial_M</fname><message></message><count>1</count>"
                      "<title3>表面処理</title3><title4>熱</title4><status>0</status><data><row><partsid>SF</partsid>"
                      "<codename>SS400</codename><material>SS400</material><surface>三価クロメート</surface>"
                      "<heat>無処理</heat><materialname>一般構造用圧延鋼材</materialname><gravity>7.85</gravity>"
                      "<stock>標準</stock></row></data></response>"));
}

TEST_F(PeltShapes, MountTypesByTheirCount)
{
    // M1FP has thirteen items, including 無し, which is absent from the answer below. M9 and N9 hold
    // only two items.
    folder.scrambled(QStringLiteral("TB_MTYPE_MOTER.ini"),
                     {"[DATA]", "M1FP=\"フランジ 平\",1F,F,S/K,N,無し,#,N/Z,5,80,80,6,標準", "M9=short,1"});
    folder.scrambled(QStringLiteral("TB_MTYPE_SENSOR.ini"), {"[DATA]", "N9=short,1"});
    // The answer names twelve elements; the 無し item has no element.
    EXPECT_EQ(run(QStringLiteral("PELT_GetPattern_Moter"), {{"mount_type", "M1FP"}}),
              kHead + QStringLiteral("<fname>PELT_GetPattern_Moter</fname><message></message><count>1</count><status>0</status>"
                      "<data><row><mount_type>M1FP</mount_type><name>フランジ 平</name><bases>1F</bases><mains>F</mains>"
                      "<kakous>S/K</kakous><seidos>N</seidos><ribs>#</ribs><koteis>N/Z</koteis><screw>5</screw>"
                      "<platewidth>80</platewidth><plateheight>80</plateheight><thickness>6</thickness><note>標準</note>"
                      "</row></data></response>"));
    // A missing table, a missing key, and a motor row of the wrong length all give no answer
    // ("(none)"). A sensor row of the wrong length gives an answer with no rows.
    const struct {
        const char *fname, *key;
        QString expected;
    } rows[] = {
        {"PELT_GetPattern_Moter", "M9", u"(none)"_qs}, // another count
        {"PELT_GetPattern_Moter", "M7", u"(none)"_qs}, // no row
        {"PELT_GetPattern_Center_Cyl", "C1FP", u"(none)"_qs},
        {"PELT_GetPattern_Sensor", "N8", u"(none)"_qs},
        // A sensor row of another count answers without rows.
        {"PELT_GetPattern_Sensor", "N9", rowless(u"PELT_GetPattern_Sensor"_qs)},
    };
    // Failures are labelled with the request and the key.
    for (const auto &r : rows)
        EXPECT_EQ(run(QString::fromLatin1(r.fname), {{"mount_type", r.key}}), r.expected) << r.fname << r.key;
}

TEST_F(PeltShapes, ARowLeftWithoutElementsStaysARow)
{
    // Seventeen items of 無し, so that every item of the row is dropped.
    QStringList none;
    for (int i = 0; i < 17; ++i)
        none << QStringLiteral("無し");
    // The key itself is 無し as well, and the request below asks for it as mount_type.
    folder.scrambled(QStringLiteral("TB_MTYPE_SENSOR.ini"), {"[DATA]", QStringLiteral("無し=") + none.join(u',')});
    // The row is answered with no elements, but count stays 1 and status 0.
    EXPECT_EQ(run(QStringLiteral("PELT_GetPattern_Sensor"), {{"mount_type", "無し"}}),
              kHead + QStringLiteral("<fname>PELT_GetPattern_Sensor</fname><message></message><count>1</count>"
                      "<status>0</status><data><row></row></data></response>"));
    // The parts page drops such a row and answers "-1".
    TOrunXML parts;
    RecordingPage partsPage;
    // The parts page reads the same table: it also answers count 1 and an empty row, but with
    // status -1.
    EXPECT_EQ(orunfixtures::answer(parts, partsPage, folder, QStringLiteral("orun_getpattern_sensor"),
                                   {{"mount_type", "無し"}}),
              kHead + QStringLiteral("<fname>orun_getpattern_sensor</fname><message></message><count>1</count>"
                      "<status>-1</status><data><row></row></data></response>"));
}

TEST_F(PeltShapes, DefaultValuesBySize)
{
    // The items that begin each row are the main type, then the lower and upper size limits. Row 6
    // is too short to be answered.
    folder.scrambled(QStringLiteral("TB_DEFVAL_SENSOR_NEJI.ini"),
                     {"[DATA]", "CNT=6", "1=H,5,8,8.5,30,40,25,2", "2=H,9,12,12.5,40,50,30,2.3",
                      "3=H,x,12,0,0,0,0,0",   // a bad lower bound counts as 99999
                      "4=H,-5,-1,1,1,1,1,1", // takes the size that is no number (-1)
                      "5=V,9,12,12.5,40,50,35,2.3", "6=H,9,12,short"});
    // Unlike the screw table, these limits and the requested sizes are compared with their
    // decimals: 6.55 falls between rows 1 and 2.
    folder.scrambled(QStringLiteral("TB_DEFVAL_SENSOR_MARU.ini"),
                     {"[DATA]", "CNT=3", "1=H,3,6.5,6.7,25,30,20,2,1,M3", "2=H,6.6,12,12.2,30,40,25,2.3,1,M3",
                      "3=H,0.5,y,0,0,0,0,0,0,0"});
    // Size x and size 12.5 both find row 4 (-5 to -1): the screw page reads them as -1. Size 20 is
    // beyond every row.
    const struct {
        const char *fname, *size, *main;
        QStringList firstThree;
    } rows[] = {
        {"PELT_GetDefVal_Sensor_Neji", "12", "H", {"H|9|12"}},
        {"PELT_GetDefVal_Sensor_Neji", "9", "V", {"V|9|12"}},
        {"PELT_GetDefVal_Sensor_Neji", "x", "H", {"H|-5|-1"}},
        {"PELT_GetDefVal_Sensor_Neji", "12.5", "H", {"H|-5|-1"}}, // whole millimetres only
        {"PELT_GetDefVal_Sensor_Neji", "20", "H", {}},
        {"PELT_GetDefVal_Sensor_Maru", "6.5", "H", {"H|3|6.5"}},
        {"PELT_GetDefVal_Sensor_Maru", "6.55", "H", {}},
        {"PELT_GetDefVal_Sensor_Maru", "6.6", "H", {"H|6.6|12"}},
    };
    // Each answered row is cut to its first three values, the main type and the two limits, which
    // identify the table row that matched.
    for (const auto &r : rows) {
        QStringList got;
        for (const QString &row : this->rows(QString::fromLatin1(r.fname), {{"size", r.size}, {"main_type", r.main}}))
            got << row.section(u'|', 0, 2);
        EXPECT_EQ(got, r.firstThree) << r.fname << " " << r.size;
    }
}

} // namespace

// The parts page's table answers: target parts by kind, mount patterns,
// materials and hole entries, over catalogue tables written per test.
#include "tests/shared/pages/OrunFixtures.h"

using namespace orunfixtures;

namespace {

// Joins the parts of the compound keys written into the tables below, as in "OMK"+S+"N0".
const QString S = QStringLiteral("\x01");

// Each test gets a fresh folder, page and handler; run sends one request and returns its single
// answer or "(none)".
class OrunTables : public ::testing::Test {
protected:
    QString run(const QString &fname, const QList<QPair<QString, QString>> &params = {})
    {
        return answer(handler, page, folder, fname, params);
    }
    Folder folder;
    RecordingPage page;
    TOrunXML handler;
};

class OrunTargets : public OrunTables {
protected:
    // Writes the sensor, motor and cylinder masters and their detail tables. Each sensor master
    // row has nine values, the sixth a category: N3's 特殊 is not accepted, and N4's detail rows are
    // shorter than the positions read.
    OrunTargets()
    {
        folder.scrambled(QStringLiteral("TB_SENSOR_MST.ini"),
                         {"[MAKER]", "CNT=2", "1=OMKオムカ", "2=KYNキーン", "[OMK]",
                          QStringLiteral("OMK") + S + QStringLiteral("N0=m1,m2,m3,m4,m5,ねじ,m7,m8,S0"),
                          QStringLiteral("OMK") + S + QStringLiteral("N1=m1,m2,m3,m4,m5,丸,m7,m8,S1"), "[KYN]",
                          QStringLiteral("KYN") + S + QStringLiteral("N2=m1,m2,m3,m4,m5,角,m7,m8,S2"),
                          QStringLiteral("KYN") + S + QStringLiteral("N3=m1,m2,m3,m4,m5,特殊,m7,m8,S3"),
                          QStringLiteral("KYN") + S + QStringLiteral("N4=m1,m2,m3,m4,m5,短い,m7,m8,S2")});
        folder.scrambled(QStringLiteral("TB_NEJI_SENSOR_DTL.ini"), {"[DATA]", "N0=M12×1", "N4=M8"});
        folder.scrambled(QStringLiteral("TB_MARU_SENSOR_DTL.ini"), {"[DATA]", "N1=6.5,30"});
        // N2's detail row has 20 values, so its answer has 10 master cells plus 20 detail cells,
        // 30 in all.
        folder.scrambled(QStringLiteral("TB_HAKO_SENSOR_DTL.ini"), {"[DATA]", QStringLiteral("N2=") + values("d", 20), "N4=1,2,3"});
        // Version 2.50 gives the longer motor rows; MotorTableVersionChoosesTheRowLength rewrites
        // it.
        motors(QStringLiteral("2.50"));
        folder.scrambled(QStringLiteral("TB_MOTER_DTL.ini"), {"[DATA]", QStringLiteral("T1=") + values("d", 23)});
        folder.scrambled(QStringLiteral("TB_CYLINDER_MST.ini"),
                         {"[MAKER]", "CNT=1", "1=SMK", "[SMK]",
                          QStringLiteral("SMK") + S + QStringLiteral("C1=m1,m2,#,#,m5,m6,m7,m8,m9,m10,m11,m12,0,1,#")});
        // Centre-cylinder detail, keyed by seq and direction 0.
        folder.scrambled(QStringLiteral("TB_CENTER_CYL_DTL.ini"), {"[DATA]", QStringLiteral("C1") + S + QStringLiteral("0=") + values("c", 16)});
        // End-face details keyed by seq, direction and rod: "#" for direction 1, "R" for direction
        // 2.
        folder.scrambled(QStringLiteral("TB_TANMEN_CYL_DTL.ini"),
                         {"[DATA]", QStringLiteral("C1") + S + QStringLiteral("1") + S + QStringLiteral("#=") + values("t", 23),
                          QStringLiteral("C1") + S + QStringLiteral("2") + S + QStringLiteral("R=") + values("r", 23)});
    }
    // Rewrites only the motor master, with ver as the VER under [CONFIG].
    void motors(const QString &ver)
    {
        folder.scrambled(QStringLiteral("TB_MOTER_MST.ini"),
                         {"[CONFIG]", QStringLiteral("VER=") + ver, "[MAKER]", "CNT=1", "1=MTB", "[MTB]",
                          QStringLiteral("MTB") + S + QStringLiteral("T1=m1,#,m3,#,m5,m6,m7,m8,m9")});
    }
    // Requests one target and returns the texts of its single row in element order; any other
    // number of rows fails the test.
    QStringList target(const QString &kind, const QString &seq, const QString &rod = QString())
    {
        const QString xml = run(QStringLiteral("orun_gettargetinfo"), {{"kind", kind}, {"seq", seq}, {"rod_def_dir", rod}});
        const auto rows = rowsOf(xml);
        EXPECT_EQ(rows.size(), 1) << xml.toStdString();
        QStringList texts;
        for (const auto &[name, text] : rows.value(0))
            texts << text;
        return texts;
    }
};

TEST_F(OrunTargets, SensorAnswerInFull)
{
    // A ねじ sensor takes its thread from TB_NEJI_SENSOR_DTL, appended after the ten master cells.
    EXPECT_EQ(run(QStringLiteral("orun_gettargetinfo"), {{"kind", "1"}, {"seq", "N0"}}),
              kHead + QStringLiteral("<fname>orun_gettargetinfo</fname><message></message><count>1</count><status>0</status><data>"
                      "<row><seq>N0</seq><makercd>m1</makercd><makername>m2</makername><model>m3</model>"
                      "<name>m4</name><series>m5</series><category>ねじ</category><shape>m7</shape>"
                      "<size>m8</size><mtype>S0</mtype><thread>M12×1</thread></row></data></response>"));
}

TEST_F(OrunTargets, DetailByKindAndMountType)
{
    const auto join = [](std::initializer_list<QStringList> parts) {
        QStringList all;
        for (const QStringList &p : parts)
            all += p;
        return all;
    };
    const auto seq = [](const QString &s, int n, const QString &p) {
        QStringList v{s};
        for (int i = 1; i < n; ++i)
            v << p + QString::number(i);
        return v;
    };
    // N1's answer is the seq, m1 to m5, the remaining master values and the two 丸 detail values:
    // 12 cells.
    const QStringList s1 = join({seq("N1", 6, "m"), {"丸", "m7", "m8", "S1", "6.5", "30"}});
    EXPECT_EQ(target("1", "N1"), s1);
    EXPECT_EQ(target("1", "N2").size(), 30);
    EXPECT_EQ(target("1", "N2").last(), QStringLiteral("d19"));
    // Motors: the maker, series and model pass "#" as empty.
    const QStringList motor =
        join({{"T1", "m1", "", "m3", "", "m5", "m6", "m7", "m8", "m9"}, values("d", 23).split(u',')});
    // 10 master cells plus 23 detail values give 33.
    EXPECT_EQ(target("2", "T1"), motor);
    // Centre cylinder for direction 0, end-face for 1 (rod "#") and 2.
    EXPECT_EQ(target("3", "C1"),
              join({{"C1", "m1", "m2", "", "", "m5", "m6", "m7", "m8", "m9", "m10", "m11", "m12", "0", "1", "#"},
                    values("c", 16).split(u',')}));
    // Kind 4 answers the last master value "#" as empty, while kind 3 keeps it.
    EXPECT_EQ(target("4", "C1"),
              join({{"C1", "m1", "m2", "", "", "m5", "m6", "m7", "m8", "m9", "m10", "m11", "m12", "0", "1", ""},
                    values("t", 23).split(u',')}));
    // Index 16 is the first detail value, after the seq and the 15 master values.
    EXPECT_EQ(target("5", "C1", "R").value(16), QStringLiteral("r0"));
}

TEST_F(OrunTargets, MotorTableVersionChoosesTheRowLength)
{
    // values only picks the branch: 33 expects a full row, and anything else expects the mismatch
    // error.
    const struct {
        const char *ver;
        qsizetype values;
    } rows[] = {{"2.49", 25}, {"2.50", 33}, {"3.00", 33}};
    for (const auto &r : rows) {
        motors(QString::fromLatin1(r.ver));
        const QString xml = run(QStringLiteral("orun_gettargetinfo"), {{"kind", "2"}, {"seq", "T1"}});
        if (r.values == 33) {
            EXPECT_EQ(rowsOf(xml).value(0).size(), 33) << r.ver;
        } else {
            // The sample column list is that of the longer rows.
            EXPECT_TRUE(xml.contains(QStringLiteral("<message>データ数と項目数が一致しません</message><count>1</count>"
                                     "<status>-1</status><typecd></typecd><page></page><path></path>"
                                     "<sinaname></sinaname></response>")))
                << r.ver << xml.toStdString();
        }
    }
}

TEST_F(OrunTargets, MissingDataAndWrongKinds)
{
    // The shape of an empty answer: the message, count 0, status 0 and one empty row.
    const auto empty = [](const QString &message) {
        return kHead + QStringLiteral("<fname>orun_gettargetinfo</fname><message>") + message +
               QStringLiteral("</message><count>0</count><status>0</status><data><row></row></data></response>");
    };
    const struct {
        const char *kind, *seq, *rod;
        QString expected;
    } rows[] = {
        {"1", "N3", "", empty(u"取付タイプ種別の指定が間違っています。MTYPE=特殊"_qs)},
        {"1", "NX", "", empty(u"マスターデータが見つかりませんでした。SEQ=NX"_qs)},
        {"5", "C1", "", empty(u"詳細データが見つかりませんでした。SEQ=C1"_qs)},
        {"9", "N0", "", u"(none)"_qs},
        // A detail row shorter than the positions read.
        {"1", "N4", "",
         kHead + QStringLiteral("<fname>orun_gettargetinfo</fname><message>データ数と項目数が一致しません</message><count>1</count>"
                 "<status>-1</status><typecd></typecd><page></page><path></path><sinaname></sinaname></response>")},
    };
    // Each answer is compared in full; kind 9 gets no answer at all.
    for (const auto &r : rows)
        EXPECT_EQ(run(QStringLiteral("orun_gettargetinfo"), {{"kind", r.kind}, {"seq", r.seq}, {"rod_def_dir", r.rod}}),
                  r.expected)
            << r.kind << r.seq;
    // Repeated so that ErrorText reflects kind 9 rather than the last row of the loop.
    run(QStringLiteral("orun_gettargetinfo"), {{"kind", "9"}, {"seq", "N0"}});
    EXPECT_EQ(handler.ErrorText, QStringLiteral("設計対象種別の指定が間違っています。KIND=9"));
}

TEST_F(OrunTables, MountPatterns)
{
    // MA01 has 13 values. The quoted name loses its quotes, the sixth value 無し appears in no
    // element, "#" is kept as it stands, and "a<b" is escaped. MA02 is too short.
    folder.scrambled(QStringLiteral("TB_MTYPE_MOTER.ini"),
                     {"[DATA]", "MA01=\"フランジ 標準\",1F,F,S/K,N,無し,#,N/Z,5,80,80,6,a<b", "MA02=short,1"});
    folder.scrambled(QStringLiteral("TB_MTYPE_SENSOR.ini"), {"[DATA]", "SA01=short,1"});
    EXPECT_EQ(run(QStringLiteral("orun_getpattern_moter"), {{"mount_type", "MA01"}}),
              kHead + QStringLiteral("<fname>orun_getpattern_moter</fname><message></message><count>1</count><status>0</status>"
                      "<data><row><mount_type>MA01</mount_type><name>フランジ 標準</name><bases>1F</bases><mains>F</mains>"
                      "<kakous>S/K</kakous><seidos>N</seidos><ribs>#</ribs><koteis>N/Z</koteis><screw>5</screw>"
                      "<platewidth>80</platewidth><plateheight>80</plateheight><thickness>6</thickness>"
                      "<note>a&lt;b</note></row></data></response>"));
    // A short or missing motor row, a missing table and a missing sensor row all give no answer. A
    // short sensor row instead gives an empty answer with count 0.
    const struct {
        const char *fname, *key;
        QString expected;
    } rows[] = {
        {"orun_getpattern_moter", "MA02", u"(none)"_qs},
        {"orun_getpattern_moter", "MA09", u"(none)"_qs},
        {"orun_getpattern_center_cyl", "CA01", u"(none)"_qs}, // no table at all
        {"orun_getpattern_sensor", "SA09", u"(none)"_qs},
        {"orun_getpattern_sensor", "SA01",
         kHead + QStringLiteral("<fname>orun_getpattern_sensor</fname><message></message><count>0</count><status>0</status>"
                 "<data><row></row></data></response>")},
    };
    for (const auto &r : rows)
        EXPECT_EQ(run(QString::fromLatin1(r.fname), {{"mount_type", r.key}}), r.expected) << r.fname << r.key;
}

TEST_F(OrunTables, Materials)
{
    // Written plain rather than scrambled. Each row holds material, surface, heat, two title
    // cells, material name, gravity and stock.
    folder.plain(QStringLiteral("TB_NAME_MATERIAL_M.ini"),
                 {"[DATA]", "SFA-S45C=S45C,無処理,無処理,表面,,鋼,7.85,標準",
                  "SFA-POM=POM,無処理,無処理,,熱,樹脂,1.41(参考),受注", "SFB-S45C=S45C,a,b,c,d,e,f,g",
                  "PLA-SS400=SS400,short"});
    const QString head = kHead + QStringLiteral("<fname>orun_getmaterial_m</fname><message></message>");
    // " sfa " matches both SFA rows but not SFB, and is answered as SFA. The titles follow the
    // first row: 表面, and its empty cell answered as 熱処理. Stock 受注 is answered as 受注(×), while 標準
    // is unchanged.
    EXPECT_EQ(run(QStringLiteral("orun_getmaterial_m"), {{"partsid", " sfa "}, {"codename", ""}}),
              head + QStringLiteral("<count>2</count><title3>表面</title3><title4>熱処理</title4><status>0</status><data>"
                     "<row><partsid>SFA</partsid><codename>S45C</codename><material>S45C</material>"
                     "<surface>無処理</surface><heat>無処理</heat><materialname>鋼</materialname>"
                     "<gravity>7.85</gravity><stock>標準</stock></row>"
                     "<row><partsid>SFA</partsid><codename>POM</codename><material>POM</material>"
                     "<surface>無処理</surface><heat>無処理</heat><materialname>樹脂</materialname>"
                     "<gravity>1.41(参考)</gravity><stock>受注(×)</stock></row></data></response>"));
    // With POM alone, its empty fourth cell is answered as 表面処理 and its 熱 is kept.
    EXPECT_EQ(run(QStringLiteral("orun_getmaterial_m"), {{"partsid", "SFA"}, {"codename", "POM"}}),
              head + QStringLiteral("<count>1</count><title3>表面処理</title3><title4>熱</title4><status>0</status><data>"
                     "<row><partsid>SFA</partsid><codename>POM</codename><material>POM</material>"
                     "<surface>無処理</surface><heat>無処理</heat><materialname>樹脂</materialname>"
                     "<gravity>1.41(参考)</gravity><stock>受注(×)</stock></row></data></response>"));
    // An unknown kind gives count 0, empty titles and one empty row, with status placed before the
    // titles.
    EXPECT_EQ(run(QStringLiteral("orun_getmaterial_m"), {{"partsid", "GRA"}, {"codename", ""}}),
              head + QStringLiteral("<count>0</count><status>0</status><title3></title3><title4></title4><data><row></row></data>"
                     "</response>"));
    // A short row gives the mismatch error with status -1.
    EXPECT_EQ(run(QStringLiteral("orun_getmaterial_m"), {{"partsid", "PLA"}, {"codename", "SS400"}}),
              kHead + QStringLiteral("<fname>orun_getmaterial_m</fname><message>データ数と項目数が一致しません</message>"
                      "<count>1</count><status>-1</status><typecd></typecd><page></page><path></path>"
                      "<sinaname></sinaname></response>"));
}

class OrunHoles : public OrunTables {
protected:
    // Writes the standard parameters N, Z and F, the templates and the standard value lists, then
    // TST's type row. Each template is keyed by number and gives a parameter count and a format.
    // allTemplates false leaves out template 11.
    void table(const QString &types, bool allTemplates = true)
    {
        QStringList lines{"[STD_PARAMS]", "1=N", "2=Z", "3=F", "[TEMPLATES]", "1=1,φ%s", "2=2,%s×%s長穴",
                          "3=2,%s旋回%s", "10=1,%sサグリ", "20=1,%s皿"};
        if (allTemplates)
            lines << "11=1,%s深さ無し";
        lines << "[HOLE_VALUES]" << "N_HOLE_STD_VAL=3.4,4.5,5.5" << "Z_HOLE_STD_VAL=M3,M4,M5"
              << "F_HOLE_STD_VAL=M3,M4" << "Z_HOLE_H_NONE_VAL=M4" << "Z_HOLE_SP1_VAL=M3" << "F_HOLE_SP1_VAL=M3"
              << "[TYPES]" << QStringLiteral("TST=") + types;
        folder.scrambled(QStringLiteral("BRIXO_HOLES_INFO.ini"), lines);
    }
    // Each entry as "params/prmcount/format/values".
    QStringList entries()
    {
        QStringList out;
        // Spaces around TST in the code still find TST's type row.
        for (const auto &row : rowsOf(run(QStringLiteral("ORUN_GetHoleInfo"), {{"sinacd", " TST -W10"}}))) {
            QStringList cells;
            for (const auto &[name, text] : row)
                cells << text;
            out << cells.join(u'/');
        }
        return out;
    }
};

TEST_F(OrunHoles, StandardEntriesInFull)
{
    // Nine empty actions and a final "0" give only the three standard entries: N with template 1,
    // Z with 10 and F with 20.
    table(QStringLiteral("|||||||||0"));
    EXPECT_EQ(run(QStringLiteral("ORUN_GetHoleInfo"), {{"sinacd", "TST-W10"}}),
              kHead + QStringLiteral("<fname>ORUN_GetHoleInfo</fname><status>0</status><message></message><count>3</count><data>"
                      "<row><params>N</params><prmcount>1</prmcount><format>φ%s</format><values>3.4,4.5,5.5</values>"
                      "</row><row><params>Z</params><prmcount>1</prmcount><format>%sサグリ</format>"
                      "<values>M3,M4,M5</values></row><row><params>F</params><prmcount>1</prmcount>"
                      "<format>%s皿</format><values>M3,M4</values></row></data></response>"));
    // A blank code gets no answer.
    EXPECT_EQ(run(QStringLiteral("ORUN_GetHoleInfo"), {{"sinacd", " "}}), QStringLiteral("(none)"));
}

TEST_F(OrunHoles, EachActionOfTheTypeRow)
{
    const QString n = QStringLiteral("N/1/φ%s/"), z = QStringLiteral("Z/1/%sサグリ/"), f = QStringLiteral("F/1/%s皿/");
    // Fields 0 and 1 take their values out of N and add a 長穴 or 旋回 entry: params are those values,
    // prmcount 2, values the full N list. Fields 2 and 3 take values out of Z, adding 深さ無し or サグリ
    // entries, and 4 does the same from F with 皿. Field 5 removes from N and Z with no entry; 6, 7
    // and 8 add to N, Z and F.
    const struct {
        int i;
        const char *list;
        QStringList expected;
    } rows[] = {
        {0, "3.4,4.5", {n + "5.5", z + "M3,M4,M5", f + "M3,M4", "3.4,4.5/2/%s×%s長穴/3.4,4.5,5.5"}},
        {1, "5.5", {n + "3.4,4.5", z + "M3,M4,M5", f + "M3,M4", "5.5/2/%s旋回%s/3.4,4.5,5.5"}},
        {2, "M4", {n + "3.4,4.5,5.5", z + "M3,M5", f + "M3,M4", "M4/1/%s深さ無し/M4"}},
        {3, "M3", {n + "3.4,4.5,5.5", z + "M4,M5", f + "M3,M4", "M3/1/%sサグリ/M3"}},
        {4, "M3", {n + "3.4,4.5,5.5", z + "M3,M4,M5", f + "M4", "M3/1/%s皿/M3"}},
        {5, "M3,4.5", {n + "3.4,5.5", z + "M4,M5", f + "M4"}},
        {6, "9,11", {n + "3.4,4.5,5.5,9,11", z + "M3,M4,M5", f + "M3,M4"}},
        {7, "M6", {n + "3.4,4.5,5.5", z + "M3,M4,M5,M6", f + "M3,M4"}},
        {8, "M5", {n + "3.4,4.5,5.5", z + "M3,M4,M5", f + "M3,M4,M5"}},
    };
    for (const auto &r : rows) {
        // Ten empty fields; one is set and the tenth is "0".
        QStringList parts(10);
        parts[r.i] = QString::fromLatin1(r.list);
        parts[9] = QStringLiteral("0");
        table(parts.join(u'|'));
        EXPECT_EQ(entries(), r.expected) << r.i;
    }
    // The last value is not an action.
    table(QStringLiteral("||||||||||M9"));
    EXPECT_EQ(entries().size(), 3);
}

TEST_F(OrunHoles, MissingTemplateAnswersTheError)
{
    // Field 2 needs template 11, which this table leaves out, so the answer is status 1 with the
    // message, count 0 and no data.
    table(QStringLiteral("||M4|||||||0"), false);
    EXPECT_EQ(run(QStringLiteral("ORUN_GetHoleInfo"), {{"sinacd", "TST-1"}}),
              kHead + QStringLiteral("<fname>ORUN_GetHoleInfo</fname><status>1</status>"
                      "<message>深さ指定無しサグリ穴の表示フォーマットがありません</message><count>0</count></response>"));
    EXPECT_EQ(handler.ErrorText, QStringLiteral("深さ指定無しサグリ穴の表示フォーマットがありません"));
}

} // namespace

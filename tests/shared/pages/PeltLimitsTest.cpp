// The bracket page's plate limits over "BRIXO_LIMIT_DATA.ini": plate forms
// by material and thickness, the smallest thickness by hole kind and by
// hole diameter, and the hole diameters by screw size.
#include "tests/shared/pages/PeltFixtures.h"

namespace {

using peltfixtures::PeltTest;
using peltfixtures::kHead;
using peltfixtures::kS;
using peltfixtures::rowsOf;
using peltfixtures::values;

class PeltLimits : public PeltTest {
protected:
    PeltLimits()
    {
        folder.scrambled(QStringLiteral("BRIXO_LIMIT_DATA.ini"),
                         {"[D_LIMIT_L]", "9=2,7,10.9", "10=1.6,0,6.9", "11=3.2,x,20",
                          "[D_LIMIT_H]", "1=2.3,0,10",
                          "[T_G1]", "3=2.3", "4=3.2",
                          "[T_G2]", "3=1.6", "4=", "5=2.3",
                          "[HOLE_SIZE1_DH]", "3=3.4", "4=4.5", "8=9",
                          "[HOLE_SIZE2_D1]", "3=6.5", "4=8",
                          "[PLT_MATE_GP]", "1=SS400,SPCC", "2=SUS304,SUS430", "3=A5052",
                          "[PLT_T_VAL]",
                          QStringLiteral("1=\"1.6") + kS + "2\",3.2,\"4.5" + kS + "6\"",
                          QStringLiteral("2=1.5,3,\"4") + kS + "5\",-",
                          QStringLiteral("3=2,\"3") + kS + "5\"",
                          "[PLT_LIMIT_DATA]", "1=10,1,8,3,4,4,5,6,5,8", "2=15,2,10,4,5,5,6,8,6,10",
                          "3=20,3,15,5,6,6,8,10,8,12"});
    }
    // Each row's values joined by "|", or "status:message" when it refused.
    QStringList limit(const char *fname, const char *a, const char *av, const char *b, const char *bv)
    {
        const QString xml = run(QString::fromLatin1(fname), {{a, av}, {b, bv}});
        const auto status = xml.section(QStringLiteral("<status>"), 1).section(u'<', 0, 0);
        if (status != QStringLiteral("0"))
            return {status + u':' + xml.section(QStringLiteral("<message>"), 1).section(u'<', 0, 0)};
        QStringList out;
        for (const auto &row : rowsOf(xml)) {
            QStringList values;
            for (const auto &[name, value] : row)
                values << value;
            out << values.join(u'|');
        }
        return out;
    }
};

TEST_F(PeltLimits, AnswersInFull)
{
    EXPECT_EQ(run(QStringLiteral("PELT_GetDLimit"), {{"seido", "1"}, {"dia", "5"}}),
              kHead + QStringLiteral("<fname>PELT_GetDLimit</fname><status>0</status><message></message><count>1</count>"
                      "<data><row><seido>1</seido><dia>5</dia><t_min>2.3</t_min></row></data></response>"));
    EXPECT_EQ(run(QStringLiteral("PELT_GetTLimit"), {{"prm", "X"}, {"size", "3"}}),
              kHead + QStringLiteral("<fname>PELT_GetTLimit</fname><status>-1</status><message>穴種が不正です(X)</message>"
                      "<count>0</count><status>-1</status><data><row></row></data></response>"));
}

TEST_F(PeltLimits, ThicknessByHoleDiameter)
{
    const struct {
        const char *seido, *dia;
        QStringList rows;
    } rows[] = {
        // Keys in text order: "10" comes before "9".
        {"0", "", {"0|0-6.9|1.6", "0|x-20|3.2", "0|7-10.9|2"}},
        {"0", "5", {"0|5|1.6"}},
        {"0", "7.5", {"-1:穴径の計算でエラーが発生しました(7.5)"}}, // key 11 reads first
        {"1", "7.5", {"1|7.5|2.3"}},
        {"1", "12", {"-1:該当するデータがありません"}},
        {"1", "φ5", {"-1:穴径の計算でエラーが発生しました(φ5)"}},
        {"", "5", {"-1:精度指定がありません"}},
    };
    for (const auto &r : rows)
        EXPECT_EQ(limit("PELT_GetDLimit", "seido", r.seido, "dia", r.dia), r.rows) << r.seido << " " << r.dia;
}

TEST_F(PeltLimits, ThicknessByHoleKindInRowOrder)
{
    const struct {
        const char *prm, *size;
        QStringList rows;
    } rows[] = {
        {"M", "3", {"3|M|2.3"}},
        {"N", "4", {"4|N|"}}, // one row, also without a value
        {"Z", "", {"3|Z|1.6", "4|Z|", "5|Z|2.3"}},
        {"", "3", {"3|M|2.3", "3|N|1.6", "3|Z|1.6"}},
        {"", "", {"3|M|2.3", "4|M|3.2", "3|N|1.6", "4|N|", "5|N|2.3", "3|Z|1.6", "4|Z|", "5|Z|2.3"}},
        {"X", "", {"-1:穴種が不正です(X)"}},
    };
    for (const auto &r : rows)
        EXPECT_EQ(limit("PELT_GetTLimit", "prm", r.prm, "size", r.size), r.rows) << r.prm << " " << r.size;
}

TEST_F(PeltLimits, HoleDiametersInRowOrder)
{
    const struct {
        const char *prm, *size;
        QStringList rows;
    } rows[] = {
        {"N", "3", {"3|N|3.4|"}}, // a plain hole has no counterbore
        {"Z", "3", {"3|Z|3.4|6.5"}},
        {"Z", "8", {"-1:該当するデータがありません"}}, // a counterbore needs both
        {"M", "4", {"4|M|4.5|8"}},
        {"Z", "", {"3|Z|3.4|6.5", "4|Z|4.5|8"}},
        {"", "8", {"8|N|9|"}},
        {"", "", {"3|N|3.4|", "4|N|4.5|", "8|N|9|", "3|Z|3.4|6.5", "4|Z|4.5|8"}},
    };
    for (const auto &r : rows)
        EXPECT_EQ(limit("PELT_GetHoleDia", "prm", r.prm, "size", r.size), r.rows) << r.prm << " " << r.size;
}

TEST_F(PeltLimits, PlateFormsByMaterialAndThickness)
{
    const QString k1 = QStringLiteral("10|1|8|3|4|4|5|6|5|8"), k2 = QStringLiteral("15|2|10|4|5|5|6|8|6|10"),
                  k3 = QStringLiteral("20|3|15|5|6|6|8|10|8|12");
    const struct {
        const char *matecd, *tval;
        QStringList rows;
    } rows[] = {
        // A material of group 2 and a thickness of its third entry: the
        // limits of entry 3.
        {"sus304", "4", {"4|SUS304|" + k3}},
        {"SUS430", "5.0", {"5|SUS430|" + k3}},
        {"SUS304", "", {"1.5|SUS304|" + k1, "3|SUS304|" + k2, "4|SUS304|" + k3, "5|SUS304|" + k3}},
        // Whole codes: "S" is no code of "SS400" or "SUS304".
        {"S", "", {"-1:指定された材質コードがありません(S)"}},
        {"SUS", "4", {"-1:指定された材質コードがありません(SUS)"}},
        {"SS400", "4", {"-1:材質コードに板厚が該当しません(4)"}},
        // Without a material every group that holds the thickness.
        {"", "3", {"3|SUS304|" + k2, "3|SUS430|" + k2, "3|A5052|" + k2}},
        {"", "1.6", {"1.6|SS400|" + k1, "1.6|SPCC|" + k1}},
        {"SS400", "t", {"-1:1番目の板厚検索でエラーが発生しました。"}},
    };
    for (const auto &r : rows)
        EXPECT_EQ(limit("PELT_GetPltFormLimit", "matecd", r.matecd, "tval", r.tval), r.rows)
            << r.matecd << " " << r.tval;
    // Neither: every material with every thickness of its group; the entry
    // "-" holds none.
    const QStringList all = limit("PELT_GetPltFormLimit", "matecd", "", "tval", "");
    EXPECT_EQ(all.size(), 2 * 5 + 2 * 4 + 3);
    EXPECT_EQ(all.first(), QStringLiteral("1.6|SS400|") + k1);
    EXPECT_EQ(all.last(), QStringLiteral("5|A5052|") + k2);

    // A thickness of the table that is no number names its group.
    folder.scrambled(QStringLiteral("BRIXO_LIMIT_DATA.ini"),
                     {"[PLT_MATE_GP]", "3=A5052", "[PLT_T_VAL]", QStringLiteral("3=2,\"x") + kS + "3\""});
    EXPECT_EQ(limit("PELT_GetPltFormLimit", "matecd", "A5052", "tval", "3"),
              QStringList{u"-1:3番目の板厚検索でエラーが発生しました。"_qs});
    EXPECT_EQ(limit("PELT_GetPltFormLimit", "matecd", "A5052", "tval", "2"),
              QStringList{u"-1:3番目の板厚検索でエラーが発生しました。"_qs});
}

// An entry of several thicknesses is one entry whether it is quoted or not:
// the group splits at commas only, so the later entries keep their numbers.
TEST_F(PeltLimits, ThicknessEntriesSplitAtCommasOnly)
{
    const QString k1 = QStringLiteral("10|1|8|3|4|4|5|6|5|8"), k2 = QStringLiteral("15|2|10|4|5|5|6|8|6|10"),
                  k4 = QStringLiteral("30|5|25|8|10|10|12|15|12|20");
    const QString groups[] = {
        QStringLiteral("1.6") + kS + "2.3,3.2,-,3.2" + kS + "4.5",
        QStringLiteral("\"1.6") + kS + "2.3\",3.2,-,\"3.2" + kS + "4.5\"",
        QStringLiteral(" 1.6") + kS + "2.3 ,\t3.2 , - ,  \"3.2" + kS + "4.5\" ",
    };
    const struct {
        const char *tval;
        QStringList rows;
    } rows[] = {
        {"2.3", {"2.3|SS400|" + k1}},
        {"3.2", {"3.2|SS400|" + k4}}, // the last entry that holds it
        {"4.5", {"4.5|SS400|" + k4}},
        {"", {"1.6|SS400|" + k1, "2.3|SS400|" + k1, "3.2|SS400|" + k2, "3.2|SS400|" + k4, "4.5|SS400|" + k4}},
        {"2", {"-1:材質コードに板厚が該当しません(2)"}},
    };
    for (const QString &group : groups) {
        folder.scrambled(QStringLiteral("BRIXO_LIMIT_DATA.ini"),
                         {"[PLT_MATE_GP]", "1=SS400", "[PLT_T_VAL]", QStringLiteral("1=") + group,
                          "[PLT_LIMIT_DATA]", "1=10,1,8,3,4,4,5,6,5,8", "2=15,2,10,4,5,5,6,8,6,10",
                          "3=20,3,15,5,6,6,8,10,8,12", "4=30,5,25,8,10,10,12,15,12,20"});
        for (const auto &r : rows)
            EXPECT_EQ(limit("PELT_GetPltFormLimit", "matecd", "SS400", "tval", r.tval), r.rows)
                << group.toStdString() << " / " << r.tval;
    }
    // A quoted item is taken whole, commas and all: "1.6,2" is no thickness.
    folder.scrambled(QStringLiteral("BRIXO_LIMIT_DATA.ini"),
                     {"[PLT_MATE_GP]", "1=SS400", "[PLT_T_VAL]", "1=\"1.6,2\",3"});
    EXPECT_EQ(limit("PELT_GetPltFormLimit", "matecd", "SS400", "tval", "3"),
              QStringList{u"-1:1番目の板厚検索でエラーが発生しました。"_qs});
}

} // namespace

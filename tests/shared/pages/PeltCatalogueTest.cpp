// The sample catalogue as both design pages read it: every master row's
// target information, every detail, mount type and bracket pattern a row
// leads to, every choice a mount type offers, and the materials and
// thicknesses of every bracket type answer without a mismatch.
#include "tests/shared/pages/OrunFixtures.h"

#include "shared/pages/PageAnswers.h"
#include "shared/pages/PeltXML.h"

#include <QMap>
#include <QSet>

#include <functional>

using orunfixtures::RecordingPage;
using orunfixtures::rowsOf;

namespace {

// Every request and the function table are read from the sample catalogue's run folder.
const QString kBracketRunDir = QString::fromUtf8(samplecatalogue::kRunDir) + u'/';
// An answer containing this message had rows that did not fit the function's column list.
const QString kBracketMismatch = QStringLiteral("データ数と項目数が一致しません");

using BracketParams = QList<QPair<QString, QString>>;
using BracketRow = QMap<QString, QString>;

// Runs real requests against the sample catalogue through either page's handler, each with its own
// recording page, and turns answers into rows keyed by column name.
class SampleBrackets : public ::testing::Test {
protected:
    // The answer of one request over the run folder's catalogue; "(none)"
    // when nothing was answered.
    QString request(TFlashXML &handler, RecordingPage &page, const QString &fname, const BracketParams &params = {})
    {
        // The request is XML built from fname and then each parameter in order, and it is
        // percent-encoded after $FLASH: before parsing.
        QString xml = QLatin1String(flash::kXmlDeclaration) + QStringLiteral("<request>") +
                      flash::XmlElement(QStringLiteral("fname"), fname);
        for (const auto &[name, value] : params)
            xml += flash::XmlElement(name, value);
        TFlashData data(kBracketRunDir);
        EXPECT_TRUE(data.Parse(QStringLiteral("$FLASH:") +
                               QString::fromLatin1(QUrl::toPercentEncoding(xml + QStringLiteral("</request>")))));
        // Only the first answer of this request is returned, so answers left from earlier requests
        // are cleared first.
        page.answers.clear();
        handler.Browser = &page;
        handler.SetFlashData(&data);
        handler.Execute();
        // data is local to this call, so the handler must not keep pointing at it once the call
        // returns.
        handler.Data = nullptr;
        return page.answers.isEmpty() ? QStringLiteral("(none)") : page.answers.first();
    }
    QString pelt(const QString &fname, const BracketParams &params = {})
    {
        TPeltXML handler;
        return request(handler, peltPage, fname, params);
    }
    QString orun(const QString &fname, const BracketParams &params = {})
    {
        TOrunXML handler;
        return request(handler, orunPage, fname, params);
    }
    // The rows of an answer that must fit its column list.
    QList<BracketRow> rows(const QString &fname, const BracketParams &params = {})
    {
        // Fails the test, but still returns the rows, when the answer mismatches its column list
        // or has any status other than 0; use it only where a function must succeed.
        const QString xml = pelt(fname, params);
        EXPECT_FALSE(xml.contains(kBracketMismatch)) << fname.toStdString() << " " << params.value(0).second.toStdString();
        EXPECT_TRUE(xml.contains(QStringLiteral("<status>0</status>"))) << fname.toStdString() << " "
                                                                        << xml.toStdString();
        QList<BracketRow> out;
        for (const auto &row : rowsOf(xml)) {
            BracketRow r;
            // When a column name repeats, the later value wins; rows with no pairs are dropped.
            for (const auto &[name, value] : row)
                r[name] = value;
            if (!r.isEmpty())
                out << r;
        }
        return out;
    }
    // Splits a slash list and drops empty parts, so an empty value gives an empty list and the
    // walks below take nothing from it.
    static QStringList list(const QString &text) { return text.split(u'/', Qt::SkipEmptyParts); }

    RecordingPage peltPage{QStringLiteral("PELT_SetResult")};
    RecordingPage orunPage;
};

TEST_F(SampleBrackets, ColumnListsNameEachItemOnce)
{
    // The column lists of FUNCTION_RES_LIST must name distinct columns, because rows keys each
    // answer's values by column name and a repeat would hide one of them.
    const TEncMemIniFile table(flash::FunctionTablePath(kBracketRunDir));
    QStringList keys;
    table.ReadSection(QStringLiteral("FUNCTION_RES_LIST"), keys);
    ASSERT_GT(keys.size(), 40);
    for (const QString &key : keys) {
        const QStringList columns =
            pageanswers::SplitCommaText(table.ReadString(QStringLiteral("FUNCTION_RES_LIST"), key, QString()));
        EXPECT_EQ(QSet<QString>(columns.begin(), columns.end()).size(), columns.size()) << key.toStdString();
    }
    // The opening function's list is held at its full count.
    EXPECT_EQ(pageanswers::SplitCommaText(table.ReadString(QStringLiteral("FUNCTION_RES_LIST"),
                                                           QStringLiteral("pelt_openfile"), QString()))
                  .size(),
              31);
}

TEST_F(SampleBrackets, EveryTargetAnswersOnBothPages)
{
    // Cylinder masters are asked on the parts page under each of kinds 3, 4 and 5, while the
    // bracket page takes them as kind 3 only.
    const struct {
        const char *kind, *master;
        QStringList orunKinds;
    } kinds[] = {
        {"1", "PELT_GetSensor_Mst", {"1"}},
        {"2", "PELT_GetMoter_Mst", {"2"}},
        {"3", "PELT_GetCylinder_Mst", {"3", "4", "5"}},
    };
    for (const auto &k : kinds) {
        // Each master must have at least three rows, and every row's seq is then asked on both
        // pages.
        const QList<BracketRow> masters = rows(QString::fromLatin1(k.master));
        EXPECT_GE(masters.size(), 3) << k.kind;
        for (const BracketRow &m : masters) {
            const QString seq = m[QStringLiteral("seq")];
            SCOPED_TRACE(seq.toStdString());
            const QString target =
                pelt(QStringLiteral("PELT_GetTargetInfo"), {{"kind", k.kind}, {"seq", seq}, {"rod_def_dir", ""}});
            // On the bracket page kind 3 answers empty, so only the other kinds are checked for
            // one fitting row and an empty message.
            if (QLatin1String(k.kind) == QLatin1String("3")) {
                EXPECT_EQ(target, QString()); // cylinders have no column list here
            } else {
                EXPECT_FALSE(target.contains(kBracketMismatch));
                EXPECT_EQ(rowsOf(target).size(), 1) << target.toStdString();
                EXPECT_TRUE(target.contains(QStringLiteral("<message></message>")));
            }
            for (const QString &kind : k.orunKinds) {
                const QString parts =
                    orun(QStringLiteral("orun_gettargetinfo"), {{"kind", kind}, {"seq", seq}, {"rod_def_dir", ""}});
                EXPECT_FALSE(parts.contains(kBracketMismatch)) << kind.toStdString();
                EXPECT_EQ(rowsOf(parts).size(), 1) << kind.toStdString() << parts.toStdString();
            }
        }
    }
}

// Walks every road of the bracket page from each target of the sample:
// its detail rows, the mount types they list and every combination of the
// choices those offer, down to a pattern, its materials and thicknesses.
TEST_F(SampleBrackets, EveryChoiceLeadsToAPattern)
{
    QSet<QString> bracketTypes;
    int patterns = 0;
    // The combinations of a mount type's choices, each as the pattern's key
    // parameters.
    const auto combinations = [](const BracketRow &mount, const QString &subs, const QStringList &ribs) {
        QList<BracketParams> out;
        const QStringList faces = list(mount.value(QStringLiteral("faces"))).isEmpty()
                                      ? QStringList{QString()}
                                      : list(mount.value(QStringLiteral("faces")));
        for (const QString &base : list(mount[QStringLiteral("bases")]))
            for (const QString &main : list(mount[QStringLiteral("mains")]))
                for (const QString &kakou : list(mount[QStringLiteral("kakous")]))
                    for (const QString &sub : list(subs))
                        for (const QString &face : faces)
                            for (const QString &rib : ribs.isEmpty() ? QStringList{QString()} : ribs)
                                out << BracketParams{{"mount_type", mount[QStringLiteral("mount_type")]},
                                              {"base_type", base}, {"main_type", main}, {"kakou_type", kakou},
                                              {"sub", sub}, {"face_type", face}, {"rib_type", rib}};
        return out;
    };
    // Turns a key into one pattern request: sub goes out under the table's own name, and sensor
    // patterns get no face or rib. Exactly one row must answer, and its bkt_type, at most two
    // characters long, is kept for the material walk at the end.
    const auto pattern = [&](const QString &fname, const BracketParams &key, const QString &subName) {
        BracketParams params;
        for (const auto &[name, value] : key)
            if (name == QStringLiteral("sub"))
                params << qMakePair(subName, value);
            else if (!fname.contains(QStringLiteral("Sensor")) || (name != QStringLiteral("face_type") && name != QStringLiteral("rib_type")))
                params << qMakePair(name, value);
        const QList<BracketRow> got = rows(fname, params);
        EXPECT_EQ(got.size(), 1) << fname.toStdString() << " " << key.value(0).second.toStdString() << " "
                                 << key.value(1).second.toStdString() << key.value(2).second.toStdString()
                                 << key.value(3).second.toStdString() << key.value(4).second.toStdString()
                                 << key.value(5).second.toStdString() << key.value(6).second.toStdString();
        if (got.isEmpty())
            return;
        const QString type = got[0][QStringLiteral("bkt_type")];
        EXPECT_LE(type.size(), 2);
        bracketTypes << type;
        ++patterns;
    };

    // Sensors: the detail table by mount type, then the pattern table.
    const struct {
        const char *mtype, *detail, *pattern, *sub, *subs;
    } sensors[] = {
        {"S0", "PELT_GetNeji_Sensor_Dtl", "PELT_GetSensor_Neji_Bkt", "dia_type", "dias"},
        {"S1", "PELT_GetMaru_Sensor_Dtl", "PELT_GetSensor_Maru_Bkt", "dia_type", "dias"},
        {"S2", "PELT_GetHako_Sensor_Dtl", "PELT_GetSensor_Hako_Bkt", "seido_type", "seidos"},
    };
    // Sensor rows whose mtype is none of S0, S1 and S2 are passed over.
    for (const BracketRow &s : rows(QStringLiteral("PELT_GetSensor_Mst"))) {
        for (const auto &kind : sensors) {
            if (s[QStringLiteral("mtype")] != QLatin1String(kind.mtype))
                continue;
            const QList<BracketRow> detail = rows(QString::fromLatin1(kind.detail), {{"seq", s[QStringLiteral("seq")]}});
            ASSERT_EQ(detail.size(), 1) << s[QStringLiteral("seq")].toStdString();
            // Each mount type the detail lists must have one pattern row of the same kind and one
            // rotate row.
            for (const QString &m : list(detail[0][QStringLiteral("mounts")])) {
                const QList<BracketRow> mount = rows(QStringLiteral("PELT_GetPattern_Sensor"), {{"mount_type", m}});
                ASSERT_EQ(mount.size(), 1) << m.toStdString();
                EXPECT_EQ(mount[0][QStringLiteral("kind")], QLatin1String(kind.mtype)) << m.toStdString();
                EXPECT_EQ(rows(QStringLiteral("PELT_Mount_Type_Rotate"), {{"mount_type", m}}).size(), 1);
                // Sensor combinations take their subs from the column that subs names, and they
                // have no ribs.
                for (const BracketParams &key : combinations(mount[0], mount[0][QLatin1String(kind.subs)], {})) {
                    pattern(QString::fromLatin1(kind.pattern), key, QString::fromLatin1(kind.sub));
                    // The threaded and round ones take their defaults by size.
                    const QString size = QLatin1String(kind.mtype) == QLatin1String("S0")
                                             ? detail[0][QStringLiteral("size")]
                                             : detail[0][QStringLiteral("dia")];
                    // S2 is not asked for defaults; S0 is asked by the detail's size and S1 by its
                    // dia, each with the key's main type.
                    if (QLatin1String(kind.mtype) != QLatin1String("S2")) {
                        EXPECT_EQ(rows(QLatin1String(kind.mtype) == QLatin1String("S0")
                                           ? QStringLiteral("PELT_GetDefVal_Sensor_Neji")
                                           : QStringLiteral("PELT_GetDefVal_Sensor_Maru"),
                                       {{"size", size}, {"main_type", key.value(2).second}})
                                      .size(),
                                  1)
                            << size.toStdString() << key.value(2).second.toStdString();
                    }
                }
            }
        }
    }

    // Motors and cylinders: ribs only where the attachments allow them.
    const auto bracket = [&](const QString &mountFn, const QString &patternFn, const QStringList &mounts,
                             const std::function<bool(const BracketParams &)> &ribAllowed) {
        // For each mount, a key whose rib is R is walked only when ribAllowed agrees, and a key
        // with any other rib value, an empty one included, is always walked. A failed ASSERT here
        // returns from this lambda only, so the test goes on with the next call.
        for (const QString &m : mounts) {
            const QList<BracketRow> mount = rows(mountFn, {{"mount_type", m}});
            ASSERT_EQ(mount.size(), 1) << m.toStdString();
            EXPECT_EQ(rows(QStringLiteral("PELT_Mount_Type_Rotate"), {{"mount_type", m}}).size(), 1);
            for (const BracketParams &key : combinations(mount[0], mount[0][QStringLiteral("seidos")],
                                                  list(mount[0][QStringLiteral("ribs")])))
                if (key.value(6).second != QStringLiteral("R") || ribAllowed(key))
                    pattern(patternFn, key, QStringLiteral("seido_type"));
        }
    };
    for (const BracketRow &motor : rows(QStringLiteral("PELT_GetMoter_Mst"))) {
        const QList<BracketRow> detail = rows(QStringLiteral("PELT_GetMoter_Dtl"), {{"seq", motor[QStringLiteral("seq")]}});
        ASSERT_EQ(detail.size(), 1);
        bracket(QStringLiteral("PELT_GetPattern_Moter"), QStringLiteral("PELT_GetMoter_Bkt"),
                list(detail[0][QStringLiteral("mounts")]), [&](const BracketParams &key) {
                    // A motor allows ribs only when its mount type has exactly one attachment row
                    // and that row's rib is 1.
                    const QList<BracketRow> attach = rows(QStringLiteral("PELT_GetMoter_Attach"), {key.value(0)});
                    return attach.size() == 1 && attach[0][QStringLiteral("rib")] == QStringLiteral("1");
                });
    }
    // Cylinder rib flags are looked up by the key's mount type, main type and face.
    const auto cylinderRib = [&](const BracketParams &key) {
        const QList<BracketRow> flags = rows(QStringLiteral("PELT_GetCylinder_Attach"),
                                      {key.value(0), key.value(2), key.value(5)});
        return flags.size() == 1 && flags[0][QStringLiteral("rib")] == QStringLiteral("1");
    };
    for (const BracketRow &cylinder : rows(QStringLiteral("PELT_GetCylinder_Mst"))) {
        const QString seq = cylinder[QStringLiteral("seq")];
        QList<BracketRow> details;
        // A bktmount of 0 marks a cylinder as centre, which gets one detail request; any other
        // value walks the end-face details for men_type 0 and 1 together.
        const bool centre = cylinder[QStringLiteral("bktmount")] == QStringLiteral("0");
        if (centre) {
            details = rows(QStringLiteral("PELT_GetCenter_Cyl_Dtl"), {{"seq", seq}, {"men_type", ""}});
        } else {
            for (const char *men : {"0", "1"})
                details += rows(QStringLiteral("PELT_GetTanmen_Cyl_Dtl"),
                                {{"seq", seq}, {"men_type", men}, {"rod_def_dir", ""}});
        }
        // Every cylinder must lead to at least one detail row.
        ASSERT_FALSE(details.isEmpty()) << seq.toStdString();
        for (const BracketRow &d : details)
            bracket(centre ? QStringLiteral("PELT_GetPattern_Center_Cyl") : QStringLiteral("PELT_GetPattern_Tanmen_Cyl"),
                    centre ? QStringLiteral("PELT_GetCenter_Cyl_Bkt") : QStringLiteral("PELT_GetTanmen_Cyl_Bkt"),
                    list(d[QStringLiteral("mounts")]), cylinderRib);
    }
    // Across sensors, motors and cylinders, at least 20 patterns must have answered.
    EXPECT_GE(patterns, 20);

    // Every bracket type offers materials, each with thicknesses that have
    // their plate limits and their bend heights.
    for (const QString &type : bracketTypes) {
        SCOPED_TRACE(type.toStdString());
        const QList<BracketRow> materials = rows(QStringLiteral("PELT_GetMaterial_M"), {{"partsid", type}, {"codename", ""}});
        EXPECT_GE(materials.size(), 3);
        for (const BracketRow &material : materials) {
            const QList<BracketRow> plates = rows(QStringLiteral("PELT_GetPltFormLimit"),
                                           {{"matecd", material[QStringLiteral("codename")]}, {"tval", ""}});
            EXPECT_GE(plates.size(), 3) << material[QStringLiteral("codename")].toStdString();
            for (const BracketRow &plate : plates) {
                EXPECT_FALSE(plate[QStringLiteral("b_val")].isEmpty()) << plate[QStringLiteral("tval")].toStdString();
                EXPECT_EQ(rows(QStringLiteral("PELT_T_AT_Height"), {{"t_val", plate[QStringLiteral("tval")]}}).size(), 1)
                    << plate[QStringLiteral("tval")].toStdString();
            }
        }
    }
}

} // namespace

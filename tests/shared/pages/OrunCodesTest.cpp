// The parts page's code checks, type data, start values and the requests it
// gets no answer to, over catalogue tables written per test.
#include "shared/pages/PageAnswers.h"
#include "tests/shared/pages/OrunFixtures.h"

#include <QFile>

using namespace orunfixtures;

namespace {

// Builds the expected answer for requests that send back only a status and a message. The name,
// status and message are placed in that order after kHead, and the string is closed with
// </response>.
QString simple(const QString &fname, const QString &status, const QString &message)
{
    return kHead + QStringLiteral("<fname>") + fname + QStringLiteral("</fname><status>") + status + QStringLiteral("</status><message>") + message +
           QStringLiteral("</message></response>");
}

// Builds the expected ORUN_ValidCheck answer. It is the same shape as simple() with a sinacd
// element added after the message, which carries a rewritten code or an option name.
QString valid(const QString &status, const QString &message, const QString &sinacd)
{
    return kHead + QStringLiteral("<fname>ORUN_ValidCheck</fname><status>") + status + QStringLiteral("</status><message>") + message +
           QStringLiteral("</message><sinacd>") + sinacd + QStringLiteral("</sinacd></response>");
}

// Gives the handler fixed page values through IOrunOwner. A test may change code and order, and
// blanked counts calls to BlankDrawWindow so a test can see that a reset reached the owner.
class Owner : public IOrunOwner {
public:
    QString code = QStringLiteral("SFA-S45C-D20-L150");
    // Picks which element of the ORUN_GetInitParam answer carries the start code: false puts it in
    // catalogcd, true in sinacd.
    bool order = false;
    int blanked = 0;
    QString StartCode() const override { return code; }
    bool IsOrderCode() const override { return order; }
    // The '&' in this value comes back escaped as &amp; in the expected answer, so answers are
    // XML-escaped.
    QString InputParts() const override { return QStringLiteral("=S45C&D=20&L=150"); }
    QString StackPanel() const override { return QStringLiteral("panel=items"); }
    QString Position() const override { return QStringLiteral("scroll=0,0"); }
    void BlankDrawWindow() override { ++blanked; }
};

class OrunCodes : public ::testing::Test {
protected:
    // Each section of the type table drives one answer in ValidityChecksInTheirOrder. GRX appears
    // both in MITAIOU and HAISHI_TYPE, yet it answers -2 and not -5, which shows that MITAIOU is
    // checked first.
    OrunCodes()
    {
        folder.scrambled(QStringLiteral("QEX_TYPE_CHECK.ini"),
                         {"[MITAIOU]", "GRX=1", "[HAISHI_MATE]", "SFB-SUJ2=1", "[CHG_TYPE]", "OLD=NEW", "[HAISHI_OPT]",
                          "SFC=KW", "[HAISHI_TYPE]", "GRX=1", "BKO=1", "[NAVICODE]", "BRG-6204=BRG 6204　,1",
                          "[T_VALUE_CHECK]", "PLA=1", "[KAPA1]", "SFA=1"});
        // Writes parts files only for these four types; for example, "SFA" gives
        // select-parts/S/SFA/parts_SFA.xml. GRX, OLD and BKO have no file but are answered by the
        // table checks first. SFB and odd types fall through to the -6 "shape not available"
        // answer.
        for (const char *type : {"SFA", "SFC", "NEW", "BRG"})
            folder.file(QStringLiteral("select-parts/%1/%2/parts_%2.xml").arg(QChar(type[0])).arg(type));
        // Where a type ".." would lead without the guard.
        folder.file(QStringLiteral("select-parts/parts_...xml"));
        // Same file at the base folder, for a lookup that skips the select-parts folder.
        folder.file(QStringLiteral("parts_...xml"));
        // The handler keeps a plain pointer to owner. owner is declared before handler, so it is
        // destroyed after handler and the pointer stays valid for the handler's whole life.
        handler.OwnerForm = &owner;
    }
    // Sends one request by name with its parameters and returns the answer text. Tests expect
    // "(none)" where the handler gives no answer.
    QString run(const QString &fname, const QList<QPair<QString, QString>> &params = {})
    {
        return answer(handler, page, folder, fname, params);
    }

    Folder folder;
    RecordingPage page;
    Owner owner;
    TOrunXML handler;
};

// Each row traces one branch of the validity check. For example, OLD-S45C-D20 is renamed to
// NEW-S45C-D20 through CHG_TYPE. A bare "OLD" still gets "NEW-", so the dash after the type is
// always written. SFB-SUJ2-D10-L50 matches the banned material, but SFB-S45C-D10 falls to -6.
TEST_F(OrunCodes, ValidityChecksInTheirOrder)
{
    const struct {
        const char *code, *status, *message, *sinacd;
    } rows[] = {
        {"GRX-S45C", "-2", "型式GRXは、未サポートです。詳しくは受付デスクまでお問い合わせ下さい。", ""},
        {"SFB-SUJ2-D10-L50", "-3",
         "ご指定の商品 SFB-SUJ2 の指定材質は廃止となっております。詳しくは受付デスクまでお問い合わせ下さい。", ""},
        {"OLD-S45C-D20", "1", "型式 OLD は、型式 NEW に変更されました。", "NEW-S45C-D20"},
        {"OLD", "1", "型式 OLD は、型式 NEW に変更されました。", "NEW-"},
        {"SFC-S45C-D10-KW", "-4",
         "ご指定の KW オプションは規格廃止となっております。詳しくは受付デスクまでお問い合わせ下さい。", "KW"},
        {"SFC-S45C-D10", "0", "", ""},
        {"BKO-S50C-W40", "-5", "ご指定の型式BKOは廃止となっております。詳しくは受付デスクまでお問い合わせ下さい。", ""},
        {"BRG-6204", "2", "NAVI-BRG6204-{6204}", ""},
        {"BRG-6204-X", "0", "", ""},
        {" sfa-s45c-d20-l150 ", "0", "", ""},
        {"SFB-S45C-D10", "-6", "ご指定の形状SFBは、ご利用できません。", ""},
        {"-S45C", "-6", "ご指定の形状は、ご利用できません。", ""},
        {"..-S45C", "-6", "ご指定の形状..は、ご利用できません。", ""},
        {"S/A-S45C", "-6", "ご指定の形状S/Aは、ご利用できません。", ""},
    };
    // BRG-6204 answers 2 while BRG-6204-X answers 0, so the NAVICODE lookup needs the whole code
    // to match. The padded lower-case SFA row answering 0 shows the code is trimmed and
    // upper-cased first.
    for (const auto &r : rows)
        EXPECT_EQ(run(QStringLiteral("ORUN_ValidCheck"), {{"sinacd", r.code}}),
                  valid(r.status, QString::fromUtf8(r.message), r.sinacd))
            << r.code;
    // A code of spaces only is treated as empty and gets no answer at all, not a status.
    EXPECT_EQ(run(QStringLiteral("ORUN_ValidCheck"), {{"sinacd", "  "}}), QStringLiteral("(none)"));
}

// A type that writes its whole thicknesses with ".0" answers so whatever the
// code's thickness.
TEST_F(OrunCodes, ThicknessCheckAnswersAsAValidityCheck)
{
    // PLA is listed in T_VALUE_CHECK. The three codes show that case, the position of the T item
    // and its value (9.5, 9.0, 2) do not change the status 1 answer.
    for (const char *code : {"pla-ss400-w50-l100-t9.5", "PLA-SS400-T9.0-W50-L100", "PLA-SS400-W30-L40-T2"})
        EXPECT_EQ(run(QStringLiteral("ORUN_TValCheck"), {{"sinacd", QString::fromUtf8(code)}}),
                  valid("1", QStringLiteral("型式PLA板厚Tの値に少数が含みます。"), ""))
            << code;
    // A type not in T_VALUE_CHECK answers status 0 in the short form, with no sinacd element.
    EXPECT_EQ(run(QStringLiteral("ORUN_TValCheck"), {{"sinacd", "SFA-S45C-D20-L150"}}),
              simple("ORUN_TValCheck", "0", ""));
    EXPECT_EQ(run(QStringLiteral("ORUN_TValCheck"), {{"sinacd", ""}}), QStringLiteral("(none)"));
}

TEST_F(OrunCodes, NoTypeTableNoAnswer)
{
    // Without the type table, both checks give no answer rather than an error status.
    QFile::remove(folder.base + QStringLiteral("brixodb/QEX_TYPE_CHECK.ini"));
    EXPECT_EQ(run(QStringLiteral("ORUN_ValidCheck"), {{"sinacd", "SFA-S45C"}}), QStringLiteral("(none)"));
    EXPECT_EQ(run(QStringLiteral("ORUN_TValCheck"), {{"sinacd", "SFA-S45C"}}), QStringLiteral("(none)"));
}

// Adds the type, document and navi-code tables used by ORUN_GetTypeInfo and GetTypeName on top of
// the base fixture.
class OrunTypeInfo : public OrunCodes {
protected:
    OrunTypeInfo()
    {
        // Each row holds page, folder path and display name. Quotes around a name are dropped in
        // the answer, and ESC's name checks that <, & are escaped. TWO has only two items, and EMP
        // has an empty page.
        folder.scrambled(QStringLiteral("TB_TYPE_INFO.ini"),
                         {"[DATA]", "SFA=M0101,S/SFA,\"ストレート シャフト\"", "SFX=MX1,S/SFX,仮", "NPG=N12,N/NPG,ナビ",
                          "DGT=5,D/DGT,数字", "OTH=Q7,O/OTH,他", "TWO=M0101,S/TWO", "BRG=M0501,R/BRG,\"深溝玉軸受\"",
                          "EMP=,E/EMP,空", "ESC=M0102,E/ESC,A<B&C"});
        // Each document row starts with an ordering number (20, 05, 10), and answers list
        // documents sorted by it: manual, then mate, then fit. A DATA row flags documents by
        // position; for example, EMP=0,0,1 selects only the third entry, mate.pdf.
        folder.scrambled(QStringLiteral("TB_TYPE_INFO_PDF.ini"),
                         {"[PATH]", "DIR=doc/", "PDF_DIR=doc/pages/", "PRICE_DIR=doc/price/", "[PDF]", "CNT=3",
                          "1=20,はめあい,fit.pdf", "2=05,取扱説明書,manual.pdf", "3=10,材質,mate.pdf", "[DATA]",
                          "SFA=1,1,1", "BRG=0,1", "EMP=0,0,1"});
        // Written unscrambled, unlike the other tables. This row supplies BRG's page file
        // P0501.pdf and price file K0501.pdf.
        folder.plain(QStringLiteral("PARTS_NAVICODE_TBL.ini"),
                     {"[NAVICODE]",
                      "BRG-6204=BRG6204,1,n,m,20,47,14,1,2,3,4,5,6,7,P0501.pdf,K0501.pdf"});
        // With this file present, BRG's answer gains the option-document row.
        folder.file(QStringLiteral("doc/kikaku/BRG6204-O.pdf"));
    }
    static QString typeAnswer(const QString &head, const QString &rows)
    {
        return kHead + QStringLiteral("<fname>ORUN_GetTypeInfo</fname><message></message>") + head + rows + QStringLiteral("</response>");
    }
};

TEST_F(OrunTypeInfo, PagesAndDocuments)
{
    // The catalogue id shows up in extra for pages such as M0101, M0102 and N12, and is left empty
    // for MX1, 5 and Q7.
    const QString id = QString::fromUtf8(buildconfig::kCatalogueId);
    // The count of 4 is the product-page row plus the three documents SFA=1,1,1 selects, in
    // ordering-number order.
    const QString sfaDocs = QStringLiteral(
        "<count>4</count><status>0</status><data>"
        "<row><title>商品ページ</title><path>doc/pages/P0101.pdf</path></row>"
        "<row><title>取扱説明書</title><path>doc/manual.pdf</path></row>"
        "<row><title>材質</title><path>doc/mate.pdf</path></row>"
        "<row><title>はめあい</title><path>doc/fit.pdf</path></row></data>");
    const struct {
        const char *code;
        QString head, rows;
    } rows[] = {
        {"sfa-s45c-d20", QStringLiteral("<navicd>SFA-S45C-D20</navicd><page>0101</page><rtpage>0101</rtpage><path>S/SFA</path>"
                         "<sinaname>ストレート シャフト</sinaname><extra>") + id + QStringLiteral("</extra><site>LOCAL</site>"),
         sfaDocs},
        {"BRG-6204", QStringLiteral("<navicd>BRG-6204</navicd><page>0501</page><rtpage>0501</rtpage><path>R/BRG</path>"
                     "<sinaname>深溝玉軸受</sinaname><extra>") + id + QStringLiteral("</extra><site>LOCAL</site>"),
         QStringLiteral("<count>4</count><status>0</status><data>"
         "<row><title>商品ページ</title><path>doc/pages/P0501.pdf</path></row>"
         "<row><title>価格表</title><path>doc/price/K0501.pdf</path></row>"
         "<row><title>ブリクソ専用オプション</title><path>doc/BRG6204-O.pdf</path></row>"
         "<row><title>取扱説明書</title><path>doc/manual.pdf</path></row></data>")},
        // A page "M" without its number is a page of no catalogue.
        {"SFX-1", QStringLiteral("<navicd>SFX-1</navicd><page>9999</page><rtpage>MX1</rtpage><path>S/SFX</path>"
                  "<sinaname>仮</sinaname><extra></extra><site>LOCAL</site>"),
         QStringLiteral("<count>1</count><status>0</status><data><row><title>商品ページ</title><path>doc/pages/PMX1.pdf</path>"
         "</row></data>")},
        {"NPG-1", QStringLiteral("<navicd>NPG-1</navicd><page>9999</page><rtpage>N12</rtpage><path>N/NPG</path>"
                  "<sinaname>ナビ</sinaname><extra>") + id + QStringLiteral("</extra><site>LOCAL</site>"),
         QStringLiteral("<count>1</count><status>0</status><data><row><title>商品ページ</title><path>doc/pages/PN12.pdf</path>"
         "</row></data>")},
        {"DGT-1", QStringLiteral("<navicd>DGT-1</navicd><page>005</page><rtpage>5</rtpage><path>D/DGT</path>"
                  "<sinaname>数字</sinaname><extra></extra><site>LOCAL</site>"),
         QStringLiteral("<count>1</count><status>0</status><data><row><title>商品ページ</title><path>doc/pages/P5.pdf</path>"
         "</row></data>")},
        {"OTH", QStringLiteral("<navicd>OTH</navicd><page>9999</page><rtpage>Q7</rtpage><path>O/OTH</path>"
                "<sinaname>他</sinaname><extra></extra><site>LOCAL</site>"),
         QStringLiteral("<count>1</count><status>0</status><data><row><title>商品ページ</title><path>doc/pages/PQ7.pdf</path>"
         "</row></data>")},
        // No page: only the document list.
        {"EMP-1", QStringLiteral("<navicd>EMP-1</navicd><page></page><rtpage></rtpage><path>E/EMP</path>"
                  "<sinaname>空</sinaname><extra></extra><site>LOCAL</site>"),
         QStringLiteral("<count>1</count><status>0</status><data><row><title>材質</title><path>doc/mate.pdf</path></row>"
         "</data>")},
        {"ESC", QStringLiteral("<navicd>ESC</navicd><page>0102</page><rtpage>0102</rtpage><path>E/ESC</path>"
                "<sinaname>A&lt;B&amp;C</sinaname><extra>") + id + QStringLiteral("</extra><site>LOCAL</site>"),
         QStringLiteral("<count>1</count><status>0</status><data><row><title>商品ページ</title><path>doc/pages/P0102.pdf</path>"
         "</row></data>")},
    };
    // Every row is also fed in by navicd, and the failing code is streamed to tell rows apart.
    for (const auto &r : rows)
        EXPECT_EQ(run(QStringLiteral("ORUN_GetTypeInfo"), {{"navicd", r.code}}), typeAnswer(r.head, r.rows)) << r.code;
}

TEST_F(OrunTypeInfo, TypeFlagsAndRowsWithoutAnswer)
{
    // SFA is in the KAPA1 section, so Kapa1Flag is set; ResultCode keeps the type and TypeInfo the
    // raw row, quotes included.
    run(QStringLiteral("ORUN_GetTypeInfo"), {{"navicd", "SFA-S45C"}});
    EXPECT_TRUE(handler.Kapa1Flag);
    EXPECT_EQ(handler.ResultCode, QStringLiteral("SFA"));
    EXPECT_EQ(handler.TypeInfo, QStringLiteral("M0101,S/SFA,\"ストレート シャフト\""));
    // A type row of two items, an unknown type, an empty code: no answer.
    for (const char *code : {"TWO-1", "ZZZ-1", ""})
        EXPECT_EQ(run(QStringLiteral("ORUN_GetTypeInfo"), {{"navicd", code}}), QStringLiteral("(none)")) << code;
    // Kapa1Flag is cleared again by the requests that gave no answer.
    EXPECT_FALSE(handler.Kapa1Flag);
    // With the type table gone, even a known type gives no answer.
    QFile::remove(folder.base + QStringLiteral("brixodb/TB_TYPE_INFO.ini"));
    EXPECT_EQ(run(QStringLiteral("ORUN_GetTypeInfo"), {{"navicd", "SFA"}}), QStringLiteral("(none)"));
}

// GetTypeName reads the same type table from the given folder. An unknown type, an empty code or a
// folder without the table all give an empty name.
TEST_F(OrunTypeInfo, TypeNameOfACode)
{
    EXPECT_EQ(pageanswers::GetTypeName(folder.base, QStringLiteral("SFA-S45C-D20")), QStringLiteral("ストレート シャフト"));
    EXPECT_EQ(pageanswers::GetTypeName(folder.base, QStringLiteral("ZZZ-1")), QString());
    EXPECT_EQ(pageanswers::GetTypeName(folder.base, QString()), QString());
    EXPECT_EQ(pageanswers::GetTypeName(testsupport::freshFolder(), QStringLiteral("SFA")), QString());
}

TEST_F(OrunCodes, StartValuesResetAndBracketCall)
{
    const QString tail = QStringLiteral(
        "<inputparts>=S45C&amp;D=20&amp;L=150</inputparts><stackpanel>panel=items</stackpanel>"
        "<position>scroll=0,0</position></response>");
    EXPECT_EQ(run(QStringLiteral("ORUN_GetInitParam")),
              kHead + QStringLiteral("<fname>ORUN_GetInitParam</fname><status>0</status><message></message><sinacd></sinacd>"
                      "<catalogcd>SFA-S45C-D20-L150</catalogcd>") + tail);
    // Only the flag changes, and the start code moves from catalogcd to sinacd.
    owner.order = true;
    EXPECT_EQ(run(QStringLiteral("ORUN_GetInitParam")),
              kHead + QStringLiteral("<fname>ORUN_GetInitParam</fname><status>0</status><message></message>"
                      "<sinacd>SFA-S45C-D20-L150</sinacd><catalogcd></catalogcd>") + tail);

    // The reset answers status 0 and blanks the owner's draw window exactly once.
    EXPECT_EQ(run(QStringLiteral("ORUN_OwnerReset")), simple("ORUN_OwnerReset", "0", ""));
    EXPECT_EQ(owner.blanked, 1);

    // A non-empty bracket input is stored in PeltInput and answered with status 0.
    EXPECT_EQ(run(QStringLiteral("ORUN_CallPELT"), {{"inputparts", "W=40"}}), simple("ORUN_CallPELT", "0", ""));
    EXPECT_EQ(handler.PeltInput, QStringLiteral("W=40"));
    // An empty input gives no answer and clears the value stored before.
    EXPECT_EQ(run(QStringLiteral("ORUN_CallPELT"), {{"inputparts", ""}}), QStringLiteral("(none)"));
    EXPECT_EQ(handler.PeltInput, QString());
}

TEST_F(OrunCodes, RequestsWithoutAnswer)
{
    // Numbers without a handler, the bracket code conversions, unknown names.
    QStringList functions = Folder::sourceLines(QStringLiteral("FunctionList.ini"));
    // Each insert goes directly after the [FUNCNO] header, so orun_spare ends up before
    // orun_unused. Both map a name to a number that has no handler.
    functions.insert(functions.indexOf(QStringLiteral("[FUNCNO]")) + 1, QStringLiteral("orun_unused=56"));
    functions.insert(functions.indexOf(QStringLiteral("[FUNCNO]")) + 1, QStringLiteral("orun_spare=99"));
    folder.scrambled(QStringLiteral("FunctionList.ini"), functions);
    for (const char *fname : {"ORUN_Unused", "ORUN_Spare", "ORUN_Nothing"})
        EXPECT_EQ(run(QString::fromLatin1(fname), {{"peltcode", "PELT-1"}, {"catalogcd", "SFA"}}),
                  QStringLiteral("(none)"))
            << fname;
}

// Builds a bracket-code conversion answer. second adds an empty peltcode2 element; every
// ORUN_ConvPeltToStd answer has it, and the successful ORUN_ConvStdToPelt answer does not.
QString orunPeltAnswer(const char *fname, const char *status, const char *message, const char *code, bool second)
{
    return kHead + QStringLiteral("<fname>") + QLatin1String(fname) + QStringLiteral("</fname><status>") +
           QLatin1String(status) + QStringLiteral("</status><message>") + QString::fromUtf8(message) +
           QStringLiteral("</message><peltcode>") + QLatin1String(code) + QStringLiteral("</peltcode>") +
           (second ? QStringLiteral("<peltcode2></peltcode2>") : QString()) + QStringLiteral("</response>");
}

TEST_F(OrunCodes, BracketCodesBothWays)
{
    // Copies the bracket-code table from the source folder into the test folder, scrambled like
    // the other tables.
    folder.scrambled(QStringLiteral("XCONV_PELT_STD_DATA.ini"),
                     Folder::sourceLines(QStringLiteral("XCONV_PELT_STD_DATA.ini")));
    // Worked cases: SF with A30 and B40 becomes PLA with W30 and L40, keeping T2 and the bracket,
    // after trimming. The way back puts W35 into A, giving A35. An unknown kind XX answers 1, and
    // a code missing its bracket answers -1.
    const struct {
        const char *fname, *catalogcd, *peltcode;
        QString answer;
    } rows[] = {
        {"ORUN_ConvPeltToStd", "", " PELT-SF-SS400-T2-A30-B40-C0-[1,920] ",
         orunPeltAnswer("ORUN_ConvPeltToStd", "0", "", "PELT-PLA-SS400-W30-L40-T2-[1,920]", true)},
        {"ORUN_ConvPeltToStd", "", "PELT-XX-SS400-T2-A30-[1,920]", orunPeltAnswer("ORUN_ConvPeltToStd", "1", "", "", true)},
        {"ORUN_ConvPeltToStd", "", "PELT-SF-SS400-T2-A30",
         orunPeltAnswer("ORUN_ConvPeltToStd", "-1", "設計対象商品情報が欠落しています", "", true)},
        {"ORUN_ConvStdToPelt", "PLA-SS400-W35-L40-T2", "PELT-SF-SS400-T2-A30-B40-C0-[1,920]",
         orunPeltAnswer("ORUN_ConvStdToPelt", "0", "", "PELT-SF-SS400-T2-A35-B40-C0-[1,920]", false)},
        // Every failure of the way back is told the page too.
        {"ORUN_ConvStdToPelt", "", "PELT-SF-SS400-T2-A30-B40-C0-[1,920]",
         orunPeltAnswer("ORUN_ConvPeltToStd", "-1", "カタログコードが空です", "", true)},
        {"ORUN_ConvStdToPelt", "PLA-SS400-W35--T2", "PELT-SF-SS400-T2-A30-B40-C0-[1,920]",
         orunPeltAnswer("ORUN_ConvPeltToStd", "-1", "パラメータが空です。カタログコードを確認してください。", "", true)},
        // Nothing to answer: no bracket code, a standard code without items.
        {"ORUN_ConvPeltToStd", "", "  ", QStringLiteral("(none)")},
        {"ORUN_ConvStdToPelt", "PLA-SS400-W35", "", QStringLiteral("(none)")},
        {"ORUN_ConvStdToPelt", "PLA-SS400", "PELT-SF-SS400-T2-A30-B40-C0-[1,920]", QStringLiteral("(none)")},
    };
    for (const auto &row : rows)
        EXPECT_EQ(run(QLatin1String(row.fname), {{"catalogcd", QLatin1String(row.catalogcd)},
                                                 {"peltcode", QLatin1String(row.peltcode)}}),
                  row.answer)
            << row.fname << " " << row.catalogcd << " " << row.peltcode;
}

TEST_F(OrunCodes, BracketCodeWithoutTheTable)
{
    // Without the conversion table copied in, the conversion answers -1 with a missing-file
    // message instead of no answer.
    EXPECT_EQ(run(QStringLiteral("ORUN_ConvPeltToStd"), {{"peltcode", "PELT-SF-SS400-T2-A30-B40-C0-[1,920]"}}),
              orunPeltAnswer("ORUN_ConvPeltToStd", "-1", "INIファイルがありません", "", true));
}

} // namespace

// The short-code FAX request window: the code check at a fixed clock, the
// manager over a temp part folder (entry, file names, correction, withdraw,
// printing to PDF files and a failing printer, reset), and the window and its
// code dialog offscreen.
#include "main/orders/NaviTanCodeCheck.h"
#include "main/orders/NaviTanManController.h"
#include "main/orders/UnitNaviTanInput.h"
#include "main/orders/UnitNaviTanMan.h"
#include "main/orders/UnitNaviTanRep.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/orders/NaviTanQueue.h"
#include "shared/records/BrixoNVF.h"
#include "shared/text/Clock.h"
#include "tests/support/PdfText.h"
#include "tests/support/StatusFolder.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace navitanmantest {

// Builds a QString from a UTF-8 literal, so the Japanese expected texts compare correctly.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

struct NaviTanDigitsCase {
    const char *name;
    const char *digits;
    const char *error; // empty: accepted
};

// Each case is named after its name field through the lambda at the end of the instantiation.
class NaviTanDigits : public ::testing::TestWithParam<NaviTanDigitsCase> {};

// In 2026 a year from now lies in 2027.
TEST_P(NaviTanDigits, CheckedAtAFixedClock)
{
    // The clock is fixed on 2026-06-01, so the year check does not depend on when the test runs.
    const TFixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    // CheckDigits returns the error text, or an empty string when the digits are accepted, so one
    // comparison covers both outcomes.
    EXPECT_EQ(navitancheck::CheckDigits(QString::fromLatin1(GetParam().digits), clock.now()), u8(GetParam().error));
}

// Seven digits and a letter O both get the length message. With the year 2026, the accepted
// two-digit year runs from 08 ("FirstYear") to 27 ("NextYear"), and 07 and 28 fall outside it.
INSTANTIATE_TEST_SUITE_P(
    NaviTanMan, NaviTanDigits,
    ::testing::Values(NaviTanDigitsCase{"SevenDigits", "2600001", "桁数は8桁となります。西暦2桁＋数字6桁"},
                      NaviTanDigitsCase{"NotDigits", "26O00001", "桁数は8桁となります。西暦2桁＋数字6桁"},
                      NaviTanDigitsCase{"BeforeTheFirstYear", "07000001", "先頭2桁は西暦2桁となります"},
                      NaviTanDigitsCase{"FirstYear", "08000001", ""},
                      NaviTanDigitsCase{"NextYear", "27000001", ""},
                      NaviTanDigitsCase{"TwoYearsAhead", "28000001", "先頭2桁は西暦2桁となります"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NaviTanMan, PrefixesOfAnOrderCodeAndOfAShortCode)
{
    // The order-code prefix is "B1-", then the first hyphen-separated segment, then "-". A code
    // with no hyphen uses the whole code ("KAPA1" gives "B1-KAPA1-"), and an empty code gives an
    // empty prefix.
    EXPECT_EQ(navitancheck::PrefixOfOrderCode(QStringLiteral("SFA-D10-L100")), QStringLiteral("B1-SFA-"));
    EXPECT_EQ(navitancheck::PrefixOfOrderCode(QStringLiteral("KAPA1")), QStringLiteral("B1-KAPA1-"));
    EXPECT_EQ(navitancheck::PrefixOfOrderCode(QString()), QString());
    // A short code splits at its last hyphen: the prefix keeps that hyphen and the digits are
    // everything after it.
    EXPECT_EQ(navitancheck::PrefixOfCode(QStringLiteral("B1-SFA-26000001")), QStringLiteral("B1-SFA-"));
    EXPECT_EQ(navitancheck::DigitsOfCode(QStringLiteral("B1-SFA-26000001")), QStringLiteral("26000001"));
    EXPECT_EQ(navitancheck::PrefixOfCode(QString()), QString());
}

// A queued part's row: status, short code, order code, the part's fields.
QString requestRow(const QString &status, const QString &shortCode, const QString &orderCode)
{
    brixo::TOrunParts part;
    part.NaviTanCode.setText(shortCode);
    part.sinacd.setText(orderCode);
    // section(u'-', 0, 1) keeps the first two segments, so "SFA-S45C-D20" gives the catalog code
    // "SFA-S45C".
    part.catalogcd.setText(orderCode.section(u'-', 0, 1));
    part.USER_SINANM.setText(u8("ブラケット"));
    // The user's code is "DW-" plus the last two characters of the order code, for example
    // "DW-20".
    part.USER_SINACD.setText(QStringLiteral("DW-") + orderCode.right(2));
    part.AMOUNT.set(2);
    part.CreatedStamp.setText(QStringLiteral("261201101010"));
    part.UpdatedStamp.setText(QStringLiteral("261201101010"));
    // The row text puts the status first, then the short code and order code, as the tests read
    // back with ParseRow.
    return navitan::RowOfPart(status, part);
}

// A code long enough to need wrapping on the FAX sheet. The trailing number keeps the eleven rows
// of the printing test apart.
QString longCode(int n)
{
    return QStringLiteral("SFA-S45C-D20-L150-KC10-KW20-NC30-NW40-PC50-PW60-QC70-QW80-RC90-RW100-SC110-N%1").arg(n);
}

class NaviTanManager : public ::testing::Test {
protected:
    // Members are built in declaration order: root first, then the status folder under it, then
    // ui, and only then scope, which takes ui.
    NaviTanManager()
        : root(testsupport::freshFolder(QStringLiteral("navitanman"))), statusFolder(root),
          scope(ui)
    {
        partFolder = root + "/parts";
        QDir().mkpath(partFolder);
        QDir().mkpath(root + "/user");
        // The part folder is stored with a trailing slash.
        status().Ini.PartFolder = partFolder + "/";
        status().UserInfo.TokuName = u8("株式会社サンプル機械");
        status().UserInfo.BukaName = u8("設計部");
        status().UserInfo.TantouName = u8("山田太郎");
        status().UserInfo.TEL = QStringLiteral("03-1234-5678");
        status().UserInfo.FAX = QStringLiteral("03-1234-5679");
        // These user fields are what the printing test expects to find on the FAX sheet, for
        // example the customer code C12345.
        status().UserInfo.ProfileBlock.setText(TProfileBlock::Field::CustomerCode, QStringLiteral("C12345"));
    }

    TWorkStatus &status() { return *statusFolder.status; }

    // The request file with these rows under the keys 1 ...
    void writeRows(const QStringList &rows, const QString &more = {})
    {
        // SEQ and CNT both start at the row count and MISHORI at 0. Rows are keyed 1 to n with
        // CRLF line ends, and "more" appends further sections, such as NAVITAN_CODE, after DATA.
        QString text = QStringLiteral("[SETTING]\r\nSEQ=%1\r\n[DATA]\r\nCNT=%1\r\nMISHORI=0\r\n").arg(rows.size());
        for (int i = 0; i < rows.size(); ++i)
            text += QString::number(i + 1) + u'=' + rows[i] + QStringLiteral("\r\n");
        testsupport::writeFile(iniPath(), (text + more).toUtf8());
        // The ini object is opened only after the file is written, so it sees these rows. The
        // tests read results back through separate IniFile objects and raw bytes, so the
        // controller's writes have to reach the file.
        naviTan = std::make_unique<platform::IniFile>(iniPath(), platform::IniFile::Mode::WriteThrough);
    }
    QString iniPath() const { return root + "/user/NaviTan_Data.ini"; }

    std::unique_ptr<TNaviTanManController> open(int mode)
    {
        TNaviTanManContext context;
        context.NaviTanIni = naviTan.get();
        context.Ui = &ui;
        context.Clock = &clock;
        context.Status = statusFolder.status.get();
        context.ProgramFolder = root + "/program";
        // Each prompt is recorded. Answers are taken in queue order, and an empty queue answers
        // with an empty string.
        context.AskCode = [this](const TNaviTanAsk &ask) {
            asked.push_back(ask);
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
        context.PrintSheet = [this](const brixo::TNaviTanFax &sheet, QString &error) {
            // sheets only grows on success, so its size plus one is the number of the sheet being
            // attempted. For example, with failingSheet 2 the first call saves sheet1.pdf and the
            // second call fails.
            if (int(sheets.size()) + 1 == failingSheet) {
                error = u8("プリンターが応答しません");
                return false;
            }
            const QString file = root + QStringLiteral("/sheet%1.pdf").arg(sheets.size() + 1);
            sheets.push_back(file);
            // The first page's first answer field is recorded, so the test can check the prefix
            // printed beside the codes.
            const brixo::sheet::TSheetDocument document = TfrmNaviTanRep(sheet).Layout();
            if (const brixo::sheet::TSheetText *answer = document.Pages.at(0).Find(QStringLiteral("qlbAnswer1")))
                firstAnswers << answer->Text;
            return brixo::sheet::SaveSheetsToPdf(file, document, error);
        };
        auto c = std::make_unique<TNaviTanManController>(std::move(context));
        // The mode is set before FormShow, so the first listing already uses it.
        c->SetMode(mode);
        c->FormShow();
        return c;
    }

    QStringList row(const QString &key) const
    {
        const platform::IniFile read(iniPath());
        // Each read opens the file anew. A missing or unparsable row gives an empty list, so
        // value(n) returns an empty string.
        return navitan::ParseRow(read.readString("DATA", key, {})).value_or(QStringList());
    }
    int counter(const char *section, const char *key) const
    {
        // Returns -1 when the key is missing, which keeps a missing key apart from a counter of 0.
        return platform::IniFile(iniPath()).readInteger(section, key, -1);
    }
    // NAVITAN_CODE maps each issued short code to the part file written for it.
    QString issuedPath(const QString &code) const { return platform::IniFile(iniPath()).readString("NAVITAN_CODE", code, {}); }
    QString lastText() const { return ui.messages().isEmpty() ? QString() : ui.messages().last().text; }

    const QString root;
    testsupport::StatusFolder statusFolder;
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope;
    // This clock gives the stamp "261215090807" that is expected in row field 15 and in stamped
    // file names.
    TFixedClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 8, 7))};
    QString partFolder;
    std::unique_ptr<platform::IniFile> naviTan;
    QStringList answers;
    std::vector<TNaviTanAsk> asked;
    std::vector<QString> sheets;
    int failingSheet = 0; // 1-based; 0: the printer takes every sheet
    QStringList firstAnswers; // each printed sheet's first answer field
};

TEST_F(NaviTanManager, EntryWritesThePartFileTheCodeAndStatusFour)
{
    // Row 1 has status 2 and row 2 has status 1, so only row 1 is listed in mode 1, while both
    // count as unprocessed.
    writeRows({requestRow("2", {}, QStringLiteral("SFA-S45C-D20")), requestRow("1", {}, QStringLiteral("SFB-D8"))});
    auto c = open(1);
    ASSERT_EQ(c->Rows().size(), 1u); // mode 1 lists printed rows only
    EXPECT_EQ(c->Rows()[0].EntryLink, TNaviTanManController::kInputLink);
    EXPECT_FALSE(c->Checkable());
    EXPECT_EQ(c->Unprocessed(), 2);

    answers << QStringLiteral("B1-SFA-26000001");
    c->PartsListViewURLClick(0, TNaviTanManController::kInputLink);
    ASSERT_EQ(asked.size(), 1u);
    // The prefix offered in the prompt comes from the row's order code, the same way
    // PrefixOfOrderCode builds it.
    EXPECT_EQ(asked[0].Prefix, QStringLiteral("B1-SFA-"));
    EXPECT_FALSE(asked[0].Correction);

    const QString path = partFolder + "/B1-SFA-26000001.nvf";
    EXPECT_EQ(lastText(), path + u8("\r\n上記の場所にファイルを保存しました"));
    brixo::TBrixoNVF nvf(brixo::PartFileEnv{});
    ASSERT_TRUE(nvf.LoadFromFile(path));
    EXPECT_EQ(nvf.fileData().Parts[0].NaviTanCode.text(), QStringLiteral("B1-SFA-26000001"));
    EXPECT_EQ(nvf.fileData().Parts[0].sinacd.text(), QStringLiteral("SFA-S45C-D20"));
    EXPECT_EQ(nvf.fileData().Parts[0].AMOUNT.get(), 2);
    EXPECT_EQ(issuedPath(QStringLiteral("B1-SFA-26000001")), path);
    const QStringList written = row("1");
    // After the entry the row's status becomes 4, field 1 holds the new short code and field 15
    // holds the clock's stamp.
    EXPECT_EQ(written.value(0), QStringLiteral("4"));
    EXPECT_EQ(written.value(1), QStringLiteral("B1-SFA-26000001"));
    EXPECT_EQ(written.value(15), QStringLiteral("261215090807"));
    // MISHORI was written as 0 and reads 1 here, once row 1 has left the unprocessed statuses.
    EXPECT_EQ(counter("DATA", "MISHORI"), 1);
    EXPECT_EQ(c->Rows()[0].Cells[TNaviTanListRow::ShortCode], QStringLiteral("B1-SFA-26000001"));
    // An entered row no longer offers the entry link.
    EXPECT_TRUE(c->Rows()[0].EntryLink.isEmpty());
}

struct NaviTanNameCase {
    const char *name;
    QStringList existing;
    QString made;
};

class NaviTanNames : public NaviTanManager, public ::testing::WithParamInterface<NaviTanNameCase> {};

TEST_P(NaviTanNames, ATakenNameGetsTheStampThenTheCounter)
{
    for (const QString &name : GetParam().existing)
        testsupport::writeFile(partFolder + u'/' + name, "kept");
    writeRows({requestRow("2", {}, QStringLiteral("SFA-S45C-D20"))});
    auto c = open(1);
    answers << QStringLiteral("B1-SFA-26000001");
    c->PartsListViewURLClick(0, TNaviTanManController::kInputLink);
    EXPECT_EQ(issuedPath(QStringLiteral("B1-SFA-26000001")), partFolder + u'/' + GetParam().made);
    // The placeholder files hold the 4 bytes "kept", so a larger file proves a real part file was
    // written under the new name.
    EXPECT_TRUE(QFileInfo(partFolder + u'/' + GetParam().made).size() > 4);
    // Files that already exist are never overwritten: each keeps its placeholder content.
    for (const QString &name : GetParam().existing)
        EXPECT_EQ(testsupport::readFile(partFolder + u'/' + name), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    NaviTanMan, NaviTanNames,
    ::testing::Values(
        NaviTanNameCase{"Free", {}, "B1-SFA-26000001.nvf"},
        NaviTanNameCase{"Taken", {"B1-SFA-26000001.nvf"}, "261215090807_B1-SFA-26000001.nvf"},
        NaviTanNameCase{"StampTaken",
                        {"B1-SFA-26000001.nvf", "261215090807_B1-SFA-26000001.nvf"},
                        "261215090807_B1-SFA-26000001 (2).nvf"}), // the counter on the stamped name
    [](const auto &info) { return std::string(info.param.name); });

struct NaviTanCorrectionCase {
    const char *name;
    QString oldFile; // relative to the test's folder
    bool deleted;
};

class NaviTanCorrection : public NaviTanManager, public ::testing::WithParamInterface<NaviTanCorrectionCase> {};

TEST_P(NaviTanCorrection, DeletesOnlyAPartFileOfThePartFolder)
{
    // The old path is relative to root, so cases can point inside the part folder, below it, or
    // outside it.
    const QString old = root + u'/' + GetParam().oldFile;
    testsupport::writeFile(old, "old");
    // The row already carries B1-SFA-26000001 with status 4, and NAVITAN_CODE points that code at
    // the old file.
    writeRows({requestRow("4", QStringLiteral("B1-SFA-26000001"), QStringLiteral("SFA-S45C-D20"))},
              QStringLiteral("[NAVITAN_CODE]\r\nB1-SFA-26000001=%1\r\n").arg(old));
    auto c = open(2);
    ASSERT_EQ(c->Rows().size(), 1u);
    EXPECT_EQ(c->Rows()[0].EntryLink, TNaviTanManController::kEditLink);

    answers << QStringLiteral("B1-SFA-26000002");
    c->PartsListViewURLClick(0, TNaviTanManController::kEditLink);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].Correction);
    EXPECT_EQ(asked[0].ShortCode, QStringLiteral("B1-SFA-26000001"));
    EXPECT_TRUE(QFileInfo::exists(partFolder + "/B1-SFA-26000002.nvf"));
    EXPECT_EQ(row("1").value(1), QStringLiteral("B1-SFA-26000002"));
    // Only an .nvf file that lies under the part folder is deleted. "parts/../old.nvf" resolves to
    // root itself, so it is kept like a file outside.
    EXPECT_EQ(QFileInfo::exists(old), !GetParam().deleted);
    if (GetParam().deleted) {
        EXPECT_FALSE(lastText().contains(u8("旧ファイル")));
    } else {
        // When the old file is kept, the last box names its path and asks for it to be deleted by
        // hand.
        EXPECT_EQ(lastText(), old + u8("\r\n上記の旧ファイルを削除できませんでした。\r\nご発注を防ぐため、手動にて削除してください"));
    }
}

INSTANTIATE_TEST_SUITE_P(NaviTanMan, NaviTanCorrection,
                         ::testing::Values(NaviTanCorrectionCase{"InsideThePartFolder", "parts/old.nvf", true},
                                           NaviTanCorrectionCase{"InASubfolder", "parts/sub/old.nvf", true},
                                           NaviTanCorrectionCase{"Outside", "elsewhere/old.nvf", false},
                                           NaviTanCorrectionCase{"BesideThroughDots", "parts/../old.nvf", false},
                                           NaviTanCorrectionCase{"NoPartFile", "parts/old.txt", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(NaviTanManager, CorrectionToTheSameCodeChangesNothing)
{
    writeRows({requestRow("4", QStringLiteral("B1-SFA-26000001"), QStringLiteral("SFA-S45C-D20"))});
    auto c = open(2);
    const QByteArray before = testsupport::readFile(iniPath());
    answers << QStringLiteral("B1-SFA-26000001");
    c->PartsListViewURLClick(0, TNaviTanManController::kEditLink);
    // Answering the code already on the row writes no part file and leaves the ini byte for byte
    // as it was.
    EXPECT_EQ(QDir(partFolder).entryList(QDir::Files), QStringList());
    EXPECT_EQ(testsupport::readFile(iniPath()), before);
}

TEST_F(NaviTanManager, WithdrawKeepsARowWithACode)
{
    writeRows({requestRow("1", {}, QStringLiteral("SFA-D1")), requestRow("2", QStringLiteral("B1-SFB-26000009"),
                                                                           QStringLiteral("SFB-D2"))});
    auto c = open(0);
    ASSERT_EQ(c->Rows().size(), 2u);
    // Both rows end up checked. The row without a short code is withdrawn to status 8, and the one
    // holding B1-SFB-26000009 keeps status 2 and is named in the refusal box.
    c->SetChecked(1, true);
    ui.queueAnswer(platform::MessageAnswer::Yes);
    c->sbtnDeleteClick();
    EXPECT_EQ(row("1").value(0), QStringLiteral("8"));
    EXPECT_EQ(row("2").value(0), QStringLiteral("2"));
    QStringList texts;
    for (const platform::MessageRequest &m : ui.messages())
        texts << m.text;
    EXPECT_TRUE(texts.contains(u8("削除できなかった部品\r\nB1-SFB-26000009\r\n上記の部品は削除できませんでした")));
    EXPECT_EQ(texts.last(), u8("1件の部品を削除しました"));
    ASSERT_EQ(c->Rows().size(), 1u); // reloaded: the withdrawn row is gone
    EXPECT_EQ(counter("DATA", "MISHORI"), 1);
}

TEST_F(NaviTanManager, MarkAsPrintedRewritesOnlyTheStatus)
{
    // Both rows start with status 1. Unchecking the second leaves only the first to be marked.
    writeRows({requestRow("1", {}, QStringLiteral("SFA-D1")), requestRow("1", {}, QStringLiteral("SFA-D2"))});
    auto c = open(0);
    c->SetChecked(1, false);
    ui.queueAnswer(platform::MessageAnswer::Yes);
    c->sbtnSumiClick();
    EXPECT_EQ(row("1").value(0), QStringLiteral("2"));
    // Marking rewrites field 0 only: the order code in field 2 is unchanged.
    EXPECT_EQ(row("1").value(2), QStringLiteral("SFA-D1"));
    EXPECT_EQ(row("2").value(0), QStringLiteral("1"));
    EXPECT_EQ(c->Rows()[0].Cells[TNaviTanListRow::Status], u8("印刷済"));

    c->sbtnSelAllClick(); // the first row is checked: all off
    ui.queueAnswer(platform::MessageAnswer::Yes);
    c->sbtnSumiClick();
    // With nothing checked, confirming still ends with the "nothing selected" box and marks
    // nothing.
    EXPECT_EQ(lastText(), u8("対象となる部品が選択されていません"));
}

struct NaviTanPrintCase {
    const char *name;
    int failingSheet;
    int marked; // rows that became "2"
    int pdfs;
};

class NaviTanPrinting : public NaviTanManager, public ::testing::WithParamInterface<NaviTanPrintCase> {};

TEST_P(NaviTanPrinting, ElevenRowsMakeTwoSheetsAndOnlyTakenSheetsMark)
{
    QStringList rows;
    // Eleven rows at ten per sheet need two sheets: rows 1 to 10 go on the first and row 11 on the
    // second.
    for (int i = 1; i <= 11; ++i)
        rows << requestRow("1", {}, longCode(i));
    writeRows(rows);
    failingSheet = GetParam().failingSheet;
    auto c = open(0);
    // The bytes are taken after open, so the unchanged-file check ignores whatever showing the
    // window wrote.
    const QByteArray before = testsupport::readFile(iniPath());
    ui.queueAnswer(platform::MessageAnswer::Yes);
    c->sbtnPrintClick();
    ASSERT_EQ(int(sheets.size()), GetParam().pdfs);
    int marked = 0;
    for (int i = 1; i <= 11; ++i)
        marked += row(QString::number(i)).value(0) == QStringLiteral("2");
    EXPECT_EQ(marked, GetParam().marked);
    // When the first sheet fails, nothing is marked and the file is left exactly as it was after
    // open.
    if (GetParam().marked == 0) {
        EXPECT_EQ(testsupport::readFile(iniPath()), before);
    }
    if (GetParam().failingSheet) {
        EXPECT_EQ(lastText(), u8("FAX依頼書を印刷できませんでした\r\nプリンターが応答しません"));
    }
    // The counter holds 11 in every case, including the one where the file is unchanged since
    // open, so it already held 11 when the window opened.
    EXPECT_EQ(counter("DATA", "MISHORI"), 11);
    // The content checks need both sheets, so they run only when the printer took both.
    if (GetParam().pdfs < 2)
        return;
    const QString first = testsupport::pdfText(sheets[0]);
    EXPECT_EQ(testsupport::pdfPageCount(sheets[0]), 1);
    for (const char *text : {"ナビ短コード発行依頼書", "ナビ短コード受付デスク", "03-0000-5690", "株式会社サンプル機械",
                             "C12345", "山田太郎"})
        EXPECT_TRUE(first.contains(u8(text))) << text << "\n" << first.toStdString();
    // A long code is broken into lines that are read beside the answer
    // field's prefix "B1-SFA-" (whose last hyphen the reader drops at the
    // line's end).
    const auto codes = [](QString text) { return text.remove(QStringLiteral("B1-SFA")); };
    // Ten occurrences of the prefix on the first sheet mean ten answer lines, one per row.
    EXPECT_EQ(first.count(QStringLiteral("B1-SFA")), 10);
    // Each of the two sheets has "B1-SFA-" in its first answer field, taken from the SFA order
    // codes.
    EXPECT_EQ(firstAnswers, QStringList(2, QStringLiteral("B1-SFA-")));
    EXPECT_TRUE(codes(first).contains(longCode(1)));
    EXPECT_TRUE(codes(first).contains(longCode(10)));
    EXPECT_FALSE(codes(first).contains(longCode(11)));
    const QString second = codes(testsupport::pdfText(sheets[1]));
    EXPECT_TRUE(second.contains(longCode(11)));
    EXPECT_FALSE(second.contains(longCode(10)));
}

INSTANTIATE_TEST_SUITE_P(NaviTanMan, NaviTanPrinting,
                         ::testing::Values(NaviTanPrintCase{"PrinterTakesBoth", 0, 11, 2},
                                           NaviTanPrintCase{"FirstSheetFails", 1, 0, 0},
                                           NaviTanPrintCase{"SecondSheetFails", 2, 10, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(NaviTanManager, ResetAsksWithNoFocusedAndClosesEitherWay)
{
    // The extra section adds one issued code, so the test can check that the reset clears
    // NAVITAN_CODE.
    writeRows({requestRow("1", {}, QStringLiteral("SFA-D1"))}, QStringLiteral("[NAVITAN_CODE]\r\nB1-X-1=/x.nvf\r\n"));
    auto c = open(0);
    const QByteArray before = testsupport::readFile(iniPath());
    ui.queueAnswer(platform::MessageAnswer::No);
    // Answering No still returns true but leaves the file unchanged, and the question is asked
    // with No as the default answer.
    EXPECT_TRUE(c->sbtnResetClick());
    EXPECT_EQ(ui.messages().last().defaultAnswer, platform::MessageAnswer::No);
    EXPECT_EQ(testsupport::readFile(iniPath()), before);

    ui.queueAnswer(platform::MessageAnswer::Yes);
    EXPECT_TRUE(c->sbtnResetClick());
    EXPECT_EQ(lastText(), u8("リセットしました"));
    // After confirming, CNT and SEQ are 0, the issued code is gone and the list is empty.
    EXPECT_EQ(counter("DATA", "CNT"), 0);
    EXPECT_EQ(counter("SETTING", "SEQ"), 0);
    EXPECT_TRUE(issuedPath(QStringLiteral("B1-X-1")).isEmpty());
    EXPECT_TRUE(c->Rows().empty());
}

TEST_F(NaviTanManager, WindowEntersACodeThroughItsDialog)
{
    writeRows({requestRow("2", {}, QStringLiteral("SFA-S45C-D20"))});
    // No AskCode or PrintSheet is set, so the window has to use its own code dialog.
    TNaviTanManContext context;
    context.NaviTanIni = naviTan.get();
    context.Ui = &ui;
    context.Clock = &clock;
    context.Status = statusFolder.status.get();
    TfrmNaviTanMan form(nullptr, std::move(context), &statusFolder.ini);
    form.SetMode(1);
    form.show();
    EXPECT_EQ(form.windowTitle(), u8("ナビ短コードFAX依頼 (各部品へ更新入力)"));
    // In mode 1 the select-all and delete buttons are hidden.
    EXPECT_FALSE(form.sbtnSelAll->isVisible());
    EXPECT_FALSE(form.sbtnDelete->isVisible());
    ASSERT_EQ(form.PartsListView->rowCount(), 1);
    EXPECT_EQ(form.PartsListView->item(0, TfrmNaviTanMan::kEntryColumn)->text(), u8("ここに入力"));

    QString refused;
    // The callback runs on the dialog once it opens. The first OK with 28000001 is refused, since
    // 28 is past the year after 2026. The dialog stays open, so its status text is read and a
    // valid code is entered.
    ui.queueDialogAnswer([&](QDialog &dialog) {
        auto &input = dynamic_cast<TfrmNaviTanInput &>(dialog);
        EXPECT_EQ(input.lbHeader->text(), QStringLiteral("B1-SFA-"));
        input.edtCodeNo->setText(QStringLiteral("28000001"));
        input.btnOK->click(); // refused: still open
        refused = input.lbStatus->text();
        input.edtCodeNo->setText(QStringLiteral("26000001"));
        input.btnOK->click();
    });
    // Emitting cellClicked on the entry column follows the same path as a user's click.
    emit form.PartsListView->cellClicked(0, TfrmNaviTanMan::kEntryColumn);
    EXPECT_EQ(refused, u8("先頭2桁は西暦2桁となります"));
    EXPECT_TRUE(QFileInfo::exists(partFolder + "/B1-SFA-26000001.nvf"));
    EXPECT_EQ(form.PartsListView->item(0, TfrmNaviTanMan::kEntryColumn)->text(), QStringLiteral("B1-SFA-26000001"));
    form.close();
}

} // namespace navitanmantest

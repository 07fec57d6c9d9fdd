// The special-order road: a code outside the standard drawn and sent as a
// request from its request dialog (where Enter in a quantity starts
// nothing), answered at the maker's desk of the stand-in, its answer read
// on the answer page and saved as a part file from the special-estimate
// list, and that file read again into the design tab, on its special order
// code. The dialog, the list's row and the answer page are read as shown;
// the request as the stand-in stored it, every column the program wrote;
// the part file through the program's reader.
#include "main/design/UnitOrun.h"
#include "main/special/UnitKikakugaiInput.h"
#include "main/special/UnitKikakugaiList.h"
#include "platform/AnsiQt.h"
#include "platform/Folders.h"
#include "tests/roads/RoadFixture.h"
#include "tests/support/SeededUsers.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QWebEngineView>

namespace roads {
namespace {

using platform::MessageAnswer;

const QString kSpecialCode = QStringLiteral("SFA-S45C-D20-L1500");
// The catalogue's name of the type SFA (TB_TYPE_INFO.ini).
const QString kShaftName = QStringLiteral("ストレートシャフト 両端止め輪溝");
// The default ranges of SFA-S45C (PARTS_SLIDE_DATA.ini: 1,2,10,50,100).
const QStringList kDefaultRanges{u"1"_qs,  u"1"_qs,  u"2"_qs,  u"9"_qs, u"10"_qs,
                                 u"49"_qs, u"50"_qs, u"99"_qs, u""_qs,  u""_qs};
// What the user types into the request: two lines of notes, a second
// address for the answer.
const QStringList kNotes{QStringLiteral("両端C0.5面取り"), QStringLiteral("焼入れ不要")};
const QString kSecondMail = QStringLiteral("buhin@example.jp");
const QString kPartName = QStringLiteral("特注シャフト");

// The maker's answer: every range its own price, second price, days, note;
// range 3 with a fixed ship day.
struct RangeAnswer {
    int uri, sire, noki;
    QString sday, memo;
};
const RangeAnswer kAnswers[4] = {{12000, 9100, 8, {}, QStringLiteral("単品手配")},
                                 {6400, 4800, 10, {}, QStringLiteral("同一ロット")},
                                 {3150, 2300, 12, QStringLiteral("20270415"), QStringLiteral("分納可")},
                                 {2480, 1700, 15, {}, QStringLiteral("材料一括")}};
const QString kSupplier = QStringLiteral("K777");
const QStringList kMakerMemo{QStringLiteral("焼入れなしで承ります"), QStringLiteral("材料はS45C黒皮")};

class SpecialOrderRoad : public RoadFixture {
protected:
    // Enter in each shown quantity edit of the request dialog: no button of
    // the dialog is pressed by it and the dialog stays.
    static void enterInEachQuantity(TfrmKikakugaiInput &dialog)
    {
        // Collects the text of every button clicked while Enter goes into one edit, and is cleared
        // after each edit, so each report names only what that one key pressed.
        QStringList pressed;
        // Every connection is kept so all can be dropped before returning, because the lambdas
        // hold references to this function's locals and would reach dead stack if a signal fired
        // later.
        QList<QMetaObject::Connection> watches;
        // Every QAbstractButton child is watched, radio buttons and check boxes included, since a
        // press of any of them by Enter counts.
        for (QAbstractButton *b : dialog.findChildren<QAbstractButton *>())
            watches << QObject::connect(b, &QAbstractButton::clicked, [&pressed, b] { pressed << b->text(); });
        bool finished = false;
        // Catches the dialog closing by any route, accepted or rejected.
        watches << QObject::connect(&dialog, &QDialog::finished, [&finished] { finished = true; });
        // Counts the edits actually visited, so the check below fails when none was usable rather
        // than passing with nothing tried.
        int edits = 0;
        QStringList started; // what Enter in which edit pressed
        // Five ranges, each with a minimum and a maximum edit: ten edits at most.
        for (int i = 0; i < 5; ++i)
            for (QLineEdit *edit : {dialog.edtMin[i], dialog.edtMax[i]}) {
                // A hidden or disabled edit cannot take a key from the user, so it is skipped.
                if (!edit->isVisible() || !edit->isEnabled())
                    continue;
                ++edits;
                // Focus comes first so the key arrives through the focused edit, as a user's
                // would.
                edit->setFocus();
                QTest::keyClick(edit, Qt::Key_Return);
                // If Enter in range 2's minimum pressed the execute button, this adds "range 2: "
                // followed by that button's text; line breaks in button texts become spaces so the
                // report stays on one line.
                if (!pressed.isEmpty())
                    started << QStringLiteral("range %1: %2").arg(i + 1).arg(pressed.join(u',').replace(u'\n', u' '));
                pressed.clear();
            }
        EXPECT_GT(edits, 0);
        EXPECT_TRUE(started.isEmpty()) << "Enter in a quantity pressed " << started.join(u"; "_qs).toStdString();
        EXPECT_FALSE(finished) << "Enter in a quantity closed the dialog";
        for (const QMetaObject::Connection &c : watches)
            QObject::disconnect(c);
    }

    // The stand-in's requests of user1 for the code.
    static QStringList requestsOfTheCode()
    {
        // Sorted ascending by UKE_NO, so the caller takes last() as the newest request; only
        // user1's rows with this catalogue code count, and the count before and after a send tells
        // whether exactly one was added.
        QStringList numbers;
        for (const QStringList &row : standIn->makerSideQuery(
                 "SELECT l.UKE_NO FROM BRIXO_ER_LIST l JOIN BRIXO_ER_DETAIL d ON d.UKE_NO = l.UKE_NO "
                 "WHERE d.CATALOGCODE = ?1 AND l.LOGINID = 'user1' ORDER BY l.UKE_NO",
                 {kSpecialCode.toStdString()}))
            numbers << row.value(0);
        return numbers;
    }

    // A control of the dialog by its component name, as the user reads it.
    template <class W> static W *control(QWidget &dialog, const char *name)
    {
        // EXPECT only records the failure and returns null, so callers ASSERT on the result before
        // they use it.
        W *w = dialog.findChild<W *>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Tries a line edit, then a plain-text edit, then a label under that name, and returns the
    // first match's text; a name matching none records a failure and returns empty, so the
    // comparison that follows fails too.
    static QString shown(QWidget &dialog, const char *name)
    {
        if (auto *edit = dialog.findChild<QLineEdit *>(QLatin1String(name)))
            return edit->text();
        if (auto *memo = dialog.findChild<QPlainTextEdit *>(QLatin1String(name)))
            return memo->toPlainText();
        if (auto *label = dialog.findChild<QLabel *>(QLatin1String(name)))
            return label->text();
        ADD_FAILURE() << "no control " << name;
        return {};
    }
    // The ten quantity edits of the request page.
    static QStringList quantities(TfrmKikakugaiInput &dialog)
    {
        // Order is min1, max1, …, min5, max5, the same order as kDefaultRanges, so the two lists
        // compare directly.
        QStringList q;
        for (int i = 0; i < 5; ++i)
            q << dialog.edtMin[i]->text() << dialog.edtMax[i]->text();
        return q;
    }
    // The answer page's five rows: minimum, maximum, price, shipping,
    // supplier, note, each row joined by "|".
    static QStringList answerRows(QWidget &dialog)
    {
        // Rows are numbered from 1; for r = 3 the cells read are edtR3_MIN, edtR3_MAX, edtTanka3,
        // edtNouki3, edtSCD3 and edtBikou3.
        QStringList rows;
        for (int r = 1; r <= 5; ++r) {
            QStringList cells;
            // The pattern is filled in as a QString and turned back into Latin-1 bytes because
            // shown takes a char pointer.
            for (const char *cell : {"edtR%1_MIN", "edtR%1_MAX", "edtTanka%1", "edtNouki%1", "edtSCD%1", "edtBikou%1"})
                cells << shown(dialog, QString::fromLatin1(cell).arg(r).toLatin1().constData());
            rows << cells.join(u'|');
        }
        return rows;
    }
    // The list's row as it shows it: its fourteen columns after the check box.
    static QStringList listRow(const QTableView &list, int row)
    {
        // Column 0, the check box, is skipped, so cell 0 of the result is the status column.
        QStringList cells;
        for (int c = 1; c < list.model()->columnCount(); ++c)
            cells << list.model()->index(row, c).data().toString();
        return cells;
    }
};

// An answer day as the list shows it: none for the zero day, "AM" for
// midnight, "PM" for noon.
QString listedAnswerDay(const QString &day)
{
    // Both an empty day and the fixed zero day the standIn stores before an answer are shown as a
    // blank cell.
    if (day.isEmpty() || day == u"2000/01/01 00:00"_qs)
        return {};
    // A copy, because replace changes the string in place.
    QString text = day;
    // Midnight is checked before noon, and only the first match is replaced: "yyyy/MM/dd 00:00"
    // becomes "yyyy/MM/dd AM"; any other time, such as 14:30, is returned unchanged.
    if (const qsizetype at = text.indexOf(u"00:00"_qs); at >= 0)
        return text.replace(at, 5, u"AM"_qs);
    if (const qsizetype at = text.indexOf(u"12:00"_qs); at >= 0)
        return text.replace(at, 5, u"PM"_qs);
    return text;
}

// The steps are listed in the order they must run, and each later step relies on values an earlier
// one stored in the variables declared here.
TEST_F(SpecialOrderRoad, AnAnsweredRequestIsReadSavedAndOpensOnItsSpecialCode)
{
    const testsupport::SeededUser &user = testsupport::user1();
    // A fixed-width yyMMddHHmmss string, so stamps compare as text in time order digit by digit;
    // the request time and the saved part's stamps are bounded by it.
    const QString started = today(QStringLiteral("yyMMddHHmmss"));
    TfrmOrun *design = nullptr;
    TfrmKikakugaiList *list = nullptr;
    QTableView *requests = nullptr; // the list's rows
    // drawing holds the request's PDF as uppercase hex, two characters per byte, so its length
    // halved is the byte count expected for BlobLength and Blob.
    QString number, queNo, key, sinacd, saved, drawing; // drawing: the request's PDF as hex
    QStringList listed;                                  // the request's row before the answer
    walk({
        {"the code outside the standard", [&] { ASSERT_TRUE(design = designCode(kSpecialCode)); }},
        {"図面作成", [&] { makeDrawing(*design); }},
        {"特注見積: the login, the request as set up, notes and a second address, Enter in each quantity, then "
         "見積依頼実行(ｵﾝﾗｲﾝ)",
         [&] {
             // Snapshot taken before sending, so the wait below counts exactly one new request.
             const QStringList before = requestsOfTheCode();
             // Both answers are queued before 特注見積 is clicked, since that click opens the login
             // dialog and then the request dialog.
             ui.queueDialogAnswer(loginDialogAnswer());
             ui.queueDialogAnswer([&](QDialog &dialog) {
                 // qobject_cast gives null for any other dialog; the ASSERT then returns from this
                 // lambda only.
                 auto *request = qobject_cast<TfrmKikakugaiInput *>(&dialog);
                 ASSERT_TRUE(request) << dialog.metaObject()->className();
                 EXPECT_EQ(request->windowTitle(), QStringLiteral("ブリクソ特注見積依頼　【見積依頼入力】　手順①～④"));
                 // The part and the catalogue's default ranges of its type;
                 // online, as the connection allows.
                 EXPECT_EQ(shown(dialog, "edtCatalogCode"), kSpecialCode);
                 EXPECT_EQ(shown(dialog, "edtSinaNM"), kShaftName);
                 // The type's defaults 1, 2, 10, 50, 100 become ranges 1–1, 2–9, 10–49 and 50–99,
                 // each maximum being the next start minus one, and the fifth pair is left empty.
                 EXPECT_EQ(quantities(*request), kDefaultRanges);
                 EXPECT_EQ(shown(dialog, "lbRanges"),
                           QStringLiteral("見積数量範囲は、4レンジ以上を指定してください（半角数字）"));
                 EXPECT_TRUE(request->rbtnOnline->isChecked());
                 EXPECT_FALSE(request->rbtnFax->isChecked());
                 EXPECT_EQ(request->btnExecute->text(), QStringLiteral("見積依頼実行(ｵﾝﾗｲﾝ)"));
                 EXPECT_EQ(shown(dialog, "lbMailAdd"), QStringLiteral("登録メールアドレス（") + user.email +
                                                           QStringLiteral("）以外にも見積回答連絡を送付する"));
                 // queNo is kept because, before an answer key exists, it is the only value that
                 // finds the request's row in the list.
                 queNo = shown(dialog, "etdQueNo");
                 EXPECT_TRUE(QRegularExpression(u"^[0-9A-F]{8}$"_qs).match(queNo).hasMatch()) << queNo.toStdString();

                 request->memTokki->setFocus();
                 typeText(request->memTokki, kNotes[0]);
                 // Return between the two texts makes the notes two lines.
                 QTest::keyClick(request->memTokki, Qt::Key_Return);
                 typeText(request->memTokki, kNotes[1]);
                 // The notes' length as the request carries them, a line
                 // break as one byte.
                 EXPECT_EQ(shown(dialog, "lbKeta"),
                           QStringLiteral("%1 桁").arg(platform::ansi::ansiLength(kNotes.join(u'\x01'))));
                 auto *second = control<QCheckBox>(dialog, "cbxMailAdd");
                 ASSERT_TRUE(second);
                 // Ticking cbxMailAdd is what enables edtMailAdd, which is asserted next.
                 QTest::mouseClick(second, Qt::LeftButton);
                 auto *mail = control<QLineEdit>(dialog, "edtMailAdd");
                 ASSERT_TRUE(mail && mail->isEnabled());
                 mail->setFocus();
                 typeText(mail, kSecondMail);

                 // Done after everything is typed, so a request wrongly started by Enter would
                 // already carry its full content.
                 enterInEachQuantity(*request);
                 request->rbtnOnline->click();
                 // The confirmation is answered Ok and the completion message follows; both are
                 // expected before the execute click that shows them.
                 ui.expectBox(QStringLiteral("見積依頼実行(ｵﾝﾗｲﾝ)を行います。よろしいですか？"), MessageAnswer::Ok);
                 ui.expectBox(QStringLiteral("見積依頼実行(ｵﾝﾗｲﾝ)を送信完了しました。\r\n見積回答は翌営業日となります。"
                                             "\r\n\r\n◆ブリクソ特注営業日\r\n月曜～金曜 （祝日除く） 9：00 ～ 18：00"));
                 request->btnExecute->click();
             });
             clickButton(*design, QStringLiteral("特注見積"));
             // On failure, the messages and dialogs shown so far are printed.
             ASSERT_TRUE(testsupport::waitUntil([&] { return requestsOfTheCode().size() == before.size() + 1; }))
                 << messagesText().toStdString() << "\n" << dialogsText().toStdString();
             // e.g. the pattern accepts the current yyMM, a hyphen and four or more digits.
             number = requestsOfTheCode().last();
             EXPECT_TRUE(QRegularExpression(u"^"_qs + today(u"yyMM"_qs) + u"-[0-9]{4,}$"_qs).match(number).hasMatch())
                 << number.toStdString();
         }},
        {"the request as the stand-in stored it",
         [&] {
             const std::string n = number.toStdString();
             const QList<QStringList> head = standIn->makerSideQuery(
                 "SELECT IFNULL(ERKANRI_KEY, ''), QUENO, VER, BRIXO_VER, STATUS, to_char(IRAI_DAY, 'YYMMDDHH24MISS'), "
                 "IFNULL(to_char(ANS_DAY, 'YYYY/MM/DD HH24:MI'), ''), to_char(REQANS_DAY, 'YYYY/MM/DD HH24:MI:SS'), "
                 "TIMELIMIT, IS_NOUKI, to_char(NOUKI, 'YYYY/MM/DD'), CST_CD, IFNULL(MC, ''), TOKUCD, TOKUNM, BUSHO, "
                 "IFNULL(YAKU, ''), TANTOUCD, TANTOUNM, LOGINID, TEL, FAX, EMAIL, BAITAI_KBN, IFNULL(SERVICEID, ''), "
                 "FAXFLG, IFNULL(EMAIL2, ''), BATFLG, DELFLG FROM BRIXO_ER_LIST WHERE UKE_NO = ?1",
                 {n});
             ASSERT_EQ(head.size(), 1);
             const QStringList &h = head.front();
             // IRAI_DAY in the same 12-digit form as started, so the request time must lie between
             // the start of the test and now.
             EXPECT_TRUE(h[5] >= started && h[5] <= today(QStringLiteral("yyMMddHHmmss"))) << h[5].toStdString();
             // ERKANRI_KEY stays empty until the maker answers; then come QUENO, VER 0, BRIXO_VER
             // and STATUS 1.
             EXPECT_EQ(h.mid(0, 5), (QStringList{"", queNo, u"0"_qs, u"2000"_qs, u"1"_qs}));
             // From ANS_DAY on: no answer day yet, the zero requested-answer day, and then the
             // user's codes and contact data, with the second address stored as EMAIL2.
             EXPECT_EQ(h.mid(6), (QStringList{"", u"2000/01/01 00:00:00"_qs, u"0"_qs, u"0"_qs, u"2000/01/01"_qs,
                                              user.userCode, "", user.customerCode, user.company, user.department, "",
                                              user.userCode, user.person, user.login, user.tel, user.fax, user.email,
                                              u"1"_qs, "", u"0"_qs, kSecondMail, u"0"_qs, u"0"_qs}));

             const QList<QStringList> detail = standIn->makerSideQuery(
                 "SELECT IFNULL(IRAI_MTD, ''), IFNULL(SINACD, ''), CATALOGCODE, SINANM, IFNULL(SIIRECD, ''), "
                 "R1_MIN, R1_MAX, R2_MIN, R2_MAX, R3_MIN, R3_MAX, R4_MIN, R4_MAX, R5_MIN, R5_MAX, BIKOU, "
                 "IFNULL(NVR_MEMO, ''), IFNULL(USER_MEMO, ''), USER_PDF, DRAW_KIND, MUKOU, DRAW_ATTRIBUTE, "
                 "DEF_RANGE_CNT, DELFLG, DRAWNM, hex(DRAWDATA) FROM BRIXO_ER_DETAIL WHERE UKE_NO = ?1",
                 {n});
             ASSERT_EQ(detail.size(), 1);
             const QStringList &d = detail.front();
             // The fifth range, left empty in the dialog, is stored with bounds 0 and 0.
             QStringList bounds = kDefaultRanges;
             bounds.replace(8, u"0"_qs);
             bounds.replace(9, u"0"_qs);
             // The title goes out empty: nine fields, the quantity 0.
             const QString emptyTitle = QStringLiteral("\x01\x01\x01\x01\x01\x01" "0\x01\x01");
             // The 24 leading columns are 5 item fields, the 10 bounds, then 9 more; the two note
             // lines are stored in BIKOU joined by \x01, and DEF_RANGE_CNT is 4.
             EXPECT_EQ(d.mid(0, 24), (QStringList{"", "", kSpecialCode, kShaftName, ""} + bounds +
                                      QStringList{kNotes.join(u'\x01'), "", "", u"0"_qs, u"2"_qs, u"0"_qs, emptyTitle,
                                                  u"4"_qs, u"0"_qs}));
             // The drawing made for the request, uploaded as it was made; the
             // server learns its file's name, not the user's folders.
             EXPECT_EQ(d[24], QStringLiteral("QEX_") + kSpecialCode + QStringLiteral(".pdf"));
             // Kept to compare with the Blob of the part file saved later.
             drawing = d[25];
             // A PDF file begins with the bytes "%PDF", so the hex must begin with their hex.
             EXPECT_TRUE(drawing.startsWith(QString::fromLatin1(QByteArray("%PDF").toHex().toUpper())));
             // The drawing program works in the user's own folder.
             QStringList made;
             // The per-user folder is searched recursively for files named as DRAWNM; exactly one
             // must be found, so the upload can be compared with that file's bytes.
             for (QDirIterator it(platform::folders::perUserFolder(platform::Product::BrixoW), {d[24]}, QDir::Files,
                                  QDirIterator::Subdirectories);
                  it.hasNext();)
                 made << it.next();
             ASSERT_EQ(made.size(), 1) << made.join(u' ').toStdString();
             EXPECT_EQ(drawing, QString::fromLatin1(testsupport::readFile(made.front()).toHex().toUpper()));

             // A new request has one revision row, dated today in yyyyMMdd.
             EXPECT_EQ(standIn->makerSideQuery(
                           "SELECT LOGINID, VER, REVISION, KOUSINDAY FROM BRIXO_ER_REV WHERE UKE_NO = ?1 ORDER BY SEQ",
                           {n}),
                       (QList<QStringList>{
                           {user.login, u"0"_qs, QStringLiteral("新規見積依頼"), today(QStringLiteral("yyyyMMdd"))}}));
         }},
        {"the list after the send: the new request selected",
         [&] {
             // After the send, the active tab must be the special-estimate list.
             ASSERT_TRUE(list = activeTab<TfrmKikakugaiList>()) << messagesText().toStdString();
             ASSERT_TRUE(requests = list->findChild<QTableView *>(QStringLiteral("lvERList")));
             // The request day is read back in the list's format, so the expectation uses the
             // exact stored minute.
             const QString requested =
                 standIn->makerSideQuery("SELECT to_char(IRAI_DAY, 'YYYY/MM/DD HH24:MI') FROM BRIXO_ER_LIST "
                                         "WHERE UKE_NO = ?1",
                                         {number.toStdString()})
                     .value(0)
                     .value(0);
             // Fourteen columns: status, code, name, request day, blank key, answer day and part
             // code, the ranges text, the notes joined by a space, a blank, queNo and the user's
             // company, department and person.
             listed = QStringList{QStringLiteral("依頼中"),
                                  kSpecialCode,
                                  kShaftName,
                                  requested,
                                  "",
                                  "",
                                  "",
                                  QStringLiteral("1, 2～9, 10～49, 50～99"),
                                  kNotes.join(u' '),
                                  "",
                                  queNo,
                                  user.company,
                                  user.department,
                                  user.person};
             int row = -1;
             ASSERT_TRUE(testsupport::waitUntil([&] {
                 // Searched by queNo because the key column is still blank before the answer.
                 row = partRow(*requests, queNo);
                 return row >= 0;
             })) << listText(*requests).toStdString();
             EXPECT_EQ(listRow(*requests, row), listed);
             EXPECT_TRUE(requests->selectionModel()->isRowSelected(row, {})) << listText(*requests).toStdString();
         }},
        {"the maker's desk: under estimate, every range priced, registered",
         [&] {
             const std::string n = number.toStdString();
             std::string out;
             // adminCommand returns 0 on success; its output is printed on failure.
             ASSERT_EQ(standIn->adminCommand({"status", n, "2"}, &out), 0) << out;
             std::vector<std::string> answer{"answer", n, "MUKOU=0", "SIIRECD=" + kSupplier.toStdString(),
                                             "NVR_MEMO=" + kMakerMemo.join(u'\n').toStdString()};
             for (int r = 0; r < 4; ++r) {
                 const RangeAnswer &a = kAnswers[r];
                 // e.g. r = 2 gives the prefix "R3_".
                 const std::string p = "R" + std::to_string(r + 1) + "_";
                 answer.insert(answer.end(),
                               {p + "URI=" + std::to_string(a.uri), p + "SIRE=" + std::to_string(a.sire),
                                p + "NOKI=" + std::to_string(a.noki), p + "MEMO=" + a.memo.toStdString()});
                 // Only the third range carries SDAY, so it alone shows a ship day instead of
                 // working days.
                 if (!a.sday.isEmpty())
                     answer.push_back(p + "SDAY=" + a.sday.toStdString());
             }
             ASSERT_EQ(standIn->adminCommand(answer, &out), 0) << out;
             ASSERT_EQ(standIn->adminCommand({"status", n, "6"}, &out), 0) << out;
             // Reads the key and part code the answer produced, from the detail row not marked
             // deleted.
             const QStringList row = standIn->makerSideQuery(
                                                 "SELECT l.ERKANRI_KEY, d.SINACD FROM BRIXO_ER_LIST l JOIN "
                                                 "BRIXO_ER_DETAIL d ON d.UKE_NO = l.UKE_NO AND d.DELFLG = '0' "
                                                 "WHERE l.UKE_NO = ?1",
                                                 {n})
                                         .value(0);
             key = row.value(0);
             sinacd = row.value(1);
             ASSERT_FALSE(key.isEmpty());
             ASSERT_TRUE(sinacd.startsWith(u"T1-SFA-"_qs)) << sinacd.toStdString();
         }},
        {"表示更新: the row answered",
         [&] {
             // The refresh is needed for the list to show the answer.
             clickButton(*list, QStringLiteral("sbtnKensaku"));
             int row = -1;
             ASSERT_TRUE(testsupport::waitUntil([&] {
                 // Now searched by key, which the answered row shows.
                 row = partRow(*requests, key);
                 return row >= 0;
             })) << listText(*requests).toStdString();
             const QString answered = standIn->makerSideQuery("SELECT to_char(ANS_DAY, 'YYYY/MM/DD HH24:MI') FROM "
                                                              "BRIXO_ER_LIST WHERE UKE_NO = ?1",
                                                              {number.toStdString()})
                                          .value(0)
                                          .value(0);
             // The answered row differs from the sent one only in status, key, answer day and part
             // code.
             QStringList expected = listed;
             expected[0] = QStringLiteral("回答済");
             expected[4] = key;
             expected[5] = listedAnswerDay(answered);
             expected[6] = sinacd;
             EXPECT_EQ(listRow(*requests, row), expected);
         }},
        {"見積結果確認: the answer page",
         [&] {
             const int row = partRow(*requests, key);
             // A click in column 1 selects the row, so the later 見積結果確認 acts on it.
             const QRect rect = requests->visualRect(requests->model()->index(row, 1));
             QTest::mouseClick(requests->viewport(), Qt::LeftButton, {}, rect.center());
             // Answers are queued before 見積結果確認 is clicked below, because that click opens the
             // answer page, the name dialog and the file dialog.
             ui.queueDialogAnswer([&](QDialog &dialog) {
                 auto *answer = qobject_cast<TfrmKikakugaiInput *>(&dialog);
                 ASSERT_TRUE(answer) << dialog.metaObject()->className();
                 EXPECT_EQ(dialog.windowTitle(),
                           QStringLiteral("ブリクソ特注見積依頼　【見積回答／部品登録】　手順①～②"));
                 EXPECT_EQ(shown(dialog, "edtCatalogCode"), kSpecialCode);
                 EXPECT_EQ(shown(dialog, "edtSinaNM"), kShaftName);
                 const QString answered =
                     standIn->makerSideQuery("SELECT to_char(ANS_DAY, 'YYYY/MM/DD') FROM BRIXO_ER_LIST "
                                             "WHERE UKE_NO = ?1",
                                             {number.toStdString()})
                         .value(0)
                         .value(0);
                 EXPECT_EQ((QStringList{shown(dialog, "lbKanriKey"), shown(dialog, "lbHakkouday"),
                                        shown(dialog, "lbYukouKigen"), shown(dialog, "lbKaitou"),
                                        shown(dialog, "lbBikou"), shown(dialog, "edtKGCD"),
                                        shown(dialog, "memNvrAns")}),
                           (QStringList{key, answered, QStringLiteral("2015年3月31日"), QStringLiteral("回答"),
                                        QStringLiteral("備考："), sinacd, kMakerMemo.join(u'\n')}));
                 QStringList rows;
                 for (int r = 0; r < 4; ++r) {
                     const RangeAnswer &a = kAnswers[r];
                     rows << QStringList{kDefaultRanges[2 * r],
                                         kDefaultRanges[2 * r + 1],
                                         QString::number(a.uri),
                                         a.sday.isEmpty() ? QStringLiteral("実働%1日目出荷").arg(a.noki)
                                                          : a.sday + QStringLiteral(" 出荷日指定"),
                                         kSupplier,
                                         a.memo}
                                 .join(u'|');
                 }
                 // The fifth range, never asked for: no bounds, its price 0.
                 rows << u"||0|||"_qs;
                 EXPECT_EQ(answerRows(dialog), rows);
                 // Both radio buttons start unchecked; the save-as-part button is pressed before
                 // 見積結果保存.
                 EXPECT_TRUE(control<QWidget>(dialog, "gboxAns2")->isVisible());
                 EXPECT_FALSE(control<QRadioButton>(dialog, "rbtnHenkou")->isChecked());
                 EXPECT_FALSE(control<QRadioButton>(dialog, "rbtnPartsSave")->isChecked());
                 clickButton(dialog, QStringLiteral("見積結果をファイルとして部品保存する"));
                 clickButton(dialog, QStringLiteral("見積結果保存"));
             });
             ui.queueDialogAnswer([&](QDialog &name) {
                 EXPECT_EQ(name.windowTitle(), QStringLiteral("部品名称登録保存"));
                 auto *code = name.findChild<QLineEdit *>(QStringLiteral("edtSinacd"));
                 ASSERT_TRUE(code);
                 // The name dialog comes prefilled with the part code the maker gave.
                 EXPECT_EQ(code->text(), sinacd);
                 auto *edit = name.findChild<QLineEdit *>(QStringLiteral("edtSinaName"));
                 ASSERT_TRUE(edit);
                 typeText(edit, kPartName);
                 clickButton(name, QStringLiteral("部品保存"));
             });
             Proposed proposed;
             // The test keeps the name and folder the file dialog proposes; the checks below show
             // the file lands exactly there.
             ui.queueDialogAnswer(fileDialogAnswer(QString(), &proposed));
             ui.expectBox(QStringLiteral("部品保存しました。処理が完了したので、見積依頼一覧から削除しました。"));
             clickButton(*list, QStringLiteral("見積結果確認"));
             ASSERT_FALSE(proposed.name.isEmpty()) << messagesText().toStdString() << "\n"
                                                    << dialogsText().toStdString();
             // The file is named by the part code with ".nvf", in the parts folder.
             EXPECT_EQ(proposed.name, sinacd + QStringLiteral(".nvf"));
             EXPECT_EQ(QDir::cleanPath(proposed.folder), QDir::cleanPath(partsFolder()));
             saved = proposed.folder + u'/' + proposed.name;
             ASSERT_TRUE(QFileInfo(saved).isFile()) << saved.toStdString() << "\n" << messagesText().toStdString();
         }},
        {"the list after the save: the request gone, the stand-in's row saved",
         [&] {
             // The row disappears after the save, as the message box says.
             ASSERT_TRUE(testsupport::waitUntil([&] { return partRow(*requests, key) < 0; }))
                 << listText(*requests).toStdString();
             // The save changes the status only: no revision, the maker's
             // batch flag as it was.
             EXPECT_EQ(standIn->makerSideQuery("SELECT STATUS, BATFLG, DELFLG, VER FROM BRIXO_ER_LIST WHERE UKE_NO = ?1",
                                               {number.toStdString()}),
                       (QList<QStringList>{{u"A"_qs, u"1"_qs, u"0"_qs, u"0"_qs}}));
             EXPECT_EQ(standIn->makerSideQuery("SELECT REVISION FROM BRIXO_ER_REV WHERE UKE_NO = ?1 ORDER BY SEQ",
                                               {number.toStdString()}),
                       (QList<QStringList>{{QStringLiteral("新規見積依頼")}}));
         }},
        {"the saved part: every field the answer gave",
         [&] {
             const brixo::TOrunFILE image = readPartFile(saved);
             ASSERT_EQ(image.Parts.size(), 1u);
             const brixo::TOrunParts &part = image.Parts.front();
             // Both stamps lie within the run, in the same 12-digit form as started.
             const QString finished = today(QStringLiteral("yyMMddHHmmss"));
             const QString stamp = part.CreatedStamp.text();
             EXPECT_TRUE(stamp >= started && stamp <= finished) << stamp.toStdString();
             // The order is the order partFields gives, so the whole list is compared at once.
             QStringList expected{u"SysVersionNo=2000"_qs,
                                  u"IDX=1"_qs,
                                  u"ERNO="_qs + key,
                                  u"navicode=SFA"_qs,
                                  u"NaviTanCode="_qs,
                                  u"sinacd="_qs + sinacd,
                                  u"catalogcd="_qs + kSpecialCode,
                                  u"partsname="_qs + kShaftName,
                                  u"page="_qs,
                                  u"USER_SINACD="_qs + sinacd,
                                  u"USER_SINANM="_qs + kPartName,
                                  u"COMPANY_NAME="_qs,
                                  u"DRAFTING="_qs,
                                  u"DESIGN="_qs,
                                  u"DRAWING_CHECK="_qs,
                                  u"AMOUNT=0"_qs,
                                  u"DRAW_PART_NO="_qs,
                                  u"MEMO="_qs};
             // Each tier reads min, max, price, second price, days, 0, supplier and note; e.g. r =
             // 0 gives "PriceTiers1=1,1,12000,9100,8,0,K777,単品手配". The fixed ship day does not
             // appear in the tier.
             for (int r = 0; r < 4; ++r)
                 expected << QStringLiteral("PriceTiers%1=%2,%3,%4,%5,%6,0,%7,%8")
                                 .arg(r + 1)
                                 .arg(kDefaultRanges[2 * r], kDefaultRanges[2 * r + 1])
                                 .arg(kAnswers[r].uri)
                                 .arg(kAnswers[r].sire)
                                 .arg(kAnswers[r].noki)
                                 .arg(kSupplier, kAnswers[r].memo);
             // The unanswered fifth tier is all zeros yet still carries the supplier.
             expected << u"PriceTiers5=0,0,0,0,0,0,"_qs + kSupplier + u','
                      << u"ERRMES="_qs << u"DesignCode="_qs << u"CreatedStamp="_qs + stamp << u"UpdatedStamp="_qs + stamp
                      << u"Kapa1Flag=0"_qs << u"mode=0"_qs << u"checkstatus=4"_qs << u"BlobKind=3"_qs << u"STOK_V3="_qs
                      << QStringLiteral("BlobLength=%1").arg(drawing.size() / 2) << u"inputparts="_qs
                      << u"stackpanel="_qs << u"position="_qs << u"weight=0"_qs << u"NBK_FLG="_qs
                      << QStringLiteral("Blob=%1").arg(drawing.size() / 2);
             EXPECT_EQ(partFields(part), expected);
             // The drawing the maker holds, whole.
             const QByteArray blob(reinterpret_cast<const char *>(part.Blob.data()), qsizetype(part.Blob.size()));
             // The saved blob matches the PDF uploaded with the request, byte for byte.
             EXPECT_EQ(QString::fromLatin1(blob.toHex().toUpper()), drawing);
         }},
        {"部品読込 on the design tab: the saved part",
         [&] {
             activateTab(design);
             // Reading a part discards the current design, so the confirmation is answered Yes.
             ui.expectBox(QStringLiteral("設計途中のデータは破棄されます。部品を読込みますか？"), MessageAnswer::Yes);
             ui.queueDialogAnswer(fileDialogAnswer(saved));
             clickButton(*design, QStringLiteral("sbtnReadParts"));
             // Waits until loading ends and the tab's file path is the saved file.
             ASSERT_TRUE(testsupport::waitUntil([&] { return !design->Busy() && design->FilePath() == saved; }))
                 << messagesText().toStdString() << "\n" << dialogsText().toStdString();
             EXPECT_EQ(partFields(design->Controller().CurrentPart), partFields(readPartFile(saved).Parts.at(0)));
             QStringList title;
             // USER_SINANM and USER_SINACD come back in the first two title edits; the other title
             // edits are blank, edtSuryo included, although the file holds AMOUNT=0.
             for (QLineEdit *e : design->TitleEdits())
                 title << e->objectName() + u'=' + e->text();
             EXPECT_EQ(title, (QStringList{u"edtUSinanm="_qs + kPartName, u"edtUSinacd="_qs + sinacd, u"edtBuban="_qs,
                                           u"edtSuryo="_qs, u"edtCompany="_qs, u"edtKenzu="_qs, u"edtSekkei="_qs,
                                           u"edtSeizu="_qs, u"memBikou="_qs}));
             // No short code to show.
             const auto *shortCode = design->findChild<QLineEdit *>(QStringLiteral("edtNaviTanCode"));
             ASSERT_TRUE(shortCode);
             // NaviTanCode is empty in the file, so the short-code edit stays hidden.
             EXPECT_FALSE(shortCode->isVisible());
             // The page's state holds the catalogue code, not the maker's part code.
             EXPECT_TRUE(pageShows(*design->OrunBrowser, QStringLiteral("Orun.state.sinacd"), kSpecialCode))
                 << evaluate(*design->OrunBrowser, QStringLiteral("Orun.state.sinacd")).toStdString();
         }},
    });
}

} // namespace
} // namespace roads

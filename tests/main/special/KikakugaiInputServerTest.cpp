// The special-order road against the stand-in server with the real list:
// a request sent online, answered by the maker's staff command, shown on
// the answer page and saved as a part file; a re-estimate that keeps a
// longer stored note; a discard.
#include "tests/main/special/KikakugaiInputFixture.h"

#include "platform/AnsiQt.h"
#include "shared/records/BrixoNVF.h"
#include "shared/sql/RemdbSql.h"
#include "tests/support/MakerStandIn.h"

namespace kikakugaitest {
namespace {

using platform::MessageAnswer;

// The list's request dialog: the controller without a form, driven by the
// test's script while the list waits for it.
class ScriptedInputDialog : public IKikakugaiDialog, public TKikakugaiInputView {
public:
    // Called on each Run, so every dialog gets a fresh controller context.
    std::function<TKikakugaiInputContext()> context;
    std::function<void(TKikakugaiInputController &)> script;
    // Set only by CloseDialog and reset at each Run; if the script never closes the dialog, Run
    // returns false.
    std::optional<bool> closed;

    // Replays the form's order of set-up: FormCreate, SetMode, the call's records, FormShow, then
    // one EditTimerTick in place of the set-up timer, so that the script's edits count as changes.
    bool Run(const TKikakugaiDialogCall &call) override
    {
        closed.reset();
        TKikakugaiInputController c(context(), *this);
        c.FormCreate();
        c.SetMode(static_cast<TInputMode>(call.Mode));
        c.Customer = call.Customer;
        c.Request = call.Request;
        c.Part = call.Part;
        c.List = call.List;
        c.FormShow();
        c.EditTimerTick();
        if (script)
            script(c);
        return closed.value_or(false);
    }
    // No widgets stand behind the controller, so the view's calls do nothing.
    void Refresh() override {}
    void CloseDialog(bool accepted) override { closed = accepted; }
    void FocusComment() override {}
    void FocusClose() override {}
    void PrintScreen() override {}
};

class KikakugaiInputRoad : public ListFixture {
protected:
    KikakugaiInputRoad() : pdf(root + QStringLiteral("/special.pdf"))
    {
        session.open(standIn.sessionSettings());
        QFile f(pdf);
        if (f.open(QIODevice::WriteOnly))
            f.write("%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n");
        drawing.pdf = pdf;
        QDir().mkpath(root + QStringLiteral("/program/brixodb"));
        QFile::copy(QDir(QString::fromUtf8(samplecatalogue::kBuiltDir)).filePath(QStringLiteral("PARTS_SLIDE_DATA.ini")),
                    root + QStringLiteral("/program/brixodb/PARTS_SLIDE_DATA.ini"));
        inputDialog.context = [this] {
            TKikakugaiInputContext c;
            c.Ui = &ui;
            c.Sql = &session;
            // The internet check always passes and the user is never an administrator, so the
            // list's administrator boxes stay out of these runs.
            c.CheckInternet = [] { return true; };
            c.IsAdmin = [] { return false; };
            c.ProgramFolder = root + QStringLiteral("/program");
            c.UserFolder = root + QStringLiteral("/user");
            // Each call makes a new FakeDrawing over the fixture's drawing record, which holds the
            // PDF written above.
            c.NewDrawingDriver = [this]() -> std::unique_ptr<IQexDriver> {
                return std::make_unique<FakeDrawing>(drawing);
            };
            // Opening a document always reports success and opens nothing.
            c.OpenDocument = [](const QString &) { return platform::StartResult{true, QString(), 1}; };
            return c;
        };
    }
    ~KikakugaiInputRoad() override { session.close(); }

    // The list shares the live session with the dialog and runs the scripted dialog in place of
    // the form.
    TKikakugaiListContext context() override
    {
        TKikakugaiListContext c = ListFixture::context();
        c.Sql = &session;
        c.Clock = nullptr;
        c.Dialog = &inputDialog;
        return c;
    }

    // Reads one field of the first row, so with ORDER BY SEQ DESC it gives the newest revision; no
    // result set or no row gives an empty text instead of failing.
    QString serverValue(const QString &statement, const QString &field)
    {
        const std::vector<TSqlRecordSet> sets = session.execute({statement}, {{field}});
        return sets.empty() || sets[0].Rows.isEmpty() ? QString() : sets[0].value(0, field);
    }

    // A new request sent online from the list; its inquiry number.
    QString sendNewRequest()
    {
        // The login answer is queued before FormActivate.
        account.answers.push_back(loggedIn());
        list().FormActivate();
        brixo::TOrunParts part;
        ctrl->TakeRequest(QStringLiteral("SFA-S45C-D20-L1500"), QStringLiteral("シャフト 特注"), &part);
        // The script queues Ok for the confirmation and sends at once.
        inputDialog.script = [this](TKikakugaiInputController &c) {
            ui.queueAnswer(MessageAnswer::Ok);
            c.btnExecuteClick();
        };
        ctrl->DialogMode = TKikakugaiDialogMode::NewRequest;
        ctrl->OpenRequestDialog();
        const kikakugai::TListRow *row = ctrl->SelectedRow();
        // An empty number means no row was selected; the callers assert on it and print the
        // messages shown.
        return row ? row->UKE_NO : QString();
    }

    int indexOf(const QString &number) const
    {
        for (int i = 0; i < int(ctrl->Rows().size()); ++i)
            if (ctrl->Rows()[std::size_t(i)].UKE_NO == number)
                return i;
        // -1 when the number is not listed.
        return -1;
    }

    // The maker's answer: prices for two ranges, then the registration.
    void answerAndRegister(const QString &number)
    {
        const std::string n = number.toStdString();
        std::string out;
        ASSERT_EQ(standIn.adminCommand({"status", n, "2"}, &out), 0) << out;
        // MUKOU=0 marks the part as makeable; the prices, working days and supplier of ranges 1
        // and 2 are what the answer page shows later (12000, 8 days, K101).
        ASSERT_EQ(standIn.adminCommand({"answer", n, "MUKOU=0", "R1_URI=12000", "R1_NOKI=8", "R2_URI=9800",
                                        "R2_NOKI=10", "SIIRECD=K101"},
                                       &out),
                  0)
            << out;
        // Status 6 is the answered state that the tests check on the list before opening the
        // answer page.
        ASSERT_EQ(standIn.adminCommand({"status", n, "6"}, &out), 0) << out;
    }

    testsupport::MakerStandIn standIn;
    TRemdbSql session;
    const QString pdf;
    ScriptedInputDialog inputDialog;
};

TEST_F(KikakugaiInputRoad, ASentRequestIsListedWithItsDrawingAndHistoryThenAnsweredAndSaved)
{
    const QString number = sendNewRequest();
    ASSERT_FALSE(number.isEmpty()) << messageTexts().join(" | ").toStdString();
    // The inquiry number starts with the current year and month.
    EXPECT_TRUE(number.startsWith(QDate::currentDate().toString("yyMM-")));
    const QString q = "'" + number + "'";
    EXPECT_EQ(serverValue("SELECT STATUS FROM BRIXO_ER_LIST WHERE UKE_NO = " + q, "STATUS"), "1");
    const kikakugai::TListRow row = *ctrl->SelectedRow();
    EXPECT_EQ(row.STATUS, "1");
    EXPECT_EQ(row.Ranges, "1, 2～9, 10～49, 50～99");
    EXPECT_EQ(serverValue("SELECT DRAWNM FROM BRIXO_ER_DETAIL WHERE UKE_NO = " + q, "DRAWNM"), "special.pdf");
    const QString downloaded = root + "/downloaded.pdf";
    // The drawing comes back from the server byte for byte.
    ASSERT_TRUE(ctrl->DownloadDrawing(row.SEQ, downloaded));
    EXPECT_EQ(testsupport::readFile(downloaded), testsupport::readFile(pdf));
    EXPECT_EQ(serverValue("SELECT REVISION FROM BRIXO_ER_REV WHERE UKE_NO = " + q, "REVISION"), "新規見積依頼");

    answerAndRegister(number);
    // The status changed on the server side, so the list is searched again and the row selected
    // anew before the answer page opens.
    ctrl->sbtnKensakuClick();
    ctrl->lvERListSelectItem(indexOf(number));
    ASSERT_EQ(ctrl->SelectedRow()->STATUS, "6");
    view.partName = QStringLiteral("客先の特注シャフト");
    // The saved part file goes here; its folder is made on the next line.
    files.save = root + "/parts/special.nvf";
    QDir().mkpath(root + "/parts");
    QString orderCode, tanka, history;
    // Reads the answer page as set up, then chooses saving as a part and saves.
    inputDialog.script = [&](TKikakugaiInputController &c) {
        orderCode = c.Controls.edtKGCD.Text;
        tanka = c.Controls.AnsRows[0].Tanka.Text;
        history = c.Controls.memRev.Text;
        EXPECT_EQ(c.Controls.AnsRows[0].Nouki.Text, "実働8日目出荷");
        EXPECT_EQ(c.Controls.AnsRows[1].Scd.Text, "K101");
        c.rbtnChoiceClick(kikakugai::TAnswerChoice::PartsSave);
        c.btnPartsSaveClick();
    };
    ctrl->sbtnERAnsClick();
    EXPECT_TRUE(orderCode.startsWith("T1-")) << orderCode.toStdString();
    EXPECT_EQ(tanka, "12000");
    EXPECT_TRUE(history.contains("> 新規見積依頼")) << history.toStdString();
    EXPECT_EQ(inputDialog.closed, std::optional<bool>(true)) << messageTexts().join(" | ").toStdString();
    // Saving as a part moves the request to status "A".
    EXPECT_EQ(serverValue("SELECT STATUS FROM BRIXO_ER_LIST WHERE UKE_NO = " + q, "STATUS"), "A");

    brixo::TOrunFILE image;
    // The saved file holds one part with the order code, status '4', the answered prices and
    // ranges, and the drawing bytes.
    ASSERT_EQ(brixo::decodeNvf(testsupport::readFile(files.save), image), brixo::kPartFileRead);
    ASSERT_EQ(image.Parts.size(), 1u);
    const brixo::TOrunParts &p = image.Parts[0];
    EXPECT_EQ(p.sinacd.text(), orderCode);
    EXPECT_EQ(p.checkstatus.ch(), '4');
    EXPECT_EQ(p.PriceTiers[0].URI.get(), 12000);
    EXPECT_EQ(p.PriceTiers[1].NUMMAX.get(), 9);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(p.Blob.data()), qsizetype(p.Blob.size())),
              testsupport::readFile(pdf));
}

// Notes longer than the dialog's edit takes, stored by another program,
// come back from a re-estimate that changes one range byte for byte.
TEST_F(KikakugaiInputRoad, ALongerStoredNoteSurvivesAReEstimateByteForByte)
{
    const QString number = sendNewRequest();
    ASSERT_FALSE(number.isEmpty()) << messageTexts().join(" | ").toStdString();
    const QString note = QString(290, u'注') + QChar(1) + QStringLiteral("ｶﾀｶﾅ0123456789ABCDE");
    // 290 注 at two bytes each make 580, the \x01 adds 1, the four half-width kana 4 and the 15
    // letters and digits 15: 600 bytes, more than the 500 the notes edit takes.
    ASSERT_EQ(platform::ansi::fromUnicode(note).size(), 600);
    answerAndRegister(number);
    // Written straight into the server record, with no dialog, as another program would store it.
    standIn.makerSideExec("UPDATE BRIXO_ER_DETAIL SET BIKOU = ?1 WHERE UKE_NO = ?2 AND DELFLG = '0'",
                          {note.toStdString(), number.toStdString()});
    ctrl->sbtnKensakuClick();
    ctrl->lvERListSelectItem(indexOf(number));
    ASSERT_EQ(ctrl->SelectedRow()->STATUS, "6");
    QString shown;
    inputDialog.script = [&](TKikakugaiInputController &c) {
        c.rbtnChoiceClick(kikakugai::TAnswerChoice::Henkou);
        ui.queueAnswer(MessageAnswer::Ok);
        c.btnHenkouClick();
        // Henkou sets up the edit page anew, so a second tick is needed before the edit counts.
        c.EditTimerTick();
        shown = c.Controls.memTokki.Text;
        c.Controls.edtMax[1].Text = QStringLiteral("8");
        // With no widget behind the field, the change is reported by hand.
        c.EditChanged();
        ui.queueAnswer(MessageAnswer::Ok);
        c.btnExecuteClick();
    };
    ctrl->sbtnERAnsClick();
    EXPECT_EQ(inputDialog.closed, std::optional<bool>(true)) << messageTexts().join(" | ").toStdString();
    // The \x01 in the stored note is shown as a line break.
    EXPECT_EQ(shown, kikakugai::FromStoredBreaks(note)) << messageTexts().join(" | ").toStdString();
    const QList<QStringList> rows = standIn.makerSideQuery(
        "SELECT BIKOU, R2_MAX FROM BRIXO_ER_DETAIL WHERE UKE_NO = ?1 AND DELFLG = '0'", {number.toStdString()});
    ASSERT_EQ(rows.size(), 1);
    // The note goes back unchanged although only range 2 was edited, and R2_MAX now holds 8.
    EXPECT_EQ(rows[0][0], note);
    EXPECT_EQ(rows[0][1], "8");
}

TEST_F(KikakugaiInputRoad, ADiscardIsKeptWithItsReasonAndHistory)
{
    const QString number = sendNewRequest();
    ASSERT_FALSE(number.isEmpty()) << messageTexts().join(" | ").toStdString();
    answerAndRegister(number);
    ctrl->sbtnKensakuClick();
    ctrl->lvERListSelectItem(indexOf(number));
    inputDialog.script = [&](TKikakugaiInputController &c) {
        c.rbtnChoiceClick(kikakugai::TAnswerChoice::Miokuri);
        // Reason 3 takes its text from the comment, which is set before the discard is confirmed.
        c.rbtnReasonClick(3);
        c.Controls.edtComment.Text = QStringLiteral("他社に決めました");
        ui.queueAnswer(MessageAnswer::Ok);
        c.btnMiokuriClick();
    };
    ctrl->sbtnERAnsClick();
    EXPECT_EQ(inputDialog.closed, std::optional<bool>(true)) << messageTexts().join(" | ").toStdString();
    const QString q = "'" + number + "'";
    // A discard moves the request to status 8.
    EXPECT_EQ(serverValue("SELECT STATUS FROM BRIXO_ER_LIST WHERE UKE_NO = " + q, "STATUS"), "8");
    EXPECT_EQ(serverValue("SELECT USER_MEMO FROM BRIXO_ER_DETAIL WHERE UKE_NO = " + q + " AND DELFLG = '0'",
                          "USER_MEMO"),
              "他社に決めました");
    // The newest revision joins the discard heading with the comment.
    EXPECT_EQ(serverValue("SELECT REVISION FROM BRIXO_ER_REV WHERE UKE_NO = " + q + " ORDER BY SEQ DESC", "REVISION"),
              "破棄（見送り）：他社に決めました");
}

} // namespace
} // namespace kikakugaitest

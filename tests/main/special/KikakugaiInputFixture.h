/*
 * Builds the dialog controller's context from fixture members so each test can script answers and
 * then read back what the controller did. The context's callbacks close over the fixture: they
 * record started programs, opened documents and printed sheets, and they read the online, admin
 * and startsPrograms flags on each call. open() runs the controller through the list's opening
 * order and ends the edit set-up with a tick, while openNew() and answered() first fill the shared
 * request. The fixed clock feeds both the controller and the list's revision statements, so dates
 * in the expected SQL read 20260315.
 */
#pragma once
// The request dialog's controller over recording stand-ins: its form, the
// list that opened it (real statement builders, a fixed clock), the remote
// SQL, the drawing programs, the request sheet and the program starter.
#include "main/special/KikakugaiInputController.h"
#include "main/special/KikakugaiSql.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/text/Clock.h"
#include "tests/main/special/KikakugaiFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "SampleCatalogue.h"

namespace kikakugaitest {

// Records each view call; closed stays empty until CloseDialog and then holds whether the dialog
// was accepted.
class RecordingInputView : public TKikakugaiInputView {
public:
    int refreshes = 0;
    std::optional<bool> closed;
    int commentFocus = 0, closeFocus = 0, screenPrints = 0;
    void Refresh() override { ++refreshes; }
    void CloseDialog(bool accepted) override { closed = accepted; }
    void FocusComment() override { ++commentFocus; }
    void FocusClose() override { ++closeFocus; }
    void PrintScreen() override { ++screenPrints; }
};

// Answers as the list would, with its statement builders passing straight to the kikakugai
// functions; only the revision builder adds the fixed clock's date.
class RecordingListLink : public TKikakugaiListLink {
public:
    explicit RecordingListLink(const TClock &clock) : clock_(clock) {}
    int drawings = 0;
    int saves = 0;
    // saveAnswer is what SaveAnsweredPart returns, and saves counts every call, failed ones
    // included.
    bool saveAnswer = true;
    // SelectedRow returns null until answered() fills row.
    std::optional<kikakugai::TListRow> row;
    // user starts as the default user block, and tests may change it, as the cannot-make test does
    // for the login.
    TProfileBlock user = userBlock();
    QString reselect;

    void ShowDrawing() override { ++drawings; }
    bool SaveAnsweredPart(bool) override
    {
        ++saves;
        return saveAnswer;
    }
    const kikakugai::TListRow *SelectedRow() const override { return row ? &*row : nullptr; }
    const TProfileBlock &UserBlock() const override { return user; }
    void SetReselectNumber(const QString &number) override { reselect = number; }
    void AddRevisionSql(const QString &number, const QString &loginId, QStringList &sql, const QString &revision,
                        const QString &version) const override
    {
        kikakugai::AddRevisionSql(number, loginId, sql, revision, version, clock_.now().date());
    }
    QString SetStatusSql(const QString &n, const QString &s) const override { return kikakugai::SetStatusSql(n, s); }
    QString SetUserMemoSql(const QString &k, const QString &m) const override
    {
        return kikakugai::SetUserMemoSql(k, m);
    }
    QString SetDeleteSql(const QString &n, const QString &f) const override { return kikakugai::SetDeleteSql(n, f); }

private:
    // Held by reference; the fixture declares clock before list, so the clock is built first.
    const TClock &clock_;
};

// The call with which the list opens the dialog.
inline TKikakugaiDialogCall dialogCall(TInputMode mode, TProfileBlock &customer, brixo::TBrixoMitumori &request,
                                       brixo::TOrunParts &part, TKikakugaiListLink &list)
{
    TKikakugaiDialogCall call;
    // The cast carries the mode's value across, so TInputMode and TKikakugaiDialogMode must number
    // their modes alike.
    call.Mode = static_cast<TKikakugaiDialogMode>(mode);
    call.Customer = &customer;
    call.Request = &request;
    call.Part = &part;
    call.List = &list;
    return call;
}

class InputFixture : public ::testing::Test {
protected:
    // root is built first as a fresh folder, and the members that use it are set in the body.
    InputFixture() : root(testsupport::freshFolder(QStringLiteral("kikakugai-input"))), list(clock)
    {
        // The drawing file is a minimal PDF text, and drawing.pdf points at it so the drawing run
        // reports this path.
        pdf = root + QStringLiteral("/SFA-S45C-D20-L1500.pdf");
        QFile f(pdf);
        if (f.open(QIODevice::WriteOnly))
            f.write("%PDF-1.4\nspecial\n%%EOF\n");
        drawing.pdf = pdf;
        // The ini from the built catalogue is copied under program/brixodb, inside the
        // ProgramFolder that context() names.
        QDir().mkpath(root + QStringLiteral("/program/brixodb"));
        QFile::copy(QDir(QString::fromUtf8(samplecatalogue::kBuiltDir)).filePath(QStringLiteral("PARTS_SLIDE_DATA.ini")),
                    root + QStringLiteral("/program/brixodb/PARTS_SLIDE_DATA.ini"));
        // The first address set here is the one the new-request dialog shows in lbMailAdd.
        customer = userBlock();
        customer.setText(TProfileBlock::Field::EMail, QStringLiteral("yamada@example.jp"));
        customer.setText(TProfileBlock::Field::Tel, QStringLiteral("03-1111-2222"));
    }

    virtual TKikakugaiInputContext context()
    {
        TKikakugaiInputContext c;
        c.Ui = &ui;
        c.Clock = &clock;
        c.Sql = &sql;
        // These lambdas read the flags when called, not when the context is built, so a test may
        // change them after opening.
        c.CheckInternet = [this] { return online; };
        c.IsAdmin = [this] { return admin; };
        c.ProgramFolder = root + QStringLiteral("/program");
        c.UserFolder = root + QStringLiteral("/user");
        // Each call makes a FakeDrawing from the fixture's drawing with record pointing back, so
        // prints land in drawing.prints.
        c.NewDrawingDriver = [this]() -> std::unique_ptr<IQexDriver> {
            auto d = std::make_unique<FakeDrawing>(drawing);
            d->record = &drawing;
            return d;
        };
        c.StartProgram = [this](const QString &program, const QStringList &arguments) {
            started << (QStringList{program} + arguments);
            return platform::StartResult{startsPrograms, QString(), 1};
        };
        c.OpenDocument = [this](const QString &target) {
            opened << target;
            return platform::StartResult{startsPrograms, QString(), 1};
        };
        c.UseAssociatedPdfProgram = [] { return true; };
        // withSheet is read here, so it must be set before the dialog is opened; when it is false,
        // PrintRequestSheet stays unset.
        if (withSheet)
            c.PrintRequestSheet = [this](const TProfileBlock &block, const brixo::TBrixoMitumori &r, bool preview) {
                sheets.push_back({block.text(TProfileBlock::Field::LoginId), r.QUENO.text(), preview});
                return true;
            };
        return c;
    }

    // A dialog opened as the list opens it.
    TKikakugaiInputController &open(TInputMode mode)
    {
        // Replacing ctrl destroys any earlier controller, so a reference from an earlier open must
        // not be used afterwards.
        ctrl = std::make_unique<TKikakugaiInputController>(context(), view);
        ctrl->FormCreate();
        ctrl->SetMode(mode);
        ctrl->Customer = &customer;
        ctrl->Request = &request;
        ctrl->Part = &part;
        ctrl->List = &list;
        ctrl->FormShow();
        // The final tick ends the set-up period, so edits a test makes later count as changes.
        ctrl->EditTimerTick();
        return *ctrl;
    }

    // A new request on a code of the sample table.
    TKikakugaiInputController &openNew(const QString &code = QStringLiteral("SFA-S45C-D20-L1500"))
    {
        // Clear drops anything an earlier open left in the shared request.
        request.Clear();
        request.CATALOGCODE = code;
        request.SINANM = QStringLiteral("シャフト");
        return open(TInputMode::NewRequest);
    }

    // An answered request as the list loads it.
    void answered(const QString &status, const QString &mukou = QStringLiteral("0"))
    {
        request.Clear();
        request.UKE_NO = QStringLiteral("2603-0002");
        request.SEQ = QStringLiteral("12");
        request.VER = 1;
        request.STATUS = status;
        request.MUKOU = mukou;
        request.FAXFLG = QStringLiteral("0");
        request.QUENO = QStringLiteral("0A1B2C3D");
        request.CATALOGCODE = QStringLiteral("SFA-S45C-D20-L1500");
        request.DEF_RANGE_CNT = 2;
        request.Ranges[0] = {1, 1, 12000, 0, 8, {}, {}, {}};
        request.Ranges[1] = {2, 9, 9800, 0, 10, {}, {}, {}};
        // The literal is split after \x01 because a hex escape would otherwise also take the
        // following C and 1.
        request.BIKOU = QStringLiteral("面取り\x01" "C1");
        kikakugai::TListRow row;
        row.UKE_NO = request.UKE_NO;
        row.SEQ = request.SEQ;
        row.VER = QStringLiteral("1");
        row.STATUS = status;
        // row mirrors the request so that SelectedRow returns a row for the same number.
        list.row = row;
    }

    // Queues one answer holding a single SEQ record; answers are taken in the order the controller
    // makes its requests.
    void answerSeq(const QString &seq) { sql.answers.push_back({records({QStringLiteral("SEQ")}, {{{"SEQ", seq}}})}); }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto &m : ui.messages())
            texts << m.text;
        return texts;
    }

    struct Sheet {
        QString login, queno;
        bool preview;
    };

    const QString root;
    QString pdf;
    platform::ScriptedUserInterface ui;
    TFixedClock clock{QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30))};
    FakeRemoteSql sql;
    FakeDrawing drawing;
    RecordingInputView view;
    RecordingListLink list;
    TProfileBlock customer;
    brixo::TBrixoMitumori request;
    brixo::TOrunParts part;
    bool online = true;
    bool admin = false;
    bool withSheet = true;
    std::vector<Sheet> sheets;
    // Each entry is the program followed by its arguments.
    QList<QStringList> started;
    QStringList opened;
    bool startsPrograms = true; // what StartProgram and OpenDocument answer
    std::unique_ptr<TKikakugaiInputController> ctrl;
};

} // namespace kikakugaitest

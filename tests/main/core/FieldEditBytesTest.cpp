// The dialogs' edits whose text fills a field of fixed CP932 bytes: each
// takes full-width text typed, pasted or committed up to its field's bytes,
// and shows a longer stored text whole.
#include "main/core/ZorLogin.h"
#include "main/settings/UnitKaiinTouroku.h"
#include "main/settings/UnitSetting.h"
#include "main/special/KikakugaiSql.h"
#include "main/special/UnitKikakugaiInput.h"
#include "main/special/UnitSavePartsName.h"
#include "shared/records/OrunParts.h"
#include "shared/status/ProfileBlock.h"
#include "tests/main/settings/SettingsFixture.h"
#include "tests/main/special/KikakugaiInputFixture.h"
#include "tests/support/FieldEdits.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

// Sets MemberType to NOHAVE between the base SetUp and start(), so the dialogs are built after
// that value is in place.
class FieldEditBytes : public settingstest::SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // Not a member yet: the profile's fields take input.
        userValues({{"MemberType", "NOHAVE"}});
        start();
    }

    // Opens the special-request form as the DialogEnter fixture does, with two differences:
    // IsAdmin reports false, and the request's STATUS is set to "5" before Open.
    std::unique_ptr<QDialog> requestDialog(TInputMode mode)
    {
        TKikakugaiInputContext c;
        c.Ui = &ui;
        c.Sql = &sql;
        c.CheckInternet = [] { return false; };
        c.IsAdmin = [] { return false; };
        auto form = std::make_unique<TfrmKikakugaiInput>(nullptr, std::move(c));
        // Request, customer, part and list are members, so they still exist after the form is
        // returned.
        request.CATALOGCODE = QStringLiteral("SFA-S45C-D20-L1500");
        request.STATUS = QStringLiteral("5");
        customer = kikakugaitest::userBlock();
        form->Open(kikakugaitest::dialogCall(mode, customer, request, part, list));
        return form;
    }

    TProfileBlock customer;
    brixo::TBrixoMitumori request;
    brixo::TOrunParts part;
    // Constructed from the base fixture's clock, which exists first because base subobjects are
    // built before members.
    kikakugaitest::RecordingListLink list{clock};
};

qsizetype profileBytes(TProfileBlock::Field field)
{
    // A width of 21 gives 20 bytes. The cast to qsizetype comes before the minus one, so the
    // result is signed.
    return qsizetype(TProfileBlock::width(field)) - 1;
}

// For each row: build the dialog, show it, run one event pass, apply the optional prepare step,
// then require the named edit to take exactly the row's byte count.
TEST_F(FieldEditBytes, EachEditTakesTheBytesOfItsField)
{
    using P = brixo::TOrunParts;
    using F = TProfileBlock::Field;
    const auto settings = [&] { return std::make_unique<TfrmSetting>(nullptr, settingContext()); };
    const auto wizard = [&] { return std::make_unique<TfrmKaiinTouroku>(nullptr, kaiinContext()); };
    // The edtMailAdd row clicks this check box before its edit is checked.
    const auto mailTo = [](QDialog &d) { d.findChild<QCheckBox *>(QStringLiteral("cbxMailAdd"))->click(); };
    // The edtComment row clicks rbtnMiokuri, then rbtnA3, before its edit is checked.
    const auto discard = [](QDialog &d) {
        d.findChild<QRadioButton *>(QStringLiteral("rbtnMiokuri"))->click();
        d.findChild<QRadioButton *>(QStringLiteral("rbtnA3"))->click();
    };
    const struct {
        const char *dialog;
        std::function<std::unique_ptr<QDialog>()> make;
        const char *edit;
        const char *field;
        qsizetype bytes;
        // With these defaults a row that gives five values gets filteredKeys false and no prepare.
        bool filteredKeys = false;
        std::function<void(QDialog &)> prepare = {};
    } rows[] = {
        {"settings", settings, "edtLoginID", "profile LOGINID", profileBytes(F::LoginId)},
        {"settings", settings, "edtTokucd", "profile TOKUCD", profileBytes(F::CustomerCode), true},
        {"settings", settings, "edtTokuName", "registration TOKUNAME", 50},
        {"settings", settings, "edtTel", "registration TEL", 20},
        {"settings", settings, "edtFax", "registration FAX", 20},
        {"settings", settings, "edtBusho", "registration BUSHONAME", 30},
        {"settings", settings, "edtTantou", "registration USERNAME", 30},
        {"settings", settings, "edtEMail", "registration EMAIL", 30},
        {"settings", settings, "edtCompany", "part COMPANY_NAME", decltype(P::COMPANY_NAME)::capacity},
        {"settings", settings, "edtKenzu", "part DRAWING_CHECK", decltype(P::DRAWING_CHECK)::capacity},
        {"settings", settings, "edtSekkei", "part DESIGN", decltype(P::DESIGN)::capacity},
        {"settings", settings, "edtSeizu", "part DRAFTING", decltype(P::DRAFTING)::capacity},
        {"member wizard", wizard, "edtLoginID", "profile LOGINID", profileBytes(F::LoginId)},
        {"member wizard", wizard, "edtTokucd", "registration ANS_TOKUCD", profileBytes(F::CustomerCode), true},
        {"login", [&] { return std::make_unique<TfrmZORLogin>(nullptr, WorkStatus); }, "edtID", "profile LOGINID",
         profileBytes(F::LoginId)},
        {"part name", [] { return std::make_unique<TfrmSavePartsName>(nullptr); }, "edtSinaName", "part USER_SINANM",
         decltype(P::USER_SINANM)::capacity},
        {"special request", [&] { return requestDialog(TInputMode::NewRequest); }, "memTokki", "request BIKOU",
         kikakugai::kNotesBytes},
        {"special request", [&] { return requestDialog(TInputMode::NewRequest); }, "edtMailAdd", "customer EMAIL2",
         profileBytes(F::EMail2), true, mailTo},
        {"special answer", [&] { return requestDialog(TInputMode::Answer); }, "edtComment", "detail USER_MEMO",
         kikakugai::kUserMemoBytes, false, discard},
    };
    for (const auto &row : rows) {
        // Every failure in this pass, including those inside the helper, carries the dialog and
        // field.
        SCOPED_TRACE(std::string(row.dialog) + ", " + row.field);
        // A new dialog for each row, destroyed at the end of the pass.
        std::unique_ptr<QDialog> dialog = row.make();
        dialog->show();
        QCoreApplication::processEvents();
        // The prepare step runs only after the dialog is shown and its queued events have run.
        if (row.prepare)
            row.prepare(*dialog);
        // The edit is looked up by object name; the row's bytes and filteredKeys are passed on
        // unchanged.
        testsupport::ExpectEditTakesItsBytes(*dialog, row.edit, row.bytes, row.filteredKeys);
        dialog->hide();
    }
}

} // namespace

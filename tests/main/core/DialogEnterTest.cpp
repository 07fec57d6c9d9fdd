// Enter in the program's dialogs: none of them has a button that Enter
// presses, since no screen gives Enter a command of a dialog's button. The
// message box alone answers Enter with its focused answer, as the system's
// box does. And the dialogs' edits whose text fills a field of fixed CP932
// bytes: each takes full-width text typed, pasted or committed up to its
// field's bytes, and shows a longer stored text whole.
#include "main/catalogue/UnitSelNode.h"
#include "main/core/ZorLogin.h"
#include "main/design/UnitLogView.h"
#include "main/design/UnitPriceCalc.h"
#include "main/orders/UnitNaviTanInput.h"
#include "main/orders/UnitNaviTanMan.h"
#include "main/settings/UnitKaiinTouroku.h"
#include "main/settings/UnitNewsBord.h"
#include "main/settings/UnitSetSaveFolder.h"
#include "main/settings/UnitSetting.h"
#include "main/shell/UnitPopDesign.h"
#include "main/shell/UnitPopKanri.h"
#include "main/shell/UnitPopKensaku.h"
#include "main/shell/UnitPopMente.h"
#include "main/shell/UnitPopOrder.h"
#include "main/special/KikakugaiSql.h"
#include "main/special/UnitKikakugaiInput.h"
#include "main/special/UnitSavePartsName.h"
#include "shared/records/OrunParts.h"
#include "shared/status/ProfileBlock.h"
#include "shared/widgets/BrixoMessageDlg.h"
#include "shared/widgets/DatePickerDlg.h"
#include "shared/widgets/UnitDirDlg.h"
#include "tests/main/settings/SettingsFixture.h"
#include "tests/main/special/KikakugaiInputFixture.h"
#include "tests/support/EnterButtons.h"
#include "tests/support/FieldEdits.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMenu>
#include <QRadioButton>

#include <functional>

namespace {

// Minimal TSaveFolderOwner for the favourite-folders dialog: each added favourite becomes an
// action with that caption on the given menu, and SaveSettings does nothing, so no settings are
// saved through this owner.
class FolderOwner : public TSaveFolderOwner {
public:
    void AddFavoriteItem(QMenu *menu, const QString &caption) override { menu->addAction(caption); }
    void SaveSettings() override {}
};

// Fixture that holds, as members, the objects the dialogs are given, so they last as long as the
// whole test rather than one row's factory call.
class DialogEnter : public settingstest::SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // Kept as a separate step after the base SetUp: FieldEditBytes below sets its user values
        // between these two calls.
        start();
    }

    // Builds the special-request form on the fixture's ui and sql, reporting no internet and an
    // admin user, sets the request's catalogue code and the customer block, then opens it in the
    // given mode. It returns the form as a QDialog, so it fits the same factory type as the other
    // rows.
    std::unique_ptr<QDialog> requestDialog(TInputMode mode)
    {
        TKikakugaiInputContext c;
        c.Ui = &ui;
        c.Sql = &sql;
        c.CheckInternet = [] { return false; };
        c.IsAdmin = [] { return true; };
        // The context is moved into the form and not touched again here.
        auto form = std::make_unique<TfrmKikakugaiInput>(nullptr, std::move(c));
        request.CATALOGCODE = QStringLiteral("SFA-S45C-D20-L1500");
        customer = kikakugaitest::userBlock();
        // Request, customer, part and list are fixture members, not locals, so they still exist
        // after this method returns the opened form.
        form->Open(kikakugaitest::dialogCall(mode, customer, request, part, list));
        return form;
    }

    FolderOwner folderOwner;
    QMenu favourites;
    TFavoritesTree tree;
    TProfileBlock customer;
    brixo::TBrixoMitumori request;
    brixo::TOrunParts part;
    // Built on the base fixture's clock; base subobjects are constructed before members, so the
    // clock already exists here.
    kikakugaitest::RecordingListLink list{clock};
};

// Each row's dialog is built fresh, shown, and given one pass of the event loop. EnterButtons then
// must return exactly the row's list: empty for every dialog but the message box.
TEST_F(DialogEnter, NoDialogHasAButtonThatEnterPresses)
{
    using Make = std::function<std::unique_ptr<QDialog>()>;
    // Row: a name for the failure message, a factory for a new dialog each time, and the object
    // names of the buttons Enter is expected to press.
    const struct {
        const char *name;
        Make make;
        QStringList enter;
    } dialogs[] = {
        {"settings", [&] { return std::make_unique<TfrmSetting>(nullptr, settingContext()); }, {}},
        {"member wizard", [&] { return std::make_unique<TfrmKaiinTouroku>(nullptr, kaiinContext()); }, {}},
        {"catalogue notice", [&] { return std::make_unique<TfrmNewsBord>(nullptr); }, {}},
        {"login", [&] { return std::make_unique<TfrmZORLogin>(nullptr, WorkStatus); }, {}},
        {"short-code manager", [&] { return std::make_unique<TfrmNaviTanMan>(nullptr); }, {}},
        {"short-code entry", [&] { return std::make_unique<TfrmNaviTanInput>(nullptr, &clock); }, {}},
        {"favourite folders",
         [&] { return std::make_unique<TfrmSetSaveFolder>(nullptr, folderOwner, &favourites, root + "/program"); },
         {}},
        {"move favourite", [&] { return std::make_unique<TfrmSelNode>(tree, [](int) { return true; }); }, {}},
        {"log viewer", [&] { return std::make_unique<TfrmLogView>(nullptr); }, {}},
        {"price calculation",
         [&] {
             // Only Sql is set; the context's other members keep their defaults.
             TPriceCalcContext c;
             c.Sql = &sql;
             return std::make_unique<TfrmPriceCalc>(nullptr, c);
         },
         {}},
        {"part name", [&] { return std::make_unique<TfrmSavePartsName>(nullptr); }, {}},
        {"special request", [&] { return requestDialog(TInputMode::NewRequest); }, {}},
        {"special answer", [&] { return requestDialog(TInputMode::Answer); }, {}},
        {"search pop-up", [&] { return std::make_unique<TfrmPopKensaku>(nullptr); }, {}},
        {"design pop-up", [&] { return std::make_unique<TfrmPopDesign>(nullptr); }, {}},
        {"saved-parts pop-up", [&] { return std::make_unique<TfrmPopKanri>(nullptr); }, {}},
        {"order pop-up", [&] { return std::make_unique<TfrmPopOrder>(nullptr); }, {}},
        {"maintenance pop-up", [&] { return std::make_unique<TfrmPopMente>(nullptr); }, {}},
        {"date picker", [&] { return std::make_unique<TfrmSelDate>(nullptr, false); }, {}},
        {"folder picker", [&] { return std::make_unique<TfrmDirDlg>(nullptr, root + "/program"); }, {}},
        {"message box",
         [&] {
             // A confirmation with Yes and No, and bkNo as the last argument. This is the only row
             // with a non-empty list: three names, Btn0 to Btn2, in that order.
             return std::make_unique<TBrixoMessageDlg>(nullptr, QStringLiteral("よろしいですか？"), mtConfirmation,
                                                       mbYes | mbNo, QList<int>{bkYes, bkNo}, bkNo);
         },
         {"Btn0", "Btn1", "Btn2"}},
    };
    for (const auto &d : dialogs) {
        // The unique_ptr destroys the dialog at the end of each pass, so no dialog carries over
        // into the next row.
        std::unique_ptr<QDialog> dialog = d.make();
        dialog->show();
        // Lets the events queued by show() run before the buttons are inspected.
        QCoreApplication::processEvents();
        // The row's name is streamed into the failure message to tell the rows apart.
        EXPECT_EQ(testsupport::EnterButtons(*dialog), d.enter) << d.name;
        dialog->hide();
    }
}

// Calls SettingsFixture::SetUp directly, not DialogEnter::SetUp, which would run start() before
// the member type was set. requestDialog and the members are still inherited from DialogEnter.
class FieldEditBytes : public DialogEnter {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // Not a member yet: the profile's fields take input.
        userValues({{"MemberType", "NOHAVE"}});
        start();
    }
};

qsizetype profileBytes(TProfileBlock::Field field)
{
    // One byte of the field's width is kept from the edit: a width of 21 gives 20. The cast comes
    // first, so the subtraction is done in signed qsizetype.
    return qsizetype(TProfileBlock::width(field)) - 1;
}

// Each row names a dialog and one of its edits, the field it fills, and the byte count the edit
// must take. filteredKeys is passed on to ExpectEditTakesItsBytes, and prepare runs on the shown
// dialog before the check.
TEST_F(FieldEditBytes, EachEditTakesTheBytesOfItsField)
{
    using P = brixo::TOrunParts;
    using F = TProfileBlock::Field;
    // Several rows share these factories; each call still builds a new dialog.
    const auto settings = [&] { return std::make_unique<TfrmSetting>(nullptr, settingContext()); };
    const auto wizard = [&] { return std::make_unique<TfrmKaiinTouroku>(nullptr, kaiinContext()); };
    // Used only by the edtMailAdd row: the check box is clicked before that edit is tried.
    const auto mailTo = [](QDialog &d) { d.findChild<QCheckBox *>(QStringLiteral("cbxMailAdd"))->click(); };
    // Used only by the edtComment row: two radio buttons are clicked, in this order, before that
    // edit is tried.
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
        // Defaults let a row list only its first five values, giving false and no prepare step.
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
        // Puts the dialog and field on every failure raised in this pass, including those inside
        // ExpectEditTakesItsBytes.
        SCOPED_TRACE(std::string(row.dialog) + ", " + row.field);
        std::unique_ptr<QDialog> dialog = row.make();
        dialog->show();
        QCoreApplication::processEvents();
        // Runs after show and the event pass, so the clicks reach a dialog that is already shown.
        if (row.prepare)
            row.prepare(*dialog);
        testsupport::ExpectEditTakesItsBytes(*dialog, row.edit, row.bytes, row.filteredKeys);
        dialog->hide();
    }
}

} // namespace

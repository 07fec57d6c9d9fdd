// The bracket page's design files: the design saved through the save
// dialog, and a file's first part answered again.
#include "tests/shared/pages/PeltFixtures.h"

#include "shared/records/BrixoBKT.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

using peltfixtures::PeltTest;
using peltfixtures::rowless;
using peltfixtures::rowsOf;

// The save request of a whole design, each parameter by its name.
QList<QPair<QString, QString>> savedDesign()
{
    // Every parameter the save request reads, in the order the page expects. The blank savename
    // and mode make the page propose a name from its clock and ask for a save as a new file. The
    // usermemo holds a quote and non-ASCII text, which OpenAnswersTheSavedDesign expects back
    // unchanged.
    return {{"cust_cd", "C001"},     {"savename", ""},          {"kind", "1"},         {"processno", "1"},
            {"mseq", "920"},         {"keijo_no", "N1NP-1LH"},  {"sinacd", ""},        {"catalogcode", "PELT-SB-SS400-T2-A30-B40-C0-[1,920]"},
            {"usermemo", "試作 \"A\""}, {"mount_type", "N1NP"}, {"base_type", "1LH"}, {"main_type", "H"},
            {"kakou_type", "S"},     {"seido_type", "N"},       {"face_type", ""},     {"matecd", "SS400"},
            {"kotei_type", "N"},     {"direction", "2"},        {"men_type", ""},      {"cyl_direction", ""},
            {"bkt_type", "SB"},      {"t_val", "2"},            {"a_val", "30"},       {"b_val", "40"},
            {"c_val", "0"},          {"savedate", ""},          {"rod_def_dir", ""},   {"rib_type", "#"},
            {"mode", ""}};
}

// Replaces the value of every pair named name and returns the copy; the caller's list is untouched
// because params is taken by value. A name that is not in the list adds no pair, so the list comes
// back as it was. Calls nest, as in designWith(designWith(d, "mode", m), "savename", s).
QList<QPair<QString, QString>> designWith(QList<QPair<QString, QString>> params, const QString &name, const QString &value)
{
    // The structured binding is by reference, so the assignment below changes the copy that is
    // returned.
    for (auto &[n, v] : params)
        if (n == name)
            v = value;
    return params;
}

// Helpers that script the fake dialogs of the screen and then send a save or open request. All
// paths given to them are relative to folder.base, which they add themselves.
class PeltFiles : public PeltTest {
protected:
    // Saves the design into the file of that name; what the dialog was asked.
    brixo::FileDialogOptions save(const QList<QPair<QString, QString>> &params, const QString &name)
    {
        // An empty name scripts an answer with no path; the tests use this as a cancelled dialog,
        // in which case nothing is written.
        screen.dialogs.answer = name.isEmpty() ? QString() : folder.base + name;
        // Cleared so that the count checked below holds only the dialog of this request.
        screen.dialogs.saved.clear();
        // The empty list shows that the save request gives no answer, whether or not the dialog
        // was answered.
        EXPECT_EQ(ask(QStringLiteral("PELT_SaveFile"), params), QStringList()); // never answered
        // Each save request shows exactly one dialog. value(0) gives default options when none was
        // recorded, so a failed expectation still leaves a value to return.
        EXPECT_EQ(screen.dialogs.saved.size(), 1);
        return screen.dialogs.saved.value(0);
    }
    brixo::TPeltParts read(const QString &name)
    {
        // The file is read back with the screen's own part-file environment, so it uses the same
        // folders and dialogs as the handler that wrote it.
        brixo::TBrixoBKT bkt(screen.PartFiles());
        brixo::TPeltFILE file;
        // Only a result of kPartFileRead counts as a successful read here.
        EXPECT_EQ(bkt.ReadFile(folder.base + name, file), brixo::kPartFileRead);
        // Only the first part is checked. An empty file gives default parts instead of calling
        // front() on an empty list.
        return file.Parts.empty() ? brixo::TPeltParts() : file.Parts.front();
    }
    QString open(const QString &name)
    {
        // Scripts the open dialog the same way save does: an empty name stands for a cancelled
        // dialog.
        screen.dialogs.answer = name.isEmpty() ? QString() : folder.base + name;
        // run returns "(none)" when the request gives no answer, and flags a failure when it gives
        // more than one.
        return run(QStringLiteral("PELT_OpenFile"), {{"kind", "1"}});
    }
};

// The fixture's fixed clock reads 2021-02-03 09:05:07, so the proposed name is
// PELT-210203-090507.bkt, and both stamps are 210203090507.
TEST_F(PeltFiles, SaveProposesTheNameOfItsTime)
{
    // The dialog is answered with a.bkt rather than the proposed name, so the file on disk and the
    // name stored in it differ.
    const brixo::FileDialogOptions asked = save(savedDesign(), QStringLiteral("a.bkt"));
    EXPECT_EQ(asked.proposedName, QStringLiteral("PELT-210203-090507.bkt"));
    EXPECT_EQ(asked.title, QStringLiteral("ブラケット設計情報を名前を付けて保存"));
    EXPECT_EQ(asked.startDir, folder.base + QStringLiteral("brackets"));
    const brixo::TPeltParts p = read(QStringLiteral("a.bkt"));
    // The stored savename is the proposed name, not the name the dialog was answered with.
    EXPECT_EQ(p.savename.text(), QStringLiteral("PELT-210203-090507.bkt"));
    EXPECT_EQ(p.savedate.text(), QStringLiteral("210203090507"));
    EXPECT_EQ(p.UpdatedStamp.text(), QStringLiteral("210203090507"));
    EXPECT_EQ(p.PeltStatus.ch(), '0');
    // The empty face_type of the request is stored as 0, while rib_type and direction keep the
    // characters that were sent.
    EXPECT_EQ(p.face_type.get(), 0);
    EXPECT_EQ(p.rib_type.ch(), '#');
    EXPECT_EQ(p.direction.ch(), '2');
    EXPECT_EQ(p.BlobLength.get(), 0);
}

// In these rows an empty savename, or mode "0", gives the save-as-new title (名前を付けて保存). A savename
// together with mode "" or "1" gives the overwrite title (上書き保存). Only the file name of savename
// is proposed: any folder part, in either slash style, is dropped.
TEST_F(PeltFiles, ModeAndSaveNameChooseTheDialog)
{
    const struct {
        const char *mode, *savename;
        const char *title, *proposed;
    } rows[] = {
        {"", "", "ブラケット設計情報を名前を付けて保存", "PELT-210203-090507.bkt"},
        {"0", "x.bkt", "ブラケット設計情報を名前を付けて保存", "x.bkt"},
        {"", "x.bkt", "ブラケット設計情報を上書き保存", "x.bkt"},
        {"1", "x.bkt", "ブラケット設計情報を上書き保存", "x.bkt"},
        // The page never chooses a folder.
        {"0", "/etc/cron.d/x.bkt", "ブラケット設計情報を名前を付けて保存", "x.bkt"},
        {"1", "../../x.bkt", "ブラケット設計情報を上書き保存", "x.bkt"},
        {"0", "C:\\work\\y.bkt", "ブラケット設計情報を名前を付けて保存", "y.bkt"},
    };
    // Each row starts a fresh request. Nothing has been saved or opened in this fixture, so no
    // remembered file affects the dialog.
    for (const auto &r : rows) {
        // The dialog is cancelled (empty answer), so only the options the page asked for are
        // checked and no file is written.
        const brixo::FileDialogOptions asked =
            save(designWith(designWith(savedDesign(), "mode", QString::fromUtf8(r.mode)), "savename", QString::fromUtf8(r.savename)),
                 QString());
        // Streaming mode and savename names the failing row.
        EXPECT_EQ(asked.title, QString::fromUtf8(r.title)) << r.mode << r.savename;
        EXPECT_EQ(asked.proposedName, QString::fromUtf8(r.proposed)) << r.mode << r.savename;
        EXPECT_EQ(asked.startDir, folder.base + QStringLiteral("brackets")) << r.mode << r.savename;
    }
}

// The page cannot know where its file went: an overwrite proposes the file
// the screen last saved or opened, in its folder; a save as a new file, a
// cancelled dialog and a failed open change nothing of that.
TEST_F(PeltFiles, AnOverwriteProposesTheFileLastSavedOrOpened)
{
    // A save of the whole design with only mode changed: "0" for a save as a new file, "1" for an
    // overwrite.
    const auto withMode = [](const char *mode) { return designWith(savedDesign(), "mode", QString::fromUtf8(mode)); };
    // The subfolders must exist before the saves and the copy below can write into them.
    QDir().mkpath(folder.base + QStringLiteral("other"));
    QDir().mkpath(folder.base + QStringLiteral("third"));
    // Nothing saved or opened yet: the page's name in the bracket folder.
    EXPECT_EQ(save(withMode("1"), QString()).startDir, folder.base + QStringLiteral("brackets"));
    // A save as a new file into other/ is the first thing the screen remembers as bracketFile.
    save(withMode("0"), QStringLiteral("other/motor.bkt"));
    EXPECT_EQ(screen.bracketFile, folder.base + QStringLiteral("other/motor.bkt"));

    // The rows run in order and each relies on the state left by the rows before it. This includes
    // the overwrite that the loop itself performs after each step. That is why "after the
    // overwrite" has no step of its own. The steps are std::function because some lambdas capture
    // withMode and the fixture by reference.
    const struct {
        const char *name;
        std::function<void()> step; // what the user did before the overwrite
        const char *folder, *proposed;
    } rows[] = {
        {"after the save", [] {}, "other", "motor.bkt"},
        {"after a cancelled save", [&] { save(withMode("0"), QString()); }, "other", "motor.bkt"},
        {"after the overwrite", [] {}, "other", "motor.bkt"},
        {"after an open",
         [&] {
             // The copy gives the open a real file in third/; the open below then makes it the
             // remembered file.
             QFile::copy(folder.base + QStringLiteral("other/motor.bkt"),
                         folder.base + QStringLiteral("third/arm.bkt"));
             // A successful open moves the remembered file to third/arm.bkt, even though nothing
             // was saved there.
             open(QStringLiteral("third/arm.bkt"));
         },
         "third", "arm.bkt"},
        {"after a failed open", [&] { open(QStringLiteral("gone.bkt")); }, "third", "arm.bkt"},
    };
    // Every iteration ends with an overwrite that is answered with the proposed path, so the
    // remembered file stays the same until the open row moves it.
    for (const auto &r : rows) {
        // Failures are labelled with the row's name, since rows differ only in their earlier
        // steps.
        SCOPED_TRACE(r.name);
        r.step();
        // For the row "after an open" this is folder.base + "third" + '/' + "arm.bkt".
        const QString target = folder.base + QString::fromUtf8(r.folder) + u'/' + QString::fromUtf8(r.proposed);
        // save adds folder.base again, so the path is answered relative to it.
        const brixo::FileDialogOptions asked = save(withMode("1"), target.mid(folder.base.size()));
        EXPECT_EQ(asked.title, QStringLiteral("ブラケット設計情報を上書き保存"));
        EXPECT_EQ(asked.startDir, folder.base + QString::fromUtf8(r.folder));
        EXPECT_EQ(asked.proposedName, QString::fromUtf8(r.proposed));
        // After the overwrite the screen remembers exactly the path the dialog answered.
        EXPECT_EQ(screen.bracketFile, target);
    }
    // A new file is still proposed by the page's name in the bracket folder.
    const brixo::FileDialogOptions asNew =
        save(designWith(withMode("0"), "savename", QStringLiteral("x.bkt")), QString());
    // A save as a new file ignores the remembered file in third/ and falls back to the bracket
    // folder and savename.
    EXPECT_EQ(asNew.startDir, folder.base + QStringLiteral("brackets"));
    EXPECT_EQ(asNew.proposedName, QStringLiteral("x.bkt"));
}

// The remembered file lies in a folder whose path is longer than any name
// the dialog takes: the overwrite still proposes it there. A name the
// dialog cannot take is told, since the page waits for a dialog.
TEST_F(PeltFiles, AnOverwriteProposesAFileInADeepFolderAndARefusedNameIsTold)
{
    // Four folders of 60 characters with three separators add 243 characters to folder.base.
    // Adding "/deep.bkt" makes 252 more, which is why folder.base needs at least 8 characters for
    // the path to reach 260.
    const QString deep = folder.base + QString(60, u'f') + u'/' + QString(60, u'g') + u'/' + QString(60, u'h') +
                         u'/' + QString(60, u'i');
    // ASSERT stops the test here, because every later step needs the folder.
    ASSERT_TRUE(QDir().mkpath(deep));
    // Guards the premise of the test: if folder.base is too short, the path would not be long.
    ASSERT_GE((deep + QStringLiteral("/deep.bkt")).size(), 260);
    // Save as a new file into the deep folder, answered relative to folder.base as save requires.
    save(designWith(savedDesign(), "mode", QStringLiteral("0")), deep.mid(folder.base.size()) + "/deep.bkt");
    ASSERT_EQ(screen.bracketFile, deep + QStringLiteral("/deep.bkt"));
    // Even with a savename of x.bkt, the overwrite proposes the remembered deep.bkt and the folder
    // it lies in.
    const brixo::FileDialogOptions asked =
        save(designWith(designWith(savedDesign(), "mode", QStringLiteral("1")), "savename", QStringLiteral("x.bkt")),
             QString());
    EXPECT_EQ(asked.title, QStringLiteral("ブラケット設計情報を上書き保存"));
    EXPECT_EQ(asked.startDir, deep);
    EXPECT_EQ(asked.proposedName, QStringLiteral("deep.bkt"));

    // 252 characters plus ".bkt" give a name of 256 characters, one more than the 255 that the
    // message names.
    const QString longName = QString(252, u'n') + QStringLiteral(".bkt");
    screen.dialogs.saved.clear();
    // ask is called directly instead of save, because the request is expected to throw rather than
    // answer or open a dialog.
    try {
        ask(QStringLiteral("PELT_SaveFile"), designWith(designWith(savedDesign(), "mode", QStringLiteral("0")),
                                                       "savename", longName));
        // Reached only if ask returned normally.
        ADD_FAILURE() << "the refused save was not told";
    } catch (const brixo::PartFileError &e) {
        // The message is a fixed text and CRLF, followed by the refused name.
        EXPECT_EQ(e.message(), QStringLiteral("ファイルパスが長すぎます（MAX255文字以内）\r\n") + longName);
    }
    // The name is refused before any dialog is shown.
    EXPECT_TRUE(screen.dialogs.saved.isEmpty());
    // A refused save leaves the remembered file as it was.
    EXPECT_EQ(screen.bracketFile, deep + QStringLiteral("/deep.bkt"));
}

TEST_F(PeltFiles, TextsAreCutToTheirFieldsAtACharacterBoundary)
{
    auto params = savedDesign();
    // With the twelve-character code, only the first ten characters are kept.
    params = designWith(params, "cust_cd", QStringLiteral("ABCDEFGHIJKL"));       // 11 bytes: 10 and the zero
    params = designWith(params, "bkt_type", QStringLiteral("ABC"));               // 3 bytes: 2 and the zero
    params = designWith(params, "mount_type", QStringLiteral("ブラケット"));       // 6 bytes: 2 characters
    params = designWith(params, "main_type", QStringLiteral("Hx"));               // one character
    params = designWith(params, "kakou_type", QStringLiteral("加"));               // a double-byte one: none
    // savedate is sent explicitly here. It is stored as sent, while UpdatedStamp still takes the
    // clock's 210203090507.
    params = designWith(params, "savedate", QStringLiteral("200101120000"));
    save(params, QStringLiteral("cut.bkt"));
    const brixo::TPeltParts p = read(QStringLiteral("cut.bkt"));
    EXPECT_EQ(p.cust_cd.text(), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(p.bkt_type.text(), QStringLiteral("AB"));
    EXPECT_EQ(p.mount_type.text(), QStringLiteral("ブラ"));
    EXPECT_EQ(p.main_type.ch(), 'H');
    // 0 is the value that an empty field reads as, as with face_type in
    // SaveProposesTheNameOfItsTime.
    EXPECT_EQ(p.kakou_type.get(), 0);
    EXPECT_EQ(p.savedate.text(), QStringLiteral("200101120000"));
    EXPECT_EQ(p.UpdatedStamp.text(), QStringLiteral("210203090507"));
}

TEST_F(PeltFiles, OpenAnswersTheSavedDesign)
{
    // The design is saved with the dialog answered as round.bkt, so the name stored in the file is
    // the proposed PELT- name.
    save(savedDesign(), QStringLiteral("round.bkt"));
    // Opening the same file must give exactly one row.
    const auto rows = rowsOf(open(QStringLiteral("round.bkt")));
    ASSERT_EQ(rows.size(), 1);
    QStringList got;
    // Joining each pair as name=value keeps the order, so the comparison also checks the column
    // order. The answer adds reserve1, reserve2 and updatedate, and leaves out mode.
    for (const auto &[name, value] : rows[0])
        got << name + u'=' + value;
    // The save name is the file's: the stored PELT- name was only proposed.
    EXPECT_EQ(got, QStringList({u"cust_cd=C001"_qs, u"savename=round.bkt"_qs, u"reserve1="_qs,
                                u"reserve2="_qs, u"kind=1"_qs, u"processno=1"_qs, u"mseq=920"_qs,
                                u"keijo_no=N1NP-1LH"_qs, u"sinacd="_qs,
                                u"catalogcode=PELT-SB-SS400-T2-A30-B40-C0-[1,920]"_qs, u"usermemo=試作 \"A\""_qs,
                                u"mount_type=N1NP"_qs, u"base_type=1LH"_qs, u"main_type=H"_qs, u"kakou_type=S"_qs,
                                u"seido_type=N"_qs, u"face_type="_qs, u"matecd=SS400"_qs, u"kotei_type=N"_qs,
                                u"direction=2"_qs, u"men_type="_qs, u"cyl_direction="_qs, u"bkt_type=SB"_qs,
                                u"t_val=2"_qs, u"a_val=30"_qs, u"b_val=40"_qs, u"c_val=0"_qs,
                                u"savedate=210203090507"_qs, u"updatedate=210203090507"_qs, u"rod_def_dir="_qs,
                                u"rib_type=#"_qs}));
    // The open dialog starts in the bracket folder even though round.bkt was just saved and is
    // remembered.
    EXPECT_EQ(screen.dialogs.opened.value(0).startDir, folder.base + QStringLiteral("brackets"));
}

// Each way the open can fail gives an answer without rows and its own status: -9 for a cancelled
// dialog, -1 with the full path for a missing file, -99 for a file with no parts, and 0 for a file
// that is plain text.
TEST_F(PeltFiles, OpenFailuresAreTheAnswersStatus)
{
    const QString fname = QStringLiteral("PELT_OpenFile");
    EXPECT_EQ(open(QString()), rowless(fname, QStringLiteral("-9")));
    EXPECT_EQ(open(QStringLiteral("gone.bkt")),
              rowless(fname, QStringLiteral("-1"), QStringLiteral("ファイルが見つかりません：") + folder.base +
                                                        QStringLiteral("gone.bkt")));
    // A file without parts cannot be answered from its first part.
    brixo::TBrixoBKT bkt(screen.PartFiles());
    brixo::TPeltFILE empty;
    bkt.WriteFile(folder.base + QStringLiteral("empty.bkt"), empty);
    EXPECT_EQ(open(QStringLiteral("empty.bkt")), rowless(fname, QStringLiteral("-99")));
    // A file that is not a bracket file answers status 0 and no rows, unlike the file with no
    // parts.
    testsupport::writeFile(folder.base + QStringLiteral("text.bkt"), "plain text");
    EXPECT_EQ(open(QStringLiteral("text.bkt")), rowless(fname, QStringLiteral("0")));
}

} // namespace

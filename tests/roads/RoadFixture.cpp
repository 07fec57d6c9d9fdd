#include "tests/roads/RoadFixture.h"

#include "SampleCatalogue.h"
#include "main/core/BrixowMain.h"
#include "main/design/UnitDispDraw.h"
#include "main/design/UnitOrun.h"
#include "main/shell/BrixoTabSet.h"
#include "main/shell/BrixoWork.h"
#include "maker/server/PriceRule.h"
#include "platform/Folders.h"
#include "platform/StopSignals.h"
#include "shared/pages/FlashSession.h"
#include "shared/records/BrixoNVF.h"
#include "shared/status/WorkStatus.h"
#include "shared/widgets/BrixoCustomForm.h"
#include "tests/main/design/OrunPageSettled.h"
#include "tests/support/InstalledProgram.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/SheetReadBack.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#include <algorithm>

namespace roads {
namespace {

// The catalogue's run folder as a QString; SetUp copies the installed program from it.
const QString kRunDir = QString::fromUtf8(samplecatalogue::kRunDir);
// The member button's caption once the start-up has found the user a member.
const QString kRegistered = QStringLiteral("ブリクソ会員登録済\n（認証ID変更はこちら）");

// A script that keeps each call in a numbered folder of its own below the
// record folder: what it was called as, its arguments one a line, and a
// copy of each argument that names a file; the record is written into it
// and "done" last, so a reader never takes a record still being written.
QByteArray recorder(const QString &records, const QString &name)
{
    // The argument counter i rises for every argument, not only for files, so copyN always belongs
    // to the Nth line of "arguments" even when earlier arguments named no file.
    return "#!/bin/sh\n" + testsupport::numberedCallFolderScript(records, "r") + "printf '%s\\n' '" + name.toUtf8() +
           "' > \"$r/program\"\n"
           ": > \"$r/arguments\"\n"
           "i=0\n"
           "for a in \"$@\"; do\n"
           "  printf '%s\\n' \"$a\" >> \"$r/arguments\"\n"
           "  if [ -f \"$a\" ]; then cp \"$a\" \"$r/copy$i\"; fi\n"
           "  i=$((i+1))\n"
           "done\n"
           ": > \"$r/done\"\n"
           "exit 0\n";
}

// One finished call read back from its numbered folder.
struct Record {
    QString program;
    QStringList arguments;
    QStringList copies; // per argument; empty where it named no file
};

// Numbered folders are read from 0 upward, and the first missing number ends the list. For
// example, with folders 0, 1 and 2 where 1 lacks "done", the records of 0 and 2 come back in that
// order. A missing record folder gives an empty list.
QList<Record> readRecords(const QString &records)
{
    QList<Record> list;
    for (int n = 0;; ++n) {
        const QString dir = records + u'/' + QString::number(n);
        if (!QFileInfo(dir).isDir())
            return list;
        // A call still writing its record (a later one may have finished).
        if (!QFileInfo::exists(dir + QStringLiteral("/done")))
            continue;
        Record r;
        r.program = QString::fromUtf8(testsupport::readFile(dir + QStringLiteral("/program"))).trimmed();
        QString arguments = QString::fromUtf8(testsupport::readFile(dir + QStringLiteral("/arguments")));
        // The one trailing newline is dropped so that split gives no empty last entry: "a\nb\n"
        // becomes ["a", "b"], and an empty file becomes no arguments.
        if (arguments.endsWith(u'\n'))
            arguments.chop(1);
        r.arguments = arguments.isEmpty() ? QStringList() : arguments.split(u'\n');
        // One entry per argument, so copies[i] lines up with arguments[i].
        for (int i = 0; i < r.arguments.size(); ++i) {
            const QString copy = dir + QStringLiteral("/copy") + QString::number(i);
            r.copies << (QFileInfo::exists(copy) ? copy : QString());
        }
        list << r;
    }
}

} // namespace

// Expectations are met in the order they are queued. The text only has to appear somewhere in the
// box's text, and a box without an answer leaves the base to answer it.
void ShownDialogsUserInterface::expectBox(const QString &text, std::optional<platform::MessageAnswer> answer)
{
    boxes_.push_back({text, answer});
}

void ShownDialogsUserInterface::queueDialogAnswer(DialogAnswer answer)
{
    // Counted here so that runDialog can tell an unexpected dialog apart, and so that pending()
    // can report answers that were never used.
    ++dialogAnswers_;
    ScriptedUserInterface::queueDialogAnswer(std::move(answer));
}

void ShownDialogsUserInterface::queueDialogClick(const QString &buttonText)
{
    ++dialogAnswers_;
    ScriptedUserInterface::queueDialogClick(buttonText);
}

// Returns an empty string when every expected box and dialog answer was used. Otherwise it returns
// one line per leftover box, plus a count of unused dialog answers.
QString ShownDialogsUserInterface::pending() const
{
    QStringList lines;
    for (const ExpectedBox &box : boxes_)
        lines << QStringLiteral("box: ") + box.text;
    if (dialogAnswers_ > 0)
        lines << QStringLiteral("dialog answers: ") + QString::number(dialogAnswers_);
    return lines.join(u'\n');
}

// Used by TearDown after the leftover check, so the leftovers are reported only once.
void ShownDialogsUserInterface::forgetPending()
{
    boxes_.clear();
    // The queued dialog answers stay in the base; none is run any more.
    dialogAnswers_ = 0;
}

// Every box uses up the front expectation, even when its text does not match, so one wrong box
// does not shift the later ones. The answer of a matching expectation goes into the base's queue
// before the base is asked to handle the request.
platform::MessageAnswer ShownDialogsUserInterface::showMessage(const platform::MessageRequest &request)
{
    if (boxes_.empty()) {
        ADD_FAILURE() << "a box the road did not expect: " << request.caption.toStdString() << ": "
                      << request.text.toStdString();
    } else {
        const ExpectedBox box = boxes_.front();
        boxes_.pop_front();
        if (!request.text.contains(box.text)) {
            ADD_FAILURE() << "the road expected the box \"" << box.text.toStdString() << "\", the program showed "
                          << request.caption.toStdString() << ": " << request.text.toStdString();
        } else if (box.answer) {
            ScriptedUserInterface::queueAnswer(*box.answer);
        }
    }
    return ScriptedUserInterface::showMessage(request);
}

// An unexpected dialog is still run after the failure is recorded, so the program can go on. The
// connection is removed before returning because its lambda holds a reference to the local flag.
// The wait ends on either exposure or finishing, so a dialog that closes itself does not time out
// the road.
int ShownDialogsUserInterface::runDialog(QDialog &dialog)
{
    if (dialogAnswers_ == 0) {
        ADD_FAILURE() << "a dialog the road did not expect: " << dialog.objectName().toStdString() << " "
                      << dialog.windowTitle().toStdString();
    } else {
        --dialogAnswers_;
    }
    // Shown as the user sees it; a dialog may end by itself (a login that
    // starts on its own) before it is ever drawn on a busy machine.
    bool ended = false;
    const QMetaObject::Connection done = QObject::connect(&dialog, &QDialog::finished, [&ended] { ended = true; });
    dialog.show();
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return ended || (dialog.windowHandle() && dialog.windowHandle()->isExposed()); }))
        << dialog.objectName().toStdString();
    QObject::disconnect(done);
    const int result = ScriptedUserInterface::runDialog(dialog);
    dialog.hide();
    return result;
}

void RoadFixture::SetUpTestSuite()
{
    standIn = new testsupport::MakerStandIn;
}

void RoadFixture::TearDownTestSuite()
{
    delete standIn;
    standIn = nullptr;
}

// The order matters. The recorders and the environment must be in place before start() runs the
// program. scope_ must route the program's boxes and dialogs to ui before the first one appears
// during start.
void RoadFixture::SetUp()
{
    folder = testsupport::freshFolder(QStringLiteral("road"));
    // The installed copy, for a user of this road alone, its servers the
    // stand-in; the viewer and the add-on manager are recorded, and the road
    // runs their windows itself.
    programFolder = testsupport::makeInstalledCopy(folder, kRunDir, standIn->addresses(),
                                                   {QStringLiteral("Pagelens"), QStringLiteral("Kapa1Man")});
    // Both programs record into the same "started" folder; the program line of each record tells
    // them apart.
    for (const QString &name : {QStringLiteral("Pagelens"), QStringLiteral("Kapa1Man")})
        testsupport::writeProgram(programFolder + u'/' + name, recorder(folder + QStringLiteral("/started"), name));

    // The associated program of every document: it records what it was given.
    // PDF files have a program of the user's, so that the opener is asked.
    const QString bin = folder + QStringLiteral("/bin");
    // The bin folder is put first on PATH below, so a document opened through xdg-open reaches
    // this recorder instead of the system's.
    testsupport::writeProgram(bin + QStringLiteral("/xdg-open"),
                              recorder(folder + QStringLiteral("/opened"), QStringLiteral("xdg-open")));
    // The desktop entry below gives application/pdf this do-nothing program.
    testsupport::writeProgram(bin + QStringLiteral("/pdf-viewer"), "#!/bin/sh\nexit 0\n");
    testsupport::writeFile(platform::folders::dataHome() + QStringLiteral("/applications/brixo-road-viewer.desktop"),
                           "[Desktop Entry]\nType=Application\nName=Viewer\nExec=\"" + bin.toUtf8() +
                               "/pdf-viewer\" %f\nMimeType=application/pdf;\n");
    // Each ScopedEnv is held until TearDown resets it, in the reverse of this order.
    path_ = std::make_unique<testsupport::ScopedEnv>(
        "PATH", (bin + u':' + qEnvironmentVariable("PATH")).toStdString());
    noProxy1_ = std::make_unique<testsupport::ScopedEnv>("http_proxy", std::nullopt);
    noProxy2_ = std::make_unique<testsupport::ScopedEnv>("HTTP_PROXY", std::nullopt);

    // The settings file is written only when userSetInfo() returns something. Its section header
    // uses CRLF, and the returned bytes follow it.
    const QByteArray setInfo = userSetInfo();
    if (!setInfo.isEmpty())
        testsupport::writeFile(platform::folders::perUserFolder(platform::Product::BrixoW) + QStringLiteral("/BrixoW.ini"),
                               "[BrixoSetInfo]\r\n" + setInfo);

    scope_ = std::make_unique<platform::ScopedUserInterface>(ui);
    start();
}

// The program is created from the installed copy's options and logged in as user1. The start-up
// then has to show the registered caption on the member button and record a dialog named
// frmNewsBord. Any message box during start fails the test, and the failure text lists what was
// shown.
void RoadFixture::start()
{
    const TBrixoProgramOptions options = testsupport::installedProgramOptions(folder, programFolder);
    program_ = TBrixoProgram::Create(options);
    ASSERT_TRUE(program_) << messagesText().toStdString();
    // The user logged in before, as user1.
    ASSERT_TRUE(WorkStatus && WorkStatus->CheckLogin(QStringLiteral("user1"), QStringLiteral("pass1")))
        << messagesText().toStdString();
    // The catalogue notice of every start, closed as it came.
    ui.queueDialogClick(QStringLiteral("閉じる(&C)"));
    program_->Show();
    QPushButton *member = top().findChild<QPushButton *>(QStringLiteral("sbtnKaiinTouroku"));
    ASSERT_TRUE(member);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return member->text() == kRegistered &&
               std::any_of(ui.dialogs().begin(), ui.dialogs().end(),
                           [](const platform::DialogRecord &d) { return d.name == u"frmNewsBord"; });
    })) << member->text().toStdString() << "\n" << messagesText().toStdString() << "\n" << dialogsText().toStdString();
    ASSERT_TRUE(messageTexts().isEmpty()) << messagesText().toStdString();
}

// Leftovers are checked only for a road that has not failed. The program then gets up to 30000 ms
// to close after the stop request, and the stop state is reset so the next test starts clean. The
// scope and environment are undone in the reverse of SetUp.
void RoadFixture::TearDown()
{
    // What the road scripted and never met; a road that failed already
    // stopped before its boxes came.
    if (!HasFailure())
        EXPECT_TRUE(ui.pending().isEmpty()) << "scripted and never shown:\n" << ui.pending().toStdString();
    ui.forgetPending();
    if (program_) {
        // Closed as the end of the session closes it, whatever still waits.
        program_->RequestStop();
        EXPECT_TRUE(testsupport::waitUntil([&] { return program_->Closed(); }, 30000));
        program_.reset();
        platform::resetStopForTests();
    }
    scope_.reset();
    noProxy2_.reset();
    noProxy1_.reset();
    path_.reset();
}

// Each step runs under a trace of its description. A fatal ASSERT only returns from the step's own
// function, so the loop checks for one itself and skips the remaining steps.
void RoadFixture::walk(const QList<Step> &steps)
{
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

TfrmBrixowMain &RoadFixture::top() const
{
    return program_->MainForm();
}

TfrmBrixoWork *RoadFixture::work() const
{
    return BrixoWorkWindow();
}

// Null when there is no work window yet or no tab is active (index below 0).
QWidget *RoadFixture::activeTabWidget() const
{
    TfrmBrixoWork *w = work();
    if (!w || w->TabSet()->ActiveIndex() < 0)
        return nullptr;
    return w->TabSet()->FormAt(w->TabSet()->ActiveIndex());
}

// The tab is clicked at the centre of its rectangle, as a user would, and then the active form is
// checked to be the requested one.
void RoadFixture::activateTab(QWidget *form) const
{
    TfrmBrixoWork *w = work();
    ASSERT_TRUE(w && form);
    auto *bar = w->findChild<QTabBar *>(QStringLiteral("tabSet"));
    ASSERT_TRUE(bar);
    const int index = w->TabSet()->IndexOfForm(qobject_cast<TBrixoCustomForm *>(form));
    ASSERT_GE(index, 0);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    ASSERT_EQ(activeTabWidget(), form);
}

// Events are processed so that the resize has been handled before the caller looks at the layout.
void RoadFixture::resizeWork(int width, int height) const
{
    ASSERT_TRUE(work());
    work()->resize(width, height);
    QCoreApplication::processEvents();
}

// Zero when the work window does not exist yet.
int RoadFixture::tabCount() const
{
    return work() ? work()->TabSet()->Count() : 0;
}

// An empty string when there is no work window or tab bar.
QString RoadFixture::activeTabText() const
{
    TfrmBrixoWork *w = work();
    auto *bar = w ? w->findChild<QTabBar *>(QStringLiteral("tabSet")) : nullptr;
    return bar ? bar->tabText(bar->currentIndex()) : QString();
}

// The button must exist and be enabled. The first answer is for the dialog the click opens, and
// the answers in then follow in order. All of them are queued before the click, because the
// dialogs run inside it.
void RoadFixture::toolbar(const char *name, platform::ScriptedUserInterface::DialogAnswer answer,
                          const DialogAnswers &then)
{
    auto *tool = top().findChild<QToolButton *>(QLatin1String(name));
    ASSERT_TRUE(tool) << name;
    ASSERT_TRUE(tool->isEnabled()) << name;
    ui.queueDialogAnswer(std::move(answer));
    for (const platform::ScriptedUserInterface::DialogAnswer &next : then)
        ui.queueDialogAnswer(next);
    QTest::mouseClick(tool, Qt::LeftButton);
}

// The popup the button opens is answered by clicking the entry with this text.
void RoadFixture::toolbarItem(const char *name, const QString &itemText, const DialogAnswers &then)
{
    toolbar(name, [itemText](QDialog &popup) { clickButton(popup, itemText); }, then);
}

// The code goes into the popup's input and the design button is pressed. Then one new tab is
// expected, and its page must show the code as Orun.state.sinacd. The return is null when the
// active tab is not a TfrmOrun.
TfrmOrun *RoadFixture::designCode(const QString &code)
{
    const int before = tabCount();
    toolbar("tbtnDesign", [code](QDialog &popup) {
        auto *edit = popup.findChild<QLineEdit *>(QStringLiteral("edtInputCode"));
        ASSERT_TRUE(edit);
        typeText(edit, code);
        clickButton(popup, QStringLiteral("設計"));
    });
    EXPECT_EQ(tabCount(), before + 1) << messagesText().toStdString();
    auto *screen = activeTab<TfrmOrun>();
    EXPECT_TRUE(screen);
    if (screen) {
        EXPECT_TRUE(pageShows(*screen->OrunBrowser, QStringLiteral("Orun.state.sinacd"), code))
            << messagesText().toStdString();
    }
    return screen;
}

// Clicks the page's check element and returns the status text that pageStatusAfter reads
// afterwards.
QString RoadFixture::checkCode(TfrmOrun &screen)
{
    return pageStatusAfter(*screen.OrunBrowser, screen, QStringLiteral("document.getElementById('check').click()"));
}

// A click for the confirming dialog is queued before drawing starts. The wait ends only when the
// screen is no longer busy and the drawing window is open.
void RoadFixture::makeDrawing(TfrmOrun &screen)
{
    ui.queueDialogClick(QStringLiteral("はい(&Y)"));
    evaluate(*screen.OrunBrowser, QStringLiteral("document.getElementById('draw').click()"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !screen.Busy() && program().DrawingWindow().IsOpen(); }))
        << messagesText().toStdString() << "\n" << dialogsText().toStdString();
}

// The file dialog's answer is queued before the click. The result is the screen's FilePath after
// it stops being busy, or empty when the save button is missing. On failure the server log is
// added to the output.
QString RoadFixture::savePart(TfrmOrun &screen)
{
    ui.queueDialogAnswer(fileDialogAnswer(QString()));
    QAbstractButton *save = button(screen, QStringLiteral("btnSaveNew"));
    EXPECT_TRUE(save && save->isEnabled());
    if (!save)
        return {};
    save->click();
    EXPECT_TRUE(testsupport::waitUntil([&] { return !screen.Busy(); }));
    const QString path = screen.FilePath();
    EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString() << "\n"
                                          << messagesText().toStdString() << "\n" << dialogsText().toStdString()
                                          << "\n" << serverLog(screen).toStdString();
    return path;
}

// Chains the design, check, drawing and save steps. It returns an empty path when no design screen
// appeared, and otherwise whatever savePart returns.
QString RoadFixture::designAndSave(const QString &code)
{
    TfrmOrun *screen = designCode(code);
    if (!screen)
        return {};
    EXPECT_EQ(checkCode(*screen), u"コードは正しく入力されています。"_qs);
    makeDrawing(*screen);
    return savePart(*screen);
}

void RoadFixture::waitUntilSettled(TfrmOrun &screen)
{
    ASSERT_TRUE(testsupport::waitUntil([&] { return orunpage::settled(screen); }));
}

// Closes the active tab through its left-side tab button, then waits for the tab count to fall by
// one.
void RoadFixture::closeActiveTab()
{
    TfrmBrixoWork *w = work();
    ASSERT_TRUE(w);
    const int before = tabCount();
    auto *bar = w->findChild<QTabBar *>(QStringLiteral("tabSet"));
    ASSERT_TRUE(bar);
    auto *close = qobject_cast<QAbstractButton *>(bar->tabButton(w->TabSet()->ActiveIndex(), QTabBar::LeftSide));
    ASSERT_TRUE(close);
    close->click();
    EXPECT_TRUE(testsupport::waitUntil([&] { return tabCount() == before - 1; }));
}

// Target is the first argument given to xdg-open, and copy is the saved copy of it. value(0)
// yields empty strings for a call without arguments.
QList<RoadFixture::Opened> RoadFixture::openedDocuments() const
{
    QList<Opened> list;
    for (const Record &r : readRecords(folder + QStringLiteral("/opened")))
        list << Opened{r.arguments.value(0), r.copies.value(0)};
    return list;
}

// The count is taken before the click, so only a new record counts. For a TBrixoCustomForm the
// wait also lasts until it is no longer busy. The copy of the last record comes back, or empty
// when nothing was opened or the argument named no file.
QString RoadFixture::documentOpenedBy(QWidget &screen, const QString &buttonTextOrName)
{
    const qsizetype before = openedDocuments().size();
    const auto *form = qobject_cast<TBrixoCustomForm *>(&screen);
    clickButton(screen, buttonTextOrName);
    const bool opened = testsupport::waitUntil(
        [&] { return openedDocuments().size() > before && (!form || !form->Busy()); });
    EXPECT_TRUE(opened) << buttonTextOrName.toStdString() << " opened nothing\n"
                        << messagesText().toStdString() << "\n" << dialogsText().toStdString();
    return opened ? openedDocuments().last().copy : QString();
}

QList<RoadFixture::Started> RoadFixture::startedPrograms() const
{
    QList<Started> list;
    for (const Record &r : readRecords(folder + QStringLiteral("/started")))
        list << Started{r.program, r.arguments, r.copies};
    return list;
}

QString RoadFixture::partsFolder() const
{
    return WorkStatus ? WorkStatus->Ini.PartFolder : QString();
}

void RoadFixture::expectPriceSheetTiers(const QString &sheet, const QString &code)
{
    const maker::PriceQuote quote = maker::quotePrice(code.toStdString());
    ASSERT_TRUE(quote.error.empty()) << code.toStdString();
    // The quote as the stand-in writes it into the code's price row.
    static const QRegularExpression tierColumn(QStringLiteral("^(NUMMIN|NUMMAX|URI|NBK_URI|NOUKI)([1-7])$"));
    const auto column = [&](const QString &name) -> QString {
        if (name == u"NBK_FLG")
            return maker::customerPriced(code.toStdString()) ? QStringLiteral("1") : QStringLiteral("0");
        const QRegularExpressionMatch m = tierColumn.match(name);
        if (!m.hasMatch()) {
            ADD_FAILURE() << "no column " << name.toStdString() << " in the quote";
            return {};
        }
        const maker::PriceTier &t = quote.tiers[std::size_t(m.captured(2).toInt() - 1)];
        const QString field = m.captured(1);
        return QString::number(field == u"NUMMIN"    ? t.numMin
                               : field == u"NUMMAX"  ? t.numMax
                               : field == u"URI"     ? t.uri
                               : field == u"NBK_URI" ? t.nbkUri
                                                     : t.nouki);
    };
    const std::vector<testsupport::PriceTierRead> expected = testsupport::expectedPriceTiers(column);
    ASSERT_FALSE(expected.empty()) << code.toStdString();
    EXPECT_EQ(testsupport::readPriceTiers(sheet), expected) << sheet.toStdString();
}

QString RoadFixture::bracketFolder() const
{
    return WorkStatus ? WorkStatus->Ini.BracketFolder : QString();
}

// The image is returned even when reading fails; the failure is recorded through EXPECT_EQ.
brixo::TOrunFILE RoadFixture::readPartFile(const QString &path)
{
    brixo::TBrixoNVF nvf(brixo::PartFileEnv{});
    brixo::TOrunFILE image;
    EXPECT_EQ(nvf.ReadFile(path, image), brixo::kPartFileRead) << path.toStdString();
    return image;
}

// Flattens a part into "name=value" lines so two parts can be compared line by line. A flag byte
// of zero shows as empty, and any other byte shows as its character. A tier whose fields are all
// zero or empty is left out. A kept tier is numbered from 1, as in "PriceTiers2=" followed by its
// eight values joined by commas. The blob shows only its size.
QStringList RoadFixture::partFields(const brixo::TOrunParts &p)
{
    const auto flag = [](const brixo::Byte &b) { return b.get() ? QString(QChar(b.ch())) : QString(); };
    const auto tiers = [&](const char *name, const brixo::TPriceTier (&table)[brixo::kPriceTierCount]) {
        QStringList out;
        for (std::size_t k = 0; k < brixo::kPriceTierCount; ++k) {
            const brixo::TPriceTier &t = table[k];
            if (t.NUMMIN.get() == 0 && t.NUMMAX.get() == 0 && t.URI.get() == 0 && t.SITANKA.get() == 0 &&
                t.NOUKI.get() == 0 && t.TierStatus.get() == 0 && t.SIIRECD.empty() && t.TierMemo.empty())
                continue;
            out << QStringLiteral("%1%2=%3,%4,%5,%6,%7,%8,%9,%10")
                       .arg(QLatin1String(name))
                       .arg(k + 1)
                       .arg(t.NUMMIN.get())
                       .arg(t.NUMMAX.get())
                       .arg(t.URI.get())
                       .arg(t.SITANKA.get())
                       .arg(t.NOUKI.get())
                       .arg(flag(t.TierStatus), t.SIIRECD.text(), t.TierMemo.text());
        }
        return out;
    };
    const auto field = [](const char *name, const QString &value) { return QLatin1String(name) + u'=' + value; };
    QStringList f;
    f << field("SysVersionNo", QString::number(p.SysVersionNo.get())) << field("IDX", QString::number(p.IDX.get()))
      << field("ERNO", p.ERNO.text()) << field("navicode", p.navicode.text())
      << field("NaviTanCode", p.NaviTanCode.text()) << field("sinacd", p.sinacd.text())
      << field("catalogcd", p.catalogcd.text()) << field("partsname", p.partsname.text())
      << field("page", p.page.text()) << field("USER_SINACD", p.USER_SINACD.text())
      << field("USER_SINANM", p.USER_SINANM.text()) << field("COMPANY_NAME", p.COMPANY_NAME.text())
      << field("DRAFTING", p.DRAFTING.text()) << field("DESIGN", p.DESIGN.text())
      << field("DRAWING_CHECK", p.DRAWING_CHECK.text()) << field("AMOUNT", QString::number(p.AMOUNT.get()))
      << field("DRAW_PART_NO", p.DRAW_PART_NO.text()) << field("MEMO", p.MEMO.text());
    f << tiers("PriceTiers", p.PriceTiers);
    f << field("ERRMES", p.ERRMES.text()) << field("DesignCode", p.DesignCode.text())
      << field("CreatedStamp", p.CreatedStamp.text()) << field("UpdatedStamp", p.UpdatedStamp.text())
      << field("Kapa1Flag", QString::number(p.Kapa1Flag.get())) << field("mode", flag(p.mode))
      << field("checkstatus", flag(p.checkstatus)) << field("BlobKind", flag(p.BlobKind))
      << field("STOK_V3", p.STOK_V3.text()) << field("BlobLength", QString::number(p.BlobLength.get()))
      << field("inputparts", p.inputparts.text()) << field("stackpanel", p.stackpanel.text())
      << field("position", p.position.text()) << field("weight", QString::number(p.weight.get()))
      << field("NBK_FLG", flag(p.NBK_FLG));
    f << tiers("NbkPriceTiers", p.NbkPriceTiers);
    f << field("Blob", QString::number(p.Blob.size()));
    return f;
}

// Local current time in QDateTime's format syntax.
QString RoadFixture::today(const QString &format)
{
    return QDateTime::currentDateTime().toString(format);
}

// Reads the model's default data of columns 0 to 11, the same twelve that expectedPartRow builds.
QStringList RoadFixture::partRowTexts(const QAbstractItemView &list, int row)
{
    QStringList texts;
    for (int column = 0; column < 12; ++column)
        texts << list.model()->index(row, column).data().toString();
    return texts;
}

// Builds the twelve texts the parts list is expected to show for a part. Status '0' gives one
// caption, '1' or '3' a second, '2' or '4' a third, and anything else the last. The code column
// prefers NaviTanCode and falls back to sinacd, and the next column is its length. The ERNO column
// shows one text when ERNO is empty and another when it is set.
QStringList RoadFixture::expectedPartRow(const brixo::TOrunParts &part)
{
    const char status = part.checkstatus.ch();
    const QString caption = status == '0'                   ? QStringLiteral("未")
                            : status == '1' || status == '3' ? QStringLiteral("内")
                            : status == '2' || status == '4' ? QStringLiteral("外")
                                                             : QStringLiteral("？");
    const QString code = part.NaviTanCode.text().isEmpty() ? part.sinacd.text() : part.NaviTanCode.text();
    // "yymmddhhnnss" as "20yy/mm/dd hh:nn:ss".
    const auto stamp = [](const QString &s) {
        return QStringLiteral("20%1/%2/%3 %4:%5:%6")
            .arg(s.mid(0, 2), s.mid(2, 2), s.mid(4, 2), s.mid(6, 2), s.mid(8, 2), s.mid(10, 2));
    };
    return {caption,
            code,
            QString::number(code.size()),
            part.navicode.text(),
            part.partsname.text(),
            part.USER_SINACD.text(),
            part.USER_SINANM.text(),
            part.ERNO.text().isEmpty() ? QStringLiteral("未") : QStringLiteral("済"),
            stamp(part.CreatedStamp.text()),
            stamp(part.UpdatedStamp.text()),
            part.catalogcd.text(),
            part.MEMO.text()};
}

// Joins the text of every memLog plain-text edit under the screen, for failure output.
QString RoadFixture::serverLog(QWidget &screen)
{
    QStringList lines;
    for (QPlainTextEdit *memo : screen.findChildren<QPlainTextEdit *>(QStringLiteral("memLog")))
        lines << memo->toPlainText();
    return lines.join(u'\n');
}

// Failure output: each recorded dialog as name, caption and text, then each opened document's
// target.
QString RoadFixture::dialogsText() const
{
    QStringList texts;
    for (const platform::DialogRecord &d : ui.dialogs())
        texts << d.name + u' ' + d.caption + u' ' + d.text;
    for (const Opened &o : openedDocuments())
        texts << QStringLiteral("opened ") + o.target;
    return texts.join(u'\n');
}

// The text of every message box shown so far; start() expects this to be empty.
QStringList RoadFixture::messageTexts() const
{
    QStringList texts;
    for (const platform::MessageRequest &m : ui.messages())
        texts << m.text;
    return texts;
}

} // namespace roads

#include "tests/roads/RoadFixture.h"

#include "SampleCatalogue.h"
#include "main/core/BrixowMain.h"
#include "main/design/UnitDispDraw.h"
#include "main/design/UnitOrun.h"
#include "main/shell/BrixoTabSet.h"
#include "main/shell/BrixoWork.h"
#include "shared/widgets/BrixoCustomForm.h"
#include "shared/widgets/HtmlGrid.h"
#include "shared/widgets/UnitDirDlg.h"
#include "platform/Folders.h"
#include "maker/server/PriceRule.h"
#include "platform/StopSignals.h"
#include "shared/records/BrixoNVF.h"
#include "shared/status/WorkStatus.h"
#include "tests/support/InstalledProgram.h"
#include "tests/support/PdfText.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QTableView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace roads {
namespace {

const QString kRunDir = QString::fromUtf8(samplecatalogue::kRunDir);
// The member button's caption once the start-up has found the user a member.
const QString kRegistered = QStringLiteral("ブリクソ会員登録済\n（認証ID変更はこちら）");

// A script that keeps each call in a numbered folder of its own below the
// record folder: what it was called as, its arguments one a line, and a
// copy of each argument that names a file.
QByteArray recorder(const QString &records, const QString &name)
{
    return "#!/bin/sh\n"
           "dir='" + records.toUtf8() + "'\n"
           "mkdir -p \"$dir\"\n"
           "n=$(ls \"$dir\" | wc -l)\n"
           "mkdir \"$dir/$n\"\n"
           "printf '%s\\n' '" + name.toUtf8() + "' > \"$dir/$n/program\"\n"
           ": > \"$dir/$n/arguments\"\n"
           "i=0\n"
           "for a in \"$@\"; do\n"
           "  printf '%s\\n' \"$a\" >> \"$dir/$n/arguments\"\n"
           "  if [ -f \"$a\" ]; then cp \"$a\" \"$dir/$n/copy$i\"; fi\n"
           "  i=$((i+1))\n"
           "done\n"
           "exit 0\n";
}

void writeProgram(const QString &path, const QByteArray &script)
{
    testsupport::writeFile(path, script);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

struct Record {
    QString program;
    QStringList arguments;
    QStringList copies; // per argument; empty where it named no file
};

QList<Record> readRecords(const QString &records)
{
    QList<Record> list;
    for (int n = 0;; ++n) {
        const QString dir = records + u'/' + QString::number(n);
        if (!QFileInfo(dir).isDir())
            return list;
        Record r;
        r.program = QString::fromUtf8(testsupport::readFile(dir + QStringLiteral("/program"))).trimmed();
        QString arguments = QString::fromUtf8(testsupport::readFile(dir + QStringLiteral("/arguments")));
        if (arguments.endsWith(u'\n'))
            arguments.chop(1);
        r.arguments = arguments.isEmpty() ? QStringList() : arguments.split(u'\n');
        for (int i = 0; i < r.arguments.size(); ++i) {
            const QString copy = dir + QStringLiteral("/copy") + QString::number(i);
            r.copies << (QFileInfo::exists(copy) ? copy : QString());
        }
        list << r;
    }
}

} // namespace

int ShownDialogsUserInterface::runDialog(QDialog &dialog)
{
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << dialog.objectName().toStdString();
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

void RoadFixture::SetUp()
{
    folder = testsupport::freshFolder(QStringLiteral("road"));
    // The installed copy, for a user of this road alone, its servers the
    // stand-in; the viewer and the add-on manager are recorded, and the road
    // runs their windows itself.
    programFolder = testsupport::makeInstalledCopy(folder, kRunDir, standIn->addresses(),
                                                   {QStringLiteral("Pagelens"), QStringLiteral("Kapa1Man")});
    for (const QString &name : {QStringLiteral("Pagelens"), QStringLiteral("Kapa1Man")})
        writeProgram(programFolder + u'/' + name, recorder(folder + QStringLiteral("/started"), name));

    // The associated program of every document: it records what it was given.
    const QString bin = folder + QStringLiteral("/bin");
    writeProgram(bin + QStringLiteral("/xdg-open"), recorder(folder + QStringLiteral("/opened"), QStringLiteral("xdg-open")));
    path_ = std::make_unique<testsupport::ScopedEnv>(
        "PATH", (bin + u':' + qEnvironmentVariable("PATH")).toStdString());
    noProxy1_ = std::make_unique<testsupport::ScopedEnv>("http_proxy", std::nullopt);
    noProxy2_ = std::make_unique<testsupport::ScopedEnv>("HTTP_PROXY", std::nullopt);

    const QByteArray setInfo = userSetInfo();
    if (!setInfo.isEmpty())
        testsupport::writeFile(platform::folders::perUserFolder(platform::Product::BrixoW) + QStringLiteral("/BrixoW.ini"),
                               "[BrixoSetInfo]\r\n" + setInfo);

    scope_ = std::make_unique<platform::ScopedUserInterface>(ui);
    start();
}

void RoadFixture::start()
{
    const TBrixoProgramOptions options = testsupport::installedProgramOptions(folder, programFolder);
    program_ = TBrixoProgram::Create(options);
    ASSERT_TRUE(program_) << messagesText().toStdString();
    // The user logged in before, as user1.
    ASSERT_TRUE(WorkStatus && WorkStatus->CheckLogin(QStringLiteral("user1"), QStringLiteral("pass1")))
        << messagesText().toStdString();
    program_->Show();
    QPushButton *member = top().findChild<QPushButton *>(QStringLiteral("sbtnKaiinTouroku"));
    ASSERT_TRUE(member);
    ASSERT_TRUE(testsupport::waitUntil([&] { return member->text() == kRegistered; }))
        << member->text().toStdString() << "\n" << messagesText().toStdString();
    ASSERT_TRUE(messageTexts().isEmpty()) << messagesText().toStdString();
}

void RoadFixture::TearDown()
{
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

QWidget *RoadFixture::activeTabWidget() const
{
    TfrmBrixoWork *w = work();
    if (!w || w->TabSet()->ActiveIndex() < 0)
        return nullptr;
    return w->TabSet()->FormAt(w->TabSet()->ActiveIndex());
}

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

void RoadFixture::resizeWork(int width, int height) const
{
    ASSERT_TRUE(work());
    work()->resize(width, height);
    QCoreApplication::processEvents();
}

int RoadFixture::tabCount() const
{
    return work() ? work()->TabSet()->Count() : 0;
}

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

void RoadFixture::toolbarItem(const char *name, const QString &itemText, const DialogAnswers &then)
{
    toolbar(name, [itemText](QDialog &popup) { clickButton(popup, itemText); }, then);
}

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

QString RoadFixture::checkCode(TfrmOrun &screen)
{
    return pageStatusAfter(*screen.OrunBrowser, screen, QStringLiteral("document.getElementById('check').click()"));
}

QString RoadFixture::pageStatusAfter(QWebEngineView &view, const TBrixoCustomForm &screen, const QString &click)
{
    return pageStatusAfter(*view.page(), screen, click);
}

QString RoadFixture::pageStatusAfter(QWebEnginePage &page, const TBrixoCustomForm &screen, const QString &click)
{
    // The page shows the end of every request in its status line.
    evaluate(page, QStringLiteral("window.roadStatusShown = 0; new MutationObserver(function () {"
                                  " window.roadStatusShown++; }).observe(document.getElementById('status'),"
                                  " {childList: true, characterData: true, subtree: true});") +
                       click);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return !screen.Busy() && evaluate(page, QStringLiteral("String(window.roadStatusShown)")) != u"0"_qs;
    })) << click.toStdString();
    return evaluate(page, QStringLiteral("document.getElementById('status').textContent"));
}

void RoadFixture::makeDrawing(TfrmOrun &screen)
{
    ui.queueDialogClick(QStringLiteral("はい(&Y)"));
    evaluate(*screen.OrunBrowser, QStringLiteral("document.getElementById('draw').click()"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !screen.Busy() && program().DrawingWindow().IsOpen(); }))
        << messagesText().toStdString() << "\n" << dialogsText().toStdString();
}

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

QString RoadFixture::designAndSave(const QString &code)
{
    TfrmOrun *screen = designCode(code);
    if (!screen)
        return {};
    EXPECT_EQ(checkCode(*screen), u"コードは正しく入力されています。"_qs);
    makeDrawing(*screen);
    return savePart(*screen);
}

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

int RoadFixture::partRow(const QAbstractItemView &list, const QString &fileName)
{
    const QAbstractItemModel *model = list.model();
    if (!model)
        return -1;
    const QString base = QFileInfo(fileName).completeBaseName();
    for (int row = 0; row < model->rowCount(); ++row)
        for (int col = 0; col < model->columnCount(); ++col) {
            const QString text = model->index(row, col).data().toString().trimmed();
            if (text == fileName || text == base)
                return row;
        }
    return -1;
}

QString RoadFixture::listText(const QAbstractItemView &list)
{
    QStringList lines;
    const QAbstractItemModel *model = list.model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < model->columnCount(); ++col)
            cells << model->index(row, col).data().toString();
        lines << cells.join(u'|');
    }
    return lines.join(u'\n');
}

void RoadFixture::checkPartRow(QTableView &list, int row)
{
    const QModelIndex index = list.model()->index(row, 0);
    list.scrollTo(index);
    const QRect rect = list.visualRect(index);
    const Qt::CheckState before = index.data(Qt::CheckStateRole).value<Qt::CheckState>();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 3, rect.center().y()));
    EXPECT_NE(list.model()->index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), before) << "row " << row;
}

platform::ScriptedUserInterface::DialogAnswer RoadFixture::fileDialogAnswer(const QString &name, Proposed *proposed)
{
    return [name, proposed](QDialog &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        ASSERT_TRUE(files) << dialog.metaObject()->className();
        auto *edit = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(edit);
        if (proposed)
            *proposed = {files->directory().absolutePath(), edit->text()};
        if (!name.isEmpty()) {
            // A path of another folder: the user goes there first.
            QString typed = name;
            if (QFileInfo(name).isAbsolute()) {
                files->setDirectory(QFileInfo(name).absolutePath());
                typed = QFileInfo(name).fileName();
            }
            edit->selectAll();
            typeText(edit, typed);
        }
        // Qt's own question before a file is written over is no box of the
        // seam: a road never answers it.
        const QString typed = edit->text();
        const QString target = QFileInfo(typed).isAbsolute() ? typed : files->directory().filePath(typed);
        if (files->acceptMode() == QFileDialog::AcceptSave && !files->testOption(QFileDialog::DontConfirmOverwrite) &&
            QFileInfo::exists(target)) {
            ADD_FAILURE() << "the save would write over " << target.toStdString();
            files->reject();
            return;
        }
        auto *box = files->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(box);
        QPushButton *accept = box->button(files->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                           : QDialogButtonBox::Open);
        ASSERT_TRUE(accept && accept->isEnabled()) << edit->text().toStdString();
        accept->click();
    };
}

void RoadFixture::typeText(QWidget *widget, const QString &text)
{
    ASSERT_TRUE(widget);
    QString ascii;
    const auto flush = [&] {
        if (!ascii.isEmpty())
            QTest::keyClicks(widget, ascii);
        ascii.clear();
    };
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            ascii += c;
            continue;
        }
        flush();
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QCoreApplication::sendEvent(widget, &commit);
    }
    flush();
}

platform::ScriptedUserInterface::DialogAnswer RoadFixture::folderDialogAnswer(const QString &folder)
{
    return [folder](QDialog &dialog) {
        auto *picker = qobject_cast<TfrmDirDlg *>(&dialog);
        ASSERT_TRUE(picker) << dialog.metaObject()->className();
        picker->SetFolder(folder);
        picker->btnOK->click();
    };
}

platform::ScriptedUserInterface::DialogAnswer RoadFixture::loginDialogAnswer()
{
    return [](QDialog &dialog) {
        bool finished = false;
        const QMetaObject::Connection done =
            QObject::connect(&dialog, &QDialog::finished, [&finished] { finished = true; });
        auto *id = dialog.findChild<QLineEdit *>(QStringLiteral("edtID"));
        auto *password = dialog.findChild<QLineEdit *>(QStringLiteral("edtPW"));
        ASSERT_TRUE(id && password) << dialog.metaObject()->className();
        // The form starts by itself a moment after it shows, when it may.
        QTest::qWait(300);
        if (!finished) {
            if (id->text().isEmpty())
                typeText(id, QStringLiteral("user1"));
            if (password->text().isEmpty())
                typeText(password, QStringLiteral("pass1"));
            clickButton(dialog, QStringLiteral("ログイン(&L)"));
        }
        testsupport::waitUntil([&] { return finished; }, 30000);
        QObject::disconnect(done);
    };
}

QAbstractButton *RoadFixture::button(QWidget &parent, const QString &textOrName)
{
    for (QAbstractButton *b : parent.findChildren<QAbstractButton *>())
        if (b->objectName() == textOrName)
            return b;
    for (QAbstractButton *b : parent.findChildren<QAbstractButton *>())
        if (!b->isHidden() && b->text() == textOrName)
            return b;
    return nullptr;
}

void RoadFixture::clickButton(QWidget &parent, const QString &text)
{
    QAbstractButton *b = button(parent, text);
    ASSERT_TRUE(b) << "no button " << text.toStdString() << " in " << parent.objectName().toStdString();
    ASSERT_TRUE(b->isEnabled()) << text.toStdString();
    b->click();
}

bool RoadFixture::clickGridLink(THtmlGrid &grid, int col, int row, const QString &anchor)
{
    const QRect view = grid.viewport()->rect();
    for (int step = 0; step < 1000; ++step) {
        const QPoint at = grid.AnchorPoint(col, row, anchor);
        if (at.x() < 0)
            return false;
        if (view.contains(at)) {
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
            return true;
        }
        QScrollBar *bar = at.y() < 0 || at.y() >= view.height() ? grid.verticalScrollBar() : grid.horizontalScrollBar();
        const bool forward = at.y() >= view.height() || at.x() >= view.width();
        const int before = bar->value();
        bar->triggerAction(forward ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
        QCoreApplication::processEvents();
        if (bar->value() == before)
            return false;
    }
    return false;
}

QStringList RoadFixture::gridLinks(const THtmlGrid &grid, int col, int row)
{
    QStringList links;
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    for (auto it = href.globalMatch(grid.CellHtml(col, row)); it.hasNext();)
        links << it.next().captured(1);
    return links;
}

RoadFixture::GridCell RoadFixture::findGridCell(
    const THtmlGrid &grid, const std::function<bool(const QString &state, const QStringList &links)> &wanted)
{
    for (int row = 0; row <= grid.DataRows() + 1; ++row)
        for (int col = 0; col <= grid.DataCols() + 1; ++col) {
            const QStringList links = gridLinks(grid, col, row);
            if (wanted(grid.CellState(col, row), links))
                return {col, row, links};
        }
    return {};
}

QString RoadFixture::evaluate(QWebEngineView &view, const QString &script)
{
    return evaluate(*view.page(), script);
}

QString RoadFixture::evaluate(QWebEnginePage &page, const QString &script)
{
    // The answer may come after a wait that gave up: it writes into its own
    // shared state, never into a finished frame.
    struct Answer {
        QString value;
        bool done = false;
    };
    auto answer = std::make_shared<Answer>();
    page.runJavaScript(script, [answer](const QVariant &v) {
        answer->value = v.toString();
        answer->done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer->done; }, 20000)) << script.toStdString();
    return answer->value;
}

bool RoadFixture::pageShows(QWebEngineView &view, const QString &script, const QString &value, int ms)
{
    return pageShows(*view.page(), script, value, ms);
}

bool RoadFixture::pageShows(QWebEnginePage &page, const QString &script, const QString &value, int ms)
{
    const QString guarded = QStringLiteral("typeof Orun === 'undefined' && typeof Pelt === 'undefined' ? '' : ") + script;
    return QTest::qWaitFor([&] { return evaluate(page, guarded) == value; }, ms);
}

QList<RoadFixture::Opened> RoadFixture::openedDocuments() const
{
    QList<Opened> list;
    for (const Record &r : readRecords(folder + QStringLiteral("/opened")))
        list << Opened{r.arguments.value(0), r.copies.value(0)};
    return list;
}

QString RoadFixture::documentOpenedBy(QWidget &screen, const QString &buttonTextOrName)
{
    const qsizetype before = openedDocuments().size();
    const auto *form = qobject_cast<TBrixoCustomForm *>(&screen);
    clickButton(screen, buttonTextOrName);
    const bool opened = testsupport::waitUntil(
        [&] { return openedDocuments().size() > before && (!form || !form->Busy()); });
    EXPECT_TRUE(opened) << buttonTextOrName.toStdString() << " opened nothing\n"
                        << messagesText().toStdString() << "\n" << dialogsText().toStdString();
    return opened ? testsupport::pdfText(openedDocuments().last().copy) : QString();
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
    for (int i = 0; i < 5; ++i) {
        const maker::PriceTier &tier = quote.tiers[std::size_t(i)];
        const QString quantity = tier.numMin == tier.numMax ? QString::number(tier.numMin) + u"個"_qs
                                                            : QString::number(tier.numMin) + u"～"_qs +
                                                                  QString::number(tier.numMax) + u"個"_qs;
        EXPECT_TRUE(sheet.contains(quantity + yen(tier.uri)))
            << "tier " << i + 1 << ": " << quantity.toStdString() << yen(tier.uri).toStdString() << "\n"
            << sheet.toStdString();
    }
}

QString RoadFixture::yen(std::int64_t amount)
{
    return QLocale(QLocale::English).toString(qlonglong(amount));
}

QString RoadFixture::bracketFolder() const
{
    return WorkStatus ? WorkStatus->Ini.BracketFolder : QString();
}

brixo::TOrunFILE RoadFixture::readPartFile(const QString &path)
{
    brixo::TBrixoNVF nvf(brixo::PartFileEnv{});
    brixo::TOrunFILE image;
    EXPECT_EQ(nvf.ReadFile(path, image), brixo::kPartFileRead) << path.toStdString();
    return image;
}

QString RoadFixture::serverLog(QWidget &screen)
{
    QStringList lines;
    for (QPlainTextEdit *memo : screen.findChildren<QPlainTextEdit *>(QStringLiteral("memLog")))
        lines << memo->toPlainText();
    return lines.join(u'\n');
}

QString RoadFixture::dialogsText() const
{
    QStringList texts;
    for (const platform::DialogRecord &d : ui.dialogs())
        texts << d.name + u' ' + d.caption + u' ' + d.text;
    for (const Opened &o : openedDocuments())
        texts << QStringLiteral("opened ") + o.target;
    return texts.join(u'\n');
}

QStringList RoadFixture::messageTexts() const
{
    QStringList texts;
    for (const platform::MessageRequest &m : ui.messages())
        texts << m.text;
    return texts;
}

} // namespace roads

// The parts design screen in the work window with our parts page in the
// browser engine: the page asks its start values, a check runs the stand-in
// drawing programs, the part is saved, and the saved file opens again in a
// new screen with the same state.
#include "SampleCatalogue.h"
#include "main/catalogue/UnitSTDChg.h"
#include "shared/drawing/QexInterface.h"
#include "shared/pages/FlashSession.h"
#include "shared/records/BrixoNVF.h"
#include "shared/records/FileDialogs.h"
#include "tests/main/design/OrunPageSettled.h"
#include "tests/main/design/OrunTabFixture.h"
#include "tests/shared/web/WebPageWaits.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

// Readable fields in failure messages.
inline void PrintTo(const TOrunTitleFields &f, std::ostream *os)
{
    *os << QStringList{f.UserPartName, f.UserPartCode, f.PartNo,  f.Quantity, f.Company,
                       f.Checker,      f.Designer,     f.Drafter, f.Comment}
               .join(u'|')
               .toStdString();
}

namespace {

const QString kRunDir = QString::fromUtf8(samplecatalogue::kRunDir);
const QString kCode = QStringLiteral("SFA-S45C-D20-L150");

// The save dialog as a user answers it: the proposed name in the test's
// parts folder.
class SaveIntoFolder : public brixo::IFileDialogs {
public:
    explicit SaveIntoFolder(QString folder) : folder_(std::move(folder)) {}
    QStringList proposed;
    QString openFile(const brixo::FileDialogOptions &) override { return {}; }
    QString chooseFolder(const brixo::FileDialogOptions &) override { return {}; }
    QString saveFile(const brixo::FileDialogOptions &options) override
    {
        proposed << QFileInfo(options.proposedName).fileName();
        return folder_ + u'/' + proposed.last();
    }

private:
    QString folder_;
};

class OrunDesignRoad : public OrunTabFixture {
protected:
    void SetUp() override
    {
        QDir().mkpath(parts);
        TQexContext qexContext;
        qexContext.ProgramFolder = kRunDir;
        qexContext.UserFolder = folder + QStringLiteral("/user");
        qexContext.BrixodbDir = kRunDir + QStringLiteral("/brixodb");
        qex = std::make_unique<TQexInterMan>(qexContext);
        OrunTabFixture::SetUp();
    }

    TOrunScreenContext context() override
    {
        TOrunScreenContext both = OrunTabFixture::context();
        TOrunContext &c = both.Screen;
        c.NaviTanIni = &naviTan;
        c.ProgramFolder = kRunDir;
        c.Qex = qex.get();
        c.OpenDocument = [this](const QString &file) {
            opened << file;
            platform::StartResult result;
            result.started = openFails.isEmpty();
            result.error = openFails;
            return result;
        };
        c.PartFiles = [this] {
            brixo::PartFileEnv env;
            env.programDir = kRunDir;
            env.partDir = parts;
            env.dialogs = &dialogs;
            env.showError = [this](const QString &text) { errors << text; };
            return env;
        };
        return both;
    }

    static QString evaluate(TfrmOrun &screen, const QString &script)
    {
        return webwaits::evaluate(*screen.OrunBrowser->page(), script);
    }

    static bool pageShows(TfrmOrun &screen, const QString &script, const QString &value)
    {
        // Until the page's script is there, and then its value.
        const QString guarded = u"typeof Orun === 'undefined' ? '' : "_qs + script;
        return testsupport::waitUntil([&] { return evaluate(screen, guarded) == value; }, 20000);
    }

    static void clickButton(QDialog &dialog, const QString &text)
    {
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            if (!b->isHidden() && b->text() == text) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << text.toStdString() << " in " << dialog.windowTitle().toStdString();
        dialog.reject();
    }

    static QLineEdit *edit(TfrmOrun &screen, const char *name)
    {
        return screen.findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    static QAbstractButton *button(TfrmOrun &screen, const char *name)
    {
        return screen.findChild<QAbstractButton *>(QString::fromLatin1(name));
    }

    // The page's code check, then the drawing request's check (no drawing
    // asked), then the save into the parts folder.
    void checkAndSave(TfrmOrun *screen, const QString &code)
    {
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(pageShows(*screen, u"Orun.state.sinacd"_qs, code))
            << evaluate(*screen, u"Orun.state.sinacd"_qs).toStdString();
        evaluate(*screen, u"document.getElementById('check').click()"_qs);
        ASSERT_TRUE(pageShows(*screen, u"Orun.state.checkstatus"_qs, u"1"_qs))
            << evaluate(*screen, u"document.getElementById('status').textContent"_qs).toStdString();
        EXPECT_EQ(evaluate(*screen, u"document.getElementById('status').textContent"_qs),
                  u"コードは正しく入力されています。"_qs);
        ui.queueDialogClick(QStringLiteral("いいえ(&N)"));
        evaluate(*screen, u"document.getElementById('draw').click()"_qs);
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                return !screen->Busy() && button(*screen, "btnSaveNew")->isEnabled() &&
                       evaluate(*screen, u"document.getElementById('status').textContent"_qs) ==
                           u"規格チェックしました。エラーはありません。"_qs;
            },
            30000))
            << evaluate(*screen, u"document.getElementById('status').textContent"_qs).toStdString();
        button(*screen, "btnSaveNew")->click();
        const QString path = parts + u'/' + code + u".nvf"_qs;
        EXPECT_EQ(screen->FilePath(), path) << messageTexts().join(u'\n').toStdString();
        brixo::TBrixoNVF nvf(screen->Controller().PartFiles());
        ASSERT_TRUE(nvf.LoadFromFile(path));
        EXPECT_EQ(nvf.fileData().Parts.front().sinacd.text(), code);
        EXPECT_EQ(nvf.fileData().Parts.front().checkstatus.ch(), '1');
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'\n').toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    }

    // Waits until the page has sent all it sends by itself.
    static void waitUntilSettled(TfrmOrun &screen)
    {
        ASSERT_TRUE(testsupport::waitUntil([&] { return orunpage::settled(screen); }));
    }

    // The item's input on the page, its text replaced with the keyboard and
    // left with Tab.
    void typeIntoItem(TfrmOrun &screen, int index, const QString &text)
    {
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(testsupport::waitUntilActive(window));
        screen.OrunBrowser->setFocus();
        const QString item = u"document.querySelector('#items input[data-index=\"%1\"]')"_qs.arg(index);
        evaluate(screen, u"var i = %1; i.focus(); i.select();"_qs.arg(item));
        // The page takes its focus after the widget's: keys before it go nowhere.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return evaluate(screen, u"String(document.hasFocus() && document.activeElement === %1)"_qs.arg(item)) ==
                         u"true"_qs; },
            20000));
        QWidget *input = screen.OrunBrowser->focusProxy();
        ASSERT_NE(input, nullptr);
        QTest::keyClicks(input, text);
        QTest::keyClick(input, Qt::Key_Tab);
    }

    // Closes the tab and waits until it is gone.
    void closeTab(QPointer<TfrmOrun> tab)
    {
        if (!tab)
            return;
        window->CloseTabLater(tab);
        ASSERT_TRUE(testsupport::waitUntil([&] { return tab.isNull(); }, 20000));
    }

    const QString parts = folder + QStringLiteral("/parts");
    platform::IniFile naviTan{folder + QStringLiteral("/NaviTan_Data.ini")};
    SaveIntoFolder dialogs{parts};
    std::unique_ptr<TQexInterMan> qex;
    QStringList opened;
    QString openFails; // the opener's error; empty: drawings open
    QStringList errors;
};

TEST_F(OrunDesignRoad, APartDesignedOnThePageIsSavedAndOpensAgainAsItWas)
{
    TBrixoOpenRequest request;
    request.Code = kCode;
    TfrmOrun *first = open(request);
    ASSERT_NE(first, nullptr);

    // The page asked for its start values and named its tab.
    ASSERT_TRUE(pageShows(*first, u"Orun.state.sinacd"_qs, kCode));
    EXPECT_TRUE(testsupport::waitUntil([&] { return window->TabSet()->TabCaption(0) == u"部品設計 SFA"_qs; }, 20000));
    EXPECT_FALSE(button(*first, "btnSaveNew")->isEnabled());

    // A changed length, typed on the page; nothing was changed before.
    waitUntilSettled(*first);
    EXPECT_FALSE(first->Modified);
    typeIntoItem(*first, 2, u"200"_qs);
    ASSERT_TRUE(pageShows(*first, u"Orun.state.sinacd"_qs, u"SFA-S45C-D20-L200"_qs))
        << evaluate(*first, u"Orun.state.sinacd + ' ' + document.querySelector('#items input[data-index=\"2\"]').value"_qs)
               .toStdString();
    EXPECT_TRUE(first->Modified);
    evaluate(*first, u"document.getElementById('check').click()"_qs);
    ASSERT_TRUE(pageShows(*first, u"Orun.state.checkstatus"_qs, u"1"_qs))
        << evaluate(*first, u"document.getElementById('status').textContent"_qs).toStdString();
    const QString code = u"SFA-S45C-D20-L200"_qs;

    // The drawing request runs the stand-in's check and, asked, its drawing.
    ui.queueDialogClick(QStringLiteral("はい(&Y)"));
    evaluate(*first, u"document.getElementById('draw').click()"_qs);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !opened.isEmpty(); }, 60000)) << messageTexts().join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(opened.first()).isFile()) << opened.first().toStdString();
    ASSERT_TRUE(testsupport::waitUntil([&] { return button(*first, "btnSaveNew")->isEnabled(); }, 20000));
    EXPECT_TRUE(button(*first, "btnPrint")->isEnabled());
    EXPECT_TRUE(QToolTip::text().startsWith(u"この部品を保存する場合はここをクリックします"_qs)) << QToolTip::text().toStdString();
    EXPECT_FALSE(button(*first, "btnKikakugai")->isEnabled());

    edit(*first, "edtUSinanm")->setText(u"シャフト"_qs);
    edit(*first, "edtUSinacd")->setText(u"ZU-100"_qs);
    edit(*first, "edtSuryo")->setText(u"12"_qs);
    edit(*first, "memBikou")->setText(u"試作"_qs);
    edit(*first, "edtCompany")->setText(u"東和精機"_qs);
    const TOrunTitleFields typed = first->TitleFields();

    button(*first, "btnSaveNew")->click();
    ASSERT_EQ(dialogs.proposed, QStringList{code + u".nvf"_qs}) << messageTexts().join(u'\n').toStdString();
    const QString path = parts + u'/' + code + u".nvf"_qs;
    ASSERT_TRUE(QFileInfo(path).isFile()) << messageTexts().join(u'\n').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(first->FilePath(), path);
    EXPECT_EQ(QToolTip::text(), u"部品をこの場所に保存しました"_qs);
    EXPECT_FALSE(first->Modified);
    EXPECT_TRUE(first->Controller().PartLoaded);
    const QString items = evaluate(*first, u"JSON.stringify(Orun.state.items)"_qs);

    // Opened again as the saved-parts screens open it: the file, and the
    // code with the page state it keeps.
    brixo::TBrixoNVF nvf(first->Controller().PartFiles());
    ASSERT_TRUE(nvf.LoadFromFile(path));
    brixo::TOrunFILE image;
    nvf.GetFileData(image);
    ASSERT_EQ(image.Parts.size(), 1u);
    const brixo::TOrunParts &saved = image.Parts.front();
    EXPECT_EQ(saved.sinacd.text(), code);
    EXPECT_EQ(saved.USER_SINANM.text(), u"シャフト"_qs);

    window->PartFilePath = path;
    TBrixoOpenRequest again;
    again.Code = saved.catalogcd.text();
    again.InputParts = saved.inputparts.text();
    again.StackPanel = saved.stackpanel.text();
    again.Position = saved.position.text();
    TfrmOrun *second = open(again);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(pageShows(*second, u"Orun.state.sinacd"_qs, code));
    EXPECT_EQ(evaluate(*second, u"JSON.stringify(Orun.state.items)"_qs), items);
    EXPECT_EQ(second->FilePath(), path);
    EXPECT_EQ(second->TitleFields(), typed);
    EXPECT_TRUE(second->Controller().PartLoaded);
    EXPECT_EQ(second->Controller().SavedPart.sinacd.text(), code);
    EXPECT_TRUE(second->Controller().RecentFiles().contains(path));
}

// The road a new user took: a code from the design pop-up, the page's check,
// then its drawing request, answered with a key the user still holds: while
// the drawing program runs, the page sends the request twice more; and the
// drawing cannot be opened on this machine. The requests are handled one at
// a time (before, the second ran inside the first one's wait for the drawing
// program, answered "running" and held that run until its box was closed),
// every question stands alone, and the part is saved at the end.
TEST_F(OrunDesignRoad, TheNewUsersRoadEndsWithASavedPart)
{
    // A drawing program that takes its time, as a real one does.
    const QString slow = folder + QStringLiteral("/slowrun");
    QDir().mkpath(slow + QStringLiteral("/select-parts"));
    for (const char *name : {"QexCheck", "QexPrint"}) {
        const QString script = slow + QStringLiteral("/select-parts/") + QLatin1String(name);
        testsupport::writeFile(script, QByteArray("#!/bin/sh\n") + (QByteArray(name) == "QexPrint" ? "sleep 1\n" : "") +
                                           "exec \"" + kRunDir.toUtf8() + "/select-parts/" + name + "\" \"$@\"\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    TQexContext slowContext;
    slowContext.ProgramFolder = slow;
    slowContext.UserFolder = folder + QStringLiteral("/user");
    slowContext.BrixodbDir = kRunDir + QStringLiteral("/brixodb");
    qex = std::make_unique<TQexInterMan>(slowContext);

    const QString openFailed = u"関連付けされたプログラムがありません"_qs;
    openFails = openFailed;
    TBrixoOpenRequest request;
    request.Code = kCode;
    TfrmOrun *screen = open(request);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(pageShows(*screen, u"Orun.state.sinacd"_qs, kCode));
    evaluate(*screen, u"document.getElementById('check').click()"_qs);
    ASSERT_TRUE(pageShows(*screen, u"Orun.state.checkstatus"_qs, u"1"_qs));

    int depth = 0, deepest = 0, asked = 0;
    const auto answer = [&](const QString &text, const std::function<void()> &after) {
        ui.queueDialogAnswer([&, text, after](QDialog &dialog) {
            deepest = std::max(deepest, ++depth);
            ++asked;
            clickButton(dialog, text);
            if (after)
                after();
            --depth;
        });
    };
    // Yes, with the key still down: the page sends its request twice more
    // while the drawing program runs.
    bool sentAgain = false;
    answer(u"はい(&Y)"_qs, [&] {
        QTimer::singleShot(300, screen, [&] {
            evaluate(*screen, u"document.getElementById('draw').click(); document.getElementById('draw').click()"_qs);
            sentAgain = true;
        });
    });
    answer(u"はい(&Y)"_qs, nullptr);
    answer(u"いいえ(&N)"_qs, nullptr);
    evaluate(*screen, u"document.getElementById('draw').click()"_qs);
    ASSERT_TRUE(testsupport::waitUntil([&] { return asked == 3 && opened.size() == 2 && !screen->Busy(); }, 60000))
        << asked << " questions, " << opened.size() << " drawings\n"
        << messageTexts().join(u'\n').toStdString();
    EXPECT_TRUE(sentAgain);
    EXPECT_EQ(deepest, 1);

    // Each drawing that could not be opened was told; no run answered
    // "running".
    const QStringList told = messageTexts();
    ASSERT_EQ(told.size(), 2) << told.join(u'\n').toStdString();
    for (const QString &text : told) {
        EXPECT_TRUE(text.startsWith(u"起動に失敗しました："_qs)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(openFailed)) << text.toStdString();
    }
    for (const platform::DialogRecord &d : ui.dialogs())
        EXPECT_FALSE(d.text.contains(u"実行中"_qs)) << d.text.toStdString();
    EXPECT_EQ(evaluate(*screen, u"document.getElementById('status').textContent"_qs),
              u"規格チェックしました。エラーはありません。"_qs);

    // A later request is answered as the first was: the check passes.
    answer(u"いいえ(&N)"_qs, nullptr);
    evaluate(*screen, u"document.getElementById('draw').click()"_qs);
    ASSERT_TRUE(testsupport::waitUntil([&] { return asked == 4 && !screen->Busy(); }, 30000));
    EXPECT_EQ(evaluate(*screen, u"document.getElementById('status').textContent"_qs),
              u"規格チェックしました。エラーはありません。"_qs);

    // And the part is saved.
    ASSERT_TRUE(testsupport::waitUntil([&] { return button(*screen, "btnSaveNew")->isEnabled(); }, 20000));
    button(*screen, "btnSaveNew")->click();
    const QString path = parts + u'/' + kCode + u".nvf"_qs;
    EXPECT_TRUE(QFileInfo(path).isFile()) << messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(screen->FilePath(), path);
    EXPECT_FALSE(screen->Modified);
}

// Every conversion of the sample catalogue, typed into the conversion
// screen, opens a parts tab whose code passes the check and is saved; so does
// every flat-plate bracket the bracket page hands over (its standard code is a
// plate), at a whole thickness and then at a fractional one typed on the
// parts page. The plates write a whole thickness with ".0": the thickness
// check says so, and the page takes it as a fact of the type. Each tab closes
// once the next one is there, as a user works through a list.
TEST_F(OrunDesignRoad, EveryConvertedSampleCodeIsCheckedAndSaved)
{
    AddSTDChgScreen(jobs, [this] {
        TSTDChgContext c;
        c.MruStore = &mru;
        c.NewConverter = [](bool tenStd) { return NewStdCodeConverter(tenStd, kRunDir + QStringLiteral("/brixodb")); };
        return c;
    });
    auto *conversion = qobject_cast<TfrmSTDChg *>(window->Open(TBrixoScreen::STDChg, TBrixoOpenRequest{}));
    ASSERT_NE(conversion, nullptr);
    QTest::mouseClick(conversion->Image4, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(conversion->sbtn10Std->isVisible());
    QPointer<TfrmOrun> previous;

    const struct {
        const char *typed;
        bool tenStd;
        const char *code;
    } conversions[] = {
        {"RWA9-W50-L100", false, "PLA-SS400-T9.0-W50-L100"},
        {"RZB6-W40-L30-S5-E20", false, "PLB-A5052-T6.0-W40-L60-S5-E20"},
        {"RZK1-W40-L60", true, "BKA-S50C-T6-W40-L60-H20"},
        {"RWC9-W50-L100-B30-AC5", true, "PLA-SS400-T9.0-W50-L100-ACC5-A1-B30"},
        {"RWD9-W50-L100-BC12-S10-E30", true, "PLB-SS400-T9.0-W50-L100-S10-E30-BCC12-B5"},
        {"RWS6-W50-L100", true, "PLA-SS400-W50-L100-T6"},
    };
    for (const auto &c : conversions) {
        SCOPED_TRACE(c.typed);
        const int before = window->TabSet()->Count();
        conversion->edtTypeCD->setText(QString::fromUtf8(c.typed));
        QTest::mouseClick(c.tenStd ? conversion->sbtn10Std : conversion->sbtnConv, Qt::LeftButton);
        ASSERT_EQ(window->TabSet()->Count(), before + 1) << messageTexts().join(u'\n').toStdString();
        QPointer<TfrmOrun> tab = qobject_cast<TfrmOrun *>(window->TabSet()->FormAt(before));
        ASSERT_NO_FATAL_FAILURE(checkAndSave(tab, QString::fromUtf8(c.code)));
        ASSERT_NO_FATAL_FAILURE(closeTab(previous));
        previous = tab;
    }

    const struct {
        const char *type, *target;
    } plates[] = {{"SF", "1,920"}, {"SB", "1,930"}, {"MF", "2,MT0001"}, {"CF", "3,CY0001"}, {"EF", "3,CY0002"}};
    for (const auto &p : plates) {
        const QString bracket =
            QStringLiteral("PELT-%1-SS400-T2-A30-B40-C0-[%2]").arg(QLatin1String(p.type), QLatin1String(p.target));
        SCOPED_TRACE(bracket.toStdString());
        TBrixoOpenRequest request;
        request.Code = bracket;
        QPointer<TfrmOrun> tab = open(request);
        ASSERT_NO_FATAL_FAILURE(checkAndSave(tab, u"PLA-SS400-W30-L40-T2"_qs));
        // The thickness, the plate's fourth item, typed anew.
        evaluate(*tab, u"var i = document.querySelector('#items input[data-index=\"3\"]'); i.value = '2.3';"
                       u"i.dispatchEvent(new Event('change'))"_qs);
        ASSERT_TRUE(pageShows(*tab, u"Orun.state.peltcode"_qs, QString(bracket).replace(u"-T2-"_qs, u"-T2.3-"_qs)));
        ASSERT_NO_FATAL_FAILURE(checkAndSave(tab, u"PLA-SS400-W30-L40-T2.3"_qs));
        ASSERT_NO_FATAL_FAILURE(closeTab(previous));
        previous = tab;
    }
}

} // namespace

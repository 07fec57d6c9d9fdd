// The bracket design screen in the work window on our bracket page: the page
// starts from the state the tab was opened with, and its hand-over opens a
// parts design tab with the code and closes the bracket tab; the tab counts
// as changed only after the user's input; an overwrite proposes the file the
// tab last saved or opened.
#include "SampleCatalogue.h"
#include "main/design/UnitOrun.h"
#include "main/design/UnitPelt.h"
#include "shared/records/BrixoRWFile.h"
#include "shared/web/DesignPage.h"
#include "tests/main/design/OrunTabFixture.h"
#include "tests/shared/records/PartFileFixtures.h"
#include "tests/shared/web/WebPageWaits.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

using webwaits::evaluate;

class PeltRoad : public OrunTabFixture {
protected:
    void SetUp() override
    {
        AddPeltScreen(jobs, [this] {
            TPeltContext c;
            c.Ini = &ini;
            c.ProgramFolder = QString::fromUtf8(samplecatalogue::kRunDir);
            c.CheckInternet = [] { return false; };
            c.PartFiles = [this] {
                brixo::PartFileEnv env;
                env.programDir = QString::fromUtf8(samplecatalogue::kRunDir);
                env.bracketDir = folder + QStringLiteral("/brackets");
                env.partDir = folder + QStringLiteral("/parts");
                env.dialogs = &dialogs;
                return env;
            };
            return c;
        });
        setInfo.PeltOpenNum = 3;
        OrunTabFixture::SetUp();
        // The parts tabs as the work window makes them, and who asked.
        jobs.Add(TBrixoScreen::Orun, [this](const TBrixoOpenRequest &request, QWidget *owner) {
            orunSenders << request.Sender;
            return new TfrmOrun(owner, request.Code, request.InputParts, request.StackPanel, request.Position,
                                context(), &jobs);
        });
    }

    // A bracket tab on a motor bracket's state, once its page shows the code.
    TfrmPelt *openBracket()
    {
        TBrixoOpenRequest request;
        request.InputParts =
            QStringLiteral("k=2&s=MT0002&m=M2LP&b=2L&n=L&p=S&u=N&f=R&i=R&x=Z&d=2&mc=SUS304&t=6&a=90&bb=110&c=70");
        window->Open(TBrixoScreen::Pelt, request);
        EXPECT_EQ(window->TabSet()->Count(), 1);
        auto *pelt = qobject_cast<TfrmPelt *>(window->TabSet()->FormAt(0));
        EXPECT_NE(pelt, nullptr);
        if (!pelt)
            return nullptr;
        EXPECT_TRUE(testsupport::waitUntil([&] { return page(*pelt, "peltcode") == kMotorBracket; }))
            << page(*pelt, "peltcode").toStdString();
        return pelt;
    }

    static QString page(TfrmPelt &pelt, const char *id)
    {
        // Empty until the page is there.
        return evaluate(*pelt.PeltPage,
                        u"(document.getElementById('%1') || {}).textContent || ''"_qs.arg(QLatin1String(id)));
    }
    static void click(TfrmPelt &pelt, const char *id)
    {
        evaluate(*pelt.PeltPage, u"document.getElementById('%1').click()"_qs.arg(QLatin1String(id)));
    }

    const QString kMotorBracket = QStringLiteral("PELT-ML-SUS304-T6-A90-B110-C70-[2,MT0002]");
    fixtures::FakeFileDialogs dialogs; // answers every dialog with one path
    QList<QWidget *> orunSenders;
};

TEST_F(PeltRoad, ABracketTabStartsFromItsStateAndHandsOverToAPartsTab)
{
    QPointer<TfrmPelt> pelt = openBracket();
    ASSERT_NE(pelt, nullptr);

    click(*pelt, "to-orun");
    ASSERT_TRUE(testsupport::waitUntil([&] { return pelt.isNull() && window->TabSet()->Count() == 1; }));
    auto *orun = qobject_cast<TfrmOrun *>(window->TabSet()->FormAt(0));
    ASSERT_NE(orun, nullptr);
    EXPECT_EQ(orun->Controller().Code, kMotorBracket);
    EXPECT_TRUE(orun->Controller().InputParts().startsWith(u"k=2&s=MT0002"_qs))
        << orun->Controller().InputParts().toStdString();
    // Opened as a design of its own, with no sender.
    EXPECT_EQ(orunSenders, QList<QWidget *>{nullptr});
    EXPECT_TRUE(ui.messages().isEmpty()) << messageTexts().join(u'\n').toStdString();
}

// Opening and closing a tab the user never touched asks nothing: the page's
// own requests after its start change no design; one change of the user's
// does.
TEST_F(PeltRoad, OnlyTheUsersInputMarksTheTabModified)
{
    QPointer<TfrmPelt> pelt = openBracket();
    ASSERT_NE(pelt, nullptr);
    // Settled once the page's own requests filled its thickness list.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return evaluate(*pelt->PeltPage, u"String(Flash.pending())"_qs) == u"0"_qs &&
               evaluate(*pelt->PeltPage, u"document.getElementById('tval').value"_qs) == u"6"_qs && !pelt->Busy() &&
               pelt->Controller().Session().HeldCount() == 0;
    }));
    EXPECT_FALSE(pelt->Modified);

    // The thickness one step down, with the keyboard.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(testsupport::waitUntilActive(window));
    pelt->PeltBrowser->setFocus();
    // The key goes where the page's focus is, once the page has the view's.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return evaluate(*pelt->PeltPage, u"document.getElementById('tval').focus();"
                                         "String(document.hasFocus() && document.activeElement.id)"_qs) == u"tval"_qs;
    }));
    QWidget *input = pelt->PeltBrowser->focusProxy();
    ASSERT_NE(input, nullptr);
    QTest::keyClick(input, Qt::Key_Up);
    ASSERT_TRUE(testsupport::waitUntil([&] { return pelt->Modified; }))
        << evaluate(*pelt->PeltPage, u"document.getElementById('tval').value"_qs).toStdString();
    EXPECT_EQ(evaluate(*pelt->PeltPage, u"document.getElementById('tval').value"_qs), QStringLiteral("5"));
}

// "上書き保存" proposes the file the tab saved with "名前を付けて保存" or
// opened, in its own folder; before either it proposes the page's name.
TEST_F(PeltRoad, AnOverwriteProposesTheFileJustSavedOrOpened)
{
    QPointer<TfrmPelt> pelt = openBracket();
    ASSERT_NE(pelt, nullptr);
    const QString other = folder + QStringLiteral("/other");
    const QString third = folder + QStringLiteral("/third");
    QDir().mkpath(other);
    QDir().mkpath(third);

    dialogs.answer = other + QStringLiteral("/motor.bkt");
    click(*pelt, "save-new");
    ASSERT_TRUE(testsupport::waitUntil([&] { return QFileInfo(dialogs.answer).isFile(); }));
    ASSERT_EQ(dialogs.saved.size(), 1);
    EXPECT_EQ(dialogs.saved[0].title, QStringLiteral("ブラケット設計情報を名前を付けて保存"));
    EXPECT_EQ(dialogs.saved[0].startDir, folder + QStringLiteral("/brackets"));

    const auto overwrite = [&]() -> brixo::FileDialogOptions {
        const qsizetype asked = dialogs.saved.size();
        click(*pelt, "save-over");
        EXPECT_TRUE(testsupport::waitUntil([&] { return dialogs.saved.size() == asked + 1; }));
        return dialogs.saved.value(asked);
    };
    brixo::FileDialogOptions asked = overwrite();
    EXPECT_EQ(asked.title, QStringLiteral("ブラケット設計情報を上書き保存"));
    EXPECT_EQ(asked.startDir, other);
    EXPECT_EQ(asked.proposedName, QStringLiteral("motor.bkt"));

    // The same design kept elsewhere, opened.
    ASSERT_TRUE(QFile::copy(dialogs.answer, third + QStringLiteral("/arm.bkt")));
    dialogs.answer = third + QStringLiteral("/arm.bkt");
    click(*pelt, "open");
    ASSERT_TRUE(testsupport::waitUntil([&] { return page(*pelt, "status").endsWith(u"を開きました。"_qs); }))
        << page(*pelt, "status").toStdString();
    asked = overwrite();
    EXPECT_EQ(asked.startDir, third);
    EXPECT_EQ(asked.proposedName, QStringLiteral("arm.bkt"));
    EXPECT_TRUE(ui.messages().isEmpty()) << messageTexts().join(u'\n').toStdString();
}

} // namespace

// The top menu screen in a real browser over the run folder's local pages:
// clicks on the product list's category links and on the local news page's
// bracket links reach the work window as the routes say; the estimate
// display shows only for administrators.
#include "main/shell/TopMenu.h"
#include "platform/Registry.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/status/CommData.h"
#include "shared/status/WorkStatus.h"
#include "shared/web/LinkCatchPage.h"
#include "tests/main/core/FakeScreens.h"
#include "tests/shared/web/WebPageWaits.h"
#include "tests/support/DataModuleFolders.h"
#include "tests/support/TestSupport.h"
#include "SampleCatalogue.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands in for the top window link. Every override does nothing and TopWidget returns nullptr, so
// the form runs with no top window behind it.
class TopMenuFormLink : public TBrixoTopLink {
public:
    void SetGotoSubEnabled(bool) override {}
    void ShowTopWindow() override {}
    QWidget *TopWidget() override { return nullptr; }
    void SetMemberButton(bool) override {}
    void RebuildCaption() override {}
};

// Builds the real form over the run folder's shipped pages and records whether each browser's load
// succeeded. The test waits on those flags before it clicks anything.
class TopMenuForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Data folders come from a fresh test folder, but ProgramFolder is the run folder, so the
        // form finds the shipped doc pages there.
        TCommDataOptions options = testsupport::dataModuleFolders(root);
        options.ProgramFolder = QString::fromUtf8(samplecatalogue::kRunDir);
        dm = std::make_unique<TCommDataM>(options);
        // Offline, the form shows the local news page. The first test checks this by the news
        // address ending in /doc/news/index.html.
        dm->OFFLine = true;
        // Offers the screens the clicks open: the work window, the guide that a category link
        // opens, and Pelt for the bracket link.
        screens.offered = {TBrixoScreen::WorkWindow, TBrixoScreen::BrixoGuide, TBrixoScreen::Pelt};
        TTopMenuContext context;
        context.Ui = &ui;
        context.Settings = dm.get();
        context.Screens = &screens;
        context.Top = &link;
        context.MruStore = &store;
        // Records any target handed to the desktop and reports it as started. The first test
        // expects nothing here, because both clicks stay inside the program.
        context.OpenDocument = [this](const QString &target) {
            opened << target;
            return platform::StartResult{true, QString(), 1};
        };
        form = std::make_unique<TfrmBrixoTop>(nullptr, std::move(context));
        // Connected before show, so the first load of each page is caught. The form is the context
        // object, so the lambdas stop firing once the form is gone.
        QObject::connect(form->PartsListBrowser, &QWebEngineView::loadFinished, form.get(),
                         [this](bool ok) { partsListLoaded = ok; });
        QObject::connect(form->NewsBrowser, &QWebEngineView::loadFinished, form.get(),
                         [this](bool ok) { newsLoaded = ok; });
        form->resize(1200, 800);
        form->show();
    }

    // Clicks the first link whose text holds the words, as the user would.
    void click(QWebEnginePage *page, const QString &words)
    {
        // The script finds the first link whose text holds the words, dispatches a bubbling,
        // cancelable click on it, and returns true. It returns false when no link matches, and the
        // failure then names the words. The words go unescaped into a single-quoted script string,
        // so they must not hold a single quote.
        EXPECT_EQ(webwaits::evaluate(*page, QStringLiteral("(function(){var a=[].find.call(document.links,function(l){"
                                                           "return l.textContent.indexOf('%1')>=0;});if(!a)return false;"
                                                           "a.dispatchEvent(new MouseEvent('click',{bubbles:true,"
                                                           "cancelable:true,view:window}));return true;})()")
                                                .arg(words)),
                  QStringLiteral("true"))
            << words.toStdString();
    }

    // Stays empty until the fake screens have made a work window, so the waits can poll it before
    // any click lands.
    QStringList workCalls() const { return screens.work ? screens.work->calls : QStringList(); }

    // Declared before store, whose file lies under it; members are built in declaration order.
    const QString root = testsupport::freshFolder(QStringLiteral("topmenuform"));
    std::unique_ptr<TCommDataM> dm;
    platform::Registry store{root + QStringLiteral("/mru")};
    platform::ScriptedUserInterface ui;
    // Declared after ui, so it is built after ui and destroyed before it.
    platform::ScopedUserInterface scope{ui};
    FakeScreens screens;
    TopMenuFormLink link;
    // Declared last, so the form is destroyed before the link, screens, store and ui that its
    // context points to.
    std::unique_ptr<TfrmBrixoTop> form;
    bool partsListLoaded = false;
    bool newsLoaded = false;
    QStringList opened;
};

TEST_F(TopMenuForm, LocalPageLinksReachTheWorkWindow)
{
    // Both pages must finish loading successfully within 30 seconds before anything is clicked.
    ASSERT_TRUE(testsupport::waitUntil([&] { return partsListLoaded && newsLoaded; }, 30000));
    EXPECT_TRUE(form->NewsBrowser->url().toString().endsWith(QStringLiteral("/doc/news/index.html")))
        << form->NewsBrowser->url().toString().toStdString();

    // The product list's category link: the navigator at that node.
    const QStringList links = {QStringLiteral("ShowWorkWindow"), QStringLiteral("Open:TfrmBrixoGuide")};
    // The script's answer and the caught link arrive in either order.
    EXPECT_EQ(webwaits::evaluate(*form->PartsListPage,
                                 QStringLiteral("document.links[1].dispatchEvent(new MouseEvent('click',"
                                                "{bubbles:true,cancelable:true,view:window}));true")),
              QStringLiteral("true"));
    // Waits for exactly three calls: showing the work window, opening the guide and selecting the
    // node.
    ASSERT_TRUE(testsupport::waitUntil([&] { return workCalls().size() == 3; }, 10000))
        << workCalls().join(u'|').toStdString();
    // The node number comes from the link's address with leading zeros dropped, as the route tests
    // turn "012" into "12".
    EXPECT_EQ(workCalls(), links + QStringList{QStringLiteral("SelectNode:2")});

    // The news page's bracket link, in place and in a window of its own.
    screens.work->calls.clear();
    click(form->NewsPage, QStringLiteral("ブラケット設計（新しいウィンドウ）"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return workCalls().size() == 2; }, 10000)) << workCalls().join(u'|').toStdString();
    // A bracket link only shows the work window and opens Pelt; no node is selected.
    EXPECT_EQ(workCalls(), (QStringList{QStringLiteral("ShowWorkWindow"), QStringLiteral("Open:TfrmPelt")}));
    // The bracket link is not loaded, so the news browser stays on the local news page.
    EXPECT_TRUE(form->NewsBrowser->url().toString().endsWith(QStringLiteral("/doc/news/index.html")));
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u'|').toStdString();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().value(0).text.toStdString();
}

TEST_F(TopMenuForm, TheEstimateDisplayShowsForAdministratorsOnly)
{
    // At the first show as a non-administrator, the estimate button and the number field stay
    // hidden.
    EXPECT_FALSE(form->sbtnErDisp->isVisible());
    EXPECT_FALSE(form->edtErno->isVisible());
    // WorkStatus is shared state. Hiding and showing the form again re-runs the show handling,
    // which reads the flag.
    WorkStatus->IsAdmin = true;
    form->hide();
    form->show();
    EXPECT_TRUE(form->lbErno->isVisible());
    EXPECT_TRUE(form->sbtnErDisp->isVisible());
    // The field is preset with the prefix and capped at 12 characters. A full number such as
    // BPM26-000042 fills it exactly.
    EXPECT_EQ(form->edtErno->text(), QStringLiteral("BPM"));
    EXPECT_EQ(form->edtErno->maxLength(), 12);
    // The checks above use EXPECT, which does not abort, so this reset always runs and later tests
    // see a non-administrator.
    WorkStatus->IsAdmin = false;
}

} // namespace

// The product search page in a real navigator over the run folder's local
// search pages: a "#BRIXO:" link selects its category, an item link shows
// its page, the bracket image link asks the work window for the bracket
// screen, and a right click goes back.
#include "main/catalogue/UnitOnlineKensaku.h"
#include "main/catalogue/UnitPartsDisp.h"
#include "main/shell/BrixoTabSet.h"
#include "shared/web/LinkCatchPage.h"
#include "tests/main/catalogue/GuideWindowFixture.h"
#include "tests/shared/web/WebPageWaits.h"
#include "tests/support/TestSupport.h"

namespace guidetest {
namespace {

class SearchPagesForm : public GuideWindowFixture {
protected:
    void addScreens() override
    {
        jobs.Add(TBrixoScreen::Pelt, [this](const TBrixoOpenRequest &, QWidget *owner) -> TBrixoCustomForm * {
            ++pelts;
            return new FakePelt(QStringLiteral("TfrmPelt"), QStringLiteral("Pelt"), log, owner);
        });
    }

    // The search page's index is shown and read to its end.
    bool ready(TfrmOnlineKensaku *search)
    {
        if (!search->Page->url().toString().endsWith(QStringLiteral("/products/index.html")))
            return false;
        return webwaits::evaluate(*search->Page, QStringLiteral("document.readyState")) == QStringLiteral("complete");
    }

    // Clicks the first link whose address (or content) holds the text, as
    // the user would: a click event the page's listeners see. The page shown
    // may still be loading: the link is clicked once it is there.
    void click(TfrmOnlineKensaku *search, const char *part, const char *property = "getAttribute('href')")
    {
        const QString script =
            QStringLiteral("(function(){var a=[].find.call(document.links,function(l){return "
                           "l.%1.indexOf('%2')>=0;});if(!a)return false;"
                           "a.dispatchEvent(new MouseEvent('click',{bubbles:true,cancelable:true,view:window}));"
                           "return true;})()")
                .arg(QLatin1String(property), QLatin1String(part));
        EXPECT_TRUE(testsupport::waitUntil(
            [&] { return webwaits::evaluate(*search->Page, script) == QStringLiteral("true"); }, 30000))
            << part;
    }

    int pelts = 0;
};

TEST_F(SearchPagesForm, LocalLinksDriveTheNavigatorAndARightClickGoesBack)
{
    window->Open(TBrixoScreen::BrixoGuide, {});
    auto *guide = qobject_cast<TfrmBrixoGuide *>(window->TabSet()->FormAt(0));
    ASSERT_TRUE(guide);
    ASSERT_TRUE(testsupport::waitUntilExposed(guide));
    TfrmOnlineKensaku *search = guide->OnlineKensaku();
    ASSERT_TRUE(search);
    EXPECT_EQ(guide->Display(), TGuideDisplay::Online);
    bool loaded = false;
    QObject::connect(search->Page, &QWebEnginePage::loadFinished, search, [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return loaded; }, 30000));
    EXPECT_TRUE(search->Page->url().toString().endsWith(QStringLiteral("/products/index.html")))
        << search->Page->url().toString().toStdString();

    // プレート ＞ フラットプレート ＞ 標準 (02101-0).
    click(search, "#BRIXO:idxnameid=02");
    ASSERT_TRUE(testsupport::waitUntil([&] { return guide->Display() == TGuideDisplay::Finder; }, 10000));
    const int plate = guide->Controller().Tree().FindByCode(QStringLiteral("02101-0"));
    EXPECT_EQ(guide->Controller().SelectedCategory(), plate);

    guide->Controller().tvBunruiSelect(0);
    ASSERT_EQ(guide->Display(), TGuideDisplay::Online);
    loaded = false;
    ASSERT_TRUE(testsupport::waitUntil([&] { return loaded; }, 30000));
    click(search, "itemId=0201");
    ASSERT_TRUE(testsupport::waitUntil([&] { return guide->Display() == TGuideDisplay::Page; }, 10000));
    EXPECT_EQ(guide->Controller().Pages().CurrentPage(), QStringLiteral("0201"));

    guide->Controller().sbtnBackClick();
    ASSERT_EQ(guide->Display(), TGuideDisplay::Online);
    // Back may find the search page still loaded (no new load to wait for).
    ASSERT_TRUE(testsupport::waitUntil([&] { return ready(search); }, 30000));
    // The link around the bracket button asks for a window of its own.
    click(search, "btn_braket.gif", "innerHTML");
    ASSERT_TRUE(testsupport::waitUntil([&] { return pelts == 1; }, 10000));

    // From the root back to the category selected before it.
    guide->Controller().tvBunruiSelect(plate);
    guide->Controller().tvBunruiSelect(0);
    ASSERT_EQ(guide->Display(), TGuideDisplay::Online);
    // The browser's right click, as its context menu request hands it over.
    ASSERT_TRUE(search->WebBrowser->rightClick);
    EXPECT_TRUE(search->WebBrowser->rightClick());
    EXPECT_EQ(guide->Controller().SelectedCategory(), plate);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().value(0).text.toStdString();
}

} // namespace
} // namespace guidetest

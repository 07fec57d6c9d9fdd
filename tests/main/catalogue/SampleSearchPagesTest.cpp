// The local product search pages and the similar-product table of the run
// folder name what the sample catalogue holds: every "#BRIXO:" link a
// category, every item link a page, every similar row its codes, pages and
// documents; its Browser.ini names the search's start pages.
#include "main/catalogue/CategoryTree.h"
#include "main/catalogue/ProductSearchRoutes.h"
#include "platform/IniFile.h"
#include "shared/catalogue/PartsTables.h"
#include "shared/pages/PageAnswers.h"
#include "shared/status/SettingsKeys.h"
#include "shared/text/CommText.h"
#include "SampleCatalogue.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Built once from the run folder constant and shared by all three tests.
const QString kSampleRun = QString::fromUtf8(samplecatalogue::kRunDir);

// Each test opens its own set of tables from the run folder's brixodb folder.
partstables::TPartsTables sampleTables()
{
    return partstables::OpenPartsTables(kSampleRun + QStringLiteral("/brixodb"));
}

TEST(SampleSearchPages, EveryCategoryAndItemLinkNamesTheSampleCatalogue)
{
    const partstables::TPartsTables tables = sampleTables();
    // The index table feeds the category tree and the pages table answers the page lookups.
    ASSERT_TRUE(tables.Index->Exists && tables.Pages->Exists);
    const TCategoryTree tree(*tables.Index);
    const QString folder = kSampleRun + QStringLiteral("/doc/products");
    // Without the index page and the bracket picture, the walk below could pass with few links, so
    // their absence fails first.
    ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/index.html")));
    ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/img/btn_braket.gif")));
    // Group 1 captures the value between double quotes; single-quoted or unquoted hrefs are not
    // matched.
    const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    int categories = 0, items = 0, pelt = 0, design = 0, bracket = 0;
    QDirIterator it(folder, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        // Only references that end in a quote count, that is, the picture used as an attribute
        // value.
        bracket += int(html.count(QStringLiteral("img/btn_braket.gif\"")));
        for (auto m = href.globalMatch(html); m.hasNext();) {
            // HTML writes "&" as "&amp;" in attributes; without undoing it the router would see
            // "&amp;" in place of the query separator.
            const QString address = m.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            // A fragment-only link stays on its own file, and any other link is resolved against
            // the file's folder: "#BRIXO:idxnameid=02" in .../products/index.html becomes
            // .../products/index.html#BRIXO:idxnameid=02.
            const QString absolute = address.startsWith(u'#') ? file + address
                                                              : QFileInfo(file).absolutePath() + u'/' + address;
            const TSearchRoute route = RouteSearchAddress(QStringLiteral("file://") + absolute, false);
            // Every fragment link must route to a category, and the first that does not stops the
            // test.
            if (address.startsWith(u'#')) {
                ASSERT_EQ(route.Kind, TSearchRouteKind::Category) << address.toStdString();
                // The tree gives the node index of a code; the check needs an index above zero,
                // and node 0 is also skipped by the online-key loop below.
                EXPECT_GT(tree.FindByCode(route.Value), 0) << route.Value.toStdString();
                ++categories;
            } else if (route.Kind == TSearchRouteKind::Page) {
                EXPECT_NE(tables.Pages->FindPage(route.Value), nullptr) << route.Value.toStdString();
                ++items;
            } else if (route.Kind == TSearchRouteKind::Bracket) {
                ++pelt;
            } else if (address.contains(QStringLiteral("ORDER="))) {
                ++design;
            } else {
                // Links between the local pages lead to pages that are there.
                EXPECT_TRUE(QFileInfo::exists(QFileInfo(file).absolutePath() + u'/' + address)) << address.toStdString();
            }
        }
    }
    // Lower bounds on each kind of link, so pages that lose a whole kind of link fail instead of
    // passing with nothing to check.
    EXPECT_GE(categories, 5);
    EXPECT_GE(items, 3);
    EXPECT_GE(pelt, 2);
    EXPECT_GE(design, 2);
    EXPECT_GE(bracket, 2);
    // Every online key of the categories has its matrix page.
    for (int i = 1; i < tree.Count(); ++i)
        if (!tree.Node(i).Data.OnlineKey.isEmpty())
            EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/matrix/") + tree.Node(i).Data.OnlineKey))
                << tree.Node(i).Data.OnlineKey.toStdString();
}

TEST(SampleSearchPages, EverySimilarRowNamesSampleCodesCategoriesPagesAndDocuments)
{
    const partstables::TPartsTables tables = sampleTables();
    const TCategoryTree tree(*tables.Index);
    // The similar-product table is an ini file whose DATA section maps each key to the rest of its
    // row.
    const platform::IniFile table(kSampleRun + QStringLiteral("/brixodb/BRIXO_NEARLY_CODE.ini"));
    // This gives the key names of the DATA section.
    const QStringList keys = table.readSection(QStringLiteral("DATA"));
    ASSERT_GE(keys.size(), 5);
    for (const QString &key : keys) {
        // The row is rebuilt as comma text with the key quoted first, so key "SFJ20" with value
        // "a,b" becomes "\"SFJ20\",a,b" and splits with the key as item 0.
        const QString row = u'"' + key + QStringLiteral("\",") + table.readString(QStringLiteral("DATA"), key, QString());
        const QStringList items = pageanswers::SplitCommaText(row);
        // Nine items: the key plus the eight stored items.
        ASSERT_EQ(items.size(), 9) << key.toStdString();
        // Item 2 must always name a page; items 5 and 6, when filled, must name a navi code and a
        // category code.
        EXPECT_NE(tables.Pages->FindPage(items[2]), nullptr) << key.toStdString();
        if (!items[5].isEmpty())
            EXPECT_NE(tables.Navi->Navi.Find(items[5]), nullptr) << key.toStdString();
        if (!items[6].isEmpty())
            EXPECT_GT(tree.FindByCode(items[6]), 0) << key.toStdString();
        // Item 7 made only of digits is a page, as "0101"; any other non-empty value is a file
        // under doc/products, as "guide.html"; an empty one is not checked.
        if (IsAsciiDigits(items[7]) && !items[7].isEmpty())
            EXPECT_NE(tables.Pages->FindPage(items[7]), nullptr) << key.toStdString();
        else if (!items[7].isEmpty())
            EXPECT_TRUE(QFileInfo::exists(kSampleRun + QStringLiteral("/doc/products/") + items[7])) << key.toStdString();
    }
}

// The run folder's Browser.ini gives both start pages of the product search
// where its reader looks for them; the offline one lies in the run folder.
TEST(SampleSearchPages, TheShippedBrowserIniGivesBothStartPagesWhereTheSearchReadsThem)
{
    // The Browser.ini shipped in the run folder, read as it stands.
    const platform::IniFile ini(kSampleRun + QStringLiteral("/Browser.ini"));
    // Both keys must be written in the file itself, not only filled in by a default.
    for (const settings::TextKey &key : {settings::UrlBrixoKensaku, settings::UrlBrixoKensakuTop})
        EXPECT_TRUE(ini.valueExists(QLatin1String(key.section), QLatin1String(key.name))) << key.name;
    // The online start page is an https address.
    EXPECT_TRUE(settings::read(ini, settings::UrlBrixoKensaku, QString()).startsWith(QStringLiteral("https://")));
    // `top` is not const because replace changes it in place; its backslashes become slashes so it
    // can be joined to the run folder as a path.
    QString top = settings::read(ini, settings::UrlBrixoKensakuTop);
    EXPECT_TRUE(QFileInfo(kSampleRun + u'/' + top.replace(u'\\', u'/')).isFile()) << top.toStdString();
}

} // namespace

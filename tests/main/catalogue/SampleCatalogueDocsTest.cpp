// The sample catalogue of the run folder: every page its navi codes name
// loads with its groups and matrices, and every picture and PDF a page names
// lies in the document folder.
#include "main/catalogue/PartsPage.h"
#include "shared/catalogue/PartsTables.h"
#include "SampleCatalogue.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <set>

namespace {

TEST(SampleCatalogueDocs, EveryPageLoadsAndEveryDocumentItNamesExists)
{
    // The document folder ends in a slash, so each file name below is appended straight to it.
    const QString run = QString::fromUtf8(samplecatalogue::kRunDir);
    const QString doc = run + QStringLiteral("/Doc/");
    const partstables::TPartsTables tables = partstables::OpenPartsTables(run + QStringLiteral("/brixodb"));
    // Every table is dereferenced below, so a missing one stops the test here rather than failing
    // in the loops.
    ASSERT_TRUE(tables.Navi->Exists && tables.Pages->Exists && tables.Groups->Exists && tables.Matrix->Exists);
    // A set loads each page once, however many navi rows name it, and in sorted order.
    std::set<QString> pages;
    for (const partstables::TTableRow &row : tables.Navi->Navi.Rows) {
        // Column 0 of a navi row names its page, which the second loop loads.
        pages.insert(row.Column(0));
        // Each navi key needs both a photo and a drawing, named after the key with ".jpg".
        for (const char *folder : {"photo/", "draw/"})
            EXPECT_TRUE(QFileInfo::exists(doc + QLatin1String(folder) + row.Key + QStringLiteral(".jpg"))) << row.Key.toStdString();
        EXPECT_TRUE(QFileInfo(doc + QStringLiteral("catalogpdf/") + row.Column(14)).isFile()) << row.Key.toStdString();
        EXPECT_TRUE(QFileInfo(doc + QStringLiteral("Price/") + row.Column(15)).isFile()) << row.Key.toStdString();
        // A column 13 of "0" means no event icon; any other value is put into the icon's file
        // name, so "3" needs img/evt_icon3.jpg.
        if (row.Column(13) != QStringLiteral("0"))
            EXPECT_TRUE(QFileInfo::exists(doc + QStringLiteral("img/evt_icon") + row.Column(13) + QStringLiteral(".jpg")));
        // Navi keys are at most 12 characters long.
        EXPECT_LE(row.Key.size(), 12) << row.Key.toStdString();
    }
    for (const QString &page : pages) {
        EXPECT_TRUE(tables.Pages->FindPage(page)) << page.toStdString();
        TPartsPage p;
        // A page that does not load has no groups or matrix order to check, so the page loop stops
        // here.
        ASSERT_TRUE(p.Load(tables, page, false)) << page.toStdString();
        for (const TGroupInfo &g : p.Groups) {
            EXPECT_TRUE(QFileInfo::exists(doc + QStringLiteral("group/") + g.GroupId + QStringLiteral(".jpg")));
            // A group's matrix is run under its id with an 'M' in front, so group "0201" runs
            // "M0201"; the second member of the result must be above zero.
            EXPECT_GT(tables.Matrix->Run(u'M' + g.GroupId).second, 0) << g.GroupId.toStdString();
        }
        for (const QString &id : p.MatrixOrder)
            EXPECT_GT(tables.Matrix->Run(id).second, 0) << id.toStdString();
    }
    // These pictures are not tied to one page, so each is checked once.
    for (const char *picture : {"img/btn_catalog.jpg", "img/btn_price.jpg", "img/btn_sekkei.jpg", "img/btn_favorite.jpg",
                                "img/spacer.bmp", "no_data.jpg"})
        EXPECT_TRUE(QFileInfo::exists(doc + QLatin1String(picture))) << picture;
}

} // namespace

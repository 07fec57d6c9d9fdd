// The run folder as the build lays it out against the stand-in: every page
// Browser.ini names is one the site serves, and the documents the menus open
// are there.
#include "tests/maker/site/SiteFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

const QString kRun = QStringLiteral(BRIXO_RUN_DIR);

TEST_F(SiteTest, EveryPageOfBrowserIniIsServed)
{
    QFile file(kRun + "/Browser.ini");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Each address at the build's host, asked of this test's copy of the site.
    const QRegularExpression line(QStringLiteral("^(\\w+)=https?://[^/]+(/.*?)\\r?$"),
                                  QRegularExpression::MultilineOption);
    QStringList keys;
    for (auto it = line.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        keys << match.captured(1);
        const auto res = send(match.captured(2).toStdString());
        EXPECT_EQ(res.status, 200) << match.captured(0).toStdString();
    }
    EXPECT_TRUE(keys.contains("URLZOR_SIGNUP")) << keys.join(',').toStdString();
    EXPECT_TRUE(keys.contains("URLZOR_SINGLELOGIN"));
}

TEST(RunFolder, DocumentsTheMenusOpenAreThere)
{
    for (const char *pdf :
         {"pdf/ブリクソクラブ会員登録用紙.pdf", "pdf/コミュニケーションカード（お問合せ用ＦＡＸフォーム）.pdf",
          "Doc/novaricp/BrixoMenu.pdf"}) {
        QFile file(kRun + "/" + QString::fromUtf8(pdf));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << pdf;
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF-")) << pdf;
        EXPECT_TRUE(bytes.contains("%%EOF")) << pdf;
    }
    QFile guide(kRun + "/Doc/yguide/yguide.html");
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(guide.readAll()).contains("ブラケット設計ガイド"));
}

} // namespace

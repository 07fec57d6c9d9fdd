// The design road: a code typed into the toolbar's design pop-up, checked,
// drawn and weighed on the parts page, saved as a part file. The file holds
// the code, the weight and the product name the page shows; with the user's
// short-code digits below the code's length, the stand-in's short code
// names the file.
#include "main/design/UnitDispDraw.h"
#include "main/design/UnitOrun.h"
#include "shared/widgets/ElidedLabel.h"
#include "tests/roads/RoadFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfDocument>
#include <QWebEngineView>

namespace roads {
namespace {

const QString kDesignCode = QStringLiteral("SFA-S45C-D20-L150");

struct DesignCase {
    const char *name;
    QByteArray setInfo; // the user's [BrixoSetInfo]
    bool shortCodeNamesTheFile;
};

void PrintTo(const DesignCase &c, std::ostream *os)
{
    *os << c.name;
}

class DesignRoad : public RoadFixture, public ::testing::WithParamInterface<DesignCase> {
protected:
    QByteArray userSetInfo() const override { return GetParam().setInfo; }
};

TEST_P(DesignRoad, ACheckedAndDrawnCodeIsSavedWithItsWeightAndName)
{
    TfrmOrun *screen = nullptr;
    QString shownName, path;
    walk({
        {"「　設　計」, the code, 設計", [&] { ASSERT_TRUE(screen = designCode(kDesignCode)); }},
        {"コードチェック",
         [&] { EXPECT_EQ(checkCode(*screen), QStringLiteral("コードは正しく入力されています。")); }},
        {"図面作成: the drawing window shows the drawing",
         [&] {
             makeDrawing(*screen);
             TfrmDispDraw *drawing = program().DrawingWindow().Window();
             ASSERT_TRUE(drawing && drawing->isVisible());
             EXPECT_EQ(drawing->lbSinacd->text(), kDesignCode);
             ASSERT_TRUE(drawing->Document());
             EXPECT_EQ(drawing->Document()->status(), QPdfDocument::Status::Ready);
             EXPECT_GE(drawing->Document()->pageCount(), 1);
         }},
        {"重量計算 on the page",
         [&] {
             EXPECT_EQ(pageStatusAfter(*screen->OrunBrowser, *screen,
                                       QStringLiteral("document.getElementById('weigh').click()")),
                       QStringLiteral("重量 370 g"));
         }},
        {"the product name the page shows",
         [&] {
             shownName = evaluate(*screen->OrunBrowser, QStringLiteral("document.getElementById('sinaname').textContent"));
             EXPECT_FALSE(shownName.isEmpty());
         }},
        {"部品保存 with the proposed name", [&] { path = savePart(*screen); }},
    });
    if (HasFatalFailure())
        return;

    const brixo::TOrunFILE image = readPartFile(path);
    ASSERT_EQ(image.Parts.size(), 1u);
    const brixo::TOrunParts &part = image.Parts.front();
    EXPECT_EQ(part.sinacd.text(), kDesignCode);
    EXPECT_EQ(part.weight.get(), 370);
    EXPECT_EQ(part.partsname.text(), shownName);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir::cleanPath(partsFolder()));
    if (GetParam().shortCodeNamesTheFile) {
        ASSERT_FALSE(part.NaviTanCode.text().isEmpty());
        EXPECT_EQ(QFileInfo(path).fileName(), part.NaviTanCode.text() + QStringLiteral(".nvf"));
    } else {
        EXPECT_TRUE(part.NaviTanCode.text().isEmpty()) << part.NaviTanCode.text().toStdString();
        EXPECT_EQ(QFileInfo(path).fileName(), kDesignCode + QStringLiteral(".nvf"));
    }
    EXPECT_TRUE(messageTexts().isEmpty()) << messagesText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Digits, DesignRoad,
                         ::testing::Values(DesignCase{"CodeNamesTheFile", {}, false},
                                           DesignCase{"ShortCodeNamesTheFile", "NaviTanKeta=16\r\n", true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace roads

// A part saved from the design screen keeps the prices it holds only when
// they were got for the codes it is saved with: priced and then changed on
// the page, it is saved as unpriced; priced again, with the new prices. Every
// saved part carries the running program's version.
#include "tests/main/design/OrunOperationsFixture.h"

#include "shared/records/BrixoNVF.h"

#include <gtest/gtest.h>

using platform::MessageAnswer;
using namespace opsfixture;

namespace {

const QString kD25 = QStringLiteral("SFA-S45C-D25-L200");
const QString kD30 = QStringLiteral("SFA-S45C-D30-L200");

// What the user does, in order.
struct Step {
    enum Kind { Price, Change, ChangeCatalogue, Read, Save };
    Step(Kind k, QString c = QString(), int price = 0) : kind(k), code(std::move(c)), unitPrice(price) {}
    Kind kind;
    QString code;  // the page's code from now on (Change, ChangeCatalogue), the file's (Read, Price)
    int unitPrice; // what the server prices (Price), what the file holds (Read)
};

brixo::TOrunFILE saved(const QString &path)
{
    brixo::TBrixoNVF nvf{brixo::PartFileEnv{}};
    brixo::TOrunFILE file;
    EXPECT_EQ(nvf.ReadFile(path, file), brixo::kPartFileRead) << path.toStdString();
    if (file.Parts.empty())
        file.Parts.resize(1);
    return file;
}

TEST(OrunPricedSave, APartKeepsOnlyThePricesOfTheCodesItIsSavedWith)
{
    const struct {
        const char *name;
        QList<Step> steps;
        int unitPrice; // in the saved file; 0: saved unpriced
    } rows[] = {
        {"a new part priced and saved", {{Step::Price, kD25, 6820}, {Step::Save}}, 6820},
        {"priced, a dimension changed, saved", {{Step::Price, kD25, 6820}, {Step::Change, kD30}, {Step::Save}}, 0},
        {"priced, changed, priced again, saved",
         {{Step::Price, kD25, 6820}, {Step::Change, kD30}, {Step::Price, kD30, 9040}, {Step::Save}},
         9040},
        {"priced, changed and changed back, saved",
         {{Step::Price, kD25, 6820}, {Step::Change, kD30}, {Step::Change, kD25}, {Step::Save}},
         6820},
        {"priced, only the catalogue code changed",
         {{Step::Price, kD25, 6820}, {Step::ChangeCatalogue, kD30}, {Step::Save}},
         0},
        {"a priced file read and saved unchanged", {{Step::Read, kD25, 6820}, {Step::Save}}, 6820},
        {"a priced file read, changed, saved", {{Step::Read, kD25, 6820}, {Step::Change, kD30}, {Step::Save}}, 0},
        {"saved unpriced after a change, saved again", {{Step::Price, kD25, 6820}, {Step::Change, kD30}, {Step::Save},
                                                        {Step::Save}}, 0},
        {"a new part never priced", {{Step::Change, kD30}, {Step::Save}}, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        Rig rig;
        rig.start();
        rig.described = part(kD25);
        QString path;
        int saves = 0;
        for (const Step &s : r.steps) {
            switch (s.kind) {
            case Step::Price:
                rig.described.sinacd.setText(s.code);
                rig.manager.unitPrice = s.unitPrice;
                rig.ops->btnCalcPriceClick();
                ASSERT_EQ(rig.screen->CurrentPart.PriceTiers[0].URI.get(), s.unitPrice)
                    << rig.shown().join(" | ").toStdString();
                break;
            case Step::Change:
                rig.described.sinacd.setText(s.code);
                rig.described.catalogcd.setText(s.code);
                break;
            case Step::ChangeCatalogue:
                rig.described.catalogcd.setText(s.code);
                break;
            case Step::Read: {
                brixo::TOrunParts p = part(s.code);
                p.ERNO.setText(QStringLiteral("BPM26-000007"));
                p.NBK_FLG.setCh('0');
                p.PriceTiers[0].NUMMIN.set(1);
                p.PriceTiers[0].URI.set(s.unitPrice);
                const QString file = rig.dir + QStringLiteral("/parts/read.nvf");
                writePart(file, p);
                rig.described = p;
                rig.dialogs.answer = file;
                rig.ui.queueAnswer(MessageAnswer::Yes);
                rig.ops->sbtnReadPartsClick();
                ASSERT_EQ(rig.screen->CurrentPart.ERNO.text(), QStringLiteral("BPM26-000007"))
                    << rig.shown().join(" | ").toStdString();
                break;
            }
            case Step::Save:
                path = rig.dir + QStringLiteral("/parts/saved%1.nvf").arg(++saves);
                rig.dialogs.answer = path;
                rig.screen->btnSaveNewClick();
                break;
            }
        }
        const brixo::TOrunFILE file = saved(path);
        const brixo::TOrunParts &p = file.Parts.front();
        EXPECT_EQ(p.sinacd.text(), rig.described.sinacd.text());
        EXPECT_EQ(p.SysVersionNo.get(), rig.status->GetSysVersionNo());
        EXPECT_EQ(p.PriceTiers[0].URI.get(), r.unitPrice);
        if (r.unitPrice) {
            EXPECT_FALSE(p.ERNO.empty());
            EXPECT_EQ(p.NBK_FLG.get(), '0');
        } else {
            // As a part never priced: the saved-parts list shows "未".
            EXPECT_TRUE(p.ERNO.empty()) << p.ERNO.text().toStdString();
            EXPECT_EQ(p.PriceTiers[0].NUMMIN.get(), 0);
            EXPECT_EQ(p.NBK_FLG.get(), 0);
            EXPECT_TRUE(p.STOK_V3.empty());
        }
        // Nothing is told; reading asks its one question.
        for (const platform::MessageRequest &m : rig.ui.messages())
            EXPECT_EQ(m.kind, platform::MessageKind::Confirmation) << m.text.toStdString();
    }
}

} // namespace

// The short code and price screen against the stand-in server: short codes
// for sample parts written into their files, the bulk price and the price
// sheet with the prices and stock offer stored in the files.
#include "tests/main/saved/SavedPartsFixture.h"

#include "main/saved/NaviCalcController.h"
#include "shared/orders/ZorDBManInterface.h"
#include "shared/sql/RemdbSql.h"
#include "shared/status/NowUserInfo.h"
#include "tests/support/MakerStandIn.h"
#include "tests/support/PdfText.h"
#include "tests/support/SheetReadBack.h"

namespace navicalcservertest {

using platform::MessageAnswer;
using savedfixture::part;
using savedfixture::readPart;
using savedfixture::u8;
using savedfixture::writePart;

// Keeps the handler the controller installs instead of running it, so a page-loaded callback only
// fires if a test calls loaded itself.
class StandInBrowser : public IBrowserHost {
public:
    void setLoadedHandler(std::function<void(const QString &)> handler) override { loaded = std::move(handler); }
    std::function<void(const QString &)> loaded;
};

class NaviCalcServer : public savedfixture::SavedParts {
protected:
    NaviCalcServer()
    {
        session.open(standIn.sessionSettings());
        user.CST_NO = QStringLiteral("10001");
        view.browser = &browser;
        online = true;
    }
    ~NaviCalcServer() override { session.close(); }

    // Builds a new controller on each call and replaces any earlier one, then runs FormCreate
    // before FormShow; rowOf reads navi_, so a test must call this first.
    TNaviCalcController &navi()
    {
        TNaviCalcContext c;
        c.Base = context();
        // Each call makes a new DB manager over the fixture's session, clock and user, so these
        // members must outlive the controller that holds this factory.
        c.Base.NewDBMan = [this] {
            TZorDBManContext z;
            z.Sql = &session;
            z.Clock = &clock;
            z.User = &user;
            return NewZorDBMan(z);
        };
        c.OffLine = [] { return false; };
        c.PdfFolder = root + QStringLiteral("/pdfs");
        navi_ = std::make_unique<TNaviCalcController>(std::move(c), view, naviView, work);
        navi_->FormCreate();
        navi_->FormShow();
        return *navi_;
    }
    // Looks up a row by file name alone and returns -1 when no row shows that file.
    int rowOf(const QString &file) const
    {
        for (int r = 0; r < navi_->RowCount(); ++r)
            if (QFileInfo(navi_->Row(r).Path()).fileName() == file)
                return r;
        return -1;
    }

    // Records the enabled flags the controller sets; a command that was never set reads as
    // disabled.
    class NoView : public TNaviCalcView {
    public:
        std::map<TNaviCalcCommand, bool> enabled;
        void SetNaviCommandEnabled(TNaviCalcCommand c, bool e) override { enabled[c] = e; }
        bool NaviCommandEnabled(TNaviCalcCommand c) const override { return enabled.count(c) && enabled.at(c); }
        void ShowInfo(const TNaviCalcInfo &) override {}
        void SetSheetEnabled(bool) override {}
    };

    testsupport::MakerStandIn standIn;
    TRemdbSql session;
    TNowUserInfo user;
    StandInBrowser browser;
    NoView naviView;
    // Declared after the session and user, so the controller is destroyed before the members its
    // DB managers point to.
    std::unique_ptr<TNaviCalcController> navi_;
};

TEST_F(NaviCalcServer, ShortCodesForThreePartsAreIssuedAndWrittenIntoTheirFiles)
{
    // Two parts with the same long code share their short code.
    writePart(parts + "/a.nvf", part("SFJ20-100-A"));
    writePart(parts + "/b.nvf", part("SFJ20-200-B"));
    writePart(parts + "/c.nvf", part("SFJ20-100-A"));
    navi();
    navi_->sbtnSelAllClick();
    // The queued Ok answers the one message the issue shows; the assertion below fails with all
    // message texts joined when more or fewer appear.
    ui.queueAnswer(MessageAnswer::Ok);
    navi_->sbtnNaviTanClick();
    ASSERT_TRUE(messageTexts().size() == 1) << messageTexts().join(u'|').toStdString();
    QStringList codes;
    for (const char *name : {"a.nvf", "b.nvf", "c.nvf"}) {
        const brixo::TOrunParts p = readPart(parts + u'/' + QString::fromLatin1(name));
        EXPECT_TRUE(p.NaviTanCode.text().startsWith(QStringLiteral("B1-"))) << name;
        codes << p.NaviTanCode.text();
        // The list shows the new codes.
        EXPECT_EQ(navi_->Row(rowOf(QString::fromLatin1(name))).SubItems[savedparts::kOrderCode], p.NaviTanCode.text());
    }
    // a and b have different long codes, so each gets its own short code.
    EXPECT_NE(codes[0], codes[1]);
    EXPECT_EQ(codes[0], codes[2]); // the existing code
}

TEST_F(NaviCalcServer, BulkPriceWritesThePricesAndTheStockOfferIntoTheFiles)
{
    writePart(parts + "/a.nvf", part("SFA-S45C-D20-L100"));
    writePart(parts + "/b.nvf", part("HNA-S45C-D20"));
    navi();
    navi_->sbtnSelAllClick();
    ui.queueAnswer(MessageAnswer::Ok);
    navi_->sbtnCalcPriceClick();
    // The completion text is the last message, and it must appear for the files to hold prices.
    ASSERT_EQ(messageTexts().last(), u8("一括価格算出が終了しました")) << messageTexts().join(u'|').toStdString();
    const brixo::TOrunParts shaft = readPart(parts + "/a.nvf");
    EXPECT_FALSE(shaft.ERNO.text().isEmpty());
    EXPECT_GT(shaft.PriceTiers[0].URI.get(), 0);
    // The shaft's stock offer is stored as ten comma-separated numbers; the part the server offers
    // nothing for gets ten zeros.
    EXPECT_EQ(shaft.STOK_V3.text(), QStringLiteral("1,10,10,0,2,0,350,0,0,0"));
    EXPECT_EQ(readPart(parts + "/b.nvf").STOK_V3.text(), QStringLiteral("0,0,0,0,0,0,0,0,0,0"));
    // The re-listed rows show the prices and the stock text.
    const int row = rowOf(QStringLiteral("a.nvf"));
    EXPECT_EQ(navi_->Row(row).SubItems[savedparts::kPriced], u8("済"));
    // Selecting the row makes Info show that part's stock text and items.
    navi_->Selection().setCurrentIndex(navi_->Model().index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_TRUE(navi_->Info().Stok.contains(u8("■ストーク"))) << navi_->Info().Stok.toStdString();
    EXPECT_FALSE(navi_->Info().StokItems.isEmpty());
}

TEST_F(NaviCalcServer, PriceSheetWritesThePdfAndThePrices)
{
    writePart(parts + "/a.nvf", part("SFA-S45C-D20-L100"));
    navi();
    navi_->Selection().setCurrentIndex(navi_->Model().index(0, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The price sheet opens one PDF, collected in opened; on failure the messages are printed
    // instead.
    navi_->sbtnKakakuPrevClick();
    ASSERT_EQ(opened.size(), 1) << messageTexts().join(u'|').toStdString();
    EXPECT_TRUE(testsupport::pdfText(opened.front()).contains(QStringLiteral("SFA-S45C-D20-L100")));
    const brixo::TOrunParts stored = readPart(parts + "/a.nvf");
    EXPECT_FALSE(stored.ERNO.text().isEmpty());
    EXPECT_GT(stored.PriceTiers[0].URI.get(), 0);

    // Each tier row of the sheet says what the stand-in priced, in yen.
    const QString where = " FROM BRIXO_CALC_PRICE_TBL WHERE ERNO = '" + stored.ERNO.text() + "'";
    const auto expected = testsupport::expectedPriceTiers([&](const QString &column) {
        const auto sets = session.execute({"SELECT " + column + where}, {{column}});
        // Returns an empty string for a column that has no row for this ERNO.
        return sets.at(0).Rows.isEmpty() ? QString() : sets[0].value(0, column);
    });
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(testsupport::readPriceTiers(opened.front()), expected);
}

} // namespace navicalcservertest

// The bracket design screen in the work window on our bracket page: the page
// starts from the state the tab was opened with, and its hand-over opens a
// parts design tab with the code and closes the bracket tab.
#include "SampleCatalogue.h"
#include "main/design/UnitPelt.h"
#include "shared/web/DesignPage.h"
#include "tests/main/design/OrunTabFixture.h"
#include "tests/shared/web/WebPageWaits.h"

#include <QWebEnginePage>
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
            return c;
        });
        setInfo.PeltOpenNum = 3;
        OrunTabFixture::SetUp();
    }
};

TEST_F(PeltRoad, ABracketTabStartsFromItsStateAndHandsOverToAPartsTab)
{
    TBrixoOpenRequest request;
    request.InputParts =
        QStringLiteral("k=2&s=MT0002&m=M2LP&b=2L&n=L&p=S&u=N&f=R&i=R&x=Z&d=2&mc=SUS304&t=6&a=90&bb=110&c=70");
    window->Open(TBrixoScreen::Pelt, request);
    ASSERT_EQ(window->TabSet()->Count(), 1);
    QPointer<TfrmPelt> pelt = qobject_cast<TfrmPelt *>(window->TabSet()->FormAt(0));
    ASSERT_NE(pelt, nullptr);
    const QString code = QStringLiteral("PELT-ML-SUS304-T6-A90-B110-C70-[2,MT0002]");
    const auto shownCode = [&] {
        return pelt ? evaluate(*pelt->PeltPage, u"document.getElementById('peltcode').textContent"_qs) : QString();
    };
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownCode() == code; })) << shownCode().toStdString();

    evaluate(*pelt->PeltPage, u"document.getElementById('to-orun').click()"_qs);
    ASSERT_TRUE(testsupport::waitUntil([&] { return pelt.isNull() && window->TabSet()->Count() == 1; }));
    auto *orun = qobject_cast<TfrmOrun *>(window->TabSet()->FormAt(0));
    ASSERT_NE(orun, nullptr);
    EXPECT_EQ(orun->Controller().Code, code);
    EXPECT_TRUE(orun->Controller().InputParts().startsWith(u"k=2&s=MT0002"_qs))
        << orun->Controller().InputParts().toStdString();
    EXPECT_TRUE(ui.messages().isEmpty()) << messageTexts().join(u'\n').toStdString();
}

} // namespace

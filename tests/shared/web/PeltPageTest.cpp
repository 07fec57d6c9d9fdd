// Our bracket page in the browser engine over the run folder's catalogue and
// the real handler: it starts from the state it was handed, lists the
// sensors, designs a bracket for one and hands its code to a parts screen.
#include "SampleCatalogue.h"
#include "shared/pages/FlashSession.h"
#include "shared/pages/PeltXML.h"
#include "shared/web/DesignPage.h"
#include "tests/shared/pages/PeltFixtures.h"
#include "tests/shared/web/WebPageWaits.h"

#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using peltfixtures::FakeScreen;
using peltfixtures::FakeWorkLink;
using webwaits::evaluate;

const QString kPeltRunDir = QString::fromUtf8(samplecatalogue::kRunDir);

// The bracket screen as its session and handler see it: the state it was
// opened with, its work window, and what both were asked.
class BracketScreen : public IFlashOwner {
public:
    FakeWorkLink work;
    FakeScreen screen{testsupport::freshFolder(QStringLiteral("pelt-page"))};

    std::shared_ptr<void> BeginBusy() override { return nullptr; }
    void MarkModified() override {}
    std::unique_ptr<TFlashXML> CreateHandler() override
    {
        auto handler = std::make_unique<TPeltXML>();
        handler->DesignForm = &screen;
        handler->WorkWindow = &work;
        return handler;
    }
};

class PeltPage : public ::testing::Test {
protected:
    void open(const QString &input)
    {
        screen.screen.inputParts = input;
        page.SetSession(&session);
        page.load(QUrl::fromLocalFile(kPeltRunDir + QStringLiteral("/pelt/PELT.html")));
    }
    QString code() { return evaluate(page, u"document.getElementById('peltcode').textContent"_qs); }
    std::string log() { return session.Log().Lines().join(u'\n').toStdString(); }

    TDesignWebPage page;
    BracketScreen screen;
    TFlashSession session{page, screen, 1, kPeltRunDir, false};
};

TEST_F(PeltPage, DesignsABracketForASensorAndHandsItOver)
{
    open(QString());
    // At start the page lists every sample sensor.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return evaluate(page, u"String(document.querySelectorAll('#targets tbody tr').length)"_qs) == u"7"_qs;
    })) << log();
    evaluate(page, u"document.querySelector('#targets tr[data-seq=\"920\"]').click()"_qs);
    // The target's information, then its first mount type's bracket.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return evaluate(page, u"document.getElementById('target-info').textContent"_qs).contains(u"E3Z-D61"_qs);
    })) << log();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return evaluate(page, u"document.getElementById('pattern-name').textContent"_qs) == u"SB 角形センサ 平金具"_qs;
    })) << log();
    ASSERT_TRUE(testsupport::waitUntil([&] { return code() == u"PELT-SB-SS400-T2-A30-B40-C0-[1,920]"_qs; }))
        << code().toStdString() << "\n"
        << log();

    // A dimension out of its range takes the code away.
    evaluate(page, u"var b = document.getElementById('bval'); b.value = '70';"
                   "b.dispatchEvent(new Event('change'))"_qs);
    EXPECT_TRUE(testsupport::waitUntil([&] { return code().isEmpty(); }));
    EXPECT_TRUE(evaluate(page, u"document.getElementById('checks').textContent"_qs).contains(u"Bは30～60"_qs));
    evaluate(page, u"var b = document.getElementById('bval'); b.value = '45';"
                   "b.dispatchEvent(new Event('change'))"_qs);
    ASSERT_TRUE(testsupport::waitUntil([&] { return code() == u"PELT-SB-SS400-T2-A30-B45-C0-[1,920]"_qs; }));

    evaluate(page, u"document.getElementById('to-orun').click()"_qs);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !screen.screen.handedOver.isEmpty(); })) << log();
    const QString state = evaluate(page, u"Pelt.stateText()"_qs);
    EXPECT_EQ(screen.work.calls,
              QStringList({u"SetIsOrderCode:0"_qs, u"OpenOrunForm:PELT-SB-SS400-T2-A30-B45-C0-[1,920]|"_qs + state +
                                                       u"|panel=target&kind=1&seq=920&mount=N1NP"_qs}));
    EXPECT_EQ(screen.screen.handedOver, QList<bool>{true});
    EXPECT_TRUE(state.startsWith(u"k=1&s=920&m=N1NP"_qs)) << state.toStdString();
    EXPECT_LE(state.size(), 512);
}

TEST_F(PeltPage, StartsFromTheStateItWasHanded)
{
    // A motor bracket with a rib, a turn and dimensions of its own.
    open(u"k=2&s=MT0002&m=M2LP&b=2L&n=L&p=S&u=N&f=R&i=R&x=Z&d=2&mc=SUS304&t=6&a=90&bb=110&c=70"_qs);
    ASSERT_TRUE(testsupport::waitUntil([&] { return code() == u"PELT-ML-SUS304-T6-A90-B110-C70-[2,MT0002]"_qs; }))
        << code().toStdString() << "\n"
        << log();
    EXPECT_EQ(evaluate(page, u"document.getElementById('direction').value"_qs), QStringLiteral("2"));
    EXPECT_EQ(evaluate(page, u"document.getElementById('rib').value"_qs), QStringLiteral("R"));
    // Another bracket screen starts from the same state.
    evaluate(page, u"document.getElementById('new-pelt').click()"_qs);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !screen.work.calls.isEmpty(); }));
    EXPECT_EQ(screen.work.calls.last(), u"OpenPeltForm:"_qs + evaluate(page, u"Pelt.stateText()"_qs));
}

// The file is opened while the answers of the design shown are still coming
// in: the opened design keeps its own dimensions, not its shape's defaults.
TEST_F(PeltPage, SavesADesignAndOpensItAgain)
{
    open(u"k=2&s=MT0002&m=M2LP&b=2L&n=L&p=S&u=N&f=R&i=R&x=Z&d=2&mc=SUS304&t=6&a=90&bb=110&c=70"_qs);
    const QString designed = u"PELT-ML-SUS304-T6-A90-B110-C70-[2,MT0002]"_qs;
    ASSERT_TRUE(testsupport::waitUntil([&] { return code() == designed; })) << code().toStdString() << "\n" << log();
    const QString file = screen.screen.PartFiles().bracketDir + u"/motor.bkt"_qs;
    screen.screen.dialogs.answer = file;
    evaluate(page, u"document.getElementById('save-new').click()"_qs);
    ASSERT_TRUE(testsupport::waitUntil([&] { return QFile::exists(file); })) << log();

    // The design changes, and the file brings it back.
    evaluate(page, u"var a = document.getElementById('aval'); a.value = '100';"
                   "a.dispatchEvent(new Event('change'))"_qs);
    ASSERT_TRUE(testsupport::waitUntil([&] { return code() != designed; })) << log();
    evaluate(page, u"document.getElementById('open').click()"_qs);
    ASSERT_TRUE(testsupport::waitUntil([&] { return code() == designed; })) << code().toStdString() << "\n" << log();
    EXPECT_EQ(evaluate(page, u"document.getElementById('direction').value"_qs), QStringLiteral("2"));
    EXPECT_EQ(evaluate(page, u"document.getElementById('rib').value"_qs), QStringLiteral("R"));
    EXPECT_EQ(screen.screen.dialogs.opened.value(0).startDir, screen.screen.PartFiles().bracketDir);
}

} // namespace

// The standard-code conversion screen as a tab of a work window: the chord
// on the picture shows the batch buttons, a converted code opens a design
// tab with a catalogue code, and the tab stays while a batch runs.
#include "main/catalogue/UnitSTDChg.h"
#include "tests/main/catalogue/GuideWindowFixture.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace guidetest {
namespace {

// Converter that accepts every code and answers PLA- followed by it.
class StdChgConverterStub : public IStdCodeConverter {
public:
    TStdConvOutcome Convert(const QString &code) override { return {true, QStringLiteral("PLA-") + code, code, {}}; }
};

// File dialogs whose open dialog returns chosen and whose other dialogs return nothing.
class StdChgFormDialogs : public brixo::IFileDialogs {
public:
    QString openFile(const brixo::FileDialogOptions &) override { return chosen; }
    QString saveFile(const brixo::FileDialogOptions &) override { return {}; }
    QString chooseFolder(const brixo::FileDialogOptions &) override { return {}; }
    QString chosen;
};

// Work window fixture with two screens: a design screen that records each request in a FakeOrun,
// and the conversion screen, whose posted turns wait in later until the test runs them.
class StdChgForm : public GuideWindowFixture {
protected:
    void addScreens() override
    {
        jobs.Add(TBrixoScreen::Orun, [this](const TBrixoOpenRequest &request, QWidget *owner) -> TBrixoCustomForm * {
            auto *orun = new FakeOrun(QStringLiteral("TfrmOrun"), QStringLiteral("Orun"), log, owner);
            orun->request = request;
            oruns.push_back(orun);
            return orun;
        });
        AddSTDChgScreen(jobs, [this] {
            TSTDChgContext c;
            c.MruStore = &mru;
            c.Dialogs = &dialogs;
            c.NewConverter = [](bool) { return std::make_unique<StdChgConverterStub>(); };
            c.Later = [this](std::function<void()> f) { later.push_back(std::move(f)); };
            return c;
        });
    }
    // Guarded pointers, so a design tab closed by the window reads as null.
    std::vector<QPointer<FakeOrun>> oruns;
    std::vector<std::function<void()>> later;
    StdChgFormDialogs dialogs;
};

// Shift and Control on the picture is not enough; adding Alt shows the batch buttons and the
// count, with Stop disabled. Typed text comes out upper case and the underscore is not taken.
// Return opens a design tab for the converted code, with the form as sender and orderCode false.
TEST_F(StdChgForm, ConvertsIntoADesignTabAndShowsTheBatchButtonsOnTheChord)
{
    auto *form = qobject_cast<TfrmSTDChg *>(window->Open(TBrixoScreen::STDChg, TBrixoOpenRequest{}));
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->sbtnIkkatu->isVisible());
    QTest::mouseClick(form->Image4, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_FALSE(form->sbtnIkkatu->isVisible());
    QTest::mouseClick(form->Image4, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(form->sbtnIkkatu->isVisible());
    EXPECT_TRUE(form->sbtnIkkatuSTD->isVisible() && form->sbtn10Std->isVisible() && form->lbCnt->isVisible());
    EXPECT_FALSE(form->sbtnStop->isEnabled());

    form->edtTypeCD->setFocus();
    QTest::keyClicks(form->edtTypeCD, QStringLiteral("rwa9-w50_"));
    EXPECT_EQ(form->edtTypeCD->text(), QStringLiteral("RWA9-W50"));
    QTest::keyClick(form->edtTypeCD, Qt::Key_Return);
    ASSERT_EQ(oruns.size(), 1u);
    ASSERT_TRUE(oruns[0]);
    EXPECT_EQ(oruns[0]->request.Code, QStringLiteral("PLA-RWA9-W50"));
    EXPECT_EQ(oruns[0]->request.Sender, form);
    EXPECT_EQ(oruns[0]->orderCode, std::optional<bool>(false));

    // A batch in progress keeps the tab; once it ends the tab closes.
    dialogs.chosen = QDir(folder).filePath(QStringLiteral("in.csv"));
    // One line for the batch, with the CRLF ending that the output also carries.
    testsupport::writeFile(dialogs.chosen, "1,X1\r\n");
    QTest::mouseClick(form->sbtnIkkatu, Qt::LeftButton);
    EXPECT_TRUE(form->sbtnStop->isEnabled());
    QPointer<TfrmSTDChg> alive(form);
    // Close is pressed and the window is asked to close the tab, yet after 100 ms the form still
    // exists because the batch has not ended.
    QTest::mouseClick(form->sbtnClose, Qt::LeftButton);
    window->CloseTabLater(form);
    QTest::qWait(100);
    ASSERT_TRUE(alive);
    // Runs the posted turns in order; turns posted while running are run too.
    while (!later.empty()) {
        auto f = std::move(later.front());
        later.erase(later.begin());
        f();
    }
    EXPECT_EQ(testsupport::readFile(QDir(folder).filePath(QStringLiteral("CNV_in.csv"))),
              QByteArray("\"1\",\"X1\",\"PLA-X1\"\r\n"));
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().back().text, QStringLiteral("おわったよ"));
    EXPECT_FALSE(form->sbtnStop->isEnabled());
    // With the batch over, Close now removes the tab within 5 s.
    QTest::mouseClick(form->sbtnClose, Qt::LeftButton);
    EXPECT_TRUE(testsupport::waitUntil([&] { return alive.isNull(); }, 5000));
}

} // namespace
} // namespace guidetest

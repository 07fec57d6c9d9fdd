#include "shared/drawing/DrawingWindow.h"

#include <gtest/gtest.h>

namespace {

class FakeWindow : public IDrawingWindow {
public:
    bool answer = true;
    QStringList shown;
    bool ShowDrawing(const QString &pdf, const QString &code) override
    {
        shown << pdf + u'|' + code;
        return answer;
    }
    void Blank() override {}
    void Close() override {}
    bool IsOpen() const override { return !shown.isEmpty(); }
};

struct ShowCase {
    const char *name;
    bool installed;
    bool associated; // the user's switch
    bool windowShows;
    bool inWindow; // expected: the window took it
    bool opened;   // expected: the associated program was asked
};

class DrawingSeam : public ::testing::TestWithParam<ShowCase> {
protected:
    void TearDown() override { brixo::SetDrawingWindow(nullptr); }
};

TEST_P(DrawingSeam, WindowOrAssociatedProgram)
{
    const ShowCase &c = GetParam();
    FakeWindow window;
    window.answer = c.windowShows;
    brixo::SetDrawingWindow(c.installed ? &window : nullptr);
    QStringList opened;
    brixo::TDrawingShow how;
    how.OpenDocument = [&](const QString &file) {
        opened << file;
        return platform::StartResult{true, QString()};
    };
    how.UseAssociatedProgram = [&] { return c.associated; };
    const platform::StartResult result = brixo::ShowDrawingPdf("/tmp/QEX_A.pdf", "SFA-S45C-D20", how);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(!window.shown.isEmpty() && c.windowShows, c.inWindow);
    EXPECT_EQ(opened, c.opened ? QStringList{"/tmp/QEX_A.pdf"} : QStringList{});
    if (!window.shown.isEmpty())
        EXPECT_EQ(window.shown, QStringList{"/tmp/QEX_A.pdf|SFA-S45C-D20"});
}

INSTANTIATE_TEST_SUITE_P(Table, DrawingSeam,
                         ::testing::Values(ShowCase{"NoWindow", false, false, true, false, true},
                                           ShowCase{"Window", true, false, true, true, false},
                                           ShowCase{"UserChoseTheProgram", true, true, true, false, true},
                                           ShowCase{"WindowCannotShow", true, false, false, false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

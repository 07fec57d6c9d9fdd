/*
 * Checks how a widget's position, size and maximized state are read from and saved to an INI
 * section named by a TFormPlace. ReadFormPlace takes an optional INI file and the place's
 * defaults, and the parameter table drives one read test per case. SaveFormPlace is checked
 * separately for which keys it writes in each window state.
 */
#include "shared/widgets/FormPlace.h"
#include "platform/IniFile.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// As the NoIni case shows, the rectangle and the first flag are what a form gets when nothing is
// read.
const TFormPlace kFree{QStringLiteral("frmTest"), QRect(0, 0, 900, 600), true};
// As the NegativeClamped case shows, the last flag pulls negative positions up to 0.
const TFormPlace kClamped{QStringLiteral("frmTest"), QRect(0, 0, 940, 666), false, true};

struct FormPlaceReadCase {
    const char *name;
    // A null pointer means no INI file at all. An empty string means a file that has no section.
    const char *ini; // none: no INI file
    const TFormPlace *place;
    QRect rect;
    bool maximized;
};

class ReadPlace : public ::testing::TestWithParam<FormPlaceReadCase> {};

TEST_P(ReadPlace, TakesTheSectionOrTheDefaults)
{
    const FormPlaceReadCase &c = GetParam();
    platform::IniFile ini;
    if (c.ini)
        ini.setText(c.ini);
    QWidget form;
    // Passing nullptr makes the read fall back to the defaults in c.place.
    ReadFormPlace(form, c.ini ? &ini : nullptr, *c.place);
    EXPECT_EQ(form.pos(), c.rect.topLeft());
    EXPECT_EQ(form.size(), c.rect.size());
    EXPECT_EQ(bool(form.windowState() & Qt::WindowMaximized), c.maximized);
}

INSTANTIATE_TEST_SUITE_P(
    FormPlace, ReadPlace,
    ::testing::Values(FormPlaceReadCase{"NoIni", nullptr, &kFree, QRect(0, 0, 900, 600), true},
                      FormPlaceReadCase{"EmptySection", "", &kClamped, QRect(0, 0, 940, 666), false},
                      FormPlaceReadCase{"Kept",
                                        "[frmTest]\r\nTOP=20\r\nLeft=10\r\nWidth=700\r\nHeight=500\r\nMaxMized=0\r\n",
                                        &kFree, QRect(10, 20, 700, 500), false},
                      // A screen left of the main one has negative places: kept unless asked.
                      FormPlaceReadCase{"NegativeKept", "[frmTest]\r\nTOP=-20\r\nLeft=-1300\r\nMaxMized=0\r\n", &kFree,
                                        QRect(-1300, -20, 900, 600), false},
                      FormPlaceReadCase{"NegativeClamped", "[frmTest]\r\nTOP=-20\r\nLeft=-5\r\nMaxMized=1\r\n",
                                        &kClamped, QRect(0, 0, 940, 666), true},
                      FormPlaceReadCase{"SizeNotPositive", "[frmTest]\r\nWidth=0\r\nHeight=-3\r\n", &kClamped,
                                        QRect(0, 0, 940, 666), false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SaveFormPlace, MaximisedKeepsOnlyThatElseThePlace)
{
    platform::IniFile ini;
    QWidget form;
    form.move(30, 40);
    form.resize(640, 480);
    SaveFormPlace(form, ini, kFree);
    // A form that is not maximized writes all five keys, in this order.
    EXPECT_EQ(ini.readSection("frmTest"), (QStringList{"TOP", "Left", "Width", "Height", "MaxMized"}));
    EXPECT_EQ(ini.readInteger("frmTest", "TOP", 0), 40);
    EXPECT_EQ(ini.readInteger("frmTest", "Left", 0), 30);
    EXPECT_EQ(ini.readInteger("frmTest", "Width", 0), 640);
    EXPECT_EQ(ini.readInteger("frmTest", "Height", 0), 480);
    EXPECT_EQ(ini.readString("frmTest", "MaxMized", ""), "0");

    platform::IniFile maximised;
    form.setWindowState(Qt::WindowMaximized);
    form.show();
    SaveFormPlace(form, maximised, kFree);
    // A maximized form writes MaxMized=1 alone, so its earlier normal place is not overwritten.
    EXPECT_EQ(maximised.readSection("frmTest"), QStringList{"MaxMized"});
    EXPECT_EQ(maximised.readString("frmTest", "MaxMized", ""), "1");
}

} // namespace

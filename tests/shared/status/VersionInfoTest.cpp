/*
 * Tests that dotted version text becomes an integer that compares numerically, and that the
 * version file is parsed correctly. The file's first five lines give the current version, a second
 * number, a message and the NewLogin and HTTPS switches. Each later line maps installed versions
 * to an installer address. The tables check which address is chosen for a given installed version
 * and when the file counts as invalid.
 */
#include "shared/status/VersionInfo.h"

#include <gtest/gtest.h>

namespace {

struct NumberCase {
    const char *text;
    int number;
};

class VersionTextToNumberTest : public ::testing::TestWithParam<NumberCase> {};

// All dots go and the part after the first dot is padded, so "1.85" gives 1850 and "2.1.0" gives
// 2100. Any other non-digit, as in "x" or "1.9a", and the empty text give 0.
TEST_P(VersionTextToNumberTest, RemovesDotsAndPadsThreeDigits)
{
    EXPECT_EQ(VersionTextToNumber(QString::fromUtf8(GetParam().text)), GetParam().number) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionTextToNumberTest,
                         ::testing::Values(NumberCase{"1.9", 19}, NumberCase{"1.90", 1900}, NumberCase{"1.905", 1905},
                                           NumberCase{"2.1.0", 2100}, NumberCase{"1.85", 1850},
                                           NumberCase{"1.100", 1100}, NumberCase{"x", 0}, NumberCase{"", 0},
                                           NumberCase{"1.9a", 0}));

TEST(VersionTextToNumber, ComparesAsNumbersNotAsText)
{
    // As texts "1.9" > "1.85"; as numbers 19 < 1850.
    EXPECT_LT(VersionTextToNumber("1.9"), VersionTextToNumber("1.85"));
}

// Expected result for one version file: whether it is valid, the current version from its first
// line, and the installer address chosen for the installed number.
struct FileCase {
    const char *name;
    const char *text;
    int installed;
    bool valid;
    int current;
    const char *updateUrl;
};

class ParseVersionFileTest : public ::testing::TestWithParam<FileCase> {};

// Keys are tried from most to least specific: the exact number, then patterns with one, two and
// three trailing x's in either case, then 9999. A match with an empty address is skipped. No
// address is chosen unless the current version is above the installed one.
TEST_P(ParseVersionFileTest, FindsTheInstallersAddress)
{
    const FileCase &c = GetParam();
    const TVersionFileInfo info = ParseVersionFile(QString::fromUtf8(c.text), c.installed);
    EXPECT_EQ(info.Valid, c.valid);
    EXPECT_EQ(info.CurrentVersionNo, c.current);
    EXPECT_EQ(info.UpdateUrl, QString::fromUtf8(c.updateUrl));
}

// A valid five-line head with current version 1910, second number 0, a message and both switches
// on.
#define HEAD "1910\r\n0\r\nmessage\r\nNewLogin=ON\r\nHTTPS=ON\r\n"

INSTANTIATE_TEST_SUITE_P(
    Files, ParseVersionFileTest,
    ::testing::Values(FileCase{"ExactBeforePattern", HEAD "19xx,B\r\n1900,A\r\n", 1900, true, 1910, "A"},
                      FileCase{"ThreeDigitPattern", HEAD "19xx,B\r\n190x,C\r\n", 1900, true, 1910, "C"},
                      FileCase{"TwoDigitPattern", HEAD "1901,A\r\n19xx,B\r\n", 1900, true, 1910, "B"},
                      FileCase{"OneDigitPattern", HEAD "1xxx,D\r\n9999,E\r\n", 1900, true, 1910, "D"},
                      FileCase{"PatternsIgnoreCase", HEAD "19XX,B\r\n", 1900, true, 1910, "B"},
                      FileCase{"EmptyAddressGoesOn", HEAD "1900,\r\n19xx,B\r\n", 1900, true, 1910, "B"},
                      FileCase{"CatchAll", HEAD "2xxx,F\r\n9999,E\r\n", 1900, true, 1910, "E"},
                      FileCase{"NoKeyNoAddress", HEAD "2xxx,F\r\n", 1900, true, 1910, ""},
                      FileCase{"NotNewerNoAddress", HEAD "1910,A\r\n9999,E\r\n", 1910, true, 1910, ""},
                      FileCase{"InstalledNewer", HEAD "9999,E\r\n", 2000, true, 1910, ""},
                      FileCase{"LineFeedsOnly", "1910\n0\nm\nNewLogin=ON\nHTTPS=ON\n1900,A\n", 1900, true, 1910, "A"},
                      FileCase{"AddressKeepsItsCommas", HEAD "1900,https://h/a,b\r\n", 1900, true, 1910,
                               "https://h/a,b"},
                      FileCase{"FourLinesInvalid", "1910\r\n0\r\nm\r\nNewLogin=ON\r\n", 1900, false, 0, ""},
                      FileCase{"TwoLinesInvalid", "1910\r\n0\r\n", 1900, false, 0, ""},
                      FileCase{"Empty", "", 1900, false, 0, ""},
                      FileCase{"BadNumberIsZero", "abc\r\n0\r\nm\r\nx\r\ny\r\n9999,E\r\n", 1900, true, 0, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// A switch is on only for the exact text "NewLogin=ON" or "HTTPS=ON"; lowercase or a trailing
// blank turns it off. An empty message line still leaves the file valid.
TEST(ParseVersionFile, ReadsTheSwitchesExactly)
{
    TVersionFileInfo on = ParseVersionFile(HEAD, 1900);
    EXPECT_EQ(on.VersionMessage, "message");
    EXPECT_TRUE(on.NewLogin);
    EXPECT_TRUE(on.UseHttps);
    TVersionFileInfo off = ParseVersionFile("1910\r\n7\r\n\r\nnewlogin=on\r\nHTTPS=ON \r\n", 1900);
    EXPECT_TRUE(off.Valid);
    EXPECT_EQ(off.SecondVersionNo, 7);
    EXPECT_FALSE(off.NewLogin);
    EXPECT_FALSE(off.UseHttps);
}

} // namespace

#include "BuildConfig.h"
#include "platform/IniFile.h"
#include "shared/status/ProfileBlock.h"
#include "shared/status/ProfileText.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ProfileText, EveryByteValueSurvivesTheIniFile)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString path = testsupport::freshFolder("scramble") + "/BrixoW.ini";
    {
        platform::IniFile ini(path, platform::IniFile::Mode::WriteThrough);
        ini.writeString("USER", "TokuName", StoreScrambledBytes(all));
        ini.writeString("USER", "Each", StoreScrambledBytes(QByteArray(1, '\r')));
    }
    platform::IniFile again(path);
    EXPECT_EQ(LoadScrambledBytes(again.readString("USER", "TokuName", "")), all);
    EXPECT_EQ(LoadScrambledBytes(again.readString("USER", "Each", "")), QByteArray(1, '\r'));
}

TEST(ProfileText, TextsRoundTripAndUnmarkedValuesReadAsBefore)
{
    for (const QString &text : {QStringLiteral("株式会社サンプル機械"), QStringLiteral(" 前後に空白 "), QString()})
        EXPECT_EQ(LoadScrambledText(StoreScrambledText(text)), text);
    // An older file holds the scrambled bytes themselves.
    const QByteArray legacy = ScrambleText("Yamada");
    EXPECT_EQ(LoadScrambledText(QString::fromLatin1(legacy)), "Yamada");
    // The scrambling is its own inverse and changes every byte.
    EXPECT_EQ(ScrambleText(ScrambleText("abc")), "abc");
    EXPECT_NE(ScrambleText("abc"), "abc");
    // Damaged Base64 behind the marker gives nothing rather than garbage.
    EXPECT_EQ(LoadScrambledText(QString::fromLatin1(kScrambledMarker) + "***"), "");
}

TEST(ProfileBlock, FieldsLieAtTheirOffsetsAndCutAtCharacterBoundaries)
{
    using F = TProfileBlock::Field;
    TProfileBlock block;
    block.setText(F::Company, "ACME");
    block.setText(F::SalesOffice, "01");
    EXPECT_EQ(TProfileBlock::offset(F::Company), 7u);
    EXPECT_EQ(QByteArray(block.bytes().data() + 7, 5), QByteArray("ACME\0", 5));
    EXPECT_EQ(QByteArray(block.bytes().data() + 667, 3), QByteArray("01\0", 3));

    // Six bytes fit the customer code: three double-byte characters; a
    // fourth would need eight.
    block.setText(F::CustomerCode, QStringLiteral("機械部品"));
    EXPECT_EQ(block.text(F::CustomerCode), QStringLiteral("機械部"));
    // "A" + three double-byte characters take seven bytes: the last one goes whole.
    block.setText(F::CustomerCode, QStringLiteral("A機械部"));
    EXPECT_EQ(block.text(F::CustomerCode), QStringLiteral("A機械"));
    EXPECT_EQ(block.bytes()[5], 0);
    // The neighbour is untouched.
    EXPECT_EQ(block.text(F::Company), "ACME");

    block.setText(F::EMail, QString(200, QLatin1Char('m')));
    EXPECT_EQ(block.text(F::EMail).size(), 75);
    EXPECT_EQ(block.text(F::EMail2), "");
}

TEST(ProfileText, TheKeyKeepsLineBreaksOutOfScrambledText)
{
    // Text bytes are tab, 0x20 and up: none of them scrambles to NUL, CR or LF.
    for (int b = 0x20; b < 256; ++b) {
        const auto s = static_cast<unsigned char>(b ^ buildconfig::kScrambleKey);
        EXPECT_TRUE(s != 0 && s != '\r' && s != '\n') << b;
    }
}

} // namespace

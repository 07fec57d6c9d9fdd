/*
 * Checks that ScriptString wraps any text in double quotes so that nothing inside can end the
 * literal, and a JSON parser reads the text back unchanged. readBack does the reading, and the
 * test walks each literal's inside, skipping every escaped character, before comparing.
 */
#include "shared/pages/PageScript.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <gtest/gtest.h>

namespace {

// What a script engine reads back from the literal.
QString readBack(const QString &literal)
{
    QJsonParseError error;
    // The brackets make the literal the only element of a JSON array, which at(0) then reads back;
    // on a parse error the array is empty and the text returned is empty.
    const QJsonDocument doc = QJsonDocument::fromJson(("[" + literal + "]").toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << literal.toStdString();
    return doc.array().at(0).toString();
}

TEST(ScriptString, EveryTextComesBackAsItWasAndNothingEndsTheLiteral)
{
    const QString texts[] = {QString(),
                             QStringLiteral("user1"),
                             QStringLiteral("a'b\"c\\"),
                             QStringLiteral("\");alert(1);//"),
                             QStringLiteral("</script><script>x()</script>"),
                             QStringLiteral("行1\n行2\r\t\b\f"),
                             QString(QChar(0)) + QChar(0x1F) + QChar(0x2028) + QChar(0x2029),
                             QStringLiteral("ﾛｸﾞｲﾝ＿ＩＤ")};
    for (const QString &text : texts) {
        const QString literal = ScriptString(text);
        ASSERT_GE(literal.size(), 2);
        EXPECT_TRUE(literal.startsWith(u'"') && literal.endsWith(u'"')) << literal.toStdString();
        // Inside, a quote only ever follows a backslash, and no raw line
        // break is left.
        const QString inner = literal.mid(1, literal.size() - 2);
        for (qsizetype i = 0; i < inner.size(); ++i) {
            // A backslash starts an escape, so the character after it is skipped and may be a
            // quote.
            if (inner[i] == u'\\') {
                ++i;
                continue;
            }
            EXPECT_NE(inner[i], u'"') << literal.toStdString();
            EXPECT_GE(inner[i].unicode(), 0x20) << literal.toStdString();
            EXPECT_NE(inner[i], QChar(0x2028));
            EXPECT_NE(inner[i], QChar(0x2029));
        }
        EXPECT_EQ(readBack(literal), text);
    }
}

} // namespace

/*
 * Tests that the error report address is an https URL to the form on the given host and port, with
 * page and CATALOGCODE as its only two query items. Reporting opens that form when the internet
 * check passes. Otherwise it shows the communication card message and opens the card PDF from the
 * program folder.
 */
#include "shared/status/ErrorReport.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

TEST(ErrorReportUrl, EveryCodeComesBackAsItWasWithTheQueryIntact)
{
    // The codes hold query, fragment, blank, plus, percent, quote and full-width characters, plus
    // the empty code. Each must come back unchanged, so none may split the query or start a
    // fragment.
    const char *codes[] = {"SFA-S45C-D20", "A&page=9", "A#B", "A B", "A+B", "100%", "A=B;C", "ＳＦＡ－寸法'\"<>", ""};
    for (const char *code : codes) {
        const QUrl url = brixo::ErrorReportUrl(QStringLiteral("127.0.0.1:4433"), QStringLiteral("3"), QString::fromUtf8(code));
        ASSERT_TRUE(url.isValid()) << code;
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
        EXPECT_EQ(url.host(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(url.port(), 4433);
        EXPECT_EQ(url.path(), QStringLiteral("/kapa1/mailform/errform.php"));
        EXPECT_TRUE(url.fragment().isNull()) << code;
        // Read back as the form's server reads it: from the text sent, with
        // "+" standing for a blank.
        const QString sent = url.toString(QUrl::FullyEncoded);
        // QUrlQuery keeps "+" as a literal plus, but the server reads it as a blank. Turning it
        // into %20 before decoding matches the server, so a "+" in a code must be sent encoded.
        const QUrlQuery query(QUrl(sent).query(QUrl::FullyEncoded).replace(u'+', QStringLiteral("%20")));
        const auto items = query.queryItems(QUrl::FullyDecoded);
        ASSERT_EQ(items.size(), 2) << sent.toStdString();
        EXPECT_EQ(items[0], qMakePair(QStringLiteral("page"), QStringLiteral("3")));
        EXPECT_EQ(items[1].first, QStringLiteral("CATALOGCODE"));
        EXPECT_EQ(items[1].second, QString::fromUtf8(code)) << sent.toStdString();
    }
}

struct ReportCase {
    const char *name;
    bool online;
    QStringList informed;
    QStringList opened;
};

class ErrorReportStep : public ::testing::TestWithParam<ReportCase> {};

// The fake hooks record calls instead of acting, so each row states exactly which messages and
// which targets the report step produces for one answer of the internet check.
TEST_P(ErrorReportStep, FormOnlineCardOffline)
{
    const ReportCase &c = GetParam();
    QStringList informed;
    QStringList opened;
    brixo::TErrorReportContext context;
    context.CheckInternet = [&] { return c.online; };
    context.Inform = [&](const QString &text) { informed << text; };
    context.Open = [&](const QString &target) { opened << target; };
    context.ProgramFolder = QStringLiteral("/opt/brixo");
    context.Host = QStringLiteral("maker.example:8443");
    brixo::ReportError(context, QStringLiteral("4"), QStringLiteral("ORDERD_GET"));
    EXPECT_EQ(informed, c.informed);
    EXPECT_EQ(opened, c.opened);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorReportStep,
    ::testing::Values(
        ReportCase{"Online",
                   true,
                   {},
                   {QStringLiteral("https://maker.example:8443/kapa1/mailform/errform.php?page=4&CATALOGCODE=ORDERD_GET")}},
        ReportCase{"Offline",
                   false,
                   {QString::fromUtf8(brixo::kCommunicationCardMessage)},
                   {QStringLiteral("/opt/brixo/pdf/コミュニケーションカード（お問合せ用ＦＡＸフォーム）.pdf")}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

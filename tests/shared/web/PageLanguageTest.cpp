// The pages a program shows are told its language: the request's
// Accept-Language and the page's navigator.language say "ja", and the page's
// context menu speaks Japanese.
#include "platform/ProgramLanguage.h"
#include "shared/web/WebProfile.h"
#include "tests/shared/web/WebPageWaits.h"
#include "tests/support/TestHttpServer.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <mutex>
#include <string>

namespace {

using webwaits::evaluate;

// A page server that keeps the Accept-Language of the last request.
class LanguageServer {
public:
    LanguageServer()
    {
        server_.routes().Get("/", [this](const httplib::Request &request, httplib::Response &response) {
            std::lock_guard lock(mutex_);
            header_ = request.has_header("Accept-Language") ? request.get_header_value("Accept-Language")
                                                            : std::string("(none)");
            response.set_content("<html><body><input value=\"SFA-S45C\" style=\"position:absolute;left:10px;"
                                 "top:10px;width:200px;height:30px\"></body></html>",
                                 "text/html; charset=utf-8");
        });
        // The engine keeps idle connections open: the server's end waits
        // for none of them.
        server_.routes().set_keep_alive_max_count(1);
        server_.routes().set_read_timeout(0, 100000);
        server_.start();
    }
    QUrl url() const { return QUrl(QString::fromStdString(server_.url("/"))); }
    std::string header() const
    {
        std::lock_guard lock(mutex_);
        return header_;
    }

private:
    mutable std::mutex mutex_;
    std::string header_;
    testsupport::TestHttpServer server_; // last: stops before the rest goes
};

bool loadPage(QWebEnginePage &page, const QUrl &url)
{
    QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
    page.load(url);
    return testsupport::waitUntil([&] { return !finished.isEmpty(); }) && finished.first().first().toBool();
}

TEST(PageLanguage, APageOnTheProgramsProfileIsToldJapanese)
{
    platform::ProgramLanguage language;
    LanguageServer server;
    TBrixoWebPage page;
    ASSERT_TRUE(loadPage(page, server.url()));
    EXPECT_EQ(server.header(), "ja");
    EXPECT_EQ(evaluate(page, QStringLiteral("navigator.language")), QStringLiteral("ja"));
}

bool isJapanese(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x3000)
            return true;
    }
    return false;
}

// Every item the page's context menus may hold.
TEST(PageLanguage, ThePagesMenuItemsSpeakJapanese)
{
    platform::ProgramLanguage language;
    TBrixoWebPage page;
    using A = QWebEnginePage;
    const A::WebAction actions[] = {
        A::Back, A::Forward, A::Stop, A::Reload, A::ReloadAndBypassCache, A::Cut, A::Copy, A::Paste, A::Undo,
        A::Redo, A::SelectAll, A::PasteAndMatchStyle, A::Unselect, A::OpenLinkInThisWindow,
        A::OpenLinkInNewWindow, A::OpenLinkInNewTab, A::OpenLinkInNewBackgroundTab, A::CopyLinkToClipboard,
        A::DownloadLinkToDisk, A::CopyImageToClipboard, A::CopyImageUrlToClipboard, A::DownloadImageToDisk,
        A::CopyMediaUrlToClipboard, A::ToggleMediaControls, A::ToggleMediaLoop, A::ToggleMediaPlayPause,
        A::ToggleMediaMute, A::DownloadMediaToDisk, A::InspectElement, A::ExitFullScreen, A::RequestClose,
        A::SavePage, A::ViewSource};
    for (const A::WebAction action : actions) {
        const QString text = page.action(action)->text();
        EXPECT_TRUE(isJapanese(text)) << int(action) << ": " << text.toStdString();
    }
}

struct RightClick {
    const char *name;
    QPoint at;
    int least; // items the menu holds at least
};

class PageLanguageMenu : public ::testing::TestWithParam<RightClick> {};

// A right click shows the menu the user sees: on the page its browsing
// items, on a text field its editing items.
TEST_P(PageLanguageMenu, ARightClickShowsAJapaneseMenu)
{
    const RightClick &c = GetParam();
    platform::ProgramLanguage language;
    LanguageServer server;
    QWebEngineView view;
    auto *page = new TBrixoWebPage(&view);
    view.setPage(page);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(loadPage(*page, server.url()));
    ASSERT_TRUE(testsupport::waitUntil([&] { return view.focusProxy() != nullptr; }));

    QMenu *menu = nullptr;
    // The engine answers the click on a later turn; clicks until it does.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        QTest::mouseClick(view.focusProxy(), Qt::RightButton, {}, c.at);
        for (QMenu *m : view.findChildren<QMenu *>()) {
            if (m->isVisible())
                menu = m;
        }
        return menu != nullptr;
    })) << "no context menu";
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->isVisible())
            texts << action->text();
    }
    menu->close();
    EXPECT_GE(texts.size(), c.least) << texts.join(u' ').toStdString();
    for (const QString &text : texts)
        EXPECT_TRUE(isJapanese(text)) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, PageLanguageMenu,
                         ::testing::Values(RightClick{"Page", QPoint(300, 250), 3},
                                           RightClick{"TextField", QPoint(50, 25), 6}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

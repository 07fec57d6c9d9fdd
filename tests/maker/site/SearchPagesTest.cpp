// The online product search start page: the links the program's product
// search reads (new-window design links with their order codes, the radio
// group of a script link, the bracket image link) and the pages they name.
#include "tests/maker/site/SiteFixture.h"

#include <regex>

namespace {

bool searchPageHas(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

TEST_F(SiteTest, TheOnlineSearchPageCarriesTheDesignAndBracketLinks)
{
    const auto res = send("/novaricp/index2.html");
    ASSERT_EQ(res.status, 200);
    const std::string &page = res.body;
    EXPECT_TRUE(searchPageHas(
        page, "<a href=\"/novaricp/design.html?ORDER=SFA-S45C-D20-L150\" target=\"_blank\">設計開始</a>"));
    EXPECT_TRUE(searchPageHas(page, "<a href=\"javascript:getDesignUrl(1)\" target=\"_blank\">設計開始</a>"));
    EXPECT_TRUE(searchPageHas(page, "name=\"naviCode_1\" value=\"GRA-S45C-M1-Z30-T10\" checked"));
    EXPECT_TRUE(searchPageHas(page, "<a href=\"/kapa1/bkt/pelt-select-item.php\" target=\"_blank\">"
                                    "<img src=\"/img/btn_braket.gif\""));

    // Every page it links is answered.
    const std::regex href("href=\"(/[^\"]*)\"");
    int links = 0;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), href); it != std::sregex_iterator(); ++it) {
        const std::string path = (*it)[1];
        if (path.rfind("/kapa1/", 0) == 0)
            continue; // the bracket design's own pages
        EXPECT_EQ(send(path).status, 200) << path;
        ++links;
    }
    EXPECT_GE(links, 5);
}

TEST_F(SiteTest, TheBracketButtonIsAGifPicture)
{
    const auto res = send("/img/btn_braket.gif");
    ASSERT_EQ(res.status, 200);
    ASSERT_GT(res.body.size(), 20u);
    EXPECT_EQ(res.body.substr(0, 6), "GIF89a");
    EXPECT_EQ(res.body.back(), ';');
}

} // namespace

#pragma once
// The stand-in with its site on a free loopback port, one per test suite.
#include "maker/server/MakerServer.h"
#include "maker/site/MakerSite.h"
#include "platform/HttpClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class SiteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static std::string url(const std::string &path, const std::string &scheme = "https");
    // GET (or POST when form is given) without following redirects.
    static platform::HttpResult send(const std::string &path, const std::string &cookie = {},
                                     const std::string *form = nullptr, const std::string &scheme = "https");
    static platform::HttpResult post(const std::string &path, const std::string &form, const std::string &cookie = {})
    {
        return send(path, cookie, &form);
    }
    // Logs in and returns the "Cookie" value of the session.
    static std::string login(const std::string &id, const std::string &password);
    static std::vector<std::vector<std::string>> query(const std::string &sql,
                                                       const std::vector<std::string> &params = {});

    static inline std::string dataDir;
    static inline maker::MakerServer *server = nullptr;
    static inline maker::site::MakerSite *site = nullptr;
};

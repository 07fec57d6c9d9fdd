#pragma once
// The stand-in server in-process on a free loopback port, one per test
// suite, and the library set up to talk to it.
#include "maker/server/MakerServer.h"
#include "remdb/Remdb0.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace remdbtest {

class StandInSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        maker::MakerServer::Options options;
        options.dataDir = testsupport::freshFolder("maker-server").toStdString();
        server = new maker::MakerServer(options);
        server->start();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    static std::string host() { return "127.0.0.1:" + std::to_string(server->port()); }
    static std::string caFile() { return server->certificates().caCert; }

    static maker::MakerServer *server;
};

inline maker::MakerServer *StandInSuite::server = nullptr;

// The last error's text, empty when none is set.
inline std::string lastError()
{
    if (!_Remdb0_GetLastError())
        return {};
    char *msg = nullptr;
    _Remdb0_GetLastErrorMessage(&msg);
    std::string text = msg ? msg : "";
    _Remdb0_Free(msg);
    return text.empty() ? "(empty message)" : text;
}

inline std::string valueOf(int rs, const char *field)
{
    char *value = nullptr;
    _Remdb0_GetValueAsString(&value, rs, field);
    std::string text = value ? value : "";
    _Remdb0_Free(value);
    return text;
}

} // namespace remdbtest

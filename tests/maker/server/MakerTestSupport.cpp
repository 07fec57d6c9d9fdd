#include "tests/maker/server/MakerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace makertest {

int fieldIndex(const maker::RecordSet &set, const std::string &name)
{
    if (set.empty())
        return -1;
    // Both sides are lowered, so "draw_kind" finds "DRAW_KIND". The first match in the header row
    // wins.
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    for (std::size_t i = 0; i < set[0].size(); ++i) {
        if (lower(set[0][i]) == lower(name))
            return static_cast<int>(i);
    }
    return -1;
}

std::string value(const maker::RecordSet &set, const std::string &name, std::size_t row)
{
    const int i = fieldIndex(set, name);
    // Row counts the header as row 0, so row 0 would return the field name itself.
    if (i < 0 || row >= set.size()) {
        ADD_FAILURE() << "no field " << name << " in row " << row;
        return {};
    }
    return set[row][static_cast<std::size_t>(i)];
}

std::vector<maker::RecordSet> run(maker::MakerDatabase &db, const std::vector<std::string> &statements)
{
    try {
        // The maker side runs only after the statements succeed. Any std::exception from either
        // step becomes a test failure and an empty result.
        auto sets = db.runStatements(statements);
        db.runMakerSide();
        return sets;
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
        return {};
    }
}

std::string runFailing(maker::MakerDatabase &db, const std::vector<std::string> &statements)
{
    // Only RequestError counts as the expected failure; any other exception propagates out of the
    // helper.
    try {
        db.runStatements(statements);
    } catch (const maker::RequestError &e) {
        return e.what();
    }
    ADD_FAILURE() << "the request did not fail";
    return {};
}

std::unique_ptr<maker::MakerServer> startServer(const std::string &dataDir, std::size_t maxRequestBytes,
                                                std::chrono::milliseconds timeLimit)
{
    maker::MakerServer::Options options;
    options.dataDir = dataDir;
    options.maxRequestBytes = maxRequestBytes;
    options.timeLimit = timeLimit;
    auto server = std::make_unique<maker::MakerServer>(options);
    // The server is already started when returned, so callers can read its port at once.
    server->start();
    return server;
}

std::string rangeColumns(const std::vector<std::string> &kinds)
{
    std::string out;
    // Range first, then kind: {"A", "B"} yields "R1_A, R1_B, R2_A, …, R5_B", ten columns.
    for (int r = 1; r <= 5; ++r) {
        for (const std::string &k : kinds)
            out += (out.empty() ? "" : ", ") + ("R" + std::to_string(r) + "_" + k);
    }
    return out;
}

} // namespace makertest

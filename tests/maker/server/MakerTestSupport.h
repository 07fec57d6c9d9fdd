#pragma once
// Helpers shared by the stand-in's tests.
#include "maker/server/MakerDatabase.h"
#include "maker/server/MakerServer.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace makertest {

// Index of a field by name without regard to case, as the client matches.
int fieldIndex(const maker::RecordSet &set, const std::string &name);

// Value of a field in record row (1 = first record); fails the test when absent.
std::string value(const maker::RecordSet &set, const std::string &name, std::size_t row = 1);

// Runs one request and returns its record sets; a failure fails the test.
std::vector<maker::RecordSet> run(maker::MakerDatabase &db, const std::vector<std::string> &statements);

// Runs one request that must fail; returns the message.
std::string runFailing(maker::MakerDatabase &db, const std::vector<std::string> &statements);

// A stand-in serving on a free loopback port, its data in dataDir.
std::unique_ptr<maker::MakerServer> startServer(const std::string &dataDir, std::size_t maxRequestBytes = 64u << 20,
                                                std::chrono::milliseconds timeLimit = std::chrono::seconds(30));

// The detail columns of the special-order list search, ranges spelled out.
std::string rangeColumns(const std::vector<std::string> &kinds);

} // namespace makertest

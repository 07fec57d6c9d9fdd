#pragma once
// The maker's database of the stand-in: one SQLite connection, created with
// the schema and seed data on first open. Client statements run under an
// authorizer (no ATTACH, PRAGMA, schema change, transaction control, table
// outside the maker's schema, or write the programs do not make), each
// request in one transaction that is rolled back whole when any statement
// fails, under a time limit and a limit on the size of any one value. No
// client statement answers with the account table's password column (the
// account check compares it in its condition).
#include "remdb/DrawCommand.h"
#include "remdb/RowStream.h"

#include <chrono>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;
struct sqlite3_value;

namespace maker {

// A failed request; the text goes back to the client.
class RequestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using RecordSet = std::vector<remdb::Row>; // field names first

class MakerDatabase {
public:
    // Opens (creating when missing) the database file; ":memory:" works too.
    explicit MakerDatabase(const std::string &file);
    ~MakerDatabase();
    MakerDatabase(const MakerDatabase &) = delete;
    MakerDatabase &operator=(const MakerDatabase &) = delete;

    void setTimeLimit(std::chrono::milliseconds limit) { timeLimit_ = limit; }
    // The largest text or blob; one request's answer may hold four times as
    // much.
    void setValueLimit(std::size_t bytes);

    // The stored form of a password under this data folder's key.
    std::string accountHash(const std::string &password) const;

    // Runs the Oracle-flavoured statements in order; one record set per
    // statement that answers rows.
    std::vector<RecordSet> runStatements(const std::vector<std::string> &statements);

    // Applies upload commands (kind 2: update one row's columns and file).
    void runUploads(const std::vector<remdb::DrawCommand> &commands);

    // What the maker's side does after each request: prices the waiting
    // price rows and takes up new short codes.
    void runMakerSide();
    // Rows written through this connection so far; a request that leaves it
    // unchanged wrote nothing.
    long long totalChanges() const;

    // The administration command's own statements, outside the authorizer.
    std::vector<RecordSet::value_type> queryTrusted(const std::string &sql,
                                                    const std::vector<std::string> &params = {});
    int execTrusted(const std::string &sql, const std::vector<std::string> &params = {});

private:
    friend struct TrustScope;
    static int authorize(void *self, int action, const char *a1, const char *a2, const char *db, const char *inner);
    static int progress(void *self);
    static void nextvalFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv);

    void execScript(const char *sql);
    void keyUnsaltedPasswords();
    std::string errorText() const;
    RecordSet stepAll(sqlite3_stmt *st, bool wantRows);
    template <class F> void inTransaction(const char *begin, F &&work);
    void rollbackQuietly();

    sqlite3 *db_ = nullptr;
    std::string accountKey_;
    int trusted_ = 0;
    std::size_t valueLimit_ = 64u << 20;
    const std::set<std::string> serverTables_{"SEQUENCES"}; // closed to clients
    std::string denial_;
    std::chrono::milliseconds timeLimit_{30000};
    std::chrono::steady_clock::time_point deadline_{};
    bool timedOut_ = false;
    bool writesThroughFunction_ = false; // a statement prepared since the flag was cleared calls nextval
    std::size_t answerBytes_ = 0;        // of the request's record sets so far
};

} // namespace maker

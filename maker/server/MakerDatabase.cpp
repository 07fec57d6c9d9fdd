/*
 * Runs client requests on one SQLite connection. runStatements and runUploads put their work
 * inside inTransaction, which begins the transaction, arms the deadline that progress checks,
 * resets the answer size that stepAll counts, and rolls back on any exception. The authorize
 * callback judges each statement as it is prepared and leaves its reason in denial_, which
 * errorText turns into the client's message. TrustScope lets the server's own statements skip the
 * authorizer, the deadline and the answer limit.
 */
#include "maker/server/MakerDatabase.h"

#include "maker/server/AccountKey.h"
#include "maker/server/ClientWrites.h"
#include "maker/server/DialectRewriter.h"
#include "maker/server/EmbeddedSql.h"
#include "maker/server/OracleDate.h"
#include "maker/server/PriceRule.h"
#include "maker/server/SqlFunctions.h"
#include "remdb/Base64.h"
#include "remdb/CodecError.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>

namespace maker {

// While trusted_ is above zero, authorize allows everything, progress never stops a statement and
// stepAll skips the answer limit. A counter rather than a flag lets trusted sections nest, such as
// queryTrusted inside runMakerSide.
struct TrustScope {
    explicit TrustScope(MakerDatabase &db) : db_(db) { ++db_.trusted_; }
    ~TrustScope() { --db_.trusted_; }
    MakerDatabase &db_;
};

namespace {

std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Owns one prepared statement and finalizes it on scope exit; a null handle, left by an empty line
// or a failed prepare, finalizes to nothing.
struct Statement {
    sqlite3_stmt *st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
};

// Only such names are spliced into SQL, inside double quotes: a letter or underscore, then
// letters, digits or underscores, 128 characters at most.
bool isIdentifier(const std::string &s)
{
    static const std::regex kIdent("[A-Za-z_][A-Za-z0-9_]*");
    return s.size() <= 128 && std::regex_match(s, kIdent);
}

// Whole values below 1e15 print without a fraction, so 42.0 gives "42"; others use 15 significant
// digits, so 1e20 gives "1e+20".
std::string numberText(double v)
{
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

bool isDateColumn(sqlite3_stmt *st, int col)
{
    const char *decl = sqlite3_column_decltype(st, col);
    return decl && upper(decl) == "DATE";
}

// NULL and empty text both give an empty string. Numbers in a DATE column go through wireDateText,
// blobs are Base64 encoded, and text keeps its byte count, embedded zero bytes included.
std::string wireValue(sqlite3_stmt *st, int col, bool isDate)
{
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        if (isDate)
            return wireDateText(static_cast<double>(sqlite3_column_int64(st, col)));
        return std::to_string(sqlite3_column_int64(st, col));
    case SQLITE_FLOAT:
        if (isDate)
            return wireDateText(sqlite3_column_double(st, col));
        return numberText(sqlite3_column_double(st, col));
    case SQLITE_BLOB: {
        const auto *p = static_cast<const char *>(sqlite3_column_blob(st, col));
        return remdb::base64Encode(
            std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, col))));
    }
    default: {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, col));
        return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, col)));
    }
    }
}

// Binds each string as text to ?1, ?2 and on; SQLITE_TRANSIENT has SQLite copy the bytes, so the
// vector need not outlive the step.
void bindTexts(sqlite3_stmt *st, const std::vector<std::string> &params)
{
    for (std::size_t i = 0; i < params.size(); ++i)
        sqlite3_bind_text(st, static_cast<int>(i + 1), params[i].data(), static_cast<int>(params[i].size()),
                          SQLITE_TRANSIENT);
}

enum class Prepared { Ok, Failed, MoreThanOne, AnswersPassword };

const char *const kPasswordRefused = "the password column of NV_ACCOUNT_MST is not handed out; a statement may "
                                     "compare it in its condition only";

// Whether a column of the answer is the account table's password, however
// the statement reaches it: "*", its name or an alias, through a view or a
// subquery in FROM.
bool answersPassword(sqlite3_stmt *st)
{
    // Origin names are null for computed columns; both names compare case-insensitively.
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const char *table = sqlite3_column_table_name(st, c);
        const char *column = sqlite3_column_origin_name(st, c);
        if (table && column && upper(table) == "NV_ACCOUNT_MST" && upper(column) == "PASSWORD")
            return true;
    }
    return false;
}

// One statement of a request, in SQLite's dialect; past it the line may hold
// only blanks and ";".
Prepared prepareOne(sqlite3 *db, const std::string &statement, Statement &s)
{
    const std::string sql = rewriteOracleSql(statement);
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &s.st, &tail) != SQLITE_OK)
        return Prepared::Failed;
    // Blanks and semicolons may follow, so "SELECT 1; ;" is one statement, while "SELECT 1; SELECT
    // 2" returns MoreThanOne.
    for (; tail && *tail; ++tail) {
        if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';')
            return Prepared::MoreThanOne;
    }
    if (s.st && answersPassword(s.st))
        return Prepared::AnswersPassword;
    return Prepared::Ok;
}

// The statements prepared ahead when every one of them only reads (none
// writes, none draws a sequence number); empty otherwise, and when any fails
// to prepare, which the request then reports in its order.
std::vector<Statement> prepareReadOnly(sqlite3 *db, const std::vector<std::string> &statements,
                                       bool &writesThroughFunction, std::string &denial)
{
    std::vector<Statement> ready(statements.size());
    try {
        for (std::size_t i = 0; i < statements.size(); ++i) {
            // The authorizer sets the flag while preparing a statement that calls nextval, which
            // writes through a trusted query that sqlite3_stmt_readonly does not see; it is
            // cleared before each prepare.
            writesThroughFunction = false;
            if (prepareOne(db, statements[i], ready[i]) != Prepared::Ok)
                return {};
            // Any writer ends the look-ahead; the discarded vector finalizes what was prepared,
            // and runStatements prepares each statement again inside its write transaction.
            if (ready[i].st && (!sqlite3_stmt_readonly(ready[i].st) || writesThroughFunction))
                return {};
        }
    } catch (...) {
        return {}; // the request's own run reports it
    }
    denial.clear();
    return ready;
}

} // namespace

MakerDatabase::MakerDatabase(const std::string &file)
{
    // Decided before opening, since SQLITE_OPEN_CREATE makes the missing file; a fresh file gets
    // the schema and seed data below.
    const bool fresh = file == ":memory:" || !std::filesystem::exists(file);
    // With SQLITE_OPEN_NOMUTEX SQLite does not lock the connection itself, so one thread at a time
    // may use this object.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open may still return a handle carrying the message, which must be closed; a
        // null handle means none could be allocated.
        const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open the database " + file + ": " + msg);
    }
    try {
        // Extended result codes are on, hence the 0xff mask in errorText.
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 5000); // the administration command may be writing
        sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        // user_version 1: the passwords are in their keyed form.
        const bool keyed = !fresh && queryTrusted("PRAGMA user_version").at(0).at(0) != "0";
        accountKey_ = accountKeyFor(file, fresh, keyed);
        registerOracleFunctions(db_, accountKey_);
        if (sqlite3_create_function(db_, "nextval", 1, SQLITE_UTF8, this, nextvalFunction, nullptr, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error("cannot register nextval");
        execScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA case_sensitive_like = ON;");
        // One transaction, so user_version 1 is written only together with the schema and seed
        // rows.
        if (fresh) {
            execScript("BEGIN");
            execScript(kSchemaSql);
            execScript(kSeedSql);
            execScript("PRAGMA user_version = 1");
            execScript("COMMIT");
        } else if (!keyed) {
            keyUnsaltedPasswords();
        }
        setValueLimit(valueLimit_);
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
    sqlite3_set_authorizer(db_, authorize, this);
    sqlite3_progress_handler(db_, 1000, progress, this);
}

MakerDatabase::~MakerDatabase()
{
    sqlite3_close(db_);
}

// Databases of earlier versions hold the plain SHA-256 of each password.
void MakerDatabase::keyUnsaltedPasswords()
{
    // IMMEDIATE takes the write lock at once; the new passwords and user_version 1 commit
    // together, so after a failure the next start converts them again.
    execScript("BEGIN IMMEDIATE");
    try {
        for (const remdb::Row &row :
             queryTrusted("SELECT rowid, PASSWORD FROM NV_ACCOUNT_MST WHERE PASSWORD IS NOT NULL"))
            execTrusted("UPDATE NV_ACCOUNT_MST SET PASSWORD = ?2 WHERE rowid = ?1",
                        {row[0], keyedFromUnsalted(accountKey_, row[1])});
        execScript("PRAGMA user_version = 1");
        execScript("COMMIT");
    } catch (...) {
        rollbackQuietly();
        throw;
    }
}

void MakerDatabase::setValueLimit(std::size_t bytes)
{
    // sqlite3_limit takes an int, hence the clamp to 1..INT_MAX, and the value is read back
    // because SQLite lowers a request above its compiled maximum; asking for 0 sets 1. errorText
    // and the four-fold answer check report the read-back value.
    valueLimit_ = std::clamp<std::size_t>(bytes, 1, INT_MAX);
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, static_cast<int>(valueLimit_));
    valueLimit_ = static_cast<std::size_t>(sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, -1));
}

std::string MakerDatabase::accountHash(const std::string &password) const
{
    return zorEncrypt(accountKey_, password);
}

void MakerDatabase::execScript(const char *sql)
{
    TrustScope trust(*this);
    char *err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error("database set-up failed: " + msg);
    }
}

int MakerDatabase::authorize(void *self, int action, const char *a1, const char *a2, const char *, const char *inner)
{
    auto *db = static_cast<MakerDatabase *>(self);
    if (db->trusted_ > 0)
        return SQLITE_OK;
    // What the statement tries (ATTACH, PRAGMA, a schema change) names the
    // refusal better than the schema tables it touches on the way.
    auto deny = [db](std::string why, bool tableOnly = false) {
        // A table-only refusal is kept only when no message is stored yet; other refusals
        // overwrite.
        if (!tableOnly || db->denial_.empty())
            db->denial_ = std::move(why);
        return SQLITE_DENY;
    };
    switch (action) {
    case SQLITE_FUNCTION:
        // a2 is the function name; nextval stays allowed but marks the statement as a writer for
        // prepareReadOnly.
        if (a2 && upper(a2) == "NEXTVAL")
            db->writesThroughFunction_ = true;
        return SQLITE_OK;
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE: {
        // Names SQLite resolved are tables of the schema or names the
        // statement made (WITH). Reads are open but for the server's own
        // tables (what the schema's own views read is its business);
        // writes only as the list of client writes has them.
        const std::string table = upper(a1 ? a1 : "");
        // SQLite's own tables, such as sqlite_master, begin with SQLITE_ once upper-cased.
        const bool schemaTable = table.rfind("SQLITE_", 0) == 0;
        if (schemaTable && action != SQLITE_READ) // how CREATE, DROP and ALTER begin
            return deny("changes to the schema are not allowed");
        if (schemaTable || db->serverTables_.count(table)) {
            // inner names the view or trigger the access comes through, so a schema view may read
            // a closed table while a direct read, and any write, is refused.
            if (inner && action == SQLITE_READ)
                return SQLITE_OK;
            return deny("the table " + std::string(a1 ? a1 : "?") + " is not open to clients", true);
        }
        if (action == SQLITE_READ)
            return SQLITE_OK;
        static constexpr std::pair<ClientWrite, const char *> kWrites[] = {{ClientWrite::Insert, "insert into"},
                                                                           {ClientWrite::Update, "update"},
                                                                           {ClientWrite::Delete, "delete from"}};
        const auto &[write, verb] = kWrites[action == SQLITE_INSERT ? 0 : action == SQLITE_UPDATE ? 1 : 2];
        if (clientMayWrite(table, write))
            return SQLITE_OK;
        return deny(std::string("clients may not ") + verb + " the table " + (a1 ? a1 : "?") +
                        "; it is written by the maker's side only",
                    true);
    }
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return deny("ATTACH and DETACH are not allowed");
    case SQLITE_PRAGMA:
        return deny("PRAGMA is not allowed");
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        return deny("transaction control is not allowed: each request is one transaction");
    default:
        // Every other action lands here, such as creating or dropping a table, view, index or
        // trigger.
        return deny("changes to the schema are not allowed");
    }
}

int MakerDatabase::progress(void *self)
{
    auto *db = static_cast<MakerDatabase *>(self);
    // Called about every 1000 instructions; returning 1 interrupts the statement, and timedOut_
    // lets errorText name the time-out instead of the interrupt.
    if (db->trusted_ == 0 && std::chrono::steady_clock::now() > db->deadline_) {
        db->timedOut_ = true;
        return 1;
    }
    return 0;
}

void MakerDatabase::nextvalFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *self = static_cast<MakerDatabase *>(sqlite3_user_data(ctx));
    const auto *name = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    // Exceptions become the function's SQL error, since they may not unwind through SQLite's C
    // frames.
    try {
        // Trusted, so the write to SEQUENCES, closed to clients, passes the authorizer; the name
        // is upper-cased, so nextval('a') and nextval('A') share a row. The increment is part of
        // the request's transaction and rolls back with it.
        const auto rows = self->queryTrusted("UPDATE sequences SET value = value + 1 WHERE name = ?1 RETURNING value",
                                             {upper(name ? name : "")});
        if (rows.empty()) {
            const std::string msg = std::string("the sequence ") + (name ? name : "") + " does not exist";
            sqlite3_result_error(ctx, msg.c_str(), -1);
            return;
        }
        sqlite3_result_int64(ctx, std::stoll(rows[0][0]));
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

std::string MakerDatabase::errorText() const
{
    // Checked from most to least specific: time-out, the authorizer's refusal, a too-large value,
    // then SQLite's message. A limit of 30000 ms reads "30 s", one of 1500 ms reads "1500 ms".
    if (timedOut_)
        return "the request took longer than " +
               (timeLimit_.count() % 1000 == 0 ? std::to_string(timeLimit_.count() / 1000) + " s"
                                               : std::to_string(timeLimit_.count()) + " ms") +
               " and was stopped";
    if (!denial_.empty())
        return denial_;
    if ((sqlite3_errcode(db_) & 0xff) == SQLITE_TOOBIG)
        return "a value is larger than the limit of " + std::to_string(valueLimit_) + " bytes";
    return sqlite3_errmsg(db_);
}

RecordSet MakerDatabase::stepAll(sqlite3_stmt *st, bool wantRows)
{
    RecordSet rows;
    const int columns = sqlite3_column_count(st);
    std::vector<bool> dates;
    // Only with rows wanted does the set start with the column names and the DATE flags get
    // gathered; otherwise the statement is stepped to its end for its effects and nothing is kept.
    if (wantRows) {
        remdb::Row names;
        for (int c = 0; c < columns; ++c) {
            names.emplace_back(sqlite3_column_name(st, c));
            dates.push_back(isDateColumn(st, c));
        }
        rows.push_back(std::move(names));
    }
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            return rows;
        if (rc != SQLITE_ROW)
            throw RequestError(errorText());
        if (!wantRows)
            continue;
        remdb::Row row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            row.push_back(wireValue(st, c, dates[static_cast<std::size_t>(c)]));
            answerBytes_ += row.back().size();
        }
        // answerBytes_ sums every record set of the request and is reset by inTransaction; with
        // the 64 MiB default the answer may reach 256 MiB.
        if (trusted_ == 0 && answerBytes_ > 4 * valueLimit_)
            throw RequestError("the answer is larger than the limit of " + std::to_string(4 * valueLimit_) + " bytes");
        rows.push_back(std::move(row));
    }
}

template <class F> void MakerDatabase::inTransaction(const char *begin, F &&work)
{
    // The deadline starts after BEGIN returns, so waiting up to the busy timeout for the write
    // lock does not count against the time limit.
    execScript(begin);
    deadline_ = std::chrono::steady_clock::now() + timeLimit_;
    timedOut_ = false;
    answerBytes_ = 0;
    try {
        work();
        execScript("COMMIT");
    } catch (...) {
        rollbackQuietly();
        throw;
    }
}

void MakerDatabase::rollbackQuietly()
{
    // An interrupted statement may already have ended the transaction.
    if (sqlite3_get_autocommit(db_) == 0) {
        TrustScope trust(*this);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

std::vector<RecordSet> MakerDatabase::runStatements(const std::vector<std::string> &statements)
{
    std::vector<RecordSet> sets;
    // A request that only reads takes a read transaction and waits for no writer.
    std::vector<Statement> ready = prepareReadOnly(db_, statements, writesThroughFunction_, denial_);
    const bool readOnly = !statements.empty() && !ready.empty();
    inTransaction(readOnly ? "BEGIN" : "BEGIN IMMEDIATE", [&] {
        for (std::size_t i = 0; i < statements.size(); ++i) {
            try {
                Statement s;
                if (readOnly) {
                    // Swapping leaves null in ready, so each handle is finalized once.
                    std::swap(s.st, ready[i].st);
                } else {
                    denial_.clear();
                    switch (prepareOne(db_, statements[i], s)) {
                    case Prepared::Ok:
                        break;
                    case Prepared::Failed:
                        throw RequestError(errorText());
                    case Prepared::MoreThanOne:
                        throw RequestError("one line holds more than one statement");
                    case Prepared::AnswersPassword:
                        throw RequestError(kPasswordRefused);
                    }
                }
                if (!s.st)
                    continue; // only blanks or a comment
                // Statements without result columns, such as INSERT, add no record set, so there
                // may be fewer sets than statements.
                const bool rowsWanted = sqlite3_column_count(s.st) > 0;
                RecordSet rows = stepAll(s.st, rowsWanted);
                if (rowsWanted)
                    sets.push_back(std::move(rows));
            } catch (const RequestError &e) {
                throw RequestError("statement " + std::to_string(i + 1) + ": " + e.what());
            }
        }
    });
    return sets;
}

void MakerDatabase::runUploads(const std::vector<remdb::DrawCommand> &commands)
{
    // At most 18 digits, so the number fits a signed 64-bit integer; e.g. " ID = 42 " matches.
    static const std::regex kCriteria(R"(\s*([A-Za-z_][A-Za-z0-9_]*)\s*=\s*(\d{1,18})\s*)");
    inTransaction("BEGIN IMMEDIATE", [&] {
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const remdb::DrawCommand &cmd = commands[i];
            const std::string where = "upload " + std::to_string(i + 1) + ": ";
            if (cmd.kind != 2)
                throw RequestError(where + "command kind " + std::to_string(cmd.kind) + " is not supported");
            if (!isIdentifier(cmd.tableName))
                throw RequestError(where + "the table name \"" + cmd.tableName + "\" is not a plain name");
            std::smatch m;
            if (!std::regex_match(cmd.criteria, m, kCriteria))
                throw RequestError(where + "the criteria \"" + cmd.criteria + "\" are not of the form NAME = number");
            std::string sql = "UPDATE \"" + cmd.tableName + "\" SET ";
            std::vector<std::pair<bool, std::string>> values; // (is file, value)
            for (const std::string &line : cmd.data) {
                const std::size_t eq = line.find('=');
                // A line is a flag, '0' for text or '1' for Base64 file content, then NAME=value;
                // "0MEMO=hello" sets MEMO to hello.
                const std::string name = eq == std::string::npos ? std::string() : line.substr(1, eq - 1);
                if (line.empty() || (line[0] != '0' && line[0] != '1') || !isIdentifier(name))
                    throw RequestError(where + "the data line \"" + line.substr(0, 40) + "\" is not NAME=value");
                const bool file = line[0] == '1';
                try {
                    values.emplace_back(file, file ? remdb::base64DecodeStrict(std::string_view(line).substr(eq + 1))
                                                   : line.substr(eq + 1));
                } catch (const remdb::CodecError &e) {
                    throw RequestError(where + "the file of " + name + " is damaged (" + e.what() + ")");
                }
                // Placeholders follow the order of the data lines: UPDATE "T" SET "A" = ?, "B" = ?
                // WHERE "ID" = 42.
                sql += (values.size() > 1 ? ", \"" : "\"") + name + "\" = ?";
            }
            if (values.empty())
                throw RequestError(where + "the command carries no data");
            sql += " WHERE \"" + m[1].str() + "\" = " + m[2].str();
            Statement s;
            denial_.clear();
            // Prepared untrusted, so the authorizer applies clientMayWrite to the table and its
            // refusal reaches errorText.
            int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &s.st, nullptr);
            if (rc != SQLITE_OK)
                throw RequestError(where + errorText());
            for (std::size_t k = 0; k < values.size(); ++k) {
                const auto &[file, value] = values[k];
                const int n = static_cast<int>(k + 1);
                if (file)
                    sqlite3_bind_blob(s.st, n, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
                else
                    sqlite3_bind_text(s.st, n, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
            }
            rc = sqlite3_step(s.st);
            if (rc != SQLITE_DONE)
                throw RequestError(where + errorText());
            // Zero changed rows means nothing matched the criteria, which fails the upload and
            // rolls back every command.
            if (sqlite3_changes(db_) == 0)
                throw RequestError(where + "no row of " + cmd.tableName + " has " + m[1].str() + " = " + m[2].str());
        }
    });
}

std::vector<remdb::Row> MakerDatabase::queryTrusted(const std::string &sql, const std::vector<std::string> &params)
{
    TrustScope trust(*this);
    Statement s;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &s.st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
    bindTexts(s.st, params);
    RecordSet rows = stepAll(s.st, true);
    // Drops the header row, so callers get data rows only.
    rows.erase(rows.begin());
    return rows;
}

int MakerDatabase::execTrusted(const std::string &sql, const std::vector<std::string> &params)
{
    // sqlite3_changes gives the rows of the most recently completed INSERT, UPDATE or DELETE, here
    // the statement just run.
    queryTrusted(sql, params);
    return sqlite3_changes(db_);
}

long long MakerDatabase::totalChanges() const
{
    // Counts rows changed since the connection opened, trusted and maker-side writes included.
    return sqlite3_total_changes64(db_);
}

void MakerDatabase::runMakerSide()
{
    static const std::string kEstimateNote = "本見積の有効期限は発行日より30日間です。";
    TrustScope trust(*this);
    static const std::string kPriceUpdate = [] {
        // ?1 to ?7 are the status columns, ?8 the rowid, ?9 to ?57 seven tiers of seven columns
        // (NUMMIN1 = ?9 through NBK_SITANKA7 = ?57), ?58 NBK_FLG and ?59 the note; bindTexts binds
        // by position, so each row's vector lists them in this order.
        std::string sql = "UPDATE BRIXO_CALC_PRICE_TBL SET STATUS = ?1, ERRMES = ?2, SIIRECD = ?3, SINANM = ?4, "
                          "TANKA = ?5, NOUKI = ?6, STOK_V3 = ?7, PRICE_BIKOU = '', MITUMORI_MES = ?59, NBK_FLG = ?58";
        int n = 9;
        for (int k = 1; k <= 7; ++k) {
            for (const char *col : {"NUMMIN", "NUMMAX", "URI", "SITANKA", "NOUKI", "NBK_URI", "NBK_SITANKA"})
                sql += ", " + std::string(col) + std::to_string(k) + " = ?" + std::to_string(n++);
        }
        return sql + " WHERE rowid = ?8";
    }();
    execScript("BEGIN IMMEDIATE");
    try {
        // Estimate lines (written with a quantity) carry the estimate's note.
        const auto waiting = queryTrusted("SELECT rowid, IFNULL(NULLIF(SCATALOG, ''), SINACD), IFNULL(SURYO, 1), "
                                          "SURYO IS NOT NULL FROM BRIXO_CALC_PRICE_TBL WHERE STATUS IS NULL OR "
                                          "STATUS = '0'");
        for (const remdb::Row &row : waiting) {
            const PriceQuote q = quotePrice(row[1]);
            std::vector<std::string> p;
            if (!q.error.empty()) {
                // STATUS 1 with the error text, zero price and lead time, and zeros for the 49
                // tier values and NBK_FLG.
                p = {"1", q.error, "", "", "0", "0", "", row[0]};
                for (int k = 0; k < 49; ++k)
                    p.push_back("0");
                p.push_back("0");
            } else {
                long long quantity = 1;
                try {
                    quantity = std::stoll(row[2]);
                } catch (...) {
                }
                const PriceTier &t = q.tierFor(quantity);
                // STATUS 2 with the price and lead time of the quantity's tier; the tier values
                // line up with ?9 to ?57 only when q.tiers holds seven tiers.
                p = {"2",
                     "",
                     q.supplier,
                     q.productName,
                     std::to_string(t.uri),
                     std::to_string(t.nouki),
                     q.stock,
                     row[0]};
                for (const PriceTier &tier : q.tiers) {
                    for (std::int64_t v :
                         {tier.numMin, tier.numMax, tier.uri, tier.sitanka, tier.nouki, tier.nbkUri, tier.nbkSitanka})
                        p.push_back(std::to_string(v));
                }
                p.push_back(customerPriced(row[1]) ? "1" : "0");
            }
            p.push_back(row[3] == "1" ? kEstimateNote : "");
            execTrusted(kPriceUpdate, p);
        }
        // Moves each KAPA1DRAW row from KBN 941 to 942, stamped with the local time as a Julian
        // day, within the same transaction.
        execTrusted("UPDATE KAPA1DRAW SET KBN = '942', KOUSINTIME = julianday('now', 'localtime') WHERE KBN = '941'");
        execScript("COMMIT");
    } catch (...) {
        rollbackQuietly();
        throw;
    }
}

} // namespace maker

/*
 * Carries out the administrator's commands on the request database and the version file.
 * runAdminCommand picks a handler by the first argument together with the argument count, and
 * gives the usage text with exit code 2 when none fits. Handlers return 0 or 1, writing results to
 * out and problems to err. setStatus and addUser wrap their writes in BEGIN and COMMIT and roll
 * back on any exception. answer builds one UPDATE whose values are all checked by answerColumn and
 * checkedValue before anything is written.
 */
#include "maker/server/AdminCommand.h"

#include "maker/server/MakerDatabase.h"

#include "platform/AnsiCodec.h"

#include <istream>
#include <ostream>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <optional>
#include <regex>
#include <set>

namespace maker {

namespace {

const char *statusName(const std::string &code)
{
    static const std::pair<const char *, const char *> kNames[] = {
        {"0", "未完成"}, {"1", "受付中"}, {"2", "見積中"}, {"3", "再見積"}, {"4", "回答済"}, {"5", "登録中"},
        {"6", "登録済"}, {"7", "不可"},   {"8", "破棄"},   {"9", "取消"},   {"A", "保存済"}};
    // The code must match whole; an unknown code shows as "?".
    for (const auto &[c, name] : kNames) {
        if (code == c)
            return name;
    }
    return "?";
}

// What an answer column may hold: its kind and, for texts, its width in
// CP932 bytes as the request record keeps it.
struct AnswerColumn {
    enum Kind { Number, Day, Text } kind = Text;
    std::size_t width = 0;
};

std::optional<AnswerColumn> answerColumn(const std::string &name)
{
    // Range columns are R1_ to R5_ with one of eight endings, matched whole, so "R6_MIN" and
    // "R1_MIN2" are refused.
    static const std::regex kRange("R[1-5]_(MIN|MAX|URI|SIRE|NOKI|SDAY|LIMIT|MEMO)");
    static const std::map<std::string, std::size_t> kTexts = {
        {"SINACD", 74}, {"SIIRECD", 4}, {"NVR_MEMO", 255}, {"MUKOU", 1}, {"SINANM", 80}};
    // The fixed text columns and their byte widths are looked up first.
    if (const auto it = kTexts.find(name); it != kTexts.end())
        return AnswerColumn{AnswerColumn::Text, it->second};
    if (!std::regex_match(name, kRange))
        return std::nullopt;
    // substr(3) drops the "Rn_" prefix: "R2_SDAY" gives "SDAY".
    const std::string part = name.substr(3);
    if (part == "SDAY")
        return AnswerColumn{AnswerColumn::Day, 8};
    if (part == "LIMIT")
        return AnswerColumn{AnswerColumn::Text, 8};
    if (part == "MEMO")
        return AnswerColumn{AnswerColumn::Text, 80};
    // The remaining endings (MIN, MAX, URI, SIRE and NOKI) are numbers.
    return AnswerColumn{AnswerColumn::Number, 0};
}

bool allDigits(const std::string &text)
{
    // An empty string is not all digits.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Line breaks as the programs store them: byte 1.
std::string storedLineBreaks(const std::string &text)
{
    // CR LF, a lone CR and a lone LF each become one byte 1, so "a\r\nb\nc" gives a, 1, b, 1, c.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\x01';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            out += '\x01';
        } else {
            out += text[i];
        }
    }
    return out;
}

// The value to store, or why it is refused.
std::string checkedValue(const std::string &name, const AnswerColumn &column, const std::string &value,
                         std::string &refusal)
{
    // The value comes back even when refused; the caller must check refusal before using it.
    switch (column.kind) {
    // The length is tested before stoll, so "99999999999" is refused by its size and "2147483648"
    // by its value.
    case AnswerColumn::Number:
        // What the record's 32-bit numbers hold.
        if (!allDigits(value) || value.size() > 10 || std::stoll(value) > 2147483647LL)
            refusal = name + " must be a whole number of 0 or more";
        return value;
    case AnswerColumn::Day:
        // An empty day is allowed; otherwise it must be eight digits, with no check that the day
        // exists.
        if (!value.empty() && (value.size() != 8 || !allDigits(value)))
            refusal = name + " must be empty or a day YYYYMMDD";
        return value;
    case AnswerColumn::Text: {
        // Widths are measured after the line-break change, so a CR LF counts as one byte.
        const std::string stored = storedLineBreaks(value);
        if (!platform::ansi::canEncode(stored))
            refusal = name + " holds a character the programs cannot show";
        else if (platform::ansi::byteLength(stored) > column.width)
            refusal = name + " is longer than " + std::to_string(column.width) + " bytes";
        return stored;
    }
    }
    return value;
}

// The first "-"-separated item of a catalogue code: its type.
std::string typeOf(const std::string &catalogCode)
{
    return catalogCode.substr(0, catalogCode.find('-'));
}

// The order code the maker gives a registered special part.
std::string specialCode(const std::string &catalogCode, const std::string &number)
{
    std::string digits;
    for (char c : number)
        if (c >= '0' && c <= '9')
            digits += c;
    return "T1-" + typeOf(catalogCode) + "-" + digits;
}

// Exit code 2 keeps a wrongly given command apart from a failed one, which gives 1.
int usage(std::ostream &err)
{
    err << "admin commands:\n"
           "  list\n"
           "  show UKE_NO                   (the request, its current detail and its revisions)\n"
           "  status UKE_NO CODE            (2 見積中, 4 回答済, 5 登録中, 6 登録済, 7 不可)\n"
           "  answer UKE_NO NAME=VALUE...   (SINACD, SIIRECD, SINANM, NVR_MEMO, MUKOU, R1_URI ... R5_MEMO)\n"
           "  add-customer CODE NAME [PLANT]\n"
           "  add-user LOGINID CUSTOMER_CODE USER_CODE NAME [DEPT [TEL [FAX [EMAIL]]]]  (password on stdin)\n"
           "  offer-version NUMBER          (the version the site's version file offers; 2.01 is 2010)\n";
    return 2;
}

int list(MakerDatabase &db, std::ostream &out)
{
    // Requests are listed newest first with their current detail's catalogue code; the left join
    // leaves the code empty when there is no current detail.
    const auto rows = db.queryTrusted(
        "SELECT L.UKE_NO, L.STATUS, IFNULL(L.ERKANRI_KEY, ''), IFNULL(L.TOKUCD, ''), IFNULL(L.LOGINID, ''), "
        "IFNULL(to_char(L.IRAI_DAY, 'YYYY/MM/DD HH24:MI'), ''), IFNULL(D.CATALOGCODE, '') FROM BRIXO_ER_LIST L "
        "LEFT JOIN BRIXO_ER_DETAIL D ON D.UKE_NO = L.UKE_NO AND D.DELFLG = '0' WHERE L.DELFLG = '0' "
        "ORDER BY L.IRAI_DAY DESC");
    for (const auto &r : rows) {
        out << r[0] << "  " << r[1] << " " << statusName(r[1]) << "  key " << (r[2].empty() ? "-" : r[2]) << "  "
            << r[3] << " " << r[4] << "  " << r[5] << "  " << r[6] << "\n";
    }
    out << rows.size() << " request(s)\n";
    return 0;
}

int show(MakerDatabase &db, const std::string &number, std::ostream &out, std::ostream &err)
{
    // The head is read without a DELFLG filter, so a deleted request is still shown, marked as
    // deleted.
    const auto head = db.queryTrusted(
        "SELECT UKE_NO, STATUS, IFNULL(ERKANRI_KEY, ''), IFNULL(QUENO, ''), IFNULL(VER, 0), IFNULL(TOKUCD, ''), "
        "IFNULL(TOKUNM, ''), IFNULL(LOGINID, ''), IFNULL(TANTOUNM, ''), IFNULL(to_char(IRAI_DAY, 'YYYY/MM/DD "
        "HH24:MI'), ''), IFNULL(to_char(ANS_DAY, 'YYYY/MM/DD HH24:MI'), ''), DELFLG FROM BRIXO_ER_LIST WHERE UKE_NO = ?1",
        {number});
    if (head.empty()) {
        err << "no request " << number << "\n";
        return 1;
    }
    const auto &h = head[0];
    out << h[0] << "  " << h[1] << " " << statusName(h[1]) << "  key " << (h[2].empty() ? "-" : h[2]) << "  inquiry "
        << h[3] << "  Ver " << h[4] << (h[11] == "1" ? "  (deleted)" : "") << "\n"
        << "  customer " << h[5] << " " << h[6] << "  " << h[7] << " " << h[8] << "\n"
        << "  requested " << h[9] << "  answered " << h[10] << "\n";
    // Stored byte-1 line breaks are shown as " / ".
    std::string columns = "SEQ, IFNULL(CATALOGCODE, ''), IFNULL(SINANM, ''), IFNULL(SINACD, ''), IFNULL(SIIRECD, ''), "
                          "IFNULL(MUKOU, ''), IFNULL(DRAW_KIND, ''), IFNULL(length(DRAWDATA), 0), "
                          "replace(IFNULL(NVR_MEMO, ''), char(1), ' / '), replace(IFNULL(BIKOU, ''), char(1), ' / ')";
    // Six columns per range follow the first ten, so range r (from 0) starts at column 10 + 6·r.
    for (int r = 1; r <= 5; ++r)
        for (const char *c : {"MIN", "MAX", "URI", "NOKI", "SDAY", "MEMO"})
            columns += ", IFNULL(R" + std::to_string(r) + "_" + c + ", '')";
    const auto detail = db.queryTrusted(
        "SELECT " + columns + " FROM BRIXO_ER_DETAIL WHERE UKE_NO = ?1 AND DELFLG = '0'", {number});
    if (detail.empty()) {
        out << "  no current detail\n";
    } else {
        const auto &d = detail[0];
        out << "  detail " << d[0] << "  " << d[1] << "  " << d[2] << "\n"
            << "  order code " << (d[3].empty() ? "-" : d[3]) << "  supplier " << (d[4].empty() ? "-" : d[4])
            << "  MUKOU " << d[5] << "  drawing kind " << d[6] << ", " << d[7] << " bytes\n";
        for (int r = 0; r < 5; ++r) {
            const std::size_t at = 10 + std::size_t(r) * 6;
            // A range with an empty or zero MIN is not shown.
            if (d[at].empty() || d[at] == "0")
                continue;
            out << "  R" << (r + 1) << " " << d[at] << "-" << d[at + 1] << "  price " << d[at + 2] << "  days "
                << d[at + 3] << (d[at + 4].empty() ? "" : "  ship " + d[at + 4])
                << (d[at + 5].empty() ? "" : "  " + d[at + 5]) << "\n";
        }
        if (!d[8].empty())
            out << "  answer memo " << d[8] << "\n";
        if (!d[9].empty())
            out << "  notes " << d[9] << "\n";
    }
    // The revisions follow in SEQ order, each with its time, version, login and text.
    for (const auto &r : db.queryTrusted("SELECT IFNULL(to_char(KOUSINTIME, 'YY/MM/DD HH24:MI'), ''), LOGINID, VER, "
                                         "REVISION FROM BRIXO_ER_REV WHERE UKE_NO = ?1 ORDER BY SEQ",
                                         {number}))
        out << "  [" << r[0] << "] Ver" << r[2] << " (" << r[1] << ") > " << r[3] << "\n";
    return 0;
}

int setStatus(MakerDatabase &db, const std::string &number, const std::string &code, std::ostream &out,
              std::ostream &err)
{
    // Only the codes the maker side sets are accepted.
    static const std::set<std::string> kMakerCodes = {"2", "4", "5", "6", "7"};
    if (!kMakerCodes.count(code)) {
        err << "status " << code << " is not one the maker sets (2, 4, 5, 6 or 7)\n";
        return 1;
    }
    const auto request = db.queryTrusted("SELECT UKE_NO FROM BRIXO_ER_LIST WHERE UKE_NO = ?1", {number});
    if (request.empty()) {
        err << "no request " << number << "\n";
        return 1;
    }
    const auto detail =
        db.queryTrusted("SELECT IFNULL(MUKOU, ''), IFNULL(R1_URI, 0), IFNULL(CATALOGCODE, ''), IFNULL(SINACD, '') "
                        "FROM BRIXO_ER_DETAIL WHERE UKE_NO = ?1 AND DELFLG = '0'",
                        {number});
    // An answer with prices comes first: the programs show and save its
    // first range.
    const bool priced = !detail.empty() && detail[0][0] == "0" && allDigits(detail[0][1]) && std::stoll(detail[0][1]) > 0;
    // Statuses 4, 5 and 6 need a current detail with MUKOU "0" and a whole R1_URI above 0; R1_URI
    // "0" or "12.5" is refused.
    if ((code == "4" || code == "5" || code == "6") && !priced) {
        err << number << " has no answer that can be made with a range-1 price (answer " << number
            << " MUKOU=0 R1_URI=... first)\n";
        return 1;
    }
    // Every accepted code except 2 stamps ANS_DAY with the local time now.
    const bool answered = code != "2";
    db.execTrusted("BEGIN");
    try {
        // The first status change gives the request a key: "ER" and the number without dashes, so
        // 12-345 gives ER12345. A key already set is kept.
        db.execTrusted("UPDATE BRIXO_ER_LIST SET STATUS = ?2, BATFLG = '1', "
                       "ERKANRI_KEY = IFNULL(NULLIF(ERKANRI_KEY, ''), 'ER' || replace(UKE_NO, '-', '')), "
                       "ANS_DAY = CASE WHEN ?3 = '1' THEN julianday('now', 'localtime') ELSE ANS_DAY END "
                       "WHERE UKE_NO = ?1",
                       {number, code, answered ? "1" : "0"});
        // The key is read back after the update, so it is set even on the first change.
        const std::string key =
            db.queryTrusted("SELECT ERKANRI_KEY FROM BRIXO_ER_LIST WHERE UKE_NO = ?1", {number}).at(0).at(0);
        const std::string catalogCode = detail.empty() ? std::string() : detail[0][2];
        // Status 2 with a current detail adds an ERBUHIN row only when the key has none, so
        // repeating it adds no second row.
        if (code == "2" && !detail.empty() &&
            db.queryTrusted("SELECT 1 FROM ERBUHIN WHERE ERKANRI_KEY = ?1", {key}).empty())
            db.execTrusted("INSERT INTO ERBUHIN (ERKANRI_KEY, CatalogNo, SINACD, DELFLG) VALUES (?1, ?2, ?3, '0')",
                           {key, catalogCode, specialCode(catalogCode, number)});
        if (code == "6") {
            // Status 6 fills an empty SINACD with the first non-empty ERBUHIN code by rowid, or
            // with specialCode when there is none; a SINACD already set stays as it is.
            const auto estimate =
                db.queryTrusted("SELECT SINACD FROM ERBUHIN WHERE ERKANRI_KEY = ?1 AND DELFLG = '0' AND "
                                "IFNULL(SINACD, '') <> '' ORDER BY rowid",
                                {key});
            db.execTrusted("UPDATE BRIXO_ER_DETAIL SET SINACD = ?2 WHERE UKE_NO = ?1 AND DELFLG = '0' AND "
                           "IFNULL(SINACD, '') = ''",
                           {number, estimate.empty() ? specialCode(catalogCode, number) : estimate[0][0]});
            const std::string sinacd =
                db.queryTrusted("SELECT SINACD FROM BRIXO_ER_DETAIL WHERE UKE_NO = ?1 AND DELFLG = '0'", {number})
                    .at(0)
                    .at(0);
            // The drawing is copied only when BRIXO_DRAWH has no row for that code, so a second
            // status 6 keeps the first copy.
            if (db.queryTrusted("SELECT 1 FROM BRIXO_DRAWH WHERE SINACD = ?1", {sinacd}).empty())
                db.execTrusted("INSERT INTO BRIXO_DRAWH (SINACD, DRAW_KIND, CHANGEDATA) SELECT SINACD, DRAW_KIND, "
                               "DRAWDATA FROM BRIXO_ER_DETAIL WHERE UKE_NO = ?1 AND DELFLG = '0'",
                               {number});
        }
        // Status 7 turns a still-valid current detail to MUKOU 1.
        if (code == "7")
            db.execTrusted("UPDATE BRIXO_ER_DETAIL SET MUKOU = '1' WHERE UKE_NO = ?1 AND DELFLG = '0' AND "
                           "IFNULL(MUKOU, '0') = '0'",
                           {number});
        db.execTrusted("COMMIT");
    } catch (...) {
        // Any failure undoes this status change's writes and passes the exception on to
        // runAdminCommand.
        db.execTrusted("ROLLBACK");
        throw;
    }
    out << number << " -> " << code << " " << statusName(code) << "\n";
    return 0;
}

int answer(MakerDatabase &db, const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    std::string sql = "UPDATE BRIXO_ER_DETAIL SET ";
    // args[1] is bound as ?1 and each value after it in order, so "answer 12-345 R1_URI=500
    // MUKOU=0" gives SET R1_URI = ?2, MUKOU = ?3.
    std::vector<std::string> params{args[1]};
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::size_t eq = args[i].find('=');
        const std::string name = args[i].substr(0, eq);
        // An argument without "=" or with an unknown name stops the command before any write.
        const std::optional<AnswerColumn> column = eq == std::string::npos ? std::nullopt : answerColumn(name);
        if (!column) {
            err << "\"" << args[i] << "\" is not NAME=VALUE of an answer column\n";
            return 1;
        }
        std::string refusal;
        params.push_back(checkedValue(name, *column, args[i].substr(eq + 1), refusal));
        if (!refusal.empty()) {
            err << refusal << "; nothing written\n";
            return 1;
        }
        // The column name enters the SQL text only after answerColumn has accepted it; values are
        // always bound.
        sql += (i > 2 ? ", " : "") + name + " = ?" + std::to_string(params.size());
    }
    const int changed = db.execTrusted(sql + " WHERE UKE_NO = ?1 AND DELFLG = '0'", params);
    // Zero changed rows means the request has no current detail.
    if (changed == 0) {
        err << "no current detail row for request " << args[1] << "\n";
        return 1;
    }
    out << args[1] << ": " << (args.size() - 2) << " answer column(s) written\n";
    return 0;
}

// The version file's first line is the version offered; the lines after it
// (the message, the switches, the installer addresses the site wrote for its
// port) stay as they are.
int offerVersion(const std::string &versionFile, const std::string &number, std::ostream &out, std::ostream &err)
{
    // The length is checked before stol, so a long digit string is refused without being
    // converted.
    if (!allDigits(number) || number.size() > 5 || std::stol(number) < 1 || std::stol(number) > 65535) {
        err << "the version must be a number of 1 to 65535, as the version file writes it (2.01 is 2010)\n";
        return 1;
    }
    // The file must already exist, since only its first line is replaced.
    std::ifstream in(versionFile, std::ios::binary);
    if (versionFile.empty() || !in) {
        err << "there is no version file " << versionFile << " yet: the stand-in writes it when it starts\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    std::string rest = text.str();
    const std::size_t firstEnd = rest.find("\r\n");
    std::size_t lines = 0;
    // Lines are counted by CR LF, so a file with LF-only endings is refused.
    for (std::size_t at = 0; (at = rest.find("\r\n", at)) != std::string::npos; at += 2)
        ++lines;
    if (firstEnd == std::string::npos || lines < 5) {
        err << versionFile << " is not a version file (it has fewer than five lines); nothing written\n";
        return 1;
    }
    // Everything from the first CR LF on is kept, and the number takes the first line's place.
    rest.erase(0, firstEnd);
    // A new file, then the old one replaced: the site may read it meanwhile.
    const std::string written = versionFile + ".new";
    {
        std::ofstream file(written, std::ios::binary | std::ios::trunc);
        file << number << rest;
        file.close();
        // The stream state after close catches a failed write or close.
        if (!file) {
            err << "cannot write " << written << "\n";
            std::remove(written.c_str());
            return 1;
        }
    }
    // On failure the .new file is removed and the old file stays as it was.
    if (std::rename(written.c_str(), versionFile.c_str()) != 0) {
        err << "cannot replace " << versionFile << "\n";
        std::remove(written.c_str());
        return 1;
    }
    out << "the version file offers version " << number << " (" << versionFile << ")\n";
    return 0;
}

int addUser(MakerDatabase &db, const std::vector<std::string> &args, std::istream &in, std::ostream &out,
            std::ostream &err)
{
    std::string password;
    // Only the first input line is the password; a trailing CR from CR LF input is dropped.
    std::getline(in, password);
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    if (password.empty()) {
        err << "no password on standard input\n";
        return 1;
    }
    // Optional arguments not given become empty strings.
    auto arg = [&](std::size_t i) { return i < args.size() ? args[i] : std::string(); };
    // The login must not yet exist under NJP.
    if (!db.queryTrusted("SELECT 1 FROM NV_USER_MST WHERE SUBSIDIARY_CODE = 'NJP' AND LOGINID = ?1", {arg(1)})
             .empty()) {
        err << "the login " << arg(1) << " exists already\n";
        return 1;
    }
    db.execTrusted("BEGIN");
    try {
        db.execTrusted("INSERT INTO NV_USER_MST VALUES ('NJP', ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                       {arg(1), arg(2), arg(3), arg(4), arg(5), arg(6), arg(7), arg(8)});
        // The account row is keyed by the user code (argument 3) and holds the password's stored
        // form.
        db.execTrusted("INSERT INTO NV_ACCOUNT_MST VALUES ('NJP', ?1, ?2)", {arg(3), db.accountHash(password)});
        db.execTrusted("COMMIT");
    } catch (...) {
        db.execTrusted("ROLLBACK");
        throw;
    }
    out << "user " << arg(1) << " added\n";
    return 0;
}

} // namespace

int runAdminCommand(MakerDatabase &db, const std::vector<std::string> &args, std::istream &in, std::ostream &out,
                    std::ostream &err, const std::string &versionFile)
{
    try {
        const std::string cmd = args.empty() ? std::string() : args[0];
        // Each command is matched together with its argument count; any mismatch falls through to
        // the usage text.
        if (cmd == "list" && args.size() == 1)
            return list(db, out);
        if (cmd == "show" && args.size() == 2)
            return show(db, args[1], out, err);
        if (cmd == "status" && args.size() == 3)
            return setStatus(db, args[1], args[2], out, err);
        if (cmd == "answer" && args.size() >= 3)
            return answer(db, args, out, err);
        if (cmd == "add-customer" && (args.size() == 3 || args.size() == 4)) {
            db.execTrusted("INSERT INTO EC_CUSTOMER_MST (SUBSIDIARY_CODE, CUSTOMER_CODE, NTV_CUSTOMER_NAME1, "
                           "MC_PLANT_CODE) VALUES ('NJP', ?1, ?2, ?3)",
                           {args[1], args[2], args.size() == 4 ? args[3] : std::string("01")});
            out << "customer " << args[1] << " added\n";
            return 0;
        }
        if (cmd == "add-user" && args.size() >= 5 && args.size() <= 9)
            return addUser(db, args, in, out, err);
        if (cmd == "offer-version" && args.size() == 2)
            return offerVersion(versionFile, args[1], out, err);
        return usage(err);
    } catch (const std::exception &e) {
        err << "admin: " << e.what() << "\n";
        return 1;
    }
}

} // namespace maker

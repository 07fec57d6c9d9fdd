#include "maker/server/AdminCommand.h"

#include "maker/server/MakerDatabase.h"

#include <istream>
#include <ostream>
#include <regex>
#include <set>

namespace maker {

namespace {

const char *statusName(const std::string &code)
{
    static const std::pair<const char *, const char *> kNames[] = {
        {"0", "未完成"}, {"1", "受付中"}, {"2", "見積中"}, {"3", "再見積"}, {"4", "回答済"}, {"5", "登録中"},
        {"6", "登録済"}, {"7", "不可"},   {"8", "破棄"},   {"9", "取消"},   {"A", "保存済"}};
    for (const auto &[c, name] : kNames) {
        if (code == c)
            return name;
    }
    return "?";
}

bool isAnswerColumn(const std::string &name)
{
    static const std::regex kRange("R[1-5]_(MIN|MAX|URI|SIRE|NOKI|SDAY|LIMIT|MEMO)");
    static const std::set<std::string> kPlain = {"SINACD", "SIIRECD", "NVR_MEMO", "MUKOU", "SINANM"};
    return kPlain.count(name) || std::regex_match(name, kRange);
}

int usage(std::ostream &err)
{
    err << "admin commands:\n"
           "  list\n"
           "  status UKE_NO CODE            (2 見積中, 4 回答済, 5 登録中, 6 登録済, 7 不可)\n"
           "  answer UKE_NO NAME=VALUE...   (SINACD, SIIRECD, SINANM, NVR_MEMO, MUKOU, R1_URI ... R5_MEMO)\n"
           "  add-customer CODE NAME [PLANT]\n"
           "  add-user LOGINID CUSTOMER_CODE USER_CODE NAME [DEPT [TEL [FAX [EMAIL]]]]  (password on stdin)\n";
    return 2;
}

int list(MakerDatabase &db, std::ostream &out)
{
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

int setStatus(MakerDatabase &db, const std::string &number, const std::string &code, std::ostream &out,
              std::ostream &err)
{
    static const std::set<std::string> kMakerCodes = {"2", "4", "5", "6", "7"};
    if (!kMakerCodes.count(code)) {
        err << "status " << code << " is not one the maker sets (2, 4, 5, 6 or 7)\n";
        return 1;
    }
    const bool answered = code != "2";
    const int changed = db.execTrusted(
        "UPDATE BRIXO_ER_LIST SET STATUS = ?2, BATFLG = '1', "
        "ERKANRI_KEY = IFNULL(NULLIF(ERKANRI_KEY, ''), 'ER' || replace(UKE_NO, '-', '')), "
        "ANS_DAY = CASE WHEN ?3 = '1' THEN julianday('now', 'localtime') ELSE ANS_DAY END WHERE UKE_NO = ?1",
        {number, code, answered ? "1" : "0"});
    if (changed == 0) {
        err << "no request " << number << "\n";
        return 1;
    }
    out << number << " -> " << code << " " << statusName(code) << "\n";
    return 0;
}

int answer(MakerDatabase &db, const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    std::string sql = "UPDATE BRIXO_ER_DETAIL SET ";
    std::vector<std::string> params{args[1]};
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::size_t eq = args[i].find('=');
        const std::string name = args[i].substr(0, eq);
        if (eq == std::string::npos || !isAnswerColumn(name)) {
            err << "\"" << args[i] << "\" is not NAME=VALUE of an answer column\n";
            return 1;
        }
        params.push_back(args[i].substr(eq + 1));
        sql += (i > 2 ? ", " : "") + name + " = ?" + std::to_string(params.size());
    }
    const int changed = db.execTrusted(sql + " WHERE UKE_NO = ?1 AND DELFLG = '0'", params);
    if (changed == 0) {
        err << "no current detail row for request " << args[1] << "\n";
        return 1;
    }
    out << args[1] << ": " << (args.size() - 2) << " answer column(s) written\n";
    return 0;
}

int addUser(MakerDatabase &db, const std::vector<std::string> &args, std::istream &in, std::ostream &out,
            std::ostream &err)
{
    std::string password;
    std::getline(in, password);
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    if (password.empty()) {
        err << "no password on standard input\n";
        return 1;
    }
    auto arg = [&](std::size_t i) { return i < args.size() ? args[i] : std::string(); };
    if (!db.queryTrusted("SELECT 1 FROM NV_USER_MST WHERE SUBSIDIARY_CODE = 'NJP' AND LOGINID = ?1", {arg(1)})
             .empty()) {
        err << "the login " << arg(1) << " exists already\n";
        return 1;
    }
    db.execTrusted("BEGIN");
    try {
        db.execTrusted("INSERT INTO NV_USER_MST VALUES ('NJP', ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                       {arg(1), arg(2), arg(3), arg(4), arg(5), arg(6), arg(7), arg(8)});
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
                    std::ostream &err)
{
    try {
        const std::string cmd = args.empty() ? std::string() : args[0];
        if (cmd == "list" && args.size() == 1)
            return list(db, out);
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
        return usage(err);
    } catch (const std::exception &e) {
        err << "admin: " << e.what() << "\n";
        return 1;
    }
}

} // namespace maker

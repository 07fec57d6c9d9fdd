/*
 * Builds the SQL text of the account check and of the user registrations, and runs the check.
 * LookupAccount either makes one ASSY_AUTH call, or first gets the stored form of the password and
 * then asks for the user record and the matching account in one request. The column tables tie
 * answer column names to TAccountRecord fields: fieldsOf lists what to request and recordOf reads
 * row 0 back by the same index. Every value goes through SqlQuoted, so input holding NUL or byte 8
 * throws before anything is sent.
 */
#include "shared/status/AccountStatements.h"

#include "shared/sql/RemoteSql.h"
#include "shared/sql/SqlLiteral.h"
#include "shared/status/VersionInfo.h"
#include "shared/text/CommDates.h"

#include <array>

namespace account {

namespace {

// Shared tail of three statements; it ends with "LOGINID = " so the caller appends the quoted
// login ID.
const QString kUserByLogin = QStringLiteral("NV_USER_MST@LINK_CHAIN where SUBSIDIARY_CODE = 'NJP' AND LOGINID = ");

// The columns of one answer, in the order of TAccountRecord; an empty name is
// not read.
using Columns = std::array<const char *, 9>;
// ASSY_AUTH names userCode twice, so on this path CustomerNo and UserCode get the same value.
constexpr Columns kAssyAuthColumns{"customerCode", "ntvCustomerName1", "ntvUserName", "ntvDeptName", "TEL", "FAX",
                                   "EMAIL",        "userCode",         "userCode"};
// Names as aliased by UserMaster, which selects USER_CODE as both TANTOUCD and CUSTOMERCD;
// TOKUNAME exists only in UserWithCustomer's join.
constexpr Columns kUserColumns{"TOKUCD", "TOKUNAME", "ID_NAME_KANJ", "NAME_KANJ", "TEL",
                               "FAX",    "EMAIL",    "CUSTOMERCD",   "TANTOUCD"};
// Index of the company name, asked for and read only for a Profile lookup.
constexpr std::size_t kCompanyColumn = 1;

QStringList fieldsOf(const Columns &columns, AccountLookup kind)
{
    QStringList fields;
    // Skips index 1 unless Profile and drops repeats, so kAssyAuthColumns gives 8 names for
    // Profile and 7 for Login.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if ((i != kCompanyColumn || kind == AccountLookup::Profile) && !fields.contains(QLatin1String(columns[i])))
            fields << QLatin1String(columns[i]);
    return fields;
}

TAccountRecord recordOf(const TSqlRecordSet &set, const Columns &c, AccountLookup kind)
{
    auto v = [&](std::size_t i) { return set.value(0, QLatin1String(c[i])); };
    TAccountRecord r;
    r.CustomerCode = v(0);
    if (kind == AccountLookup::Profile)
        r.CompanyName = v(kCompanyColumn);
    r.UserName = v(2);
    r.DeptName = v(3);
    r.Tel = v(4);
    r.Fax = v(5);
    r.EMail = v(6);
    r.CustomerNo = v(7);
    r.UserCode = v(8);
    return r;
}

} // namespace

std::optional<TAccountRecord> LookupAccount(TRemoteSql &sql, AccountLookup kind, bool ec70, const QString &loginId,
                                            const QString &password)
{
    if (ec70) {
        const auto sets = sql.execute({AssyAuth(loginId, password)},
                                      {QStringList{QStringLiteral("status")} + fieldsOf(kAssyAuthColumns, kind)});
        // Refused unless the answer has exactly one row whose status is "0"; two rows are refused
        // as well.
        if (sets.empty() || sets[0].Rows.size() != 1 ||
            sets[0].value(0, QStringLiteral("status")) != QLatin1String("0"))
            return std::nullopt;
        return recordOf(sets[0], kAssyAuthColumns, kind);
    }
    // First request: the server computes the stored form of the password, which the account
    // statement then compares with PASSWORD.
    const auto encrypted = sql.execute({ZorEncrypt(password)}, {{QStringLiteral("PW")}});
    if (encrypted.empty() || encrypted[0].Rows.isEmpty())
        return std::nullopt;
    const QString stored = encrypted[0].value(0, QStringLiteral("PW"));
    const bool profile = kind == AccountLookup::Profile;
    // Second request pairs the user statement (record set 0) with the account statement (record
    // set 1); Profile uses the customer join and the account limited to subsidiary 'NJP'.
    const auto sets = sql.execute({profile ? UserWithCustomer(loginId) : UserMaster(loginId),
                                   profile ? SubsidiaryAccount(loginId, stored) : Account(loginId, stored)},
                                  {fieldsOf(kUserColumns, kind), {QStringLiteral("ID")}});
    // Exactly one account, and its user.
    if (sets.size() < 2 || sets[1].Rows.size() != 1 || sets[0].Rows.isEmpty())
        return std::nullopt;
    // Record set 0 may hold several rows; only the first is read.
    return recordOf(sets[0], kUserColumns, kind);
}

QString AssyAuth(const QString &loginId, const QString &password)
{
    return QStringLiteral("SELECT ASSY_AUTH(%1, %2)").arg(SqlQuoted(loginId), SqlQuoted(password));
}

QString ZorEncrypt(const QString &password)
{
    return QStringLiteral("SELECT ZOR_ENCRYPT(%1) PW From Dual").arg(SqlQuoted(password));
}

QString UserMaster(const QString &loginId)
{
    return QStringLiteral("Select CUSTOMER_CODE TOKUCD, USER_CODE TANTOUCD, NTV_USER_NAME ID_NAME_KANJ, "
                          "NTV_DEPT_NAME NAME_KANJ, TEL, FAX, USER_CODE CUSTOMERCD, EMAIL from ") +
           kUserByLogin + SqlQuoted(loginId);
}

QString Account(const QString &loginId, const QString &storedPassword)
{
    return QStringLiteral("SELECT ID FROM NV_ACCOUNT_MST@LINK_CHAIN WHERE ID = (Select USER_CODE from ") +
           kUserByLogin + SqlQuoted(loginId) + QStringLiteral(") AND PASSWORD = ") + SqlQuoted(storedPassword);
}

QString UserWithCustomer(const QString &loginId)
{
    // UserMaster becomes subquery U joined to the subsidiary's customers; a user whose TOKUCD
    // matches no customer gives no row, and LookupAccount then refuses.
    return QStringLiteral("Select U.*, C.NTV_CUSTOMER_NAME1 TOKUNAME  FROM (") + UserMaster(loginId) +
           QStringLiteral(") U, (Select CUSTOMER_CODE, NTV_CUSTOMER_NAME1 From EC_CUSTOMER_MST@LINK_CHAIN where "
                          "SUBSIDIARY_CODE = 'NJP') C WHERE U.TOKUCD = C.CUSTOMER_CODE");
}

QString SubsidiaryAccount(const QString &loginId, const QString &storedPassword)
{
    // Like Account, but the account row must also belong to subsidiary 'NJP'.
    return QStringLiteral("SELECT ID FROM NV_ACCOUNT_MST@LINK_CHAIN WHERE SUBSIDIARY_CODE = 'NJP' AND ID = (Select "
                          "USER_CODE from ") +
           kUserByLogin + SqlQuoted(loginId) + QStringLiteral(") AND PASSWORD = ") + SqlQuoted(storedPassword);
}

QString CustomerMaster(const QString &customerCode)
{
    return QStringLiteral("Select MC_PLANT_CODE EIGYOCD, NTV_CUSTOMER_NAME1 TOKUNAME, NTV_ORDER_DEPARTMENT CHUBUKA, "
                          "NTV_ORDER_PERSON CHUNAME, NTV_DELIVELY_DEPARTMENT NOUBUKA, NTV_DELIVELY_PERSON NOUNAME "
                          "from EC_CUSTOMER_MST@LINK_CHAIN where SUBSIDIARY_CODE = 'NJP' AND CUSTOMER_CODE = ") +
           SqlQuoted(customerCode);
}

QString UserRegistration(const Registration &row)
{
    // CustomerNo goes through SqlInteger; MemberType is sent as quoted text; TOKUCD takes the
    // first six characters of ZorId, so "ABC1234567" gives 'ABC123'.
    QStringList values{SqlInteger(row.CustomerNo), SqlQuoted(QString::number(row.MemberType)),
                       SqlQuoted(row.MC),          SqlQuoted(row.ZorId.left(6)),
                       SqlQuoted(row.TokuName),    SqlQuoted(row.BukaName),
                       SqlQuoted(row.TantouName),  SqlQuoted(row.Tel),
                       SqlQuoted(row.Fax),         SqlQuoted(row.EMail)};
    for (int i = 0; i < 12; ++i) // ANS_KENGEN, ANS_Q1 to ANS_Q11
        values << SqlQuoted(QStringLiteral("0"));
    // Values follow the column list: twelve zeros for ANS_KENGEN to ANS_Q11, then ANS_Q12,
    // ANS_TOKUCD as "000000", TOUROKUDAY and REGVER, 26 in all.
    values << SqlQuoted(row.AnsQ12) << SqlQuoted(QStringLiteral("000000")) << SqlQuoted(DateToYmdText(row.Day))
           << SqlQuoted(VersionNumberText(row.VersionNo));
    QStringList answers;
    for (int i = 1; i <= 12; ++i)
        answers << QStringLiteral("ANS_Q%1").arg(i);
    return QStringLiteral("INSERT INTO BRIXO_USERREG_TBL (CST_CD, MEMBER_TYPE, MC, TOKUCD, TOKUNAME, BUSHONAME, "
                          "USERNAME, TEL, FAX, EMAIL, ANS_KENGEN, %1, ANS_TOKUCD, TOUROKUDAY, REGVER) VALUES (%2)")
        .arg(answers.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

QString MemberRegistration(const MemberRow &row)
{
    const QString zero = QStringLiteral("0");
    // Only Q1, Q2, Q6 and Q7 carry chosen numbers, the rest being "0": Q1=3, Q2=1, Q6=2, Q7=4 with
    // Q12 off give 0,3,1,0,0,0,2,4,0,0,0,0,0 for ANS_KENGEN to ANS_Q12.
    const QString answer[] = {QString::number(row.Q1), QString::number(row.Q2), QString::number(row.Q6),
                              QString::number(row.Q7)};
    // ANS_KENGEN, then ANS_Q1 to ANS_Q12.
    const QStringList answers{zero,      answer[0], answer[1], zero, zero, zero, answer[2],
                              answer[3], zero,      zero,      zero, zero, row.Q12 ? QStringLiteral("1") : zero};
    QStringList values{row.CustomerNo, QString::number(row.MemberType),
                       row.MC,         row.CustomerCode,
                       row.TokuName,   row.BukaName,
                       row.TantouName, row.Tel,
                       row.Fax,        row.EMail};
    // After the answers come ANS_TOKUCD, TOUROKUDAY, an empty BRIXO_ID and REGVER, matching the 27
    // columns.
    values << answers << row.TypedCustomerCode << DateToYmdText(row.Day) << QString()
           << VersionNumberText(row.VersionNo);
    QStringList literals;
    // Every value, CustomerNo and the numbers included, becomes a quoted text literal, so NUL or
    // byte 8 in any field throws SqlValueError.
    for (const QString &value : std::as_const(values))
        literals << SqlQuoted(value);
    QStringList columns;
    for (int i = 1; i <= 12; ++i)
        columns << QStringLiteral("ANS_Q%1").arg(i);
    return QStringLiteral("INSERT INTO BRIXO_USERREG_TBL (CST_CD, MEMBER_TYPE, MC, TOKUCD, TOKUNAME, BUSHONAME, "
                          "USERNAME, TEL, FAX, EMAIL, ANS_KENGEN, %1, ANS_TOKUCD, TOUROKUDAY, BRIXO_ID, REGVER) "
                          "VALUES (%2)")
        .arg(columns.join(QStringLiteral(", ")), literals.join(QStringLiteral(", ")));
}

} // namespace account

/*
 * Builds SQL statement text for the login check, password encryption, user, account and customer
 * lookups, and the user-registration insert. Each caller value passes through SqlQuoted or
 * SqlInteger before it enters the text. The user lookups share one table-and-filter tail that ends
 * with the login comparison, so the quoted login must be appended directly after it.
 */
#include "AccountStatements.h"

#include "CommDates.h"
#include "Formats.h"
#include "RemoteSql.h"
#include "SqlLiteral.h"

namespace account {

namespace {

// The text ends in "LOGINID = ", so every use appends the quoted login next; inside a subquery a
// ")" follows it.
const QString kUserByLogin = QStringLiteral("NV_USER_MST@LINK_CHAIN where SUBSIDIARY_CODE = 'NJP' AND LOGINID = ");

} // namespace

QString AssyAuth(const QString &loginId, const QString &password)
{
    // Two-argument arg replaces both markers in one pass, so a "%1" or "%2" inside the quoted
    // login is not substituted again.
    return QStringLiteral("SELECT ASSY_AUTH(%1, %2)").arg(SqlQuoted(loginId), SqlQuoted(password));
}

QString ZorEncrypt(const QString &password)
{
    return QStringLiteral("SELECT ZOR_ENCRYPT(%1) PW From Dual").arg(SqlQuoted(password));
}

QString UserMaster(const QString &loginId)
{
    // The column aliases, TOKUCD above all, are the names UserWithCustomer joins on.
    return QStringLiteral("Select CUSTOMER_CODE TOKUCD, USER_CODE TANTOUCD, NTV_USER_NAME ID_NAME_KANJ, "
                          "NTV_DEPT_NAME NAME_KANJ, TEL, FAX, USER_CODE CUSTOMERCD, EMAIL from ") +
           kUserByLogin + SqlQuoted(loginId);
}

QString Account(const QString &loginId, const QString &storedPassword)
{
    // The account row must match the login's USER_CODE and the given stored password; the subquery
    // compares with "=", so it must yield one row.
    return QStringLiteral("SELECT ID FROM NV_ACCOUNT_MST@LINK_CHAIN WHERE ID = (Select USER_CODE from ") +
           kUserByLogin + SqlQuoted(loginId) + QStringLiteral(") AND PASSWORD = ") + SqlQuoted(storedPassword);
}

QString UserWithCustomer(const QString &loginId)
{
    // The user query becomes the inline view U and is joined to the customer names on U.TOKUCD =
    // C.CUSTOMER_CODE.
    return QStringLiteral("Select U.*, C.NTV_CUSTOMER_NAME1 TOKUNAME  FROM (") + UserMaster(loginId) +
           QStringLiteral(") U, (Select CUSTOMER_CODE, NTV_CUSTOMER_NAME1 From EC_CUSTOMER_MST@LINK_CHAIN where "
                          "SUBSIDIARY_CODE = 'NJP') C WHERE U.TOKUCD = C.CUSTOMER_CODE");
}

QString SubsidiaryAccount(const QString &loginId, const QString &storedPassword)
{
    // Same as Account, with the account row also filtered by SUBSIDIARY_CODE.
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
    // CustomerNo goes in as an unquoted integer, while MemberType is turned into text and quoted.
    QStringList values{SqlInteger(row.CustomerNo),
                       SqlQuoted(QString::number(row.MemberType)),
                       SqlQuoted(row.MC),
                       SqlQuoted(row.ZorId.left(6)),
                       SqlQuoted(row.TokuName),
                       SqlQuoted(row.BukaName),
                       SqlQuoted(row.TantouName),
                       SqlQuoted(row.Tel),
                       SqlQuoted(row.Fax),
                       SqlQuoted(row.EMail)};
    // Twelve "0" values fill ANS_KENGEN and ANS_Q1 to ANS_Q11; AnsQ12 below fills ANS_Q12, so the
    // 26 values line up with the 26 columns.
    for (int i = 0; i < 12; ++i) // ANS_KENGEN, ANS_Q1 to ANS_Q11
        values << SqlQuoted(QStringLiteral("0"));
    values << SqlQuoted(row.AnsQ12) << SqlQuoted(QStringLiteral("000000")) << SqlQuoted(DateToYmdText(row.Day))
           << SqlQuoted(platform::FormatFloat(QStringLiteral("0.00#"), row.VersionNo / 1000.0));
    QStringList answers;
    for (int i = 1; i <= 12; ++i)
        answers << QStringLiteral("ANS_Q%1").arg(i);
    // The column list and the value list are put in with one two-argument arg, so a "%" in a value
    // is not taken as a marker.
    return QStringLiteral("INSERT INTO BRIXO_USERREG_TBL (CST_CD, MEMBER_TYPE, MC, TOKUCD, TOKUNAME, BUSHONAME, "
                          "USERNAME, TEL, FAX, EMAIL, ANS_KENGEN, %1, ANS_TOKUCD, TOUROKUDAY, REGVER) VALUES (%2)")
        .arg(answers.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

} // namespace account

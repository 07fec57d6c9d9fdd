#pragma once
// The statements of the account check and of the member registration. Every
// text goes in as a literal with its quotes doubled, numbers as integers.
#include <QDate>
#include <QString>

#include <optional>

class TRemoteSql;

namespace account {

// One row with the column status ("0": valid) and the user's data.
QString AssyAuth(const QString &loginId, const QString &password);
// Column PW: the stored form of the password.
QString ZorEncrypt(const QString &password);
// The user record of a login ID (record set 0 of the request).
QString UserMaster(const QString &loginId);
// The account of that user with the stored password (record set 1).
QString Account(const QString &loginId, const QString &storedPassword);
// The user record of a login ID joined with its customer's name TOKUNAME
// (record set 0 of the check-only request).
QString UserWithCustomer(const QString &loginId);
// The account of that user within the subsidiary (record set 1).
QString SubsidiaryAccount(const QString &loginId, const QString &storedPassword);
// The customer record of a customer code.
QString CustomerMaster(const QString &customerCode);

// The user record of a checked account.
struct TAccountRecord {
    QString CustomerCode;
    QString CompanyName; // only for AccountLookup::Profile
    QString UserName;
    QString DeptName;
    QString Tel;
    QString Fax;
    QString EMail;
    QString CustomerNo;
    QString UserCode;
};

// Who asks: the login fills the logged-in user; the check-only login hands
// back a profile block that also names the customer's company.
enum class AccountLookup { Login, Profile };

// Checks an account against the server: with ec70 by ASSY_AUTH (exactly one
// row whose status is "0"), otherwise by the stored form of the password
// (exactly one account and its user record). Nothing when the account is
// refused; throws RemoteSqlError or SqlValueError.
std::optional<TAccountRecord> LookupAccount(TRemoteSql &sql, AccountLookup kind, bool ec70, const QString &loginId,
                                            const QString &password);

struct Registration {
    QString CustomerNo; // sent as an integer, 0 when it is no number
    int MemberType = 2;
    QString MC;
    QString ZorId; // its first six characters are the customer code
    QString TokuName;
    QString BukaName;
    QString TantouName;
    QString Tel;
    QString Fax;
    QString EMail;
    QString AnsQ12;
    QDate Day;
    int VersionNo = 0; // shown as VersionNo / 1000 with "0.00#"
};

QString UserRegistration(const Registration &row);

// The member registration wizard's row: every value a text literal, the
// answers "1" to "7" as chosen (0: none), the customer code typed in the
// wizard only when the account check gave none.
struct MemberRow {
    QString CustomerNo;
    int MemberType = 2;
    QString MC;
    QString CustomerCode;
    QString TokuName;
    QString BukaName;
    QString TantouName;
    QString Tel;
    QString Fax;
    QString EMail;
    int Q1 = 0; // main duties, 1 to 7
    int Q2 = 0; // the PC, 1 or 2
    int Q6 = 0; // line of business, 1 to 3
    int Q7 = 0; // seminars, 1 to 4
    bool Q12 = true; // the club's mails
    QString TypedCustomerCode;
    QDate Day;
    int VersionNo = 0; // shown as VersionNo / 1000 with "0.00#"
};

QString MemberRegistration(const MemberRow &row);

} // namespace account

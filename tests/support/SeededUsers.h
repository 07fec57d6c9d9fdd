#pragma once
// The stand-in's user1 as its seed holds him (maker/server/seed.sql): the
// account's own fields and those of its customer record, each a value of
// its own, so that a test sees which field a sheet or a row took.
#include <QString>

namespace testsupport {

struct SeededUser {
    QString login, password;
    QString userCode;     // NV_USER_MST USER_CODE: the customer number, the web-order ID
    QString customerCode; // the customer record's code
    QString mc;           // its sales office
    QString company;
    QString person, department;           // the account's (NV_USER_MST)
    QString orderPerson, orderDepartment; // the customer record's orderer
    QString deliveryPerson, deliveryDepartment;
    QString tel, fax, email;
};

inline const SeededUser &user1()
{
    static const SeededUser user{QStringLiteral("user1"),
                                 QStringLiteral("pass1"),
                                 QStringLiteral("10001"),
                                 QStringLiteral("C00001"),
                                 QStringLiteral("01"),
                                 QStringLiteral("株式会社サンプル機械"),
                                 QStringLiteral("山田 太郎"),
                                 QStringLiteral("設計部"),
                                 QStringLiteral("高木 健一"),
                                 QStringLiteral("第二設計課"),
                                 QStringLiteral("鈴木 一郎"),
                                 QStringLiteral("資材課"),
                                 QStringLiteral("03-1234-5678"),
                                 QStringLiteral("03-1234-5679"),
                                 QStringLiteral("yamada@example.jp")};
    return user;
}

} // namespace testsupport

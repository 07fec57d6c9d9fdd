#pragma once
// The logged-in user as the run-time status holds it and the estimate and
// order documents copy it.
#include "shared/status/ProfileBlock.h"

#include <QString>

struct TNowUserInfo {
    // 0 EC-service member, 1 web-order member, 2 not registered, 4 the
    // registry held an unknown value.
    quint8 MemberType = 0;
    QString ZORID;
    QString LoginID;
    QString LoginPW; // in the clear in memory only
    QString TantouName;
    QString TokuName;
    QString Koujou;
    QString BukaName;
    QString TEL;
    QString FAX;
    QString CST_NO;
    QString EMail;
    QString MC;
    bool AutoLogin = false;
    TProfileBlock ProfileBlock;
};

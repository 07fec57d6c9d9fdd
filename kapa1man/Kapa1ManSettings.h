#pragma once
// What the add-on machining manager takes from the data module and the
// run-time status it shares with BrixoW: the designer's hosts and the
// customer site (Browser.ini), Kapa1Man.ini, the debug switch, the user's
// part folder and the order database manager on the program's session.
#include "kapa1man/Kapa1ManController.h"

class TCommDataM;
class TRemoteSql;
class TWorkStatus;

TKapa1ManContext Kapa1ManContextOf(TCommDataM &data, TWorkStatus &status, TRemoteSql &sql,
                                   const QStringList &arguments, IKapa1Designer &designer);

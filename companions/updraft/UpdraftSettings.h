#pragma once
// The main program's settings the updater works with, read from the
// per-user folder it shares with BrixoW.
#include "companions/updraft/UpdraftController.h"

// brixowFolder: the per-user "NOVARI CORP/BrixoW". Missing files and keys
// give the defaults; a proxy password that cannot be unprotected is none.
TUpdraftSettings ReadUpdraftSettings(const QString &brixowFolder);

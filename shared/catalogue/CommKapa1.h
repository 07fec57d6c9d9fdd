#pragma once
// Where the add-on machining part of a catalogue code begins, and the add-on
// machining type of a code.
#include <QString>

// The smallest 1-based position in code of "-" followed by a key name of
// section "K1_OPT" of the catalogue table "TB_TYPE_INFO.ini"; 0 for an empty
// code or when none occurs.
//
// brixodbDir is the catalogue folder "brixodb" beside the program: callers
// pass it because this routine may run before the run-time status that knows
// the program folder exists. The key names are read once per folder and kept
// for the rest of the run (the installed tables do not change while it runs);
// call it from the user-interface thread only.
int FindKapa1OptionPos(const QString &code, const QString &brixodbDir);

// The add-on machining type of code's catalogue type: the value of section
// "KAPA1" of the scrambled table "QEX_TYPE_CHECK.ini" in brixodbDir under the
// text of code before its first "-" ("1": offered; "2": offered for design
// codes); empty when the table or the entry is missing.
QString GetKapa1Type(const QString &code, const QString &brixodbDir);

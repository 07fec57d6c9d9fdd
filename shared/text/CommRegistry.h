#pragma once
// Registry routines shared by the programs.
#include <QString>

namespace platform {
class Registry;
}

// A string value of the machine store (the key opened for reading only);
// empty when the key or the value is missing, and when anything fails.
QString ReadLocalMachineString(const QString &key, const QString &name);
// The same from a given store (tests).
QString ReadLocalMachineString(platform::Registry &store, const QString &key, const QString &name);

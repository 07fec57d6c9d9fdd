#pragma once
// Version numbers and the maker's version file.
//
// A version text ("1.90") becomes a number by removing its dots and, when
// exactly three characters remain, appending "0": 1.90 -> 1900, 1.905 -> 1905,
// 2.1.0 -> 2100, 1.9 -> 19. Versions are always compared as these numbers.
//
// The version file: line 0 the current version number, line 1 a second number
// (unused), line 2 a message, line 3 "NewLogin=ON", line 4 "HTTPS=ON", then
// "key,address" lines naming the installer for the installed versions the key
// covers (1905, 190x, 19xx, 1xxx, or 9999 for all).
#include <QString>

// 0 when the text is no number.
int VersionTextToNumber(const QString &version);
// How a version number is shown: divided by 1000 with the pattern "0.00#"
// (1900 -> "1.90", 1905 -> "1.905").
QString VersionNumberText(int number);

struct TVersionFileInfo {
    bool Valid = false; // five lines or more
    int CurrentVersionNo = 0;
    int SecondVersionNo = 0;
    QString VersionMessage;
    bool NewLogin = false;
    bool UseHttps = false;
    QString UpdateUrl; // empty: no update for the installed version
};

// Reads the version file's text for an installed version number. The update
// address is looked up only when the current number is above the installed
// one: the installed number as text, then its first three, two and one
// digits followed by "x", "xx", "xxx" (first non-empty address), else "9999".
TVersionFileInfo ParseVersionFile(const QString &text, int installedVersionNo);

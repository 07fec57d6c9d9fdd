#pragma once
// The user's profile texts in BrixoW.ini [USER]: each byte of the CP932 text
// XOR-ed with the build's scramble key (buildconfig::kScrambleKey, the key of
// the catalogue tables too). The scrambling only keeps the values from being
// read at a glance.
//
// Stored form: "~sx1:" followed by Base64 of the scrambled bytes, so that no
// scrambled byte can break or trim the INI line. A value without the marker
// is taken as the scrambled bytes themselves, as older files held them.
#include <QByteArray>
#include <QString>

// Each byte XOR-ed with the key; the same call scrambles and unscrambles.
QByteArray ScrambleText(const QByteArray &bytes);

inline constexpr const char *kScrambledMarker = "~sx1:";

// Bytes to the stored form and back. A marked value whose Base64 is damaged
// gives no bytes.
QString StoreScrambledBytes(const QByteArray &plain);
QByteArray LoadScrambledBytes(const QString &stored);

// The same for texts (CP932 in between).
QString StoreScrambledText(const QString &text);
QString LoadScrambledText(const QString &stored);

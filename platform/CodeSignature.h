#pragma once
// Check of a downloaded installer before it is started, in place of the
// platform's code-signature check: a detached signature (SHA-256, as
// "openssl dgst -sha256 -sign" writes it) verified against the maker's public
// key, whose file is a setting.
#include <QString>

namespace platform {

struct SignatureCheck {
    bool valid = false;
    QString reason; // why not, when not valid
};

// The signature file defaults to file + ".sig".
SignatureCheck verifyDetachedSignature(const QString &file, const QString &publicKeyFile,
                                       const QString &signatureFile = QString());

} // namespace platform

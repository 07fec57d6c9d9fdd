#pragma once
// Check of a downloaded installer before it is started, in place of the
// platform's code-signature check: a detached CMS (PKCS#7) signature, DER as
// the maker's site serves it at the file's address + ".p7s". It must verify
// over the file's bytes with a chain to the system's trust store or the extra
// CA file, and every signer must be the publisher: the given subject and the
// code-signing purpose. No certificate of the chain may be revoked by a
// revocation list at hand (the system store's, the CA file's, the extra CRL
// file's); a certificate whose issuer has no list there is taken as it is,
// since no list is fetched.
#include <QByteArray>
#include <QString>

namespace platform {

struct SignatureTrust {
    // PEM file of a CA trusted besides the system store (the "CAFile"
    // setting); empty: the system store alone.
    QString caFile;
    // The publisher's subject as RFC 2253 text ("CN=...,O=...").
    QString publisherSubject;
    // PEM file of revocation lists (the "CRLFile" setting); empty: none
    // besides those of the system store and the CA file.
    QString crlFile;
};

struct SignatureCheck {
    bool valid = false;
    QString reason; // why not, when not valid
};

SignatureCheck verifyCodeSignature(const QString &file, const QByteArray &signature, const SignatureTrust &trust);

// Largest signature accepted, in bytes.
inline constexpr qint64 kMaxSignatureBytes = 256 * 1024;

} // namespace platform

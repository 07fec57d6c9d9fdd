#pragma once
// Per-user protection of small secrets (the proxy password), in place of the
// platform's data protection: AES-256-GCM under a random key that only this
// user can read. The stored form is text that fits an INI value:
// "v1:" + Base64(nonce | ciphertext | tag).
#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace platform {

class SecretError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SecretStore {
public:
    // keyFolder: the per-user folder that holds the key file (BrixoW and
    // Kapa1Man share "NOVARI CORP/BrixoW"). The key is created on first use.
    explicit SecretStore(QString keyFolder);
    ~SecretStore();
    SecretStore(const SecretStore &) = delete;
    SecretStore &operator=(const SecretStore &) = delete;

    // Both throw SecretError with the reason; unprotect never returns text
    // that did not come out of protect under this user's key.
    QString protect(const QString &plain);
    QString unprotect(const QString &stored);

    QString keyPath() const;

    static constexpr const char *kKeyFileName = "secret.key";
    static constexpr const char *kPrefix = "v1:";

private:
    const QByteArray &key();

    QString folder_;
    QByteArray key_;
};

} // namespace platform

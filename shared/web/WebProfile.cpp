/*
 * Keeps one lazily created browser profile in file-static state, configured from the name and
 * folder given to SetApplicationWebStorage, so those must be set before the first
 * ApplicationWebProfile call to count. Every TBrixoWebPage is built on that profile and decides
 * its certificate errors through CertificateChainTrusted, which rebuilds the chain in OpenSSL and
 * verifies it against the PEM CAs of the HTTP settings' CA file, checking the host name or IP as
 * well.
 */
#include "shared/web/WebProfile.h"

#include "platform/HttpClient.h"
#include "platform/ProgramLanguage.h"

#include <QCoreApplication>
#include <QFile>
#include <QWebEngineCertificateError>
#include <QWebEngineProfile>

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

// Used as the profile's storage name when SetApplicationWebStorage was never called.
QString storageName = QStringLiteral("BrixoW");
QString storageFolder;
QWebEngineProfile *profile = nullptr;

// Registered as a post-routine at creation; it resets the pointer so nothing refers to the deleted
// profile.
void releaseProfile()
{
    delete profile;
    profile = nullptr;
}

// Deleters that let unique_ptr free each OpenSSL object on every early return.
struct X509Free {
    void operator()(X509 *x) const { X509_free(x); }
};
struct StoreFree {
    void operator()(X509_STORE *s) const { X509_STORE_free(s); }
};
struct ContextFree {
    void operator()(X509_STORE_CTX *c) const { X509_STORE_CTX_free(c); }
};
struct StackFree {
    void operator()(STACK_OF(X509) * s) const { sk_X509_pop_free(s, X509_free); }
};

// Goes through DER; a certificate OpenSSL cannot parse gives a null pointer, which every caller
// treats as failure.
std::unique_ptr<X509, X509Free> toX509(const QSslCertificate &certificate)
{
    const QByteArray der = certificate.toDer();
    const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
    return std::unique_ptr<X509, X509Free>(d2i_X509(nullptr, &p, der.size()));
}

} // namespace

void SetApplicationWebStorage(const QString &name, const QString &folder)
{
    storageName = name;
    storageFolder = folder;
}

QWebEngineProfile *ApplicationWebProfile()
{
    if (!profile) {
        profile = new QWebEngineProfile(storageName);
        if (!storageFolder.isEmpty()) {
            // With a folder "/x", storage goes to "/x/storage" and cache to "/x/cache"; an empty
            // folder keeps the profile's defaults.
            profile->setPersistentStoragePath(storageFolder + QStringLiteral("/storage"));
            profile->setCachePath(storageFolder + QStringLiteral("/cache"));
        }
        // The header; navigator.language follows it.
        profile->setHttpAcceptLanguage(platform::ProgramLanguage::pageLanguage());
        // Runs before the browser engine's own clean-up, which was set up
        // when the profile was made.
        qAddPostRoutine(releaseProfile);
    }
    return profile;
}

bool CertificateChainTrusted(const QList<QSslCertificate> &chain, const QString &caFile, const QString &host)
{
    // Any empty input means no trust: without a CA file, no unknown certificate is ever accepted.
    if (chain.isEmpty() || caFile.isEmpty() || host.isEmpty())
        return false;
    QFile file(caFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Every PEM certificate in the file becomes a trust anchor; a file holding none rejects
    // everything.
    const QList<QSslCertificate> cas = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    if (cas.isEmpty())
        return false;

    std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
    for (const QSslCertificate &ca : cas) {
        const auto x = toX509(ca);
        // One CA that cannot be converted or added fails the whole check rather than being
        // skipped.
        if (!x || X509_STORE_add_cert(store.get(), x.get()) != 1)
            return false;
    }
    std::unique_ptr<STACK_OF(X509), StackFree> rest(sk_X509_new_null());
    // Entries after the leaf are passed as untrusted intermediates; only the file's CAs anchor the
    // chain.
    for (qsizetype i = 1; i < chain.size(); ++i) {
        auto x = toX509(chain[i]);
        if (!x || sk_X509_push(rest.get(), x.get()) == 0)
            return false;
        x.release(); // the stack owns it now
    }
    const auto leaf = toX509(chain[0]);
    std::unique_ptr<X509_STORE_CTX, ContextFree> ctx(X509_STORE_CTX_new());
    // The context borrows store, leaf and rest; declared after them, ctx is destroyed first, so it
    // never outlives what it points to.
    if (!leaf || !ctx || X509_STORE_CTX_init(ctx.get(), store.get(), leaf.get(), rest.get()) != 1)
        return false;
    X509_VERIFY_PARAM *param = X509_STORE_CTX_get0_param(ctx.get());
    const QByteArray name = host.toUtf8();
    if (X509_VERIFY_PARAM_set1_ip_asc(param, name.constData()) != 1 &&
        X509_VERIFY_PARAM_set1_host(param, name.constData(), static_cast<size_t>(name.size())) != 1)
        return false;
    X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
    return X509_verify_cert(ctx.get()) == 1;
}

TBrixoWebPage::TBrixoWebPage(QObject *parent) : QWebEnginePage(ApplicationWebProfile(), parent)
{
    // Only errors the browser lets the program override can be accepted; every other error is
    // rejected whatever the chain, and the CA file path is read afresh for each error.
    connect(this, &QWebEnginePage::certificateError, this, [](QWebEngineCertificateError error) {
        const QString caFile = QString::fromStdString(platform::defaultCaFile());
        if (error.isOverridable() && CertificateChainTrusted(error.certificateChain(), caFile, error.url().host()))
            error.acceptCertificate();
        else
            error.rejectCertificate();
    });
}

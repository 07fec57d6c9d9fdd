/*
 * Checks a detached CMS signature over a file on disk. The DER signature is parsed and the trust
 * store is built from the system defaults plus optional PEM CA and CRL files; CMS_verify then
 * checks the chain with revocation lists at every level. Every signer's subject must then equal
 * the configured publisher, and its certificate must be for code signing. Each failure returns an
 * invalid result with a Japanese message and clears the OpenSSL error queue. The chain error
 * travels from the verify callback to the caller through a thread-local, reset just before
 * CMS_verify.
 */
#include "platform/CodeSignature.h"

#include "platform/PemItems.h"

#include <QFile>

#include <memory>
#include <string>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace platform {
namespace {

// Stateless deleter that calls the given OpenSSL free function, so each wrapper frees its object
// on every return path.
template <class T, void (*Free)(T *)> struct Deleter {
    void operator()(T *p) const { Free(p); }
};
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using Cms = std::unique_ptr<CMS_ContentInfo, Deleter<CMS_ContentInfo, CMS_ContentInfo_free>>;
using Store = std::unique_ptr<X509_STORE, Deleter<X509_STORE, X509_STORE_free>>;

// Frees only the stack; the certificates in it belong to the CMS structure.
void freeSigners(STACK_OF(X509) * signers)
{
    sk_X509_free(signers);
}
using Signers = std::unique_ptr<STACK_OF(X509), Deleter<STACK_OF(X509), freeSigners>>;

// Clears errors left by the failed step so they do not show up in later OpenSSL calls on this
// thread.
SignatureCheck invalid(const QString &reason)
{
    ERR_clear_error();
    return {false, reason};
}

// RFC 2253 form without escaping bytes above 0x7F, so non-ASCII names stay UTF-8 and compare with
// the publisher subject as text; empty on failure.
QString subjectOf(X509 *cert)
{
    Bio out(BIO_new(BIO_s_mem()));
    if (!out || X509_NAME_print_ex(out.get(), X509_get_subject_name(cert), 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB) < 0)
        return {};
    char *data = nullptr;
    const long size = BIO_get_mem_data(out.get(), &data);
    return QString::fromUtf8(data, size);
}

// The error that ended the last chain check of this thread.
thread_local int t_chainError = X509_V_OK;

// Revocation is checked where a list of the certificate's issuer is at hand;
// without one the certificate stands. Every other error ends the check.
int onChainError(int ok, X509_STORE_CTX *ctx)
{
    // A passing check goes on, a missing revocation list is accepted, and any other error is
    // recorded and ends the chain check.
    if (ok)
        return 1;
    const int error = X509_STORE_CTX_get_error(ctx);
    if (error == X509_V_ERR_UNABLE_TO_GET_CRL)
        return 1;
    t_chainError = error;
    return 0;
}

std::string encodedPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// The code-signing purpose: the extended key usage names it and, when the
// key usage is restricted, digital signatures are among its uses. (OpenSSL
// 3.0 has no verification purpose for it.)
bool forCodeSigning(X509 *cert)
{
    // A certificate without an extended key usage extension never qualifies.
    const uint32_t flags = X509_get_extension_flags(cert);
    if (!(flags & EXFLAG_XKUSAGE) || !(X509_get_extended_key_usage(cert) & XKU_CODE_SIGN))
        return false;
    return !(flags & EXFLAG_KUSAGE) || (X509_get_key_usage(cert) & KU_DIGITAL_SIGNATURE);
}

} // namespace

SignatureCheck verifyCodeSignature(const QString &file, const QByteArray &signature, const SignatureTrust &trust)
{
    // Empty or oversized signatures are refused before parsing.
    if (signature.isEmpty() || signature.size() > kMaxSignatureBytes)
        return invalid(QStringLiteral("署名が正しくありません：") + file);
    const auto *der = reinterpret_cast<const unsigned char *>(signature.constData());
    Cms cms(d2i_CMS_ContentInfo(nullptr, &der, long(signature.size())));
    // Only signed data with detached content is accepted, since the content is read from the file.
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed || CMS_is_detached(cms.get()) != 1)
        return invalid(QStringLiteral("署名が正しくありません：") + file);

    Store store(X509_STORE_new());
    if (!store || X509_STORE_set_default_paths(store.get()) != 1)
        return invalid(QStringLiteral("証明書ストアを読み込めません"));
    if (!trust.caFile.isEmpty()) {
        const auto items = pemItems(encodedPath(trust.caFile));
        if (!items || !items->addTo(store.get()))
            return invalid(QStringLiteral("CA ファイルを読み込めません：") + trust.caFile);
    }
    if (!trust.crlFile.isEmpty()) {
        const auto items = pemItems(encodedPath(trust.crlFile));
        if (!items || !items->hasCrls() || !items->addCrlsTo(store.get()))
            return invalid(QStringLiteral("CRL ファイルを読み込めません：") + trust.crlFile);
    }
    // The chain is checked here, each certificate against the lists of its
    // issuer; the signer's purpose below.
    X509_STORE_set_purpose(store.get(), X509_PURPOSE_ANY);
    // CRL_CHECK_ALL asks for lists at every level of the chain; onChainError lets a missing list
    // pass.
    X509_STORE_set_flags(store.get(), X509_V_FLAG_CRL_CHECK | X509_V_FLAG_CRL_CHECK_ALL);
    X509_STORE_set_verify_cb(store.get(), onChainError);

    Bio content(BIO_new_file(file.toLocal8Bit().constData(), "rb"));
    if (!content)
        return invalid(QStringLiteral("ファイルを読み込めません：") + file);
    t_chainError = X509_V_OK;
    // CMS_BINARY hashes the file's bytes as they are, without text translation; a revoked
    // certificate gets its own message, every other failure the generic one.
    if (CMS_verify(cms.get(), nullptr, store.get(), content.get(), nullptr, CMS_BINARY) != 1)
        return invalid(t_chainError == X509_V_ERR_CERT_REVOKED ? QStringLiteral("証明書が失効しています：") + file
                                                               : QStringLiteral("署名が正しくありません：") + file);

    // The signers are read only after verification has succeeded.
    Signers signers(CMS_get0_signers(cms.get()));
    const int count = signers ? sk_X509_num(signers.get()) : 0;
    if (count == 0)
        return invalid(QStringLiteral("署名者がありません：") + file);
    for (int i = 0; i < count; ++i) {
        X509 *signer = sk_X509_value(signers.get(), i);
        const QString subject = subjectOf(signer);
        // Every signer must match the publisher, and one mismatch rejects the file.
        if (subject.isEmpty() || subject != trust.publisherSubject)
            return invalid(QStringLiteral("発行元が違います：") + subject);
        if (!forCodeSigning(signer))
            return invalid(QStringLiteral("コード署名用の証明書ではありません：") + subject);
    }
    return {true, {}};
}

} // namespace platform

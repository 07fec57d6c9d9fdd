#include "CodeSignature.h"

#include <QFile>

#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace platform {
namespace {

using Pkey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

constexpr qint64 kMaxSignatureSize = 16 * 1024;

SignatureCheck invalid(const QString &reason)
{
    ERR_clear_error();
    return {false, reason};
}

} // namespace

SignatureCheck verifyDetachedSignature(const QString &file, const QString &publicKeyFile, const QString &signatureFile)
{
    const QString sigPath = signatureFile.isEmpty() ? file + ".sig" : signatureFile;

    QFile keyFile(publicKeyFile);
    if (publicKeyFile.isEmpty() || !keyFile.open(QIODevice::ReadOnly))
        return invalid(QStringLiteral("公開鍵を読み込めません：") + publicKeyFile);
    const QByteArray pem = keyFile.read(1024 * 1024);
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free);
    Pkey key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    if (!key)
        return invalid(QStringLiteral("公開鍵を読み込めません：") + publicKeyFile);

    QFile sigFile(sigPath);
    if (!sigFile.open(QIODevice::ReadOnly))
        return invalid(QStringLiteral("署名ファイルがありません：") + sigPath);
    if (sigFile.size() > kMaxSignatureSize || sigFile.size() == 0)
        return invalid(QStringLiteral("署名が正しくありません：") + file);
    const QByteArray signature = sigFile.readAll();

    QFile data(file);
    if (!data.open(QIODevice::ReadOnly))
        return invalid(QStringLiteral("ファイルを読み込めません：") + file);

    MdCtx ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        return invalid(QStringLiteral("この公開鍵では署名を確認できません：") + publicKeyFile);
    QByteArray chunk(64 * 1024, '\0');
    while (true) {
        const qint64 n = data.read(chunk.data(), chunk.size());
        if (n < 0)
            return invalid(QStringLiteral("ファイルを読み込めません：") + file);
        if (n == 0)
            break;
        if (EVP_DigestVerifyUpdate(ctx.get(), chunk.constData(), size_t(n)) != 1)
            return invalid(QStringLiteral("署名を確認できません：") + file);
    }
    const int verdict = EVP_DigestVerifyFinal(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                                              size_t(signature.size()));
    if (verdict != 1)
        return invalid(QStringLiteral("署名が正しくありません：") + file);
    return {true, {}};
}

} // namespace platform

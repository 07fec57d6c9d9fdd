/*
 * Encrypts and decrypts short strings with AES-256-GCM under a 32-byte per-user key kept in a
 * file. key() loads that key lazily on the first protect or unprotect. When the file is absent,
 * createKey writes one and readKey runs again, so the key in use is always what the file holds.
 * protect lays out a random 12-byte nonce, a ciphertext as long as the UTF-8 input and a 16-byte
 * tag, then Base64-encodes them behind the prefix; unprotect checks and reverses that layout.
 * Every failure throws SecretError through failKey, and the key bytes are wiped when the store is
 * destroyed.
 */
#include "platform/SecretStore.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Worked size: protect("abc") gives 12 + 3 + 16 = 31 raw bytes, which is 44 Base64 characters, or
// 47 with "v1:" in front.
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
// Binds the ciphertext to this format version.
constexpr unsigned char kAad[] = {'b', 'r', 'i', 'x', 'o', '-', 'v', '1'};

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Clearing OpenSSL's error queue before throwing means errors from a failed OpenSSL call are not
// left behind for later calls.
[[noreturn]] void failKey(const QString &text)
{
    ERR_clear_error();
    throw SecretError(text.toStdString());
}

// Reads errno when called, so it must run before anything that can change errno; createKey saves
// and restores errno around its unlink for this reason.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Owns one descriptor and closes it when the scope ends, also when failKey throws. It cannot be
// copied, so only one owner closes it; a negative value means nothing is open.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// write may accept fewer bytes than asked, so the loop advances through the buffer. An EINTR is
// retried. Any other error, or a write of zero bytes, returns false.
bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Reads the key; false when there is no key file. A key file that others
// could read, or that is not ours, is refused rather than used.
bool readKey(const QString &path, QByteArray &key)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NOFOLLOW makes the open fail when the file's own name is a symbolic link. Only ENOENT
    // means there is no key; every other open error throws.
    Fd fd(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            return false;
        failKey(QStringLiteral("暗号化キーを読み込めません：") + path + " (" + systemError() + ")");
    }
    // fstat runs on the open descriptor, so the checks apply to the same file that is read next.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        failKey(QStringLiteral("暗号化キーを読み込めません：") + path);
    // The mask tests the group and other bits. For example, mode 0600 passes, while 0640 fails
    // because 0640 & 077 is 040.
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        failKey(QStringLiteral("暗号化キーのファイルが他のユーザーから読める状態のため使用しません：") + path);
    // The buffer has one spare byte, so a file that is too long is caught. A 40-byte file stops
    // the loop at got = 33, and a 20-byte file ends at EOF with got = 20; both differ from 32 and
    // throw.
    QByteArray bytes(kKeySize + 1, '\0');
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failKey(QStringLiteral("暗号化キーを読み込めません：") + path + " (" + systemError() + ")");
        if (n == 0)
            break;
        got += n;
    }
    if (got != kKeySize)
        failKey(QStringLiteral("暗号化キーが壊れています：") + path);
    // Drops the spare byte, so key_ holds exactly 32 bytes.
    bytes.truncate(kKeySize);
    key = bytes;
    return true;
}

// Creates the key file atomically: the key is written to a private temporary
// file and linked into place, so that a program starting at the same moment
// sees either no key or a whole one, and the loser of a race uses the
// winner's key.
void createKey(const QString &folder, const QString &path)
{
    if (!QDir().mkpath(folder))
        failKey(QStringLiteral("フォルダを作成できません：") + folder);
    unsigned char raw[kKeySize];
    if (RAND_bytes(raw, kKeySize) != 1)
        failKey(QStringLiteral("暗号化キーを作成できません（乱数を取得できません）"));
    // The process id in the temporary name keeps two starting programs apart. A leftover file with
    // the same name is removed first, because O_EXCL would otherwise refuse to create it.
    const QByteArray temp = QFile::encodeName(path + QStringLiteral(".%1.tmp").arg(::getpid()));
    ::unlink(temp.constData());
    {
        // Mode 0600, narrowed further only by the umask, lets the group and other bits pass the
        // check in readKey.
        Fd fd(::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (fd.get() < 0) {
            OPENSSL_cleanse(raw, sizeof raw);
            failKey(QStringLiteral("暗号化キーを作成できません：") + path + " (" + systemError() + ")");
        }
        // fsync runs before the link, so the key's bytes are written out before the final name
        // points at them.
        const bool ok = writeAll(fd.get(), reinterpret_cast<const char *>(raw), sizeof raw) && ::fsync(fd.get()) == 0;
        // The random bytes are wiped on both paths before any throw.
        OPENSSL_cleanse(raw, sizeof raw);
        if (!ok) {
            ::unlink(temp.constData());
            failKey(QStringLiteral("暗号化キーを作成できません：") + path + " (" + systemError() + ")");
        }
    }
    // EEXIST means another program linked its key first. That key is kept, this one is dropped
    // with the temporary file, and key() then reads the existing key. errno is saved because the
    // unlink that follows may overwrite it.
    const int linked = ::link(temp.constData(), QFile::encodeName(path).constData());
    const int linkErr = errno;
    ::unlink(temp.constData());
    if (linked != 0 && linkErr != EEXIST) {
        errno = linkErr;
        failKey(QStringLiteral("暗号化キーを作成できません：") + path + " (" + systemError() + ")");
    }
}

} // namespace

// cleanPath drops a trailing slash, so a folder of "/home/u/k/" gives the key path
// "/home/u/k/secret.key" with no double slash.
SecretStore::SecretStore(QString keyFolder) : folder_(QDir::cleanPath(keyFolder)) {}

SecretStore::~SecretStore()
{
    if (!key_.isEmpty())
        OPENSSL_cleanse(key_.data(), size_t(key_.size()));
}

QString SecretStore::keyPath() const
{
    return folder_ + "/" + kKeyFileName;
}

// An empty key_ means the key is not loaded yet; readKey assigns key_ only on success. After
// createKey the key is read again rather than taken from memory, so a program that loses the race
// uses the winner's key.
const QByteArray &SecretStore::key()
{
    if (key_.isEmpty()) {
        const QString path = keyPath();
        if (!readKey(path, key_)) {
            createKey(folder_, path);
            if (!readKey(path, key_))
                failKey(QStringLiteral("暗号化キーを作成できません：") + path);
        }
    }
    return key_;
}

QString SecretStore::protect(const QString &plain)
{
    const QByteArray &k = key();
    const QByteArray input = plain.toUtf8();
    // GCM output is as long as its input, so the buffer is sized exactly as nonce, ciphertext and
    // tag in order.
    QByteArray out(kNonceSize + input.size() + kTagSize, '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    auto *cipher = nonce + kNonceSize;
    if (RAND_bytes(nonce, kNonceSize) != 1)
        failKey(QStringLiteral("データを保護できません（乱数を取得できません）"));

    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0;
    int total = 0;
    // The cipher is set first, then the nonce length, then the key and nonce. The associated data
    // goes in with a null output pointer, so it is authenticated but not encrypted.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(k.constData()),
                                 nonce) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &len, kAad, int(sizeof kAad)) == 1;
    // With empty input the update is skipped and total stays 0. Final and the tag still run, so ""
    // becomes 28 raw bytes, which is 40 Base64 characters.
    if (ok && !input.isEmpty()) {
        ok = EVP_EncryptUpdate(ctx.get(), cipher, &len, reinterpret_cast<const unsigned char *>(input.constData()),
                               int(input.size())) == 1;
        total = len;
    }
    // The tag is written directly after the ciphertext, at offset nonce + input.size().
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), cipher + total, &len) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, cipher + input.size()) == 1;
    if (!ok)
        failKey(QStringLiteral("データを保護できません"));
    // Base64 output is plain ASCII, so the Latin-1 conversion is exact.
    return QLatin1String(kPrefix) + QString::fromLatin1(out.toBase64());
}

QString SecretStore::unprotect(const QString &stored)
{
    const QString damaged = QStringLiteral("保護されたデータが壊れているか、このユーザーのものではありません");
    if (!stored.startsWith(QLatin1String(kPrefix)))
        failKey(damaged);
    // Characters that are not Base64, including any that Latin-1 turns into '?', make the decoding
    // abort.
    const QByteArray text = stored.mid(int(std::strlen(kPrefix))).toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    // 28 bytes is the smallest valid input: a nonce and a tag around an empty ciphertext.
    if (!decoded || decoded.decoded.size() < kNonceSize + kTagSize)
        failKey(damaged);
    const QByteArray &raw = decoded.decoded;
    const QByteArray &k = key();
    const auto *nonce = reinterpret_cast<const unsigned char *>(raw.constData());
    const auto *cipher = nonce + kNonceSize;
    // For example, 31 raw bytes leave 31 − 12 − 16 = 3 ciphertext bytes, and the tag starts at the
    // last 16.
    const int cipherSize = int(raw.size()) - kNonceSize - kTagSize;
    QByteArray plain(cipherSize, '\0');

    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0;
    int total = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(k.constData()),
                                 nonce) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len, kAad, int(sizeof kAad)) == 1;
    if (ok && cipherSize > 0) {
        ok = EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(plain.data()), &len, cipher, cipherSize) ==
             1;
        total = len;
    }
    // The tag decides: nothing is returned unless it matches.
    ok = ok &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize,
                             const_cast<unsigned char *>(cipher + cipherSize)) == 1 &&
         EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(plain.data()) + total, &len) == 1;
    // Any plaintext that was decrypted before the tag check failed is wiped before the throw.
    if (!ok) {
        OPENSSL_cleanse(plain.data(), size_t(plain.size()));
        failKey(damaged);
    }
    // The QString is built first, then the byte buffer is wiped; only the returned string keeps
    // the text.
    const QString result = QString::fromUtf8(plain);
    OPENSSL_cleanse(plain.data(), size_t(plain.size()));
    return result;
}

} // namespace platform

/*
 * Finds or makes the secret key kept beside the database and turns passwords into their stored
 * form with it. accountKeyFor chooses between a fresh in-memory key, a new key file and reading
 * the existing file. zorEncrypt hashes a password with SHA-256, writes the digest as hex, and
 * passes that text to keyedFromUnsalted, which takes HMAC-SHA-256 of it under the key. Both paths
 * therefore give the same form for the same password.
 */
#include "maker/server/AccountKey.h"

#include "maker/server/HexText.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace maker {

namespace {

constexpr std::size_t kKeyBytes = 32;

// Key text must be exactly 64 lower-case hex characters, so upper case or a trailing CR from a CR
// LF file counts as damage.
bool isKeyText(const std::string &text)
{
    return text.size() == 2 * kKeyBytes && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

void writeNewKey(const std::string &path, const std::string &key)
{
    // O_EXCL makes creation fail if the file already exists, and 0600 leaves it to its owner only.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const std::string text = key + "\n";
    // fsync runs before the function returns so the key is on disk when it is handed back.
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || ::fsync(fd) != 0) {
        // errno is read before close and unlink can change it.
        const std::string reason = std::strerror(errno);
        // A half-written file is removed, so the next start does not find a damaged key.
        if (fd >= 0) {
            ::close(fd);
            ::unlink(path.c_str());
        }
        throw std::runtime_error("cannot write the account key " + path + ": " + reason);
    }
    ::close(fd);
}

} // namespace

std::string accountKeyFor(const std::string &databaseFile, bool databaseIsNew, bool databaseIsKeyed)
{
    // An in-memory database gets a new random key on each call, and nothing is written.
    if (databaseFile == ":memory:")
        return randomHex(kKeyBytes, "the account key");
    const std::string path = (std::filesystem::path(databaseFile).parent_path() / "account.key").string();
    if (!std::filesystem::exists(path)) {
        // A database that already holds keyed passwords cannot take a new key, since its stored
        // forms would no longer match.
        if (databaseIsKeyed && !databaseIsNew)
            throw std::runtime_error("the account key " + path +
                                     " is missing; the database's passwords cannot be checked without it. Restore "
                                     "the file, or remove the data folder to start afresh");
        const std::string key = randomHex(kKeyBytes, "the account key");
        writeNewKey(path, key);
        return key;
    }
    std::string text;
    // Only the first line is read, and getline drops the newline that writeNewKey adds.
    std::getline(std::ifstream(path), text);
    if (!isKeyText(text))
        throw std::runtime_error("the account key " + path + " is damaged");
    return text;
}

std::string keyedFromUnsalted(std::string_view key, std::string_view sha256Hex)
{
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The hex text itself, not the digest bytes, is the HMAC message.
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char *>(sha256Hex.data()), sha256Hex.size(), mac, &length))
        throw std::runtime_error("HMAC-SHA-256 failed");
    return hexText(std::string_view(reinterpret_cast<const char *>(mac), length));
}

std::string zorEncrypt(std::string_view key, std::string_view password)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(password.data(), password.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return keyedFromUnsalted(key, hexText(std::string_view(reinterpret_cast<const char *>(digest), length)));
}

} // namespace maker

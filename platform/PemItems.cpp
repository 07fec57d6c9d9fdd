/*
 * Reads a PEM file's certificates and revocation lists into an object holding one reference to
 * each, and keeps up to 16 parsed files by path, parsing one again only when its stamp changes.
 * Callers get shared pointers, so items outlive their eviction from the cache.
 */
#include "platform/PemItems.h"

#include "platform/FileStamp.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <map>
#include <mutex>

namespace platform {

PemItems::~PemItems()
{
    for (X509 *c : certs_)
        X509_free(c);
    for (X509_CRL *c : crls_)
        X509_CRL_free(c);
}

std::shared_ptr<const PemItems> PemItems::read(const std::string &path)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(path.c_str(), "r"), &BIO_free);
    if (!bio)
        return nullptr;
    STACK_OF(X509_INFO) *infos = PEM_X509_INFO_read_bio(bio.get(), nullptr, nullptr, nullptr);
    if (!infos)
        return nullptr;
    auto items = std::make_shared<PemItems>();
    for (int i = 0; i < sk_X509_INFO_num(infos); ++i) {
        X509_INFO *info = sk_X509_INFO_value(infos, i);
        // The up-reference gives items its own hold on each object, which the pop_free below would
        // otherwise release; the destructor drops it.
        if (info->x509 && X509_up_ref(info->x509) == 1)
            items->certs_.push_back(info->x509);
        if (info->crl && X509_CRL_up_ref(info->crl) == 1)
            items->crls_.push_back(info->crl);
    }
    sk_X509_INFO_pop_free(infos, X509_INFO_free);
    // A file that parses but holds neither kind of item counts as unreadable.
    if (items->certs_.empty() && items->crls_.empty())
        return nullptr;
    return items;
}

bool PemItems::addTo(X509_STORE *store) const
{
    // Stops at the first item the store refuses, leaving the earlier ones added.
    for (X509 *c : certs_)
        if (X509_STORE_add_cert(store, c) != 1)
            return false;
    return addCrlsTo(store);
}

bool PemItems::addCrlsTo(X509_STORE *store) const
{
    for (X509_CRL *c : crls_)
        if (X509_STORE_add_crl(store, c) != 1)
            return false;
    return true;
}

std::shared_ptr<const PemItems> pemItems(const std::string &path)
{
    struct Kept {
        FileStamp stamp;
        std::shared_ptr<const PemItems> items;
    };
    static std::mutex mutex;
    static std::map<std::string, Kept> kept;
    const FileStamp stamp = stampOf(path.c_str());
    if (!stamp.exists)
        return nullptr;
    {
        std::lock_guard lock(mutex);
        if (const auto it = kept.find(path); it != kept.end() && it->second.stamp == stamp)
            return it->second.items;
    }
    // The parse runs outside the lock, so two threads may parse the same file at once; the later
    // result replaces the earlier in the cache.
    auto items = PemItems::read(path);
    std::lock_guard lock(mutex);
    if (items) {
        // At 16 kept files the whole cache is emptied rather than one entry dropped.
        if (kept.size() >= 16)
            kept.clear();
        kept[path] = Kept{stamp, items};
    } else {
        kept.erase(path);
    }
    return items;
}

} // namespace platform

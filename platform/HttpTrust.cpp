#include "platform/HttpTrust.h"

#include "platform/FileStamp.h"

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace platform {

namespace {

// The certificates and revocation lists of a PEM file, as X509_STORE_load_file
// would add them.
class PemItems {
public:
    PemItems() = default;
    PemItems(const PemItems &) = delete;
    PemItems &operator=(const PemItems &) = delete;
    ~PemItems()
    {
        for (X509 *c : certs_)
            X509_free(c);
        for (X509_CRL *c : crls_)
            X509_CRL_free(c);
    }

    // Nothing when the file cannot be read or holds no item.
    static std::shared_ptr<const PemItems> read(const std::string &path)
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
            if (info->x509 && X509_up_ref(info->x509) == 1)
                items->certs_.push_back(info->x509);
            if (info->crl && X509_CRL_up_ref(info->crl) == 1)
                items->crls_.push_back(info->crl);
        }
        sk_X509_INFO_pop_free(infos, X509_INFO_free);
        if (items->certs_.empty() && items->crls_.empty())
            return nullptr;
        return items;
    }

    bool addTo(X509_STORE *store) const
    {
        for (X509 *c : certs_)
            if (X509_STORE_add_cert(store, c) != 1)
                return false;
        for (X509_CRL *c : crls_)
            if (X509_STORE_add_crl(store, c) != 1)
                return false;
        return true;
    }

private:
    std::vector<X509 *> certs_;
    std::vector<X509_CRL *> crls_;
};

using Items = std::shared_ptr<const PemItems>;

// A PEM file parsed once and again only when it changes.
Items pemItems(const std::string &path)
{
    struct Kept {
        FileStamp stamp;
        Items items;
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
    auto items = PemItems::read(path);
    std::lock_guard lock(mutex);
    if (items) {
        if (kept.size() >= 16)
            kept.clear();
        kept[path] = Kept{stamp, items};
    } else {
        kept.erase(path);
    }
    return items;
}

std::shared_ptr<X509_STORE> newStore(const Items &bundle, const Items &extra, const std::string &folder)
{
    std::shared_ptr<X509_STORE> store(X509_STORE_new(), &X509_STORE_free);
    if (!store)
        return nullptr;
    // What curl sets on a store of its own.
    X509_STORE_set_flags(store.get(), X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN);
    for (const Items &items : {bundle, extra})
        if (items && !items->addTo(store.get()))
            return nullptr;
    if (!folder.empty() && X509_STORE_load_path(store.get(), folder.c_str()) != 1)
        return nullptr;
    return store;
}

} // namespace

std::shared_ptr<X509_STORE> trustStore(const TrustedFiles &files, std::string &unreadable)
{
    Items parsed[2];
    const std::string *paths[2] = {&files.bundle, &files.extraCa};
    for (int i = 0; i < 2; ++i) {
        if (paths[i]->empty())
            continue;
        parsed[i] = pemItems(*paths[i]);
        if (!parsed[i]) {
            unreadable = *paths[i];
            return nullptr;
        }
    }
    // Kept with the parsed files it was made of: while they stand, so does it.
    using Key = std::tuple<Items, Items, std::string>;
    static std::mutex mutex;
    static std::map<Key, std::shared_ptr<X509_STORE>> kept;
    const Key key{parsed[0], parsed[1], files.folder};
    {
        std::lock_guard lock(mutex);
        if (const auto it = kept.find(key); it != kept.end())
            return it->second;
    }
    auto store = newStore(parsed[0], parsed[1], files.folder);
    if (!store) {
        unreadable = files.folder.empty() ? files.bundle : files.folder;
        return nullptr;
    }
    std::lock_guard lock(mutex);
    if (kept.size() >= 16)
        kept.clear();
    return kept.emplace(key, store).first->second;
}

} // namespace platform

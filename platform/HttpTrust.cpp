/*
 * Builds the OpenSSL certificate stores that https transfers trust, from a PEM bundle, an extra CA
 * file and a certificate folder. trustStore parses each named file through pemItems, then looks up
 * the parsed objects and the folder in a process-wide map guarded by a mutex. It builds a new
 * store with newStore only on a miss. The key holds the parsed objects themselves, so a file
 * parsed anew gives a new key and a new store.
 */
#include "platform/HttpTrust.h"

#include "platform/PemItems.h"

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <map>
#include <mutex>
#include <tuple>

namespace platform {

namespace {

using Items = std::shared_ptr<const PemItems>;

std::shared_ptr<X509_STORE> newStore(const Items &bundle, const Items &extra, const std::string &folder)
{
    std::shared_ptr<X509_STORE> store(X509_STORE_new(), &X509_STORE_free);
    if (!store)
        return nullptr;
    // What curl sets on a store of its own.
    X509_STORE_set_flags(store.get(), X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN);
    // The bundle goes in first, then the extra file; an empty path left its Items null, so it is
    // skipped.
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
    // The store is built outside the lock, so two threads that miss at once may both build one;
    // emplace then returns whichever entry was inserted first.
    auto store = newStore(parsed[0], parsed[1], files.folder);
    if (!store) {
        unreadable = files.folder.empty() ? files.bundle : files.folder;
        return nullptr;
    }
    std::lock_guard lock(mutex);
    // At 16 combinations the whole map is dropped rather than one entry; stores already handed out
    // live on through their shared_ptr.
    if (kept.size() >= 16)
        kept.clear();
    return kept.emplace(key, store).first->second;
}

} // namespace platform

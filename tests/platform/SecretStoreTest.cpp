/*
 * Checks SecretStore's protect/unprotect round trip, its "v1:" text form, and how it handles its
 * key file on disk. Each test gets a fresh folder, so one store's key never reaches another test.
 * Several tests build a second store on the same folder to show that the key is read back from the
 * file, not kept in memory only. Every refusal is expected as SecretError, never as a wrong plain
 * text.
 */
#include "platform/SecretStore.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::SecretError;
using platform::SecretStore;

namespace {

// Gives the permission bits of path, or 0xFFFF when stat fails. 0xFFFF lies above every value the
// 07777 mask can give, so a missing file can never match an expected mode such as 0600.
unsigned modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(path.toLocal8Bit().constData(), &st) != 0)
        return 0xFFFF;
    return st.st_mode & 07777;
}

} // namespace

TEST(SecretStore, RoundTripWithAFreshNoncePerCall)
{
    SecretStore store(testsupport::freshFolder("user") + "/NOVARI CORP/BrixoW");
    // The empty text, and non-ASCII text with separators and a backslash, must survive the round
    // trip as well.
    for (const QString &plain : {QString(), QStringLiteral("p@ss word"), QStringLiteral("パスワード；,=\\")}) {
        const QString stored = store.protect(plain);
        EXPECT_TRUE(stored.startsWith("v1:"));
        // An empty plain text is contained in every string, so this check only means something for
        // non-empty texts.
        if (!plain.isEmpty()) {
            EXPECT_FALSE(stored.contains(plain));
        }
        EXPECT_EQ(store.unprotect(stored), plain);
        // A second protect of the same text must give another stored form, so equal passwords
        // cannot be spotted by equal stored texts.
        EXPECT_NE(store.protect(plain), stored);
    }
}

TEST(SecretStore, KeyFileIsPrivateAndSharedByLaterInstances)
{
    const QString folder = testsupport::freshFolder("user") + "/NOVARI CORP/BrixoW";
    QString stored;
    {
        SecretStore brixo(folder);
        stored = brixo.protect("secret");
        // 0600 is read and write for the owner only.
        EXPECT_EQ(modeOf(brixo.keyPath()), 0600u);
        EXPECT_EQ(QFile(brixo.keyPath()).size(), 32);
    }
    // A new store on the same folder, sharing nothing in memory, must still read what the first
    // one wrote.
    SecretStore kapa1man(folder);
    EXPECT_EQ(kapa1man.unprotect(stored), "secret");
}

TEST(SecretStore, AnotherUsersTextIsRefused)
{
    SecretStore alice(testsupport::freshFolder("alice"));
    SecretStore bob(testsupport::freshFolder("bob"));
    const QString fromAlice = alice.protect("alice's password");
    // Bob protects something too, so both stores have been used before their key files are
    // compared.
    bob.protect("x");
    EXPECT_NE(testsupport::readFile(alice.keyPath()), testsupport::readFile(bob.keyPath()));
    EXPECT_THROW(bob.unprotect(fromAlice), SecretError);
}

TEST(SecretStore, DamagedTextIsRefusedNeverDecodedToGarbage)
{
    SecretStore store(testsupport::freshFolder("user"));
    const QString good = store.protect("proxy password");
    // mid(3) drops the "v1:" prefix to reach the raw decoded bytes.
    const QByteArray raw = QByteArray::fromBase64(good.mid(3).toLatin1());

    QStringList damaged{QString(),
                        "v1:",
                        "v2:" + good.mid(3),
                        good.mid(3),
                        good.left(good.size() - 4),
                        "v1:not*base64",
                        "v1:" + QString(raw.left(27).toBase64())};
    // One flipped bit in the nonce, the ciphertext and the tag.
    for (const qsizetype at : {qsizetype(0), qsizetype(14), raw.size() - 1}) {
        QByteArray bad = raw;
        // XOR with 0x01 flips the lowest bit of one byte.
        bad[at] = char(bad[at] ^ 0x01);
        damaged << "v1:" + QString::fromLatin1(bad.toBase64());
    }
    for (const QString &text : damaged)
        EXPECT_THROW(store.unprotect(text), SecretError) << text.toStdString();
    EXPECT_EQ(store.unprotect(good), "proxy password");
}

TEST(SecretStore, KeyFileOthersCanReadIsNotUsed)
{
    const QString folder = testsupport::freshFolder("user");
    SecretStore first(folder);
    first.protect("x");
    // Adds read for others, giving 0604, so the second store finds a key file that is not private.
    ASSERT_TRUE(QFile::setPermissions(first.keyPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    SecretStore second(folder);
    EXPECT_THROW(second.protect("x"), SecretError);
}

TEST(SecretStore, ShortKeyFileIsReportedAsDamaged)
{
    const QString folder = testsupport::freshFolder("user");
    testsupport::writeFile(folder + "/secret.key", "short");
    // Owner-only permissions make sure the refusal comes from the five-byte length and not from
    // the file being readable by others; the second test shows a good key file holds 32 bytes.
    QFile::setPermissions(folder + "/secret.key", QFile::ReadOwner | QFile::WriteOwner);
    SecretStore store(folder);
    EXPECT_THROW(store.protect("x"), SecretError);
}

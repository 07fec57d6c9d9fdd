/*
 * Keeps registry-style keys and typed values in one INI file per store. resolve turns a key path,
 * absolute or relative to the open key, into a section name. The open key's path, open_ and
 * readOnly_ are the state that every value read and write goes through. Values are stored behind a
 * type tag, and reads throw RegistryError when the tag differs. All value writes pass through
 * writeValue, which checks the open mode and the name and makes the user folder when needed.
 */
#include "platform/Registry.h"

#include "BuildConfig.h"
#include "platform/AnsiQt.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QSet>
#include <cctype>

namespace platform {
namespace {

const QString kStoreFile = QStringLiteral("Registry.ini");
const QString kSz = QStringLiteral("sz:");
const QString kDword = QStringLiteral("dword:");
const QString kHex = QStringLiteral("hex:");

// Every error leaves as RegistryError carrying the message's text.
[[noreturn]] void fail(const QString &message)
{
    throw RegistryError(message.toStdString());
}

bool hasLineBreak(const QString &s)
{
    // NUL counts as well: any of the three would cut or split the INI line.
    return s.contains(u'\r') || s.contains(u'\n') || s.contains(QChar(u'\0'));
}

bool blankAtEnds(const QString &s)
{
    // Any character up to a space, control characters included, at either end.
    return !s.isEmpty() && (s.front().unicode() <= 0x20 || s.back().unicode() <= 0x20);
}

// A value name the INI line keeps exactly.
void checkValueName(const QString &name)
{
    // "=" would end the name early, and a leading "[" or ";" would read as a section or comment
    // line; the name also needs a CP932 form.
    if (hasLineBreak(name) || blankAtEnds(name) || name.contains(u'=') || name.startsWith(u'[') ||
        name.startsWith(u';') || !ansi::canEncode(name.toStdString()))
        fail(QStringLiteral("Invalid value name '%1'").arg(name));
}

// Case-insensitive prefix followed by a backslash: "Software\A" is a child of "software", but
// "SoftwareX" is not. Under the root, every named section is a child.
bool isChildOf(const QString &section, const QString &parent)
{
    if (parent.isEmpty())
        return !section.isEmpty();
    return section.size() > parent.size() && section.startsWith(parent, Qt::CaseInsensitive) &&
           section[parent.size()] == u'\\';
}

} // namespace

struct Registry::Value {
    bool exists = false;
    QString stored;
};

QString Registry::storeFolder(Root root)
{
    if (root == Root::LocalMachine)
        return QString::fromUtf8(buildconfig::kMachineStoreDir);
    // XDG_CONFIG_HOME is used only when it is absolute; otherwise the home folder's .config is
    // used.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/NOVARI CORP");
}

Registry::Registry(Root root) : Registry(storeFolder(root))
{
    // The machine folder belongs to the installation; never made here.
    createFolder_ = root != Root::LocalMachine;
}

// The store's file is opened write-through; an IniFileError from opening is thrown again as
// RegistryError.
Registry::Registry(const QString &storeFolder) : folder_(storeFolder)
{
    try {
        ini_ = std::make_unique<IniFile>(folder_ + u'/' + kStoreFile, IniFile::Mode::WriteThrough);
    } catch (const IniFileError &e) {
        throw RegistryError(e.what());
    }
}

Registry::~Registry() = default;

QString Registry::fileName() const
{
    return ini_->fileName();
}

// The full path of a key: "\" starts at the root, anything else below the
// open key. False for an empty component ("a\\b") or a control character.
bool Registry::resolve(const QString &key, QString &full) const
{
    // With "Software\A" open, "B" gives "Software\A\B", "\X" gives "X", "" gives "Software\A", and
    // a trailing "\" is dropped. With no key open, a relative path is read from the root. An empty
    // result is the root itself.
    QString path = key;
    if (path.startsWith(u'\\'))
        path.remove(0, 1);
    else if (open_ && !current_.isEmpty() && !path.isEmpty())
        path = current_ + u'\\' + path;
    else if (open_ && path.isEmpty())
        path = current_;
    if (path.endsWith(u'\\'))
        path.chop(1);
    if (path.isEmpty()) {
        full.clear();
        return true;
    }
    for (const QChar c : path)
        if (c.unicode() < 0x20)
            return false;
    // An empty component means a doubled backslash, or a second leading one such as "\\a".
    if (path.split(u'\\').contains(QString()))
        return false;
    full = path;
    return true;
}

bool Registry::keyExists(const QString &key) const
{
    QString full;
    if (!resolve(key, full))
        return false;
    // The root always exists.
    if (full.isEmpty())
        return true;
    // A key that has only subkey sections and none of its own still exists.
    for (const QString &s : ini_->readSections())
        if (s.compare(full, Qt::CaseInsensitive) == 0 || isChildOf(s, full))
            return true;
    return false;
}

bool Registry::openKey(const QString &key, bool canCreate)
{
    QString full;
    if (!resolve(key, full))
        return false;
    // Checked as an absolute path, so the already resolved path is not joined to the open key a
    // second time.
    if (!keyExists(QStringLiteral("\\") + full)) {
        // A new key's name must come back from the file unchanged: no blank at either end, and a
        // CP932 form.
        if (!canCreate || blankAtEnds(full) || !ansi::canEncode(full.toStdString()))
            return false;
        try {
            // Only the user store's folder is made; the machine folder must already be there.
            if (createFolder_)
                QDir().mkpath(folder_);
            ini_->addSection(full);
        } catch (const IniFileError &) {
            return false;
        }
    }
    // Opening with this call always clears read-only mode.
    current_ = full;
    open_ = true;
    readOnly_ = false;
    return true;
}

bool Registry::openKeyReadOnly(const QString &key)
{
    QString full;
    if (!resolve(key, full) || !keyExists(QStringLiteral("\\") + full))
        return false;
    current_ = full;
    open_ = true;
    readOnly_ = true;
    return true;
}

void Registry::closeKey()
{
    current_.clear();
    open_ = false;
    readOnly_ = false;
}

QString Registry::currentPath() const
{
    return current_;
}

bool Registry::valueExists(const QString &name) const
{
    return open_ && ini_->valueExists(current_, name);
}

Registry::Value Registry::readValue(const QString &name) const
{
    Value v;
    if (open_ && ini_->valueExists(current_, name)) {
        v.exists = true;
        v.stored = ini_->readString(current_, name, QString());
    }
    return v;
}

QString Registry::readString(const QString &name) const
{
    const Value v = readValue(name);
    if (!v.exists)
        return QString();
    // A missing value gave "" above; a value of another type throws.
    if (!v.stored.startsWith(kSz))
        fail(QStringLiteral("Invalid data type for '%1'").arg(name));
    return v.stored.mid(kSz.size());
}

int Registry::readInteger(const QString &name) const
{
    const Value v = readValue(name);
    if (!v.exists)
        fail(QStringLiteral("Failed to get data for '%1'").arg(name));
    if (!v.stored.startsWith(kDword))
        fail(QStringLiteral("Invalid data type for '%1'").arg(name));
    // Signed or unsigned 32-bit decimal.
    bool ok = false;
    // The range accepts both the signed and the unsigned reading of 32 bits: "dword:4294967295"
    // passes and comes back as -1 after the casts, while 4294967296 fails.
    const qlonglong n = QStringView(v.stored).mid(kDword.size()).toLongLong(&ok, 10);
    if (!ok || n < -2147483648LL || n > 4294967295LL)
        fail(QStringLiteral("Failed to get data for '%1'").arg(name));
    return static_cast<qint32>(static_cast<quint32>(n));
}

bool Registry::readBool(const QString &name) const
{
    return readInteger(name) != 0;
}

QByteArray Registry::readBinaryData(const QString &name) const
{
    const Value v = readValue(name);
    if (!v.exists)
        fail(QStringLiteral("Failed to get data for '%1'").arg(name));
    if (!v.stored.startsWith(kHex))
        fail(QStringLiteral("Invalid data type for '%1'").arg(name));
    const QByteArray digits = v.stored.mid(kHex.size()).toLatin1();
    const QByteArray bytes = QByteArray::fromHex(digits);
    // fromHex skips what is no digit; only whole pairs of digits are data.
    for (const char c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            fail(QStringLiteral("Failed to get data for '%1'").arg(name));
    // An odd digit count such as "0A1" leaves half a byte, so it fails.
    if (digits.size() % 2 != 0)
        fail(QStringLiteral("Failed to get data for '%1'").arg(name));
    return bytes;
}

void Registry::writeValue(const QString &name, const QString &stored)
{
    // Open mode is checked before the name, and the folder is made just before the write.
    if (!open_ || readOnly_)
        fail(QStringLiteral("Failed to set data for '%1'").arg(name));
    checkValueName(name);
    try {
        if (createFolder_)
            QDir().mkpath(folder_);
        ini_->writeString(current_, name, stored);
    } catch (const IniFileError &e) {
        fail(QStringLiteral("Failed to set data for '%1': %2").arg(name, QString::fromStdString(e.what())));
    }
}

void Registry::writeString(const QString &name, const QString &value)
{
    // The "sz:" prefix keeps a leading blank away from the start of the line, so only a trailing
    // one is refused.
    if (hasLineBreak(value) || (!value.isEmpty() && value.back().unicode() <= 0x20) ||
        !ansi::canEncode(value.toStdString()))
        fail(QStringLiteral("Failed to set data for '%1': the text cannot be stored").arg(name));
    writeValue(name, kSz + value);
}

void Registry::writeInteger(const QString &name, int value)
{
    // Stored as signed decimal, always within the range readInteger accepts.
    writeValue(name, kDword + QString::number(value));
}

void Registry::writeBool(const QString &name, bool value)
{
    writeInteger(name, value ? 1 : 0);
}

void Registry::writeBinaryData(const QString &name, const QByteArray &data)
{
    // Two upper-case hex digits per byte: the bytes 0x0a and 0xff are stored as "hex:0AFF".
    writeValue(name, kHex + QString::fromLatin1(data.toHex().toUpper()));
}

bool Registry::deleteValue(const QString &name)
{
    // With no key open, a read-only key or no such value, the result is false rather than an
    // error, unlike writes.
    if (!open_ || readOnly_ || !ini_->valueExists(current_, name))
        return false;
    try {
        // A name written twice by hand has two lines; all of them go.
        while (ini_->valueExists(current_, name))
            ini_->deleteKey(current_, name);
    } catch (const IniFileError &) {
        return false;
    }
    return true;
}

bool Registry::deleteKey(const QString &key)
{
    QString full;
    // The root cannot be deleted. No open key is needed, but a key opened read-only blocks
    // deletion.
    if (!resolve(key, full) || full.isEmpty() || readOnly_)
        return false;
    bool deleted = false;
    try {
        // Each pass rescans the sections and erases the last match, until none is left, so the
        // key's section and each subkey's go; deleted stays false when nothing matched.
        for (;;) {
            QString victim;
            for (const QString &s : ini_->readSections())
                if (s.compare(full, Qt::CaseInsensitive) == 0 || isChildOf(s, full))
                    victim = s;
            if (victim.isNull())
                break;
            ini_->eraseSection(victim);
            deleted = true;
        }
    } catch (const IniFileError &) {
        return false;
    }
    return deleted;
}

QStringList Registry::getValueNames() const
{
    QStringList names;
    if (!open_)
        return names;
    QSet<QString> seen;
    for (const QString &line : ini_->readSectionValues(current_)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString name = line.left(eq);
        // Names that differ only in letter case are listed once, spelt as in their first line.
        if (!seen.contains(name.toCaseFolded())) {
            seen.insert(name.toCaseFolded());
            names += name;
        }
    }
    return names;
}

QStringList Registry::getKeyNames() const
{
    QStringList names;
    if (!open_)
        return names;
    QSet<QString> seen;
    for (const QString &s : ini_->readSections()) {
        if (!isChildOf(s, current_))
            continue;
        // The part after the open key and its separator, up to the next backslash: with "Software"
        // open, "Software\A\B" and "Software\a" together give "A" once.
        const QString child = s.mid(current_.isEmpty() ? 0 : current_.size() + 1).section(u'\\', 0, 0);
        if (!child.isEmpty() && !seen.contains(child.toCaseFolded())) {
            seen.insert(child.toCaseFolded());
            names += child;
        }
    }
    return names;
}

} // namespace platform

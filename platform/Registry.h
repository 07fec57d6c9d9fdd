#pragma once
// The store in place of the Windows registry, used as the program uses
// Delphi's TRegistry: open a key, read and write its values.
//
// Each root is one INI file (see IniFile), saved at every write:
//  - current user: $XDG_CONFIG_HOME/NOVARI CORP/Registry.ini (~/.config when
//    XDG_CONFIG_HOME is unset, empty or relative);
//  - local machine: Registry.ini in the folder fixed when the program was
//    built (buildconfig::kMachineStoreDir); no environment variable moves it.
// One section per key, named by the key's full path below the root
// ("[Software\NOVARI CORP\BrixoW]"); a key exists when its section or a
// subkey's section does. Values: "Name=sz:<text>", "Name=dword:<decimal>",
// "Name=hex:<hex bytes>". Key and value names ignore letter case.
//
// Key paths: "\" separates keys; a path starting with "\" starts at the root,
// any other one below the open key. Reads see what another program wrote to
// the file since (the file is read again when it changed).
//
// Errors are RegistryError, as TRegistry raises ERegistryException:
//  - reading an integer, Boolean or binary value that is missing, or any
//    value as another type than it has; readString of a missing value gives
//    "" as TRegistry's does;
//  - writing with no key open, with a key opened read-only, or when the
//    store's file cannot be written (a machine store kept writable by root);
//  - names and texts the file cannot hold exactly (line breaks, a trailing
//    blank, a character without a CP932 form, "=" in a value name).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

namespace platform {

class IniFile;

class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Registry {
public:
    enum class Root { CurrentUser, LocalMachine };

    explicit Registry(Root root = Root::CurrentUser);
    // A store in the given folder (tests).
    explicit Registry(const QString &storeFolder);
    ~Registry();
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    // Folder of a root's store.
    static QString storeFolder(Root root);
    QString fileName() const;

    // Opens a key for reading and writing; with canCreate a missing key is
    // created (false when it cannot be). False for a missing key otherwise.
    bool openKey(const QString &key, bool canCreate);
    // Opens an existing key for reading only; writes then fail.
    bool openKeyReadOnly(const QString &key);
    void closeKey();
    // Full path of the open key ("" for the root or when none is open).
    QString currentPath() const;

    bool keyExists(const QString &key) const;
    bool valueExists(const QString &name) const;

    QString readString(const QString &name) const;
    int readInteger(const QString &name) const;
    bool readBool(const QString &name) const; // readInteger() <> 0
    QByteArray readBinaryData(const QString &name) const;

    void writeString(const QString &name, const QString &value);
    void writeInteger(const QString &name, int value);
    void writeBool(const QString &name, bool value); // dword 1 or 0
    void writeBinaryData(const QString &name, const QByteArray &data);

    // False when there was nothing to delete or the store could not be written.
    bool deleteValue(const QString &name);
    // Deletes the key with all its subkeys.
    bool deleteKey(const QString &key);

    // Names of the open key's values, and of its direct subkeys, in file order.
    QStringList getValueNames() const;
    QStringList getKeyNames() const;

private:
    struct Value;
    Value readValue(const QString &name) const;
    void writeValue(const QString &name, const QString &stored);
    bool resolve(const QString &key, QString &full) const;

    QString folder_;
    bool createFolder_ = true;
    std::unique_ptr<IniFile> ini_;
    QString current_;
    bool open_ = false;
    bool readOnly_ = false;
};

} // namespace platform

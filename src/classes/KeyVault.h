#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QString>

// Holds the 32-byte key that protects the stored API secret. The default vault keeps it in a
// file of its own in the private storage directory; a platform keyring can take its place
// through setCurrent().
class KeyVault
{
public:
    static constexpr qsizetype keySize = 32;

    virtual ~KeyVault() = default;

    // The stored key; none when there is none or it cannot be read whole.
    virtual std::optional<QByteArray> readKey() = 0;
    // The stored key, made and stored first when there is none usable; none when it cannot be
    // stored (a key that could not be kept would lock the secret away for good).
    virtual std::optional<QByteArray> readOrCreateKey() = 0;
    // Forgets the key; true when no key is left afterwards.
    virtual bool deleteKey() = 0;

    // The vault in use: the file vault unless replaced. nullptr restores the file vault.
    static KeyVault &current();
    static void setCurrent(std::unique_ptr<KeyVault> vault);
    // Leaves the choice of vault to the first use of current(): the chooser runs then, once,
    // and its nullptr means the file vault. setCurrent() overrides a choice still waiting.
    static void chooseOnFirstUse(std::function<std::unique_ptr<KeyVault>()> chooser);
    // Deletes the key of the vault in use (the reset calls this with the credentials).
    static bool removeKey() { return current().deleteKey(); }
};

// The key in the file "store.key" (mode 0600) beside the database, written atomically.
class FileKeyVault : public KeyVault
{
public:
    static inline const QString defaultFileName = QStringLiteral("store.key");

    explicit FileKeyVault(QString fileName = defaultFileName) : m_fileName(std::move(fileName)) {}

    std::optional<QByteArray> readKey() override;
    std::optional<QByteArray> readOrCreateKey() override;
    bool deleteKey() override;

private:
    QString m_fileName;
};

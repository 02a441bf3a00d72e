#pragma once

#include "KeyVault.h"

#include <QString>

// The vault key held by the desktop's Secret Service (a keyring daemon on the session bus),
// one item per storage directory. A key left in the key file by an earlier run moves into the
// keyring on first use, and the file goes once the keyring holds it.
class SecretServiceVault : public KeyVault
{
public:
    // The storage directory the key belongs to (it tells two installations apart).
    explicit SecretServiceVault(QString storageDirectory);

    std::optional<QByteArray> readKey() override;
    std::optional<QByteArray> readOrCreateKey() override;
    bool deleteKey() override;

    // True when a Secret Service runs in this session with an unlocked default keyring. It
    // neither starts a service nor waits for a person: a missing bus, a service that is not
    // running and a locked keyring all say no.
    static bool available();

    // Puts the Secret Service vault in place for the current storage directory when the session
    // offers one; otherwise keeps the owner-only key file and says so once.
    static void useWhenAvailable();
    // The same choice, made when a key is first needed: asking the session bus and the keyring
    // is a blocking exchange, and a new device needs no key before its first screen.
    static void useWhenAvailableOnFirstUse();

private:
    enum class Lookup
    {
        Found,
        Missing,
        Failed
    };
    Lookup lookup(QByteArray *key) const;
    bool store(const QByteArray &key) const;
    std::optional<QByteArray> adoptFileKey();

    QString m_storageDirectory;
};

/*
 * Encrypts a text for storage and decrypts it again, using libsodium's secretbox and a key from
 * KeyVault. Sealing puts out a prefix followed by the Base64 of a random nonce and the encrypted
 * box; opening takes the same layout apart, so a change to one side needs the other. The prefix
 * decides the path when opening: a text without it is handed back unchanged. On failure both
 * directions give nothing.
 */
#include "SecretProtection.h"

#include "KeyVault.h"
#include "Logging.h"
#include "SodiumInit.h"

#include <QByteArray>

namespace SecretProtection {

namespace {

// Wipes key material when it goes out of scope.
struct KeyHolder
{
    QByteArray key;
    ~KeyHolder()
    {
        if (!key.isEmpty())
            sodium_memzero(key.data(), size_t(key.size()));
    }
};

const auto nonceSize = qsizetype(crypto_secretbox_NONCEBYTES);
const auto macSize = qsizetype(crypto_secretbox_MACBYTES);

} // namespace

bool isSealed(const QString &stored)
{
    return stored.startsWith(sealedPrefix);
}

std::optional<QString> seal(const QString &secret)
{
    if (!sodiumReady())
        return std::nullopt;
    KeyHolder holder;
    if (auto key = KeyVault::current().readOrCreateKey())
        holder.key = *key;
    if (holder.key.size() != crypto_secretbox_KEYBYTES)
        return std::nullopt;

    QByteArray plain = secret.toUtf8();
    // Nonce, MAC and text lie one after the other: a secret of 10 UTF-8 bytes takes 24 + 16 + 10 =
    // 50 bytes, or 68 Base64 characters after the prefix.
    QByteArray sealed(nonceSize + macSize + plain.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, size_t(nonceSize));
    crypto_secretbox_easy(nonce + nonceSize,
                          reinterpret_cast<const unsigned char *>(plain.constData()),
                          quint64(plain.size()), nonce,
                          reinterpret_cast<const unsigned char *>(holder.key.constData()));
    sodium_memzero(plain.data(), size_t(plain.size()));
    return sealedPrefix + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> open(const QString &stored)
{
    if (!isSealed(stored))
        return stored;
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(sealedPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // An empty secret seals to 40 bytes, so exactly that length is accepted; anything shorter
    // would give `plain` a negative size below.
    if (!decoded || decoded.decoded.size() < nonceSize + macSize) {
        qCWarning(lcStore) << "the stored secret is damaged";
        return std::nullopt;
    }
    if (!sodiumReady())
        return std::nullopt;
    KeyHolder holder;
    // Unlike seal, this does not ask for a key to be created: a new key could not open a box
    // sealed with an earlier one.
    if (auto key = KeyVault::current().readKey())
        holder.key = *key;
    if (holder.key.size() != crypto_secretbox_KEYBYTES) {
        qCWarning(lcStore) << "the key that protects the stored secret is missing";
        return std::nullopt;
    }
    const QByteArray &box = decoded.decoded;
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    QByteArray plain(box.size() - nonceSize - macSize, Qt::Uninitialized);
    const int rc =
        crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                                   nonce + nonceSize, quint64(box.size() - nonceSize), nonce,
                                   reinterpret_cast<const unsigned char *>(holder.key.constData()));
    if (rc != 0) {
        qCWarning(lcStore) << "the stored secret cannot be decrypted";
        return std::nullopt;
    }
    QString secret = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), size_t(plain.size()));
    return secret;
}

} // namespace SecretProtection

#pragma once

#include <optional>
#include <QString>

// The API secret at rest: sealed with libsodium's secretbox under the key vault's key, stored as
// "sb1:" followed by base64 of nonce and ciphertext. Earlier installations stored the secret in
// plain text; such a value is read back as it is.
namespace SecretProtection {

inline const QString sealedPrefix = QStringLiteral("sb1:");

// The column value for a secret; none when it cannot be protected (no usable key).
std::optional<QString> seal(const QString &secret);
// The secret held by a column value; none when a sealed value cannot be opened (lost key,
// damaged text). A value without the prefix is a plain secret and comes back unchanged.
std::optional<QString> open(const QString &stored);
bool isSealed(const QString &stored);

} // namespace SecretProtection

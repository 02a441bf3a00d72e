// glib names a struct member "signals", which Qt defines as a keyword: include it first.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include "SecretServiceVault.h"

#include "Logging.h"
#include "SodiumInit.h"
#include "StorageDirectory.h"

#include <memory>

namespace {

// The schema is built once and lives until the process ends, so libsecret can keep using the
// pointer. Its name and the "storage" attribute are what a stored item is found by: change either
// one and keys already in the keyring read as missing.
const SecretSchema *vaultSchema()
{
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "org.pollen.VaultKey";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"storage", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

// Owns the GError that a glib call fills through &holder.error. Glib wants that pointer null on
// entry, so a holder may serve a second call only when the first one left no error.
struct ErrorHolder
{
    GError *error = nullptr;
    ~ErrorHolder()
    {
        if (error)
            g_error_free(error);
    }
    QString message() const
    {
        return error ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
    }
};

template <typename T> struct Unref
{
    void operator()(T *object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, Unref<T>>;

const char *const itemLabel = "Pollen survey store key";

} // namespace

SecretServiceVault::SecretServiceVault(QString storageDirectory)
    : m_storageDirectory(std::move(storageDirectory))
{
}

SecretServiceVault::Lookup SecretServiceVault::lookup(QByteArray *key) const
{
    ErrorHolder holder;
    const QByteArray storage = m_storageDirectory.toUtf8();
    // A null result means either no item or a failed call, and only the error tells them apart, so
    // it is tested first. The attribute list is variadic and must end in nullptr.
    gchar *text = secret_password_lookup_sync(vaultSchema(), nullptr, &holder.error, "storage",
                                              storage.constData(), nullptr);
    if (holder.error) {
        qCWarning(lcStore).noquote() << "the keyring cannot be read:" << holder.message();
        return Lookup::Failed;
    }
    if (!text)
        return Lookup::Missing;
    // Decoding is strict: a stray character makes it fail instead of being skipped, so altered
    // text cannot pass as a key.
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray(text), QByteArray::AbortOnBase64DecodingErrors);
    secret_password_free(text);
    // A damaged item counts as Missing, not Failed, which lets readOrCreateKey() write a
    // replacement over it. The caller's key is assigned only on the Found path.
    if (!decoded || decoded.decoded.size() != keySize) {
        qCWarning(lcStore) << "the keyring holds a damaged store key";
        return Lookup::Missing;
    }
    *key = decoded.decoded;
    return Lookup::Found;
}

bool SecretServiceVault::store(const QByteArray &key) const
{
    ErrorHolder holder;
    const QByteArray storage = m_storageDirectory.toUtf8();
    // The keyring call takes a zero-terminated string and raw key bytes may contain a zero, hence
    // base64. Storing under the same attributes updates the existing item, so a directory does not
    // gather several keys.
    QByteArray text = key.toBase64();
    const gboolean stored = secret_password_store_sync(
        vaultSchema(), SECRET_COLLECTION_DEFAULT, itemLabel, text.constData(), nullptr,
        &holder.error, "storage", storage.constData(), nullptr);
    // Wiped before the result is looked at, so the encoded copy is cleared on both paths.
    sodium_memzero(text.data(), size_t(text.size()));
    if (!stored) {
        qCWarning(lcStore).noquote()
            << "the keyring cannot keep the store key:" << holder.message();
        return false;
    }
    return true;
}

// A key an earlier run kept in the file: into the keyring with it, then the file goes.
std::optional<QByteArray> SecretServiceVault::adoptFileKey()
{
    FileKeyVault file;
    std::optional<QByteArray> key = file.readKey();
    if (!key)
        return std::nullopt;
    // The file is deleted only after the keyring has taken the key; the other order could lose the
    // sole copy. If store() fails, the key is still returned and the file stays, so a later call
    // tries the move again.
    if (store(*key) && !file.deleteKey())
        qCWarning(lcStore) << "the old store key file could not be removed";
    return key;
}

std::optional<QByteArray> SecretServiceVault::readKey()
{
    QByteArray key;
    switch (lookup(&key)) {
    case Lookup::Found:
        return key;
    case Lookup::Missing:
        return adoptFileKey();
    case Lookup::Failed:
        break;
    }
    return std::nullopt;
}

std::optional<QByteArray> SecretServiceVault::readOrCreateKey()
{
    QByteArray key;
    switch (lookup(&key)) {
    case Lookup::Found:
        return key;
    case Lookup::Failed:
        // It may hold a good key that is only out of reach now: never replace it.
        return std::nullopt;
    case Lookup::Missing:
        break;
    }
    // A key already in the file wins over a fresh one, since a new key could not open data sealed
    // under the old one.
    if (auto adopted = adoptFileKey())
        return adopted;
    if (!sodiumReady())
        return std::nullopt;
    key = QByteArray(keySize, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    // A key that could not be stored is withheld: whatever was sealed under it would be unreadable
    // once this process ends.
    if (!store(key)) {
        sodium_memzero(key.data(), size_t(key.size()));
        return std::nullopt;
    }
    return key;
}

bool SecretServiceVault::deleteKey()
{
    ErrorHolder holder;
    const QByteArray storage = m_storageDirectory.toUtf8();
    secret_password_clear_sync(vaultSchema(), nullptr, &holder.error, "storage",
                               storage.constData(), nullptr);
    // The error is tested rather than the return value, because the clear call also returns false
    // when there was simply no item to remove, which is no failure here.
    if (holder.error) {
        qCWarning(lcStore).noquote()
            << "the keyring cannot forget the store key:" << holder.message();
        return false;
    }
    // An old key file may still be there when the keyring never took it.
    return FileKeyVault().deleteKey();
}

namespace {

// Asked without starting anything: a keyring daemon that the bus would start on demand has no
// unlocked keyring to offer, and starting it would leave a daemon behind.
bool secretServiceRunning()
{
    ErrorHolder holder;
    GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &holder.error));
    if (!bus)
        return false;
    // The call takes over the floating parameter tuple, while the reply belongs to this function
    // and is released below. The wait is limited to five seconds.
    GVariant *reply = g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000, nullptr, &holder.error);
    if (!reply)
        return false;
    // Must be a gboolean, which is as wide as an int: g_variant_get() writes that many bytes for
    // "b", more than a bool holds.
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

} // namespace

bool SecretServiceVault::available()
{
    // Comes first because the libsecret calls below could make the bus start the service.
    if (!secretServiceRunning())
        return false;
    ErrorHolder holder;
    GObjectPtr<SecretService> service(
        secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &holder.error));
    if (!service)
        return false;
    GObjectPtr<SecretCollection> collection(secret_collection_for_alias_sync(
        service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &holder.error));
    // Unlocking would ask a person, and a kiosk has no one to ask.
    if (collection)
        return !secret_collection_get_locked(collection.get());
    return false;
}

namespace {

// The Secret Service vault when the session offers one; nullptr (the key file) otherwise.
std::unique_ptr<KeyVault> chooseVault()
{
    // The directory is read at the moment of choice, and the vault keeps that path for its whole
    // life.
    if (SecretServiceVault::available())
        return std::make_unique<SecretServiceVault>(StorageDirectory::path());
    static bool told = false;
    if (!told) {
        told = true;
        qCInfo(lcStore) << "no unlocked Secret Service in this session; the store key is kept "
                           "in an owner-only file";
    }
    return nullptr;
}

} // namespace

void SecretServiceVault::useWhenAvailable()
{
    KeyVault::setCurrent(chooseVault());
}

void SecretServiceVault::useWhenAvailableOnFirstUse()
{
    // Hands over the function itself, not its result, so nothing is asked of the bus here.
    KeyVault::chooseOnFirstUse(chooseVault);
}

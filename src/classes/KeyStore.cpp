// The credentials of the signed-in account.
#include "SQLiteFunctions.h"

#include "KeyVault.h"
#include "Logging.h"
#include "SecretProtection.h"
#include "SqliteConnection.h"
#include "StoreHelpers.h"
#include "valueObjects/Conversions.h"

using Conversions::toText;
using Conversions::toWholeNumber;

namespace {

// An earlier installation stored the secret in the clear: it is sealed where it lies the first
// time it is read. Failing that, it stays as it was and is tried again next time.
void sealPlainSecret(SqliteConnection &connection, const QString &plain)
{
    const std::optional<QString> sealed = SecretProtection::seal(plain);
    if (!sealed) {
        qCWarning(lcStore) << "the stored secret is still in the clear: it cannot be protected";
        return;
    }
    SqliteStatement update = connection.prepare(
        QStringLiteral("UPDATE Keys SET secret = :sealed WHERE secret = :plain"));
    if (!update.isValid())
        return;
    update.bindText(":sealed", *sealed);
    update.bindText(":plain", plain);
    if (!update.execute())
        return;
    // The write-ahead log still holds the page as it was, the secret in the clear: copy the
    // log into the file and empty it.
    connection.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

} // namespace

void SQLiteFunctions::saveKeys(const QString &fileName, qint32 user, const QString &key,
                               const QString &secret, qint32 collector, const QString &logo)
{
    // The secret never reaches the file in the clear: without a usable key nothing is written.
    const std::optional<QString> sealed = SecretProtection::seal(secret);
    if (!sealed) {
        qCWarning(lcStore) << "the credentials are not stored: the secret cannot be protected";
        return;
    }
    SqliteConnection connection;
    if (!connection.open(fileName))
        return;
    SqliteStatement insert = connection.prepare(
        QStringLiteral("INSERT INTO Keys (user,key,secret,collector,logo) VALUES "
                       "(:user,:key,:secret,:collector,:logo)"));
    if (!insert.isValid())
        return;
    insert.bindInteger(":user", user);
    insert.bindText(":key", key);
    insert.bindText(":secret", *sealed);
    insert.bindInteger(":collector", collector);
    insert.bindText(":logo", logo);
    insert.execute();
}

std::optional<KeyData> SQLiteFunctions::getKeys(const QString &fileName)
{
    SqliteConnection connection;
    if (!connection.open(fileName))
        return std::nullopt;
    std::optional<KeyData> keys;
    QString plainSecret; // set when the row found holds its secret in the clear
    {
        SqliteStatement select = connection.prepare(QStringLiteral("SELECT * FROM Keys"));
        if (!select.isValid())
            return std::nullopt;
        const int userColumn = select.columnIndex(QStringLiteral("user"));
        const int keyColumn = select.columnIndex(QStringLiteral("key"));
        const int secretColumn = select.columnIndex(QStringLiteral("secret"));
        const int collectorColumn = select.columnIndex(QStringLiteral("collector"));
        const int logoColumn = select.columnIndex(QStringLiteral("logo"));
        // The first row counts. A sealed secret that cannot be opened (its key lost or
        // replaced) gives no credentials, never a wrong secret; such a row is passed over, so
        // that signing in again, which adds a row sealed under the new key, is not hidden
        // behind it.
        while (!keys && select.step() == SqliteStatement::Step::Row) {
            const QVariant storedSecret = select.value(secretColumn);
            QString secret;
            if (!storedSecret.isNull()) {
                const QString stored = toText(storedSecret);
                const std::optional<QString> opened = SecretProtection::open(stored);
                if (!opened)
                    continue;
                secret = *opened;
                if (!SecretProtection::isSealed(stored))
                    plainSecret = stored;
            }
            keys = KeyData(toWholeNumber(select.value(userColumn)), toText(select.value(keyColumn)),
                           secret, toWholeNumber(select.value(collectorColumn)),
                           toText(select.value(logoColumn)));
        }
    }
    if (keys && !plainSecret.isEmpty())
        sealPlainSecret(connection, plainSecret);
    return keys;
}

void SQLiteFunctions::deleteKeys(const QString &fileName)
{
    SqliteConnection connection;
    if (!connection.open(fileName))
        return;
    // The vault key only protects the stored secret; once that is gone, so is the key.
    if (connection.exec(QStringLiteral("DELETE FROM Keys")))
        KeyVault::removeKey();
}

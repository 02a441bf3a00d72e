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
    SqliteStatement select = connection.prepare(QStringLiteral("SELECT * FROM Keys"));
    if (!select.isValid() || select.step() != SqliteStatement::Step::Row)
        return std::nullopt;
    const QVariant storedSecret = select.namedValue(QStringLiteral("secret"));
    QString secret;
    if (!storedSecret.isNull()) {
        // A sealed secret that cannot be opened means no usable credentials, never a wrong one.
        const std::optional<QString> opened = SecretProtection::open(toText(storedSecret));
        if (!opened)
            return std::nullopt;
        secret = *opened;
    }
    return KeyData(toWholeNumber(select.namedValue(QStringLiteral("user"))),
                   toText(select.namedValue(QStringLiteral("key"))), secret,
                   toWholeNumber(select.namedValue(QStringLiteral("collector"))),
                   toText(select.namedValue(QStringLiteral("logo"))));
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

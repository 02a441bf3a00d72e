/*
 * Checks how sign-in credentials are kept: the secret is sealed with a key from the vault before
 * it reaches the Keys table, and opened again on reading. Tests save and read through
 * SQLiteFunctions, then look past it at the raw column, the database bytes and the vault file.
 * Damage is done by writing to the table or the vault directly, after which reading must give no
 * keys instead of wrong ones. The current vault is shared by the whole process, so a test that
 * replaces it relies on cleanup() to drop it again.
 */
#include "classes/CreateSQLiteTables.h"
#include "classes/KeyVault.h"
#include "classes/SecretProtection.h"
#include "classes/SQLiteFunctions.h"
#include "StoreProbe.h"
#include "StoreTestCase.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using namespace StoreProbe;

namespace {

const QString db = QStringLiteral("pollen.db");

// A vault that cannot keep a key, as a locked keyring would be.
class UnavailableVault : public KeyVault
{
public:
    // Both ways of asking for a key come back empty, so sealing and opening fail alike.
    std::optional<QByteArray> readKey() override { return std::nullopt; }
    std::optional<QByteArray> readOrCreateKey() override { return std::nullopt; }
    bool deleteKey() override { return true; }
};

// Reads the column as stored, without opening it, so tests can tell a sealed value from a plain
// one. Only the first row is looked at; an empty table gives an empty string.
QString storedSecret()
{
    const auto result = rows(db, "SELECT secret FROM Keys");
    return result.isEmpty() ? QString() : result.first().value("secret").toString();
}

} // namespace

class TestKeyStore : public StoreTestCase
{
    Q_OBJECT

private slots:
    // Drops a vault the test installed, so it cannot serve the next one. The base class's cleanup
    // has to be called by hand, because this slot takes its place.
    void cleanup()
    {
        KeyVault::setCurrent(nullptr);
        StoreTestCase::cleanup();
    }

    void emptyTableHasNoKeys() { QVERIFY(!SQLiteFunctions::getKeys(db)); }

    void savedKeysReadBackExactly_data()
    {
        // An empty secret must come back as credentials with an empty secret, not as no
        // credentials. A secret that itself looks sealed must be sealed like the others and
        // returned unchanged.
        QTest::addColumn<QString>("secret");
        QTest::newRow("ordinary") << "s3cr3t-Value/with+symbols==";
        QTest::newRow("empty") << "";
        QTest::newRow("non-ASCII") << QString::fromUtf8("g\u00e9heim \u5bc6\u7801 \U0001F511");
        QTest::newRow("looks sealed") << "sb1:AAAA";
        QTest::newRow("long") << QString(4096, u'x');
    }

    void savedKeysReadBackExactly()
    {
        QFETCH(QString, secret);
        SQLiteFunctions::saveKeys(db, 17, "api-key-1", secret, 23, "trust-logo");
        const std::optional<KeyData> keys = SQLiteFunctions::getKeys(db);
        QVERIFY(keys);
        QCOMPARE(*keys, KeyData(17, "api-key-1", secret, 23, "trust-logo"));
        // Reading back correctly would also work with a plain secret; the prefix shows that it was
        // sealed.
        QVERIFY(storedSecret().startsWith(SecretProtection::sealedPrefix));
    }

    void secretNotInTheFile()
    {
        const QString secret = QStringLiteral("PlainSecretThatMustNotLeak-8731");
        SQLiteFunctions::saveKeys(db, 1, "key", secret, 2, "logo");
        const QByteArray bytes = databaseBytes(storage().filePath(db));
        // The API key is stored in plain form. Finding it proves that these bytes do hold the row,
        // without which the missing secret would mean nothing.
        QVERIFY(bytes.contains("key"));
        QVERIFY(!bytes.contains(secret.toUtf8()));
        // SQLite can hold text as UTF-16 as well, so the secret's 31 characters are also searched
        // for as 62 bytes.
        QVERIFY(!bytes.contains(
            QByteArray(reinterpret_cast<const char *>(secret.utf16()), secret.size() * 2)));
        QVERIFY(!storedSecret().contains(secret));

        // The vault key lives apart, readable by the owner alone.
        const QFileInfo vault(storage().filePath(FileKeyVault::defaultFileName));
        QVERIFY(vault.exists());
        QCOMPARE(vault.size(), KeyVault::keySize);
        // The owner's read and write bits are masked out; whatever is left, group, other or
        // execute, must be none.
        QCOMPARE(vault.permissions() &
                     ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
                 QFile::Permissions());
    }

    void legacyPlainSecret_data()
    {
        QTest::addColumn<bool>("vaultUsable");
        QTest::newRow("sealed on first read") << true;
        QTest::newRow("no key to seal it with") << false;
    }
    void legacyPlainSecret()
    {
        QFETCH(bool, vaultUsable);
        if (!vaultUsable)
            KeyVault::setCurrent(std::make_unique<UnavailableVault>());
        // The row is inserted directly because saveKeys() would seal the secret.
        QVERIFY(exec(db, "INSERT INTO Keys (user, key, secret, collector, logo) "
                         "VALUES ('5', 'k', 'plain-old-secret', 6, 'l')"));
        const KeyData expected(5, "k", "plain-old-secret", 6, "l");
        QCOMPARE(SQLiteFunctions::getKeys(db), expected);
        // Sealed where it lies when a key can be had; left readable as it was otherwise.
        QCOMPARE(storedSecret().startsWith(SecretProtection::sealedPrefix), vaultUsable);
        QCOMPARE(storedSecret().contains(u"plain-old-secret"), !vaultUsable);
        // Sealing must also clear the old text from the file's bytes, not just from the column.
        // Without a usable vault this check passes whatever the file holds.
        QVERIFY(!databaseBytes(storage().filePath(db)).contains("plain-old-secret") ||
                !vaultUsable);
        // With a usable vault this second read opens the value sealed by the first one, so both
        // paths must give the same credentials.
        QCOMPARE(SQLiteFunctions::getKeys(db), expected);
    }

    // Saving adds a row and does not replace the earlier one; while the first row can be opened,
    // it wins.
    void firstRowCounts()
    {
        SQLiteFunctions::saveKeys(db, 1, "first", "one", 1, "a");
        SQLiteFunctions::saveKeys(db, 2, "second", "two", 2, "b");
        QCOMPARE(count(db, "Keys"), 2);
        QCOMPARE(SQLiteFunctions::getKeys(db), KeyData(1, "first", "one", 1, "a"));
    }

    void unreadableSecretMeansNoKeys_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("flipped character") << "flip";
        QTest::newRow("cut short") << "truncate";
        QTest::newRow("not base64") << "garbage";
        QTest::newRow("prefix only") << "prefix";
        QTest::newRow("vault key lost") << "lose key";
        QTest::newRow("vault key replaced") << "replace key";
    }

    void unreadableSecretMeansNoKeys()
    {
        QFETCH(QString, damage);
        SQLiteFunctions::saveKeys(db, 1, "key", "the-secret", 2, "logo");
        QString value = storedSecret();
        const QString vaultFile = storage().filePath(FileKeyVault::defaultFileName);
        if (damage == "flip") {
            // The last base64 characters may be padding or carry unused bits. Six from the end, a
            // change is sure to alter a decoded byte, and choosing between A and B makes sure the
            // character differs.
            const qsizetype at = value.size() - 6;
            value[at] = value[at] == u'A' ? u'B' : u'A';
        } else if (damage == "truncate") {
            // Eight characters are two whole base64 groups, so the rest still decodes and the loss
            // has to be noticed in the sealed data itself.
            value.chop(8);
        } else if (damage == "garbage") {
            value = SecretProtection::sealedPrefix + "%%%not*base64%%%";
        } else if (damage == "prefix") {
            value = SecretProtection::sealedPrefix;
        } else if (damage == "lose key") {
            QVERIFY(KeyVault::removeKey());
            QVERIFY(!QFileInfo::exists(vaultFile));
        } else if (damage == "replace key") {
            // The new key is valid but is not the one the secret was sealed with, unlike the case
            // above, where there is no key at all.
            QVERIFY(QFile::remove(vaultFile));
            QVERIFY(KeyVault::current().readOrCreateKey());
        }
        // Written past SQLiteFunctions so the damaged value is stored as it is. In the two key
        // cases the value is unchanged and only the vault differs.
        SqliteConnection connection;
        QVERIFY(connection.open(db));
        SqliteStatement update = connection.prepare("UPDATE Keys SET secret = ?");
        update.bindText(1, value);
        QVERIFY(update.execute());
        // Releases the prepared statement first, as SQLite does not fully close a connection that
        // still has one.
        update = SqliteStatement();
        connection.close();

        // Has to be registered before the call that warns; the test also fails if no such warning
        // comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("secret"));
        QVERIFY(!SQLiteFunctions::getKeys(db));
    }

    void newSignInAfterLostKey()
    {
        SQLiteFunctions::saveKeys(db, 1, "old", "old-secret", 2, "logo");
        QVERIFY(KeyVault::removeKey());
        SQLiteFunctions::deleteKeys(db);
        SQLiteFunctions::saveKeys(db, 3, "new", "new-secret", 4, "logo");
        QCOMPARE(SQLiteFunctions::getKeys(db), KeyData(3, "new", "new-secret", 4, "logo"));
    }

    void signInAgainAfterLostKeyWithoutReset()
    {
        // The old row cannot be opened any more; the new sign-in's row is used.
        SQLiteFunctions::saveKeys(db, 1, "old", "old-secret", 2, "logo");
        QVERIFY(KeyVault::removeKey());
        // With no key in the vault the warning is about a missing key. Saving then creates a new
        // key, so the later read has a key, but one that does not fit the old row, and it warns
        // differently before moving on to the second row.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("missing"));
        QVERIFY(!SQLiteFunctions::getKeys(db));
        SQLiteFunctions::saveKeys(db, 3, "new", "new-secret", 4, "logo");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be decrypted"));
        QCOMPARE(SQLiteFunctions::getKeys(db), KeyData(3, "new", "new-secret", 4, "logo"));
    }

    void deleteKeysRemovesRowAndVaultKey()
    {
        SQLiteFunctions::saveKeys(db, 1, "key", "secret", 2, "logo");
        SQLiteFunctions::deleteKeys(db);
        QCOMPARE(count(db, "Keys"), 0);
        QVERIFY(!SQLiteFunctions::getKeys(db));
        QVERIFY(!QFileInfo::exists(storage().filePath(FileKeyVault::defaultFileName)));
    }

    void nothingStoredWithoutAVault()
    {
        KeyVault::setCurrent(std::make_unique<UnavailableVault>());
        // With no key to seal it, the secret is not stored in plain form instead: the whole row is
        // left out.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be protected"));
        SQLiteFunctions::saveKeys(db, 1, "key", "secret", 2, "logo");
        QCOMPARE(count(db, "Keys"), 0);
    }

    void vaultIsChosenWhenAKeyIsFirstNeeded()
    {
        int asked = 0;
        // The callback counts its calls, which shows both when the vault is chosen and that the
        // choice is kept.
        KeyVault::chooseOnFirstUse([&asked]() -> std::unique_ptr<KeyVault> {
            ++asked;
            return std::make_unique<UnavailableVault>();
        });
        // Looking for stored credentials in an empty table needs no key.
        QVERIFY(!SQLiteFunctions::getKeys(db));
        QCOMPARE(asked, 0);
        // Sealing a secret does: the chosen vault is used (this one keeps nothing), chosen once.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be protected"));
        SQLiteFunctions::saveKeys(db, 1, "key", "secret", 2, "logo");
        QCOMPARE(asked, 1);
        QCOMPARE(count(db, "Keys"), 0);
        QVERIFY(!KeyVault::current().readKey());
        QCOMPARE(asked, 1);

        // A vault put in place overrides a choice still waiting.
        KeyVault::chooseOnFirstUse([&asked]() -> std::unique_ptr<KeyVault> {
            ++asked;
            return nullptr;
        });
        KeyVault::setCurrent(std::make_unique<UnavailableVault>());
        QVERIFY(!KeyVault::current().readOrCreateKey());
        // Had the waiting callback run, the count would now be 2.
        QCOMPARE(asked, 1);
    }

    void damagedVaultFileIsReplacedOnSave()
    {
        QFile file(storage().filePath(FileKeyVault::defaultFileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("short");
        file.close();
        // Reading alone rejects the five-byte file; the save below is what replaces it with a
        // full-size key.
        QVERIFY(!KeyVault::current().readKey());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged"));
        SQLiteFunctions::saveKeys(db, 1, "key", "secret", 2, "logo");
        QCOMPARE(SQLiteFunctions::getKeys(db), KeyData(1, "key", "secret", 2, "logo"));
        QCOMPARE(QFileInfo(file.fileName()).size(), KeyVault::keySize);
    }
};

QTEST_GUILESS_MAIN(TestKeyStore)
#include "tst_keystore.moc"

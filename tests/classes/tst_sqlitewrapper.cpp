/*
 * Checks how SqliteConnection, SqliteStatement and SqliteTransaction pass values to SQLite and
 * report trouble. The binding tests go through the stored helper, which writes one value, reads it
 * back and returns it with the storage class SQLite gave it. The others drive a connection
 * directly to cover parameter names, rollback, the sync setting and failed statements. All of them
 * use a bare file name that needs a live TempStorage, which init provides.
 */
#include "classes/SqliteConnection.h"
#include "StoreProbe.h"
#include "TempStorage.h"

#include <QJsonValue>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString db = QStringLiteral("wrapper.db");

// Binds one value into an untyped column (no affinity) and reports what SQLite stored.
QVariantMap stored(const std::function<void(SqliteStatement &)> &bind)
{
    // Failures here return an empty map. Its type then reads as an empty string, which matches no
    // expected storage class, so the calling test fails even where a null value was expected.
    SqliteConnection connection;
    if (!connection.open(db))
        return {};
    // Dropping the table first leaves exactly one row per call, even when a test calls this helper
    // several times on the same file, as textNullness does.
    connection.exec("DROP TABLE IF EXISTS T; CREATE TABLE T (v)");
    SqliteStatement insert = connection.prepare("INSERT INTO T (v) VALUES (?)");
    bind(insert);
    if (!insert.execute())
        return {};
    // typeof names the storage class of the value itself: integer, real, text, blob or null. This
    // separates 7 from 7.0, which a comparison of the values alone could miss.
    SqliteStatement read = connection.prepare("SELECT typeof(v) AS type, v FROM T");
    const QList<QVariantMap> rows = read.readAll();
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

} // namespace

class TestSqliteWrapper : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempStorage> m_storage;

private slots:
    // Runs before each test function and each data row, so every one starts with an empty folder
    // and a plain CREATE TABLE can't collide with an earlier one.
    void init() { m_storage = std::make_unique<TempStorage>(); }
    void cleanup() { m_storage.reset(); }

    void bindsJsonAsItIs_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("read");
        QTest::newRow("integral number") << QJsonValue(42) << "integer" << QVariant(qint64(42));
        // JSON has a single number type, so a value without a fraction is stored as an integer
        // even when it was given as a double.
        QTest::newRow("integral as double") << QJsonValue(7.0) << "integer" << QVariant(qint64(7));
        QTest::newRow("negative") << QJsonValue(-3) << "integer" << QVariant(qint64(-3));
        // This is 2 to the power 53, up to which a double holds every whole number exactly.
        QTest::newRow("large integral")
            << QJsonValue(9007199254740992.0) << "integer" << QVariant(qint64(9007199254740992));
        QTest::newRow("fraction") << QJsonValue(2.5) << "real" << QVariant(2.5);
        // A whole number too, but far above the 64-bit limit of about 9.2e18, so it has to stay
        // real.
        QTest::newRow("beyond 64 bits") << QJsonValue(1e300) << "real" << QVariant(1e300);
        QTest::newRow("text") << QJsonValue("12") << "text" << QVariant("12");
        QTest::newRow("empty text") << QJsonValue("") << "text" << QVariant("");
        QTest::newRow("true") << QJsonValue(true) << "integer" << QVariant(qint64(1));
        QTest::newRow("false") << QJsonValue(false) << "integer" << QVariant(qint64(0));
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "null" << QVariant();
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "null" << QVariant();
        // An array has no scalar form here and is stored as null, while the bind still reports
        // success.
        QTest::newRow("array") << QJsonValue(QJsonArray{1}) << "null" << QVariant();
    }

    void bindsJsonAsItIs()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, type);
        QFETCH(QVariant, read);
        // A failing QVERIFY returns only from the lambda. The failure is recorded, but the helper
        // goes on and inserts the unbound parameter as null.
        const QVariantMap row = stored([&](SqliteStatement &s) { QVERIFY(s.bindJson(1, value)); });
        QCOMPARE(row.value("type").toString(), type);
        QCOMPARE(row.value("v"), read);
    }

    void bindsVariantAsItIs_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("read");
        QTest::newRow("int") << QVariant(5) << "integer" << QVariant(qint64(5));
        // 1 shifted left by 40 is 1099511627776, which needs more than 32 bits, so a bind that
        // narrowed the value to int would show up here.
        QTest::newRow("long long")
            << QVariant(qint64(1) << 40) << "integer" << QVariant(qint64(1) << 40);
        QTest::newRow("bool") << QVariant(true) << "integer" << QVariant(qint64(1));
        // Differs from the JSON case: a QVariant knows that it holds a double, so 1.0 stays real
        // and does not become an integer.
        QTest::newRow("double") << QVariant(1.0) << "real" << QVariant(1.0);
        QTest::newRow("text") << QVariant("abc") << "text" << QVariant("abc");
        QTest::newRow("bytes") << QVariant(QByteArray("\x01\x02", 2)) << "blob"
                               << QVariant(QByteArray("\x01\x02", 2));
        QTest::newRow("invalid") << QVariant() << "null" << QVariant();
        // A null QString inside a valid QVariant counts as null, not as empty text.
        QTest::newRow("null text") << QVariant(QString()) << "null" << QVariant();
    }

    void bindsVariantAsItIs()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, type);
        QFETCH(QVariant, read);
        const QVariantMap row =
            stored([&](SqliteStatement &s) { QVERIFY(s.bindVariant(1, value)); });
        QCOMPARE(row.value("type").toString(), type);
        QCOMPARE(row.value("v"), read);
    }

    void textNullness()
    {
        // Qt tells a null string from an empty one. bindText keeps that difference, null for
        // QString() and text for "", while bindNonNullText turns the null string into text, as a
        // NOT NULL column would need.
        QCOMPARE(stored([](SqliteStatement &s) { s.bindText(1, QString()); }).value("type"),
                 QVariant("null"));
        QCOMPARE(
            stored([](SqliteStatement &s) { s.bindText(1, QStringLiteral("")); }).value("type"),
            QVariant("text"));
        QCOMPARE(stored([](SqliteStatement &s) { s.bindNonNullText(1, QString()); }).value("type"),
                 QVariant("text"));
    }

    void namedAndPositionalParameters()
    {
        SqliteConnection connection;
        QVERIFY(connection.open(db));
        QVERIFY(connection.exec("CREATE TABLE P (a, b, c)"));
        // SQLite numbers parameters from 1 in order of appearance, so :a is 1, :b is 2 and the
        // bare ? is 3, which is the index bindReal uses below.
        SqliteStatement named = connection.prepare("INSERT INTO P (a, b, c) VALUES (:a, :b, ?)");
        QCOMPARE(named.parameterCount(), 3);
        QVERIFY(named.bindInteger(":b", 2));
        QVERIFY(named.bindText(":a", "one"));
        QVERIFY(named.bindReal(3, 0.25));
        QVERIFY(named.execute());
        // Bindings are kept across executions until rebound.
        QVERIFY(named.bindInteger(":b", 3));
        QVERIFY(named.execute());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no parameter :missing"));
        // An unknown name gives false and a warning. The message has to be announced beforehand,
        // and the test fails if it doesn't come.
        QVERIFY(!named.bindInteger(":missing", 1));

        // Sorting by b fixes the order: the first execution stored 2 and the second 3.
        SqliteStatement read = connection.prepare("SELECT a, b, c FROM P ORDER BY b");
        const QList<QVariantMap> rows = read.readAll();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0], (QVariantMap{{"a", "one"}, {"b", qint64(2)}, {"c", 0.25}}));
        QCOMPARE(rows[1].value("b"), QVariant(qint64(3)));
        // Column indexes count from 0, unlike parameter indexes, and -1 stands for a name that is
        // not in the result.
        QCOMPARE(read.columnIndex("c"), 2);
        QCOMPARE(read.columnIndex("nope"), -1);
    }

    void transactionRollsBackUnlessCommitted()
    {
        SqliteConnection connection;
        QVERIFY(connection.open(db));
        QVERIFY(connection.exec("CREATE TABLE R (v)"));
        {
            // Goes out of scope without a commit, so its destructor must undo the insert of 1. The
            // second block commits, so only 2 may remain.
            SqliteTransaction transaction(connection);
            QVERIFY(transaction.isActive());
            QVERIFY(connection.exec("INSERT INTO R VALUES (1)"));
        }
        {
            SqliteTransaction transaction(connection);
            QVERIFY(connection.exec("INSERT INTO R VALUES (2)"));
            QVERIFY(transaction.commit());
        }
        // Closed before StoreProbe reads the file, so the rows seen are those that were really
        // committed.
        connection.close();
        QCOMPARE(StoreProbe::rows(db, "SELECT v FROM R"), (QList<QVariantMap>{{{"v", qint64(2)}}}));
    }

    void everyConnectionSyncsFully()
    {
        SqliteConnection connection;
        QVERIFY(connection.open(db));
        // The setting belongs to the connection and is not saved in the database file, so it has
        // to be applied at each open.
        SqliteStatement pragma = connection.prepare("PRAGMA synchronous");
        QCOMPARE(pragma.readAll(), (QList<QVariantMap>{{{"synchronous", qint64(2)}}})); // FULL
    }

    void failuresAreReportedNotThrown()
    {
        SqliteConnection connection;
        QVERIFY(connection.open(db));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot prepare.*no such table"));
        SqliteStatement missing = connection.prepare("SELECT * FROM Nowhere");
        // A failed prepare still returns a statement object. Each later call on it must report the
        // error by its return value.
        QVERIFY(!missing.isValid());
        QCOMPARE(missing.step(), SqliteStatement::Step::Error);
        // Starts as true, so the check below passes only if readAll really sets it to false. An
        // empty list alone could also mean a query without rows.
        bool ok = true;
        QVERIFY(missing.readAll(&ok).isEmpty());
        QVERIFY(!ok);
        QVERIFY(!missing.bindInteger(1, 1));
    }
};

QTEST_GUILESS_MAIN(TestSqliteWrapper)
#include "tst_sqlitewrapper.moc"

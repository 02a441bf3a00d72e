// Files the app writes into its storage folder are readable by this user alone, whatever the
// process umask, and a storage folder that others can read is closed up before use.
#include "classes/CreateSQLiteTables.h"
#include "classes/KeyVault.h"
#include "classes/ObjectToFile.h"
#include "classes/SqliteConnection.h"
#include "classes/SQLiteFunctions.h"
#include "classes/StorageDirectory.h"
#include "FileModes.h"
#include "TempStorage.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestFileModes : public QObject
{
    Q_OBJECT

    mode_t m_umask = 0;

private slots:
    void init()
    {
        // The modes must not depend on a umask the caller happened to set.
        m_umask = ::umask(022);
    }
    void cleanup() { ::umask(m_umask); }

    void storageFolderIsMadePrivate_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("mode");
        QTest::newRow("missing") << false << 0;
        QTest::newRow("existing 0755") << true << 0755;
        QTest::newRow("existing 0777") << true << 0777;
        QTest::newRow("existing 0700") << true << 0700;
    }
    void storageFolderIsMadePrivate()
    {
        QFETCH(bool, exists);
        QFETCH(int, mode);
        QTemporaryDir parent;
        const QString folder = parent.filePath(QStringLiteral("storage/nested"));
        if (exists) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(setModeOf(folder, mode));
        }
        TempStorage restore;
        StorageDirectory::setPath(folder);
        QVERIFY(StorageDirectory::ensureExists());
        QCOMPARE(modeOf(folder), 0700);
        // Even the first file name asked for finds the folder private.
        QVERIFY(setModeOf(folder, 0755));
        StorageDirectory::filePath(QStringLiteral("pollen.db"));
        QCOMPARE(modeOf(folder), 0700);
    }

    void storedFilesAreOwnerOnly_data()
    {
        QTest::addColumn<bool>("olderFileWasOpen");
        QTest::newRow("new files") << false;
        QTest::newRow("files left 0644 by an earlier version") << true;
    }
    void storedFilesAreOwnerOnly()
    {
        QFETCH(bool, olderFileWasOpen);
        TempStorage storage;
        const QString db = QStringLiteral("pollen.db");
        const QString setupFile = QStringLiteral("Setup.file");
        if (olderFileWasOpen) {
            for (const QString &name : {db, setupFile}) {
                QFile file(storage.filePath(name));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.close();
                QVERIFY(setModeOf(file.fileName(), 0644));
            }
        }
        CreateSQLiteTables::createTables(db);
        SQLiteFunctions::saveKeys(db, 1, QStringLiteral("key"), QStringLiteral("secret"), 2, {});
        QVERIFY(ObjectToFile::writeObjectToFile(SetupData(), setupFile));

        QCOMPARE(modeOf(storage.filePath(db)), 0600);
        QCOMPARE(modeOf(storage.filePath(setupFile)), 0600);
        QCOMPARE(modeOf(storage.filePath(FileKeyVault::defaultFileName)), 0600);
        // Rewriting keeps the mode.
        QVERIFY(ObjectToFile::writeObjectToFile(SetupData(), setupFile));
        QCOMPARE(modeOf(storage.filePath(setupFile)), 0600);
    }

    void journalFollowsTheDatabase()
    {
        TempStorage storage;
        const QString db = QStringLiteral("pollen.db");
        SqliteConnection connection;
        QVERIFY(connection.open(db));
        QVERIFY(connection.exec(QStringLiteral("CREATE TABLE t (x)")));
        // The write-ahead log, kept on disk between connections; its index is kept in memory,
        // so no shared-memory file is made beside it.
        QVERIFY(connection.exec(QStringLiteral("INSERT INTO t VALUES (1)")));
        connection.close();
        const QString journal = storage.filePath(db + QLatin1String("-wal"));
        QVERIFY(QFile::exists(journal));
        QCOMPARE(modeOf(journal), 0600);
        QVERIFY(!QFile::exists(storage.filePath(db + QLatin1String("-shm"))));
    }

    void linkIsNotFollowed()
    {
        // A link planted under the database's name lends its target neither a mode change
        // nor the answers.
        TempStorage storage;
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.filePath(QStringLiteral("outside"));
        {
            QFile file(outside);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(setModeOf(outside, 0644));
        QVERIFY(QFile::link(outside, storage.filePath(QStringLiteral("pollen.db"))));
        QVERIFY(
            !StorageDirectory::restrictPathToOwner(storage.filePath(QStringLiteral("pollen.db"))));
        QCOMPARE(modeOf(outside), 0644);
    }
};

QTEST_GUILESS_MAIN(TestFileModes)
#include "tst_filemodes.moc"

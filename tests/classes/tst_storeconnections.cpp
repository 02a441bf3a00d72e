/*
 * Runs the store's operations one by one against a database file and checks that none leaves a
 * descriptor open on it, and that a file which is no database keeps its bytes. One table of named
 * closures, filled by addOperations, feeds both data-driven tests; its flag tells the updateTables
 * row whether the tables already exist. Each test makes its TempStorage before touching the file.
 * Descriptors are counted through /proc/self/fd, so the counts mean something only where that
 * directory exists, and a last test holds a connection open to show that the count can rise above
 * zero.
 */
#include "classes/CreateSQLiteTables.h"
#include "classes/SQLiteFunctions.h"
#include "StoreProbe.h"
#include "TempStorage.h"

#include <functional>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using namespace StoreProbe;

namespace {

const QString db = QStringLiteral("pollen.db");

using Operation = std::function<void()>;

// Descriptors of this process that point at the database file or its journal.
int openHandles(const QString &path)
{
    int handles = 0;
    // The links under /proc/self/fd hold resolved paths, so a temporary directory reached through
    // a symbolic link would never match the path as given.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // Descriptors for sockets and pipes appear as links with no file behind them; QDir lists such
    // entries only with System.
    for (const QString &fd :
         fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        // canonicalFilePath is empty for a missing file, and every string starts with an empty
        // one, so without the first test all descriptors would count. Matching by prefix takes in
        // names such as pollen.db-journal.
        if (!canonical.isEmpty() && target.startsWith(canonical))
            ++handles;
    }
    return handles;
}

} // namespace

// Lets QVariant carry a std::function, which addColumn and QFETCH need. The macro specialises a Qt
// template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Operation)

class TestStoreConnections : public QObject
{
    Q_OBJECT

private slots:
    void everyOperationClosesTheFile_data() { addOperations(true); }

    void everyOperationClosesTheFile()
    {
        QFETCH(Operation, operation);
        TempStorage storage;
        CreateSQLiteTables::createTables(db);
        // Something to read, so the reads step through rows.
        SQLiteFunctions::saveProjectObjectToDB(project(1, "P"), db);
        SQLiteFunctions::saveToDB(PackageData("U", ResponseData(), {AnswerData(1, 2, "", "")}), db);
        // Zero before the operation proves that the set-up calls closed their connections, so a
        // handle found afterwards belongs to the operation.
        QCOMPARE(openHandles(storage.filePath(db)), 0);
        operation();
        QCOMPARE(openHandles(storage.filePath(db)), 0);
    }

    void damagedFileStaysAsItWas_data() { addOperations(false); }

    void damagedFileStaysAsItWas()
    {
        // A file that is not a database: every operation fails quietly and changes nothing.
        QFETCH(Operation, operation);
        TempStorage storage;
        // 27 bytes repeated 200 times give 5,400, well past SQLite's 100-byte header and without
        // its magic text. An empty file would not do: SQLite takes that for a new database.
        const QByteArray garbage = QByteArray("not a database, just bytes ").repeated(200);
        {
            // The inner scope destroys the QFile, which flushes and closes it before the operation
            // opens the same path.
            QFile file(storage.filePath(db));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(garbage);
        }
        operation();
        QCOMPARE(fileBytes(storage.filePath(db)), garbage);
        // The reads also run on the damaged file, where each must give its empty result: no rows,
        // project id 0, a null pointer or a count of 0.
        QVERIFY(SQLiteFunctions::readProjects(db).isEmpty());
        QCOMPARE(SQLiteFunctions::readProjectQuestions(1, db)->id(), 0);
        QVERIFY(SQLiteFunctions::readPointStructure(db).isEmpty());
        QVERIFY(!SQLiteFunctions::getKeys(db));
        QVERIFY(!SQLiteFunctions::uploadFromTable(db));
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 0);
    }

    void openHandlesAreSeen()
    {
        // The probe itself sees a connection that is open.
        TempStorage storage;
        CreateSQLiteTables::createTables(db);
        SqliteConnection connection;
        QVERIFY(connection.open(db));
        QVERIFY(openHandles(storage.filePath(db)) > 0);
        connection.close();
        QCOMPARE(openHandles(storage.filePath(db)), 0);
    }

private:
    static void addOperations(bool schemaInPlace)
    {
        QTest::addColumn<Operation>("operation");
        // The closures run after this function has returned, so those using these values capture
        // them by copy. The file-level db needs no capture.
        const QJsonObject project = StoreProbe::project(
            1, "P", "Published", {question(1, 1, "A", "Q", {answer(11, 1, "a")})});
        const QJsonArray points{point(0, 3, "Ward", {{3, 4}})};
        const PackageData package("U", ResponseData(1, 2, 3, "s", "f"), {AnswerData(1, 11, "", "")},
                                  DemographicData());
        QTest::newRow("createTables") << Operation([] { CreateSQLiteTables::createTables(db); });
        QTest::newRow("updateTables") << Operation([schemaInPlace] {
            // The expected warning is registered inside the closure so that it belongs to the
            // running test. QTest fails a test whose expected message never comes, hence the flag:
            // a damaged file fails before any column can be a duplicate.
            if (schemaInPlace)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("duplicate column name"));
            CreateSQLiteTables::updateTables(db);
        });
        QTest::newRow("saveProjectObjectToDB")
            << Operation([=] { SQLiteFunctions::saveProjectObjectToDB(project, db); });
        QTest::newRow("readProjects") << Operation([] { SQLiteFunctions::readProjects(db); });
        QTest::newRow("readProjectQuestions")
            << Operation([] { SQLiteFunctions::readProjectQuestions(1, db); });
        // The set-up stores project 1 only, so id 2 covers the read that finds no project.
        QTest::newRow("readProjectQuestions unknown")
            << Operation([] { SQLiteFunctions::readProjectQuestions(2, db); });
        QTest::newRow("deleteAllProjects")
            << Operation([] { SQLiteFunctions::deleteAllProjects(db); });
        QTest::newRow("savePointStructure")
            << Operation([=] { SQLiteFunctions::savePointStructure(points, db); });
        QTest::newRow("readPointStructure")
            << Operation([] { SQLiteFunctions::readPointStructure(db); });
        QTest::newRow("savePointTags")
            << Operation([=] { SQLiteFunctions::savePointTags(points, db); });
        QTest::newRow("readPointTagStructure")
            << Operation([] { SQLiteFunctions::readPointTagStructure(db, 3); });
        QTest::newRow("saveProjectPoint") << Operation(
            [] { SQLiteFunctions::saveProjectPoint({pivot("point_id", 3, "project_id", 1)}, db); });
        QTest::newRow("readPointProjectStructure")
            << Operation([] { SQLiteFunctions::readPointProjectStructure(db); });
        QTest::newRow("saveProjectTags") << Operation(
            [] { SQLiteFunctions::saveProjectTags({pivot("project_id", 1, "tag_id", 4)}, db); });
        QTest::newRow("readProjectTagStructure")
            << Operation([] { SQLiteFunctions::readProjectTagStructure(db, 4); });
        QTest::newRow("deleteOrgStruture")
            << Operation([] { SQLiteFunctions::deleteOrgStruture(db); });
        QTest::newRow("saveKeys") << Operation(
            [] { SQLiteFunctions::saveKeys(db, 1, "k", "s", 2, "l"); });
        QTest::newRow("getKeys") << Operation([] { SQLiteFunctions::getKeys(db); });
        QTest::newRow("deleteKeys") << Operation([] { SQLiteFunctions::deleteKeys(db); });
        QTest::newRow("saveToDB") << Operation([=] { SQLiteFunctions::saveToDB(package, db); });
        QTest::newRow("uploadFromTable") << Operation([] { SQLiteFunctions::uploadFromTable(db); });
        QTest::newRow("getStoredRecords")
            << Operation([] { SQLiteFunctions::getStoredRecords(db); });
        // "U" is also the first argument of the package saved in the set-up.
        QTest::newRow("deleteUploaded")
            << Operation([] { SQLiteFunctions::deleteUploaded("U", db); });
        QTest::newRow("deleteAllData") << Operation([] { SQLiteFunctions::deleteAllData(db); });
    }
};

QTEST_GUILESS_MAIN(TestStoreConnections)
#include "tst_storeconnections.moc"

/*
 * Pins the SQLite layout that CreateSQLiteTables builds, by creating it in a temporary storage
 * folder and reading it back from the database. A test first sets up a TempStorage, because the
 * bare file name used throughout resolves into its folder, then calls createTables or updateTables
 * and lets StoreProbe open the same name to inspect the result. The expectedSchema list is the
 * shared reference for table order, column order and declared types, so a change to the layout has
 * to be made there as well. The remaining tests cover repeated calls, a database with an older
 * layout, and names that must not produce a file.
 */
#include "classes/CreateSQLiteTables.h"
#include "StoreProbe.h"
#include "TempStorage.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString db = QStringLiteral("pollen.db");

// The eleven tables in creation order, each column as "name TYPE".
const QList<QPair<QString, QStringList>> expectedSchema = {
    {"Points", {"id INTEGER", "parent_id NUMERIC", "point_id NUMERIC", "point_name TEXT"}},
    {"PointProjects", {"id INTEGER", "point_id NUMERIC", "project_id NUMERIC"}},
    {"PointTags", {"id INTEGER", "point_id NUMERIC", "tag_id NUMERIC"}},
    {"ProjectTags", {"id INTEGER", "project_id NUMERIC", "tag_id NUMERIC"}},
    {"Project",
     {"id INTEGER", "project_id NUMERIC", "org_id NUMERIC", "division_id NUMERIC",
      "service_id NUMERIC", "location_id NUMERIC", "specialty_id NUMERIC", "project_type TEXT",
      "project_name TEXT", "project_title TEXT", "project_appText TEXT", "project_finishtitle TEXT",
      "project_finishtext TEXT", "project_demographics TEXT", "project_status TEXT"}},
    {"Question",
     {"id INTEGER", "question_id NUMERIC", "project_id NUMERIC", "question_type TEXT",
      "question_text TEXT", "question_order NUMERIC", "question_tag TEXT",
      "question_required NUMERIC"}},
    {"Answer",
     {"id INTEGER", "answer_id NUMERIC", "question_id NUMERIC", "answer_text TEXT",
      "answer_score NUMERIC", "answer_skipvalue NUMERIC", "answer_tag TEXT"}},
    {"Response",
     {"id INTEGER", "service_id NUMERIC", "survey_id NUMERIC", "device_id NUMERIC", "start TEXT",
      "finish TEXT", "unique_id TEXT"}},
    {"QuestionAnswers",
     {"id INTEGER", "unique_id TEXT", "question_id NUMERIC", "answer_id NUMERIC",
      "answer_text TEXT", "answer_tag TEXT"}},
    {"Demographics",
     {"id INTEGER", "unique_id TEXT", "gender TEXT", "age TEXT", "ethnicity TEXT",
      "disability TEXT"}},
    {"Keys",
     {"id INTEGER", "user NUMERIC", "key TEXT", "secret TEXT", "collector NUMERIC", "logo TEXT"}},
};

// Returns the stored CREATE text of each schema entry in rowid order. Comparing two such lists
// shows whether a call added, dropped or altered a table or index, since SQLite rewrites this text
// when a column is added.
QStringList schemaText(const QString &fileName)
{
    QStringList sql;
    for (const QVariantMap &row :
         StoreProbe::rows(fileName, "SELECT sql FROM sqlite_master ORDER BY rowid"))
        sql.append(row.value("sql").toString());
    return sql;
}

} // namespace

class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    void createTablesOnMissingFile()
    {
        TempStorage storage;
        // Checked before the call, so that the file found afterwards can only come from
        // createTables.
        QVERIFY(!QFileInfo::exists(storage.filePath(db)));
        CreateSQLiteTables::createTables(db);
        QVERIFY(QFileInfo::exists(storage.filePath(db)));

        QStringList names;
        for (const auto &table : expectedSchema)
            names.append(table.first);
        // This compares ordered lists, so a table created in the wrong position fails just as a
        // missing one does.
        QCOMPARE(StoreProbe::tables(db), names);
        for (const auto &table : expectedSchema) {
            QCOMPARE(StoreProbe::columns(db, table.first), table.second);
            QCOMPARE(StoreProbe::count(db, table.first), 0);
        }
        // The row id is the only key; the lookup indexes are plain (not unique), so duplicate
        // rows stay possible.
        const auto indexes = StoreProbe::rows(
            db, "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' ORDER BY name");
        // Must stay in the order that ORDER BY name gives. SQLite compares the bytes, and "A" (65)
        // sorts before "_" (95), so QuestionAnswers_unique_id comes ahead of Question_project_id.
        const QList<QVariantList> expectedIndexes{{"Answer_question_id", "Answer"},
                                                  {"Demographics_unique_id", "Demographics"},
                                                  {"QuestionAnswers_unique_id", "QuestionAnswers"},
                                                  {"Question_project_id", "Question"},
                                                  {"Response_unique_id", "Response"}};
        // The size is compared first because a failed QCOMPARE leaves the function, which keeps
        // the loop from indexing past the end of expectedIndexes.
        QCOMPARE(indexes.size(), expectedIndexes.size());
        for (qsizetype i = 0; i < indexes.size(); ++i)
            QCOMPARE(StoreProbe::values(indexes[i], {"name", "tbl_name"}), expectedIndexes[i]);
        for (const char *table :
             {"Answer", "Question", "Response", "QuestionAnswers", "Demographics"})
            for (const QVariantMap &index :
                 StoreProbe::rows(db, QStringLiteral("PRAGMA index_list(%1)").arg(table)))
                QCOMPARE(index.value("unique").toInt(), 0);
        // The pk column is 0 for a column outside the primary key and otherwise its position in
        // the key, counted from 1. The value 1 therefore means that id leads the key.
        const auto pk = StoreProbe::rows(db, "SELECT pk FROM pragma_table_info('Response') "
                                             "WHERE name = 'id'");
        QCOMPARE(pk.size(), 1);
        QCOMPARE(pk.first().value("pk").toInt(), 1);
    }

    void createTablesKeepsExistingRows()
    {
        TempStorage storage;
        CreateSQLiteTables::createTables(db);
        // Only id is filled in, which works as long as no other column demands a value. One row
        // per table is enough to notice a table that was dropped and created again.
        for (const auto &table : expectedSchema)
            QVERIFY(StoreProbe::exec(
                db, QStringLiteral("INSERT INTO %1 (id) VALUES (7)").arg(table.first)));
        QVERIFY(StoreProbe::exec(db, "UPDATE Points SET point_name = 'Ward 4'"));
        // Taken after the inserts and just before the second call, so that any difference found
        // later is the work of that call.
        const QStringList before = schemaText(db);

        CreateSQLiteTables::createTables(db);

        QCOMPARE(schemaText(db), before);
        // A count of 0 would mean that the table was recreated, and 2 that rows were copied.
        for (const auto &table : expectedSchema)
            QCOMPARE(StoreProbe::count(db, table.first), 1);
        QCOMPARE(StoreProbe::rows(db, "SELECT point_name FROM Points").first().value("point_name"),
                 QVariant("Ward 4"));
    }

    void disabilityColumnOnlyThroughUpdate()
    {
        TempStorage storage;
        // A database of the earlier layout.
        QVERIFY(StoreProbe::exec(db, "CREATE TABLE Demographics (id INTEGER PRIMARY KEY, "
                                     "unique_id TEXT, gender TEXT, age TEXT, ethnicity TEXT);"
                                     "INSERT INTO Demographics (unique_id, gender, age, ethnicity) "
                                     "VALUES ('A', 'Female', '30-39', 'White');"));
        // The five columns of the table made above, without disability. The comparisons before and
        // after the update both build on this list.
        const QStringList oldColumns = {"id INTEGER", "unique_id TEXT", "gender TEXT", "age TEXT",
                                        "ethnicity TEXT"};

        CreateSQLiteTables::createTables(db);
        // createTables leaves a table that already exists as it is, even when its columns are out
        // of date. It still adds the ten others, which gives 11 with Demographics.
        QCOMPARE(StoreProbe::columns(db, "Demographics"), oldColumns);
        QCOMPARE(StoreProbe::tables(db).size(), 11);

        // Adding the column is the job of updateTables alone. The new column lands at the end, the
        // same place it has in expectedSchema, so old and new databases agree in column order.
        CreateSQLiteTables::updateTables(db);
        QCOMPARE(StoreProbe::columns(db, "Demographics"),
                 oldColumns + QStringList{"disability TEXT"});
        const auto rows = StoreProbe::rows(db, "SELECT * FROM Demographics");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("gender"), QVariant("Female"));
        // Checked before the null test, because value() on a missing key also gives a null
        // QVariant and would hide an absent column.
        QVERIFY(rows.first().contains("disability"));
        QVERIFY(rows.first().value("disability").isNull());
    }

    void secondUpdateFailsWithoutHarm()
    {
        TempStorage storage;
        CreateSQLiteTables::createTables(db);
        QVERIFY(StoreProbe::exec(db, "INSERT INTO Demographics (unique_id, disability) "
                                     "VALUES ('B', 'No')"));
        const QStringList before = schemaText(db);

        // Has to be registered before the call that warns. It is also an assertion: the test fails
        // if the message never arrives. The warning is expected because createTables has already
        // made the disability column.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("duplicate column name: disability"));
        CreateSQLiteTables::updateTables(db);

        QCOMPARE(schemaText(db), before);
        const auto rows = StoreProbe::rows(db, "SELECT unique_id, disability FROM Demographics");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("disability"), QVariant("No"));
    }

    void refusesNamesOutsideTheStorageDirectory_data()
    {
        // The rows carry a kind instead of the name itself, since the real paths depend on a
        // TempStorage that exists only once the test function runs.
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty") << QStringLiteral("empty");
        QTest::newRow("parent directory") << QStringLiteral("parent");
        QTest::newRow("absolute path") << QStringLiteral("absolute");
    }

    void refusesNamesOutsideTheStorageDirectory()
    {
        QFETCH(QString, kind);
        TempStorage storage;
        // A sibling of the storage folder. For a folder /tmp/x this is /tmp/x-outside.db, and
        // "../x-outside.db" seen from inside the folder is the same file, so one existence check
        // serves both kinds. For "empty" the name is left as a null string.
        const QString outside = storage.path() + QStringLiteral("-outside.db");
        QString name;
        if (kind == "parent")
            name = "../" + QFileInfo(outside).fileName();
        else if (kind == "absolute")
            name = outside;

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refusing database name"));
        CreateSQLiteTables::createTables(name);

        QVERIFY(!QFileInfo::exists(outside));
        // Covers a file created inside the folder under some other name, which the check on the
        // outside path would miss.
        QVERIFY(QDir(storage.path()).entryList(QDir::Files).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"

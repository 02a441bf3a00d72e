/*
 * Tests the queue of collected survey responses in the SQLite store. A response is spread over a
 * header row, its answer rows and an optional demographics row, tied together by the unique id.
 * Reading returns the oldest response and leaves it in place; a separate delete, made after the
 * upload, lets the next one come up. Saving and deleting must each take effect on all three tables
 * or on none, which is tested with triggers that refuse one step. Further cases cover a damaged
 * file, a dropped table and an earlier table layout.
 */
#include "classes/CreateSQLiteTables.h"
#include "classes/KeyVault.h"
#include "classes/SQLiteFunctions.h"
#include "StoreProbe.h"
#include "StoreTestCase.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using namespace StoreProbe;

namespace {

const QString db = QStringLiteral("pollen.db");
// One response is stored across these three tables, so tests loop over them to catch rows left
// behind in any one.
const QStringList collectedTables = {"Response", "QuestionAnswers", "Demographics"};

// The service id is derived from the survey, so survey 4 gives 304, and headers of different
// surveys differ. Device and times are fixed.
PackageData response(const QString &uniqueId, int survey, QList<AnswerSlot> answers,
                     std::optional<DemographicData> demographics = std::nullopt)
{
    return PackageData(
        uniqueId,
        ResponseData(300 + survey, survey, 77, "2026-03-01 09:15:00", "2026-03-01 09:18:42"),
        std::move(answers), std::move(demographics));
}

// A slot may hold one answer, a list of answers or nothing; this wraps each answer in a slot of
// its own.
QList<AnswerSlot> answerSlots(const QList<AnswerData> &answers)
{
    return QList<AnswerSlot>(answers.begin(), answers.end());
}

// A read package has one slot per stored answer, whatever the shape it was saved in. Answers are
// therefore compared in flattened form, and the slot count is compared with the number of expected
// answers.
void compareStored(const std::optional<PackageData> &read, const PackageData &expected)
{
    // Without a value the helper returns here, before anything is dereferenced; the calling test
    // itself runs on.
    QVERIFY(read);
    QCOMPARE(read->uniqueID, expected.uniqueID);
    QCOMPARE(read->responseData, expected.responseData);
    QCOMPARE(read->answers(), expected.answers());
    QCOMPARE(read->answerArray.size(), expected.answers().size());
    QCOMPARE(read->demographicData, expected.demographicData);
}

} // namespace

class TestResponseStore : public StoreTestCase
{
    Q_OBJECT

private slots:
    void emptyStore()
    {
        // An empty queue gives no value at all, not an empty package.
        QVERIFY(!SQLiteFunctions::uploadFromTable(db));
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 0);
    }

    void answerArrayIsFlattenedInOrder()
    {
        // The three slots hold one answer, two answers and none, and together make three rows.
        const PackageData package =
            response("A-1", 4,
                     {AnswerData(1, 10, "", ""),
                      QList<AnswerData>{AnswerData(2, 20, "", ""), AnswerData(2, 21, "", "")},
                      std::monostate{}});
        SQLiteFunctions::saveToDB(package, db);
        // Ordering by the row id shows the rows in the order they were inserted.
        const auto stored = rows(db, "SELECT unique_id, question_id, answer_id FROM "
                                     "QuestionAnswers ORDER BY id");
        QCOMPARE(stored.size(), 3);
        QCOMPARE(values(stored[0], {"unique_id", "question_id", "answer_id"}),
                 (QVariantList{"A-1", qint64(1), qint64(10)}));
        QCOMPARE(values(stored[1], {"question_id", "answer_id"}),
                 (QVariantList{qint64(2), qint64(20)}));
        QCOMPARE(values(stored[2], {"question_id", "answer_id"}),
                 (QVariantList{qint64(2), qint64(21)}));
        compareStored(SQLiteFunctions::uploadFromTable(db), package);
    }

    void textsKeepTheirNullness()
    {
        // An empty text stays empty and a null text stays null: the upload's text forms differ.
        const PackageData package = response("N-1", 1,
                                             {AnswerData(1, 10, "", QString()),
                                              AnswerData(2, 20, "typed, with a comma", "private")});
        SQLiteFunctions::saveToDB(package, db);
        const auto read = SQLiteFunctions::uploadFromTable(db);
        QVERIFY(read);
        const QList<AnswerData> answers = read->answers();
        QCOMPARE(answers.size(), 2);
        QVERIFY(!answers[0].answerText.isNull());
        QVERIFY(answers[0].answerTag.isNull());
        // The empty text prints as nothing between its commas, while the null tag prints as the
        // word null.
        QCOMPARE(answers[0].toString(), "1,10,,null");
        // A comma typed by the user passes through without escaping.
        QCOMPARE(answers[1].toString(), "2,20,typed, with a comma,private");
    }

    void oldestFirst()
    {
        const PackageData first = response("U-1", 1, answerSlots({AnswerData(1, 11, "a", "")}));
        const PackageData second = response("U-2", 2, answerSlots({AnswerData(2, 22, "b", "")}));
        const PackageData third = response("U-3", 3, answerSlots({AnswerData(3, 33, "c", "")}));
        for (const PackageData &p : {first, second, third})
            SQLiteFunctions::saveToDB(p, db);
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 3);

        compareStored(SQLiteFunctions::uploadFromTable(db), first);
        // Reading does not take it away.
        compareStored(SQLiteFunctions::uploadFromTable(db), first);
        SQLiteFunctions::deleteUploaded("U-1", db);
        compareStored(SQLiteFunctions::uploadFromTable(db), second);

        // A response stored after a deletion still queues behind the older ones.
        const PackageData fourth = response("U-4", 4, {});
        SQLiteFunctions::saveToDB(fourth, db);
        // The newer of the two goes first, so the queue must cope with deletions out of order;
        // only U-4 is left to read.
        SQLiteFunctions::deleteUploaded("U-3", db);
        SQLiteFunctions::deleteUploaded("U-2", db);
        compareStored(SQLiteFunctions::uploadFromTable(db), fourth);
        SQLiteFunctions::deleteUploaded("U-4", db);
        QVERIFY(!SQLiteFunctions::uploadFromTable(db));
        // With every header gone, no answer or demographics row may be left over.
        for (const QString &table : collectedTables)
            QCOMPARE(count(db, table), 0);
    }

    void noAnswersAfterAnswers()
    {
        const PackageData withAnswers =
            response("W-1", 1, answerSlots({AnswerData(1, 11, "a", "")}));
        // An empty slot stands for a question without an answer and stores no answer row.
        const PackageData without = response("W-2", 1, {std::monostate{}});
        SQLiteFunctions::saveToDB(withAnswers, db);
        SQLiteFunctions::saveToDB(without, db);
        compareStored(SQLiteFunctions::uploadFromTable(db), withAnswers);
        SQLiteFunctions::deleteUploaded("W-1", db);
        const auto read = SQLiteFunctions::uploadFromTable(db);
        // Answers from the response read before must not turn up in this one.
        compareStored(read, without);
        // The package was saved with one empty slot but comes back with no slots.
        QVERIFY(read->answerArray.isEmpty());
    }

    void twoResponsesUnderOneId()
    {
        const PackageData p = response("SAME", 1, answerSlots({AnswerData(1, 11, "", "")}));
        SQLiteFunctions::saveToDB(p, db);
        SQLiteFunctions::saveToDB(p, db);
        SQLiteFunctions::saveToDB(response("OTHER", 2, {}), db);
        // The count goes by stored responses, not by distinct ids, so the shared id counts twice.
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 3);
        const auto read = SQLiteFunctions::uploadFromTable(db);
        QVERIFY(read);
        // Answers are collected by unique id, so the read returns those of both responses saved
        // under it.
        QCOMPARE(read->answers(),
                 (QList<AnswerData>{AnswerData(1, 11, "", ""), AnswerData(1, 11, "", "")}));
        SQLiteFunctions::deleteUploaded("SAME", db);
        // The delete goes by unique id as well and removes both, which takes the count from 3 to
        // 1.
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 1);
        QCOMPARE(SQLiteFunctions::uploadFromTable(db)->uniqueID, "OTHER");
    }

    void deleteUnknownIdChangesNothing()
    {
        SQLiteFunctions::saveToDB(
            response("K-1", 1, answerSlots({AnswerData(1, 11, "", "")}), DemographicData()), db);
        SQLiteFunctions::deleteUploaded("K-2", db);
        for (const QString &table : collectedTables)
            QCOMPARE(count(db, table), 1);
    }

    // A delete that cannot finish (here a later table refuses it) takes nothing away: the header
    // never goes without its answers and demographics, nor they without it.
    void failedDeleteKeepsTheWholeResponse_data()
    {
        QTest::addColumn<QString>("refusingTable");
        // Each row names the table whose delete is refused, so the failure is tried at two
        // different steps.
        QTest::newRow("answers refuse") << "QuestionAnswers";
        QTest::newRow("demographics refuse") << "Demographics";
    }

    void failedDeleteKeepsTheWholeResponse()
    {
        QFETCH(QString, refusingTable);
        const PackageData stored =
            response("D-1", 1, answerSlots({AnswerData(1, 11, "a", "")}), DemographicData());
        QVERIFY(SQLiteFunctions::saveToDB(stored, db));
        QVERIFY(exec(db, QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON %1 BEGIN "
                                        "SELECT RAISE(ABORT, 'refused'); END")
                             .arg(refusingTable)));
        QVERIFY(!SQLiteFunctions::deleteUploaded("D-1", db));
        for (const QString &table : collectedTables)
            QCOMPARE(count(db, table), 1);
        // The refused delete must leave the response complete and still first in the queue.
        compareStored(SQLiteFunctions::uploadFromTable(db), stored);
        QVERIFY(exec(db, QStringLiteral("DROP TRIGGER refuse")));
        // With the trigger gone the same delete works, so the failed attempt has not blocked the
        // store.
        QVERIFY(SQLiteFunctions::deleteUploaded("D-1", db));
        for (const QString &table : collectedTables)
            QCOMPARE(count(db, table), 0);
    }

    // The loop's step after an accepted upload: the delete and the read of the next response on
    // one connection, each doing what it does alone.
    void deleteAndTakeNext()
    {
        const PackageData first =
            response("N-1", 1, answerSlots({AnswerData(1, 11, "a", "")}), DemographicData());
        const PackageData second = response("N-2", 2, answerSlots({AnswerData(2, 22, "b", "")}));
        const PackageData third = response("N-3", 3, {});
        for (const PackageData &p : {first, second, third})
            QVERIFY(SQLiteFunctions::saveToDB(p, db));
        // The position starts at 0, which lies before the first row; the call sets it to the row
        // of the response it returns.
        qint64 row = 0;
        compareStored(SQLiteFunctions::nextToUpload(db, 0, {}, &row), first);

        // A delete that does not take keeps the whole response and still yields the next one.
        QVERIFY(exec(db, "CREATE TRIGGER refuse BEFORE DELETE ON Demographics BEGIN "
                         "SELECT RAISE(ABORT, 'refused'); END"));
        // The flag starts as true, so the false checked below can only come from the call.
        bool deleted = true;
        qint64 nextRow = 0;
        // The search goes on after the given row. That is why a failed delete yields the second
        // response and not the first one again.
        compareStored(
            SQLiteFunctions::deleteUploadedAndTakeNext("N-1", &deleted, db, row, {}, &nextRow),
            second);
        QVERIFY(!deleted);
        QVERIFY(nextRow > row);
        // A read from the start still finds the first response, with its answers and demographics.
        compareStored(SQLiteFunctions::uploadFromTable(db), first);
        QVERIFY(exec(db, "DROP TRIGGER refuse"));

        // Responses on their way are passed over.
        compareStored(
            SQLiteFunctions::deleteUploadedAndTakeNext("N-1", &deleted, db, row, {"N-2"}, &nextRow),
            third);
        // The flag was false from the failed attempt, so the call must set it on success too.
        QVERIFY(deleted);
        // N-2 was only passed over, so it stays stored together with N-3.
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 2);
        // The one answer left belongs to N-2: that of N-1 was deleted and N-3 has none.
        QCOMPARE(count(db, "QuestionAnswers"), 1);
        QCOMPARE(count(db, "Demographics"), 0);

        // After the last one: gone, and nothing more to read.
        QVERIFY(!SQLiteFunctions::deleteUploadedAndTakeNext("N-3", &deleted, db, nextRow, {},
                                                            &nextRow));
        QVERIFY(deleted);
        // N-2 lies before the position given in the last call, so it was not returned there, but a
        // read from the start finds it.
        compareStored(SQLiteFunctions::uploadFromTable(db), second);
    }

    void demographics_data()
    {
        QTest::addColumn<std::optional<DemographicData>>("demographics");
        QTest::newRow("none") << std::optional<DemographicData>();
        // Demographics with default values are not the same as none: they get a row and must come
        // back as present.
        QTest::newRow("defaults") << std::optional<DemographicData>(DemographicData());
        QTest::newRow("with disability") << std::optional<DemographicData>(
            DemographicData("Female", "40-49", "Mixed", "Yes, limited a lot"));
    }

    void demographics()
    {
        QFETCH(std::optional<DemographicData>, demographics);
        const PackageData p =
            response("D-1", 1, answerSlots({AnswerData(1, 11, "", "")}), demographics);
        SQLiteFunctions::saveToDB(p, db);
        // A row is written only when demographics were given, so their absence can be told from
        // default values later.
        QCOMPARE(count(db, "Demographics"), demographics ? 1 : 0);
        compareStored(SQLiteFunctions::uploadFromTable(db), p);
    }

    void failedSaveLeavesNothing_data()
    {
        QTest::addColumn<QString>("sabotage");
        // Each row pairs a statement that breaks one step of the save with a piece of the warning
        // it must cause.
        QTest::addColumn<QString>("message");
        // A trigger stored in the file makes the second answer's insert fail.
        QTest::newRow("second answer refused")
            << "CREATE TRIGGER refuse BEFORE INSERT ON QuestionAnswers WHEN NEW.answer_id = 22 "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
            << "refused";
        QTest::newRow("answers table missing") << "DROP TABLE QuestionAnswers;"
                                               << "no such table: QuestionAnswers";
        QTest::newRow("header refused") << "CREATE TRIGGER refuse BEFORE INSERT ON Response "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                                        << "refused";
        QTest::newRow("demographics refused")
            << "CREATE TRIGGER refuse BEFORE INSERT ON Demographics "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
            << "refused";
    }

    void failedSaveLeavesNothing()
    {
        QFETCH(QString, sabotage);
        QFETCH(QString, message);
        // Stored before the sabotage, this response shows that a failed save does not harm the
        // older ones.
        const PackageData earlier = response("E-1", 1, answerSlots({AnswerData(1, 11, "", "")}));
        QVERIFY(SQLiteFunctions::saveToDB(earlier, db));
        QVERIFY(exec(db, sabotage));

        // Expected messages must be announced before the call; if the warning does not come, the
        // test fails.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(message));
        QVERIFY(!SQLiteFunctions::saveToDB(
            response("F-1", 2, answerSlots({AnswerData(1, 21, "", ""), AnswerData(2, 22, "", "")}),
                     DemographicData()),
            db));

        for (const QString &table : collectedTables) {
            // A count query returns one row even for an empty table, so an empty result means the
            // table itself is gone, as in the row that drops it. The check is then skipped.
            const auto found = rows(db, QStringLiteral("SELECT count(*) AS n FROM %1 WHERE "
                                                       "unique_id = 'F-1'")
                                            .arg(table));
            if (!found.isEmpty())
                QCOMPARE(found.first().value("n").toInt(), 0);
        }
        // Only the earlier response is counted, so no header of F-1 was left without its answers.
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 1);
    }

    void damagedFileRefusesTheSave()
    {
        // SQLite knows its files by a fixed header, which a run of 'x' does not have; this leads
        // to the "not a database" warning.
        QVERIFY(damageDatabase(storage().filePath(db), QByteArray(4096, 'x')));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a database"));
        QVERIFY(!SQLiteFunctions::saveToDB(response("D-1", 1, {}), db));

        // Once the file is usable again the same response is stored, once.
        QVERIFY(QFile::remove(storage().filePath(db)));
        // The tables went with the removed file and must be created again before anything can be
        // saved.
        CreateSQLiteTables::createTables(db);
        QVERIFY(SQLiteFunctions::saveToDB(response("D-1", 1, {}), db));
        // A count of one shows that the refused attempt did not leave a second copy to be stored
        // later.
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 1);
    }

    void deleteAllDataEmptiesEveryTable()
    {
        SQLiteFunctions::saveProjectObjectToDB(
            project(1, "P", "Published", {question(1, 1, "A", "Q", {answer(11, 1, "a")})}), db);
        SQLiteFunctions::saveProjectPoint({pivot("point_id", 3, "project_id", 1)}, db);
        SQLiteFunctions::saveProjectTags({pivot("project_id", 1, "tag_id", 4)}, db);
        SQLiteFunctions::savePointStructure({point(0, 3, "Ward")}, db);
        SQLiteFunctions::savePointTags({point(0, 3, "Ward", {{3, 4}})}, db);
        SQLiteFunctions::saveKeys(db, 1, "key", "secret", 2, "logo");
        SQLiteFunctions::saveToDB(
            response("Z-1", 1, answerSlots({AnswerData(1, 11, "", "")}), DemographicData()), db);
        // The qualified name is needed because the local variable hides the function of the same
        // name, even in its own initializer.
        const QStringList tables = StoreProbe::tables(db);
        QCOMPARE(tables.size(), 11);
        // One row in every table beforehand proves that the zeros below come from the deletion.
        for (const QString &table : tables)
            QCOMPARE(count(db, table), 1);

        SQLiteFunctions::deleteAllData(db);

        // The rows go but the tables stay, so the store can be used again without being set up
        // anew.
        QCOMPARE(StoreProbe::tables(db), tables);
        for (const QString &table : tables)
            QCOMPARE(count(db, table), 0);
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 0);
        // Clearing the data reaches beyond the database: the file under the key vault's default
        // name must be gone too.
        QVERIFY(!QFileInfo::exists(storage().filePath(FileKeyVault::defaultFileName)));
    }

    void earlierLayoutKeepsResponses()
    {
        // A file from before the disability question: nothing has run the upgrade.
        QVERIFY(exec(db, "DROP TABLE Demographics; CREATE TABLE Demographics (id INTEGER "
                         "PRIMARY KEY, unique_id TEXT, gender TEXT, age TEXT, ethnicity TEXT);"
                         "INSERT INTO Response (service_id, survey_id, device_id, start, finish, "
                         "unique_id) VALUES (1, 2, 3, 's', 'f', 'OLD');"
                         "INSERT INTO Demographics (unique_id, gender, age, ethnicity) VALUES "
                         "('OLD', 'Male', '18-24', 'White');"));
        // The disability answer has no column in the old table, so this save succeeds only if the
        // column is added on the way.
        const PackageData fresh = response("NEW", 5, answerSlots({AnswerData(1, 11, "", "")}),
                                           DemographicData("Female", "25-34", "Asian", "No"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("disability column"));
        SQLiteFunctions::saveToDB(fresh, db);

        const auto old = SQLiteFunctions::uploadFromTable(db);
        QVERIFY(old);
        QCOMPARE(old->uniqueID, "OLD");
        QVERIFY(old->demographicData);
        QCOMPARE(old->demographicData->gender, "Male");
        // A row written before the column existed holds NULL there, which must read as a null text
        // and not as an empty one.
        QVERIFY(old->demographicData->disability.isNull());
        SQLiteFunctions::deleteUploaded("OLD", db);
        // The new response returns with its disability answer, so the upgraded table keeps old and
        // new rows side by side.
        compareStored(SQLiteFunctions::uploadFromTable(db), fresh);
    }

    void earlierLayoutUploadsStoredResponses()
    {
        QVERIFY(exec(db, "DROP TABLE Demographics; CREATE TABLE Demographics (id INTEGER "
                         "PRIMARY KEY, unique_id TEXT, gender TEXT, age TEXT, ethnicity TEXT);"
                         "INSERT INTO Response (service_id, survey_id, device_id, start, finish, "
                         "unique_id) VALUES (1, 2, 3, 's', 'f', 'OLD');"));
        // No save comes first here, so reading alone must also cope with the old layout and log
        // the same warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("disability column"));
        const auto old = SQLiteFunctions::uploadFromTable(db);
        QVERIFY(old);
        QCOMPARE(old->responseData, ResponseData(1, 2, 3, "s", "f"));
        // The old response has a header but no demographics row, so none may be reported.
        QVERIFY(!old->demographicData);
    }

    void storedRecordsCount()
    {
        // These responses have no answers, so what is counted is the response and not its answer
        // rows.
        for (int i = 0; i < 5; ++i)
            SQLiteFunctions::saveToDB(response(QStringLiteral("C-%1").arg(i), i, {}), db);
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 5);
        SQLiteFunctions::deleteUploaded("C-2", db);
        // Taking one from the middle of the queue lowers the count by exactly one.
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 4);
    }

    void unreadableStoreReadsAsNone()
    {
        SQLiteFunctions::saveToDB(response("R-1", 1, answerSlots({AnswerData(1, 11, "", "")})), db);
        QVERIFY(exec(db, "DROP TABLE Demographics"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no such table: Demographics"));
        // The header and the answer are still stored, but a response that cannot be read in full
        // is reported as none, not handed out in part.
        QVERIFY(!SQLiteFunctions::uploadFromTable(db));
    }
};

QTEST_GUILESS_MAIN(TestResponseStore)
#include "tst_responsestore.moc"

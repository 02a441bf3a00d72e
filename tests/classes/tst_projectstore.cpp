/*
 * Saves survey projects from JSON into the SQLite store and reads them back in two ways: as a list
 * of projects, and as one package of questions and answers found by project id. The two readers
 * follow different rules: the list leaves out some projects and shows a project saved twice as two
 * entries, while the package finds unlisted projects too and merges the duplicates. Several tests
 * also look at the raw rows, to see what was stored before a reader converts it. Expected counts
 * rely on an empty store at the start of a test.
 */
#include "classes/CreateSQLiteTables.h"
#include "classes/SQLiteFunctions.h"
#include "StoreProbe.h"
#include "StoreTestCase.h"

#include <QRegularExpression>
#include <QTest>

using namespace StoreProbe;

namespace {

// The store functions take this bare name; where a test needs the file itself, it builds the path
// with storage().
const QString db = QStringLiteral("pollen.db");

// Ids are kept in package order, so one comparison covers both content and order.
QList<qint32> questionIds(const ProjectPackagePtr &package)
{
    QList<qint32> ids;
    for (const Question &q : package->questionArray())
        ids.append(q.id);
    return ids;
}

// Answers form one flat list across all questions, so each id is paired with the question it
// belongs to.
QList<QPair<qint32, qint32>> answerIds(const ProjectPackagePtr &package)
{
    QList<QPair<qint32, qint32>> ids;
    for (const Answer &a : package->answerArray())
        ids.append({a.questionID, a.id});
    return ids;
}

QStringList listedNames(const QList<ProjectPtr> &projects)
{
    QStringList names;
    for (const ProjectPtr &p : projects)
        names.append(p->name());
    return names;
}

} // namespace

class TestProjectStore : public StoreTestCase
{
    Q_OBJECT

private slots:
    void projectFieldsRoundTrip()
    {
        // The second option leaves out the last two arguments, which read back as a skip value of
        // 0 and no text.
        const QJsonArray answers{answer(11, 1, "Yes", 5, 3, "happy"), answer(12, 1, "No", 0.5)};
        SQLiteFunctions::saveProjectObjectToDB(
            project(42, "Outpatients", "Published",
                    {question(1, 1, "MultiChoiceOne", "Were you seen on time?", answers)}),
            db);

        const QList<ProjectPtr> projects = SQLiteFunctions::readProjects(db);
        QCOMPARE(projects.size(), 1);
        const ProjectPtr &p = projects.first();
        QCOMPARE(p->id, 42);
        QCOMPARE(p->organisationID, 0);
        QCOMPARE(p->specialtyID, 0);
        QCOMPARE(p->type, "survey");
        QCOMPARE(p->name(), "Outpatients");
        QCOMPARE(p->title, "Outpatients title");
        QCOMPARE(p->appText, "Welcome");
        QCOMPARE(p->finishTitle, "Thank you");
        QCOMPARE(p->finishText, "Goodbye");
        QCOMPARE(p->demographics, "");
        // QString treats null and empty as equal, so the comparison above cannot tell them apart
        // and this check is needed.
        QVERIFY(!p->demographics.isNull());
        QCOMPARE(p->status, "Published");
        QVERIFY(p->tags.isEmpty());

        // The package reader gives the same stored texts under other names: "Welcome" is appText
        // in the list and intro here, "Goodbye" is finishText there and outro here.
        const ProjectPackagePtr package = SQLiteFunctions::readProjectQuestions(42, db);
        QCOMPARE(package->id(), 42);
        QCOMPARE(package->type(), "survey");
        QCOMPARE(package->name(), "Outpatients");
        QCOMPARE(package->title(), "Outpatients title");
        QCOMPARE(package->intro(), "Welcome");
        QCOMPARE(package->end_title(), "Thank you");
        QCOMPARE(package->outro(), "Goodbye");
        QCOMPARE(package->questionArray(),
                 QList<Question>{Question(1, 42, "MultiChoiceOne", "Were you seen on time?", 1,
                                          "active", true)});
        // Scores are sent as numbers but come back as texts, 5 as "5" and 0.5 as "0.5".
        QCOMPARE(package->answerArray(), (QList<Answer>{Answer(11, 1, "Yes", "5", 3, "happy"),
                                                        Answer(12, 1, "No", "0.5", 0, QString())}));
    }

    void valuesKeepTheirJsonKind()
    {
        // Numeric texts become numbers through NUMERIC affinity; the rest stay as sent.
        QJsonObject q = question(0, 0, "Text", "Comments");
        q["id"] = "15";
        q["order"] = 2.5;
        q["required"] = false;
        // The score is a numeric text and the skip value is undefined; they end up as an integer
        // and as 0 in the table.
        QJsonObject a = answer(0, 0, "Other", "7", QJsonValue::Undefined);
        // This id is stored as 31: the fraction is cut off, not rounded up to 32.
        a["id"] = "31.9";
        a["question_id"] = "15";
        q["answers"] = QJsonArray{a};
        QJsonObject p = project(0, "Kinds");
        p["id"] = "8";
        p["questions"] = QJsonArray{q};
        SQLiteFunctions::saveProjectObjectToDB(p, db);

        // typeof reports how SQLite holds the value, which tells the integer 15 from the text
        // "15".
        const auto qRow = rows(db, "SELECT typeof(question_id) AS t, question_id, project_id, "
                                   "question_order, question_required FROM Question");
        QCOMPARE(qRow.size(), 1);
        QCOMPARE(qRow[0]["t"], QVariant("integer"));
        QCOMPARE(qRow[0]["question_id"], QVariant(qint64(15)));
        QCOMPARE(qRow[0]["project_id"], QVariant(qint64(8)));
        QCOMPARE(qRow[0]["question_order"], QVariant(2.5));
        QCOMPARE(qRow[0]["question_required"], QVariant(qint64(0)));
        const auto aRow = rows(db, "SELECT answer_id, question_id, typeof(answer_score) AS t, "
                                   "answer_skipvalue FROM Answer");
        QCOMPARE(aRow.size(), 1);
        QCOMPARE(aRow[0]["answer_id"], QVariant(qint64(31)));
        QCOMPARE(aRow[0]["question_id"], QVariant(qint64(15)));
        // The text "7" is held as an integer, yet the reader below hands it out as a text again.
        QCOMPARE(aRow[0]["t"], QVariant("integer"));
        QCOMPARE(aRow[0]["answer_skipvalue"], QVariant(qint64(0)));

        const ProjectPackagePtr package = SQLiteFunctions::readProjectQuestions(8, db);
        QCOMPARE(package->questionArray().size(), 1);
        // The table keeps 2.5, while the reader's order is a whole number and drops the fraction.
        QCOMPARE(package->questionArray()[0].order, 2);
        QCOMPARE(package->questionArray()[0].required, false);
        QCOMPARE(package->answerArray(), QList<Answer>{Answer(31, 15, "Other", "7", 0, QString())});
    }

    void savedTwiceListedTwiceReadOnce()
    {
        const QJsonObject p =
            project(5, "Twice", "Published",
                    {question(1, 1, "A", "First", {answer(11, 1, "a"), answer(12, 1, "b")}),
                     question(2, 2, "B", "Second", {answer(21, 2, "c")})});
        SQLiteFunctions::saveProjectObjectToDB(p, db);
        // Saving adds rows and does not replace the earlier ones, so two questions saved twice
        // make four rows.
        SQLiteFunctions::saveProjectObjectToDB(p, db);

        QCOMPARE(listedNames(SQLiteFunctions::readProjects(db)), (QStringList{"Twice", "Twice"}));
        QCOMPARE(count(db, "Question"), 4);
        const ProjectPackagePtr package = SQLiteFunctions::readProjectQuestions(5, db);
        // The package holds each question and option once, although the rows are doubled.
        QCOMPARE(questionIds(package), (QList<qint32>{1, 2}));
        QCOMPARE(answerIds(package), (QList<QPair<qint32, qint32>>{{1, 11}, {1, 12}, {2, 21}}));
    }

    void answerFollowsItsOwnQuestionId()
    {
        // Option 100 arrives under question 10 but names question 20.
        SQLiteFunctions::saveProjectObjectToDB(
            project(6, "Moved", "Published",
                    {question(10, 1, "A", "Ten", {answer(100, 20, "moved"), answer(101, 10, "x")}),
                     question(20, 2, "B", "Twenty")}),
            db);
        // The stored row keeps the id named by the option itself, not that of the question it
        // arrived under.
        const auto stored = rows(db, "SELECT question_id FROM Answer WHERE answer_id = 100");
        QCOMPARE(stored.first()["question_id"], QVariant(qint64(20)));

        const ProjectPackagePtr package = SQLiteFunctions::readProjectQuestions(6, db);
        // Answers follow the order of their questions: 101 comes before 100 because question 10
        // comes before question 20.
        QCOMPARE(answerIds(package), (QList<QPair<qint32, qint32>>{{10, 101}, {20, 100}}));
        QCOMPARE(package->answersFor(20).size(), 1);
        QCOMPARE(package->answersFor(20).first().text, "moved");
    }

    void questionsByOrderOptionsById()
    {
        SQLiteFunctions::saveProjectObjectToDB(
            project(7, "Ordered", "Published",
                    {question(3, 3, "A", "Third", {answer(33, 3, "c"), answer(31, 3, "a")}),
                     question(1, 1, "A", "First",
                              {answer(13, 1, "c"), answer(11, 1, "a"), answer(12, 1, "b")}),
                     question(2, 2, "A", "Second")}),
            db);
        // Questions arrive as 3, 1, 2 and their options unsorted, so the arrival order cannot pass
        // for the expected one.
        const ProjectPackagePtr package = SQLiteFunctions::readProjectQuestions(7, db);
        QCOMPARE(questionIds(package), (QList<qint32>{1, 2, 3}));
        // Options are sorted by id within their question. Question 2 has none and adds no pair.
        QCOMPARE(answerIds(package),
                 (QList<QPair<qint32, qint32>>{{1, 11}, {1, 12}, {1, 13}, {3, 31}, {3, 33}}));
    }

    void listOrderIsByteOrder()
    {
        SQLiteFunctions::saveProjectObjectToDB(project(1, "alpha"), db);
        SQLiteFunctions::saveProjectObjectToDB(project(2, "Zeta"), db);
        SQLiteFunctions::saveProjectObjectToDB(project(3, "Beta"), db);
        // Capital letters have lower byte values than small ones, so "Zeta" precedes "alpha"; an
        // order that ignores case would start with "alpha".
        QCOMPARE(listedNames(SQLiteFunctions::readProjects(db)),
                 (QStringList{"Beta", "Zeta", "alpha"}));
    }

    void unlistedProjectsStillReadable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("listed");
        QTest::newRow("hidden") << "Ward survey"
                                << "Hidden" << false;
        QTest::newRow("archived") << "Ward survey"
                                  << "Archive" << false;
        QTest::newRow("empty name") << ""
                                    << "Published" << false;
        // The status is matched with its exact case, so "hidden" does not hide a project as
        // "Hidden" does.
        QTest::newRow("lower-case hidden is listed") << "Ward survey"
                                                     << "hidden" << true;
        QTest::newRow("draft is listed") << "Ward survey"
                                         << "Draft" << true;
    }

    void unlistedProjectsStillReadable()
    {
        QFETCH(QString, name);
        QFETCH(QString, status);
        QFETCH(bool, listed);
        SQLiteFunctions::saveProjectObjectToDB(
            project(9, name, status, {question(1, 1, "A", "Q", {answer(11, 1, "a")})}), db);
        // The filter on name and status belongs to the list alone; the package read below finds
        // the project by id in each row.
        QCOMPARE(SQLiteFunctions::readProjects(db).size(), listed ? 1 : 0);
        const ProjectPackagePtr package = SQLiteFunctions::readProjectQuestions(9, db);
        QCOMPARE(package->id(), 9);
        QCOMPARE(package->name(), name);
        QCOMPARE(package->questionArray().size(), 1);
        QCOMPARE(package->answerArray().size(), 1);
    }

    void unknownIdReadsAsEmptyPackage()
    {
        SQLiteFunctions::saveProjectObjectToDB(project(1, "Known"), db);
        const ProjectPackagePtr package = SQLiteFunctions::readProjectQuestions(2, db);
        QVERIFY(package);
        // An unknown id gives a real package, not a null pointer, and its id of 0 is what tells it
        // from a found one.
        QCOMPARE(package->id(), 0);
        for (const QString &text : {package->type(), package->name(), package->title(),
                                    package->intro(), package->end_title(), package->outro()}) {
            QCOMPARE(text, "");
            QVERIFY(!text.isNull());
        }
        QVERIFY(package->questionArray().isEmpty());
        QVERIFY(package->answerArray().isEmpty());
        // The file is closed again: it can be removed and recreated at once.
        QVERIFY(QFile::remove(storage().filePath(db)));
    }

    void missingTextsStoredEmpty_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("null");
        // Each pair joins a JSON key to the column it is stored in, whose name often differs, as
        // with intro and project_appText. Every key is tried twice, once left out and once null,
        // which makes fourteen rows.
        for (const auto &[key, column] :
             QList<QPair<QString, QString>>{{"type", "project_type"},
                                            {"name", "project_name"},
                                            {"title", "project_title"},
                                            {"intro", "project_appText"},
                                            {"end_title", "project_finishtitle"},
                                            {"outro", "project_finishtext"},
                                            {"status", "project_status"}}) {
            QTest::addRow("%s missing", qPrintable(key)) << key << column << false;
            QTest::addRow("%s null", qPrintable(key)) << key << column << true;
        }
    }

    void missingTextsStoredEmpty()
    {
        QFETCH(QString, key);
        QFETCH(QString, column);
        QFETCH(bool, null);
        QJsonObject p = project(4, "Gaps", "Published", {question(1, 1, "A", "Q")});
        if (null)
            p[key] = QJsonValue::Null;
        else
            p.remove(key);
        SQLiteFunctions::saveProjectObjectToDB(p, db);

        // Both %1 markers are filled by the single arg call. typeof is asked as well because it
        // gives "null" for a missing value and "text" for an empty one.
        const auto stored =
            rows(db, QStringLiteral("SELECT typeof(%1) AS t, %1 AS v FROM Project").arg(column));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first()["t"], QVariant("text"));
        QCOMPARE(stored.first()["v"], QVariant(""));
        // The rest of the project is stored as usual.
        QCOMPARE(count(db, "Question"), 1);
        // The project is still found by id, whichever of its texts is missing.
        QCOMPARE(SQLiteFunctions::readProjectQuestions(4, db)->questionArray().size(), 1);
    }

    void projectWithoutQuestions()
    {
        SQLiteFunctions::saveProjectObjectToDB(project(3, "Empty"), db);
        QCOMPARE(count(db, "Project"), 1);
        QCOMPARE(count(db, "Question"), 0);
        QCOMPARE(count(db, "Answer"), 0);
        const ProjectPackagePtr package = SQLiteFunctions::readProjectQuestions(3, db);
        // The id must be 3 and not 0: a project without questions is still a known project.
        QCOMPARE(package->id(), 3);
        QCOMPARE(package->name(), "Empty");
        QVERIFY(package->questionArray().isEmpty());
        QVERIFY(package->answerArray().isEmpty());
    }

    void failedRowRollsTheProjectBack()
    {
        // Saved before the trigger exists, this project shows that the rollback takes away only
        // the failed one.
        SQLiteFunctions::saveProjectObjectToDB(project(1, "Earlier"), db);
        // A trigger in the file makes the third option's insert fail.
        QVERIFY(exec(db, "CREATE TRIGGER refuse BEFORE INSERT ON Answer WHEN NEW.answer_id = 13 "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
        // The expectation must be set before the call that logs the warning; the test fails if no
        // such message arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
        SQLiteFunctions::saveProjectObjectToDB(
            project(2, "Broken", "Published",
                    {question(1, 1, "A", "Q", {answer(11, 1, "a"), answer(12, 1, "b")}),
                     question(2, 2, "A", "R", {answer(13, 2, "c")})}),
            db);
        // ABORT undoes only the refused insert. Rows already written for the project, its first
        // question and options 11 and 12 go only when the whole transaction is rolled back.
        QCOMPARE(listedNames(SQLiteFunctions::readProjects(db)), QStringList{"Earlier"});
        QCOMPARE(count(db, "Question"), 0);
        QCOMPARE(count(db, "Answer"), 0);
        QCOMPARE(SQLiteFunctions::readProjectQuestions(2, db)->id(), 0);
    }

    void deleteAllProjectsLeavesTheRest()
    {
        SQLiteFunctions::saveProjectObjectToDB(
            project(1, "P", "Published", {question(1, 1, "A", "Q", {answer(11, 1, "a")})}), db);
        // From here on the other tables get one row each, so a count of 0 or 1 after the deletion
        // says clearly what was removed.
        SQLiteFunctions::saveProjectPoint({pivot("point_id", 3, "project_id", 1)}, db);
        SQLiteFunctions::saveProjectTags({pivot("project_id", 1, "tag_id", 4)}, db);
        SQLiteFunctions::savePointStructure({point(0, 3, "Ward", {{3, 4}})}, db);
        SQLiteFunctions::savePointTags({point(0, 3, "Ward", {{3, 4}})}, db);
        SQLiteFunctions::saveKeys(db, 1, "key", "secret", 2, "logo");
        SQLiteFunctions::saveToDB(PackageData("U", ResponseData(3, 1, 2, "s", "f"),
                                              {AnswerData(1, 11, "", "")}, DemographicData()),
                                  db);

        SQLiteFunctions::deleteAllProjects(db);

        // The two link tables that name a project are emptied along with the projects, questions
        // and answers.
        for (const char *table : {"Project", "PointProjects", "Question", "Answer", "ProjectTags"})
            QCOMPARE(count(db, table), 0);
        // Points with their tags, the keys and the responses already collected must survive when
        // projects are cleared.
        for (const char *table :
             {"Points", "PointTags", "Keys", "Response", "QuestionAnswers", "Demographics"})
            QCOMPARE(count(db, table), 1);
    }
};

QTEST_GUILESS_MAIN(TestProjectStore)
#include "tst_projectstore.moc"

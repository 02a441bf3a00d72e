// Projects, questions and answer options.
#include "SQLiteFunctions.h"

#include "Logging.h"
#include "SqliteConnection.h"
#include "StoreHelpers.h"
#include "valueObjects/Conversions.h"

#include <sqlite3.h>

using Conversions::toFlag;
using Conversions::toText;
using Conversions::toWholeNumber;

namespace {

// The placeholders are filled by name in insertProject, so the names here must match the ones
// bound there. It is a plain INSERT: a row that breaks a constraint fails, and with it the save
// that runs it.
const QString insertProjectSql = QStringLiteral(
    "INSERT INTO Project (project_id, org_id, division_id, service_id, location_id, "
    "specialty_id, project_type, project_name, project_title, project_appText, "
    "project_finishtitle, project_finishtext, project_demographics, project_status) "
    "VALUES (:project_id, :org_id, :division_id, :service_id, :location_id, :specialty_id, "
    ":project_type, :project_name, :project_title, :project_appText, :project_finishtitle, "
    ":project_finishtext, :project_demographics, :project_status);");
const QString insertQuestionSql =
    QStringLiteral("INSERT INTO Question (question_id, project_id, question_type, question_text, "
                   "question_order, question_tag, question_required) VALUES (?,?,?,?,?,?,?);");
const QString insertAnswerSql = QStringLiteral(
    "INSERT INTO Answer (answer_id, question_id, answer_text, answer_score, answer_skipvalue, "
    "answer_tag) VALUES (?,?,?,?,?,?);");

// In SQL a comparison with NULL is not true, so a row with a NULL name or status drops out of this
// list. An empty status passes both status tests and is listed, while an empty name is filtered
// out.
const QString listProjectsSql = QStringLiteral(
    "SELECT * FROM Project WHERE project_name != '' AND project_status != 'Hidden' AND "
    "project_status != 'Archive' ORDER BY project_name");
// Unlike the list query this one has no filter, so a hidden or archived project can still be read
// by its id.
const QString readProjectSql = QStringLiteral("SELECT * FROM Project WHERE project_id = :id;");
// GROUP BY leaves one row for a question_id, so rows stored twice under the same id come out once;
// the questions are then sorted by question_order.
const QString readQuestionsSql =
    QStringLiteral("SELECT * FROM Question WHERE project_id = :projectID GROUP BY question_id "
                   "ORDER BY question_order");
const QString readAnswersSql =
    QStringLiteral("SELECT * FROM Answer WHERE question_id = :questionID GROUP BY answer_id");

// A project text the server left out or sent as null is kept as the empty text, so the row is
// still written whole and the project stays usable.
QString projectText(const QJsonObject &project, const char *key)
{
    const QString text = toText(project.value(QLatin1String(key)));
    // A QString can be empty without being null, and the difference matters: with NULL as its
    // status listProjectsSql would leave the project out, with '' it lists it.
    return text.isNull() ? QStringLiteral("") : text;
}

// Column positions of a "SELECT *" result, looked up once per statement.
struct ProjectColumns
{
    int id, org, division, service, location, specialty, type, name, title, appText, finishTitle,
        finishText, demographics, status;

    // Looking the columns up by name keeps the reading independent of the table's column order.
    // The statement must have been prepared successfully, which the callers check first.
    explicit ProjectColumns(SqliteStatement &s)
        : id(s.columnIndex(QStringLiteral("project_id"))),
          org(s.columnIndex(QStringLiteral("org_id"))),
          division(s.columnIndex(QStringLiteral("division_id"))),
          service(s.columnIndex(QStringLiteral("service_id"))),
          location(s.columnIndex(QStringLiteral("location_id"))),
          specialty(s.columnIndex(QStringLiteral("specialty_id"))),
          type(s.columnIndex(QStringLiteral("project_type"))),
          name(s.columnIndex(QStringLiteral("project_name"))),
          title(s.columnIndex(QStringLiteral("project_title"))),
          appText(s.columnIndex(QStringLiteral("project_appText"))),
          finishTitle(s.columnIndex(QStringLiteral("project_finishtitle"))),
          finishText(s.columnIndex(QStringLiteral("project_finishtext"))),
          demographics(s.columnIndex(QStringLiteral("project_demographics"))),
          status(s.columnIndex(QStringLiteral("project_status")))
    {
    }

    ProjectPtr build(const SqliteStatement &s) const
    {
        // The constructor takes its arguments by position, six numbers and then eight texts. Two
        // neighbours of the same type that change places would still compile and silently swap
        // their values.
        return ProjectPtr::create(
            toWholeNumber(s.value(id)), toWholeNumber(s.value(org)),
            toWholeNumber(s.value(division)), toWholeNumber(s.value(service)),
            toWholeNumber(s.value(location)), toWholeNumber(s.value(specialty)),
            toText(s.value(type)), toText(s.value(name)), toText(s.value(title)),
            toText(s.value(appText)), toText(s.value(finishTitle)), toText(s.value(finishText)),
            toText(s.value(demographics)), toText(s.value(status)));
    }
};

struct QuestionColumns
{
    int id, project, type, text, order, tag, required;

    explicit QuestionColumns(SqliteStatement &s)
        : id(s.columnIndex(QStringLiteral("question_id"))),
          project(s.columnIndex(QStringLiteral("project_id"))),
          type(s.columnIndex(QStringLiteral("question_type"))),
          text(s.columnIndex(QStringLiteral("question_text"))),
          order(s.columnIndex(QStringLiteral("question_order"))),
          tag(s.columnIndex(QStringLiteral("question_tag"))),
          required(s.columnIndex(QStringLiteral("question_required")))
    {
    }

    Question build(const SqliteStatement &s) const
    {
        return Question(toWholeNumber(s.value(id)), toWholeNumber(s.value(project)),
                        toText(s.value(type)), toText(s.value(text)), toWholeNumber(s.value(order)),
                        toText(s.value(tag)), toFlag(s.value(required)));
    }
};

struct AnswerColumns
{
    int id, question, text, score, skipValue, tag;

    explicit AnswerColumns(SqliteStatement &s)
        : id(s.columnIndex(QStringLiteral("answer_id"))),
          question(s.columnIndex(QStringLiteral("question_id"))),
          text(s.columnIndex(QStringLiteral("answer_text"))),
          score(s.columnIndex(QStringLiteral("answer_score"))),
          skipValue(s.columnIndex(QStringLiteral("answer_skipvalue"))),
          tag(s.columnIndex(QStringLiteral("answer_tag")))
    {
    }

    Answer build(const SqliteStatement &s) const
    {
        return Answer(toWholeNumber(s.value(id)), toWholeNumber(s.value(question)),
                      toText(s.value(text)), toText(s.value(score)),
                      toWholeNumber(s.value(skipValue)), toText(s.value(tag)));
    }
};

// Stands for a project that could not be read: id 0, empty but non-null texts, no questions.
// Callers of readProjectQuestions get this object and not a null pointer, so they must look at its
// contents to notice the failure.
ProjectPackagePtr missingPackage()
{
    const QString empty = QStringLiteral("");
    return ProjectPackagePtr::create(0, empty, empty, empty, empty, empty, empty, QList<Question>{},
                                     QList<Answer>{});
}

// Fills and runs the shared question statement. All seven parameters are bound on each call, so no
// value of the question before remains. The project id comes from the caller, not from the
// question's own JSON.
bool insertQuestion(SqliteStatement &statement, const QJsonObject &question, qint32 projectId)
{
    statement.bindJson(1, question.value(QLatin1String("id")));
    statement.bindInteger(2, projectId);
    statement.bindJson(3, question.value(QLatin1String("type")));
    statement.bindJson(4, question.value(QLatin1String("text")));
    statement.bindJson(5, question.value(QLatin1String("order")));
    statement.bindJson(6, question.value(QLatin1String("status")));
    statement.bindJson(7, question.value(QLatin1String("required")));
    return statement.execute();
}

// The link to the question comes from the answer's own question_id, not from the question it is
// nested in. readAnswersSql finds the option by that value, so an answer naming another question
// is read back with that other one.
bool insertAnswer(SqliteStatement &statement, const QJsonObject &answer)
{
    statement.bindInteger(1, toWholeNumber(answer.value(QLatin1String("id"))));
    statement.bindInteger(2, toWholeNumber(answer.value(QLatin1String("question_id"))));
    statement.bindJson(3, answer.value(QLatin1String("text")));
    statement.bindJson(4, answer.value(QLatin1String("score")));
    statement.bindInteger(5, toWholeNumber(answer.value(QLatin1String("skip_value"))));
    statement.bindJson(6, answer.value(QLatin1String("status")));
    return statement.execute();
}

bool insertProject(SqliteStatement &statement, const QJsonObject &project)
{
    statement.bindJson(":project_id", project.value(QLatin1String("id")));
    // These five ids are stored as 0 whatever the JSON holds. They still have to be bound, because
    // SQLite treats an unbound parameter as NULL.
    for (const char *zero :
         {":org_id", ":division_id", ":service_id", ":location_id", ":specialty_id"})
        statement.bindInteger(zero, 0);
    statement.bindText(":project_type", projectText(project, "type"));
    statement.bindText(":project_name", projectText(project, "name"));
    statement.bindText(":project_title", projectText(project, "title"));
    statement.bindText(":project_appText", projectText(project, "intro"));
    statement.bindText(":project_finishtitle", projectText(project, "end_title"));
    statement.bindText(":project_finishtext", projectText(project, "outro"));
    statement.bindText(":project_demographics", QStringLiteral(""));
    statement.bindText(":project_status", projectText(project, "status"));
    return statement.execute();
}

} // namespace

// Adds one project with its questions and answers in a single transaction. Rows already stored are
// not deleted or replaced here. The outcome is not passed on, so a caller that has to know must
// read the project back.
void SQLiteFunctions::saveProjectObjectToDB(const QJsonObject &project, const QString &fileName)
{
    StoreHelpers::inTransaction(fileName, [&](SqliteConnection &connection) {
        // Preparing the three statements before the first insert finds a missing table or column
        // before anything is written. The persistent flag tells SQLite that a statement will be
        // reused many times, which fits the question and answer inserts; the project insert runs
        // once.
        SqliteStatement projectInsert = connection.prepare(insertProjectSql);
        SqliteStatement questionInsert =
            connection.prepare(insertQuestionSql, SQLITE_PREPARE_PERSISTENT);
        SqliteStatement answerInsert =
            connection.prepare(insertAnswerSql, SQLITE_PREPARE_PERSISTENT);
        if (!projectInsert.isValid() || !questionInsert.isValid() || !answerInsert.isValid())
            return false;

        // Any failed row rolls the whole project back: a project is stored whole or not at all.
        if (!insertProject(projectInsert, project))
            return false;
        const qint32 projectId = toWholeNumber(project.value(QLatin1String("id")));
        // toArray gives an empty array when the field is missing or is not an array, so such a
        // project is stored without questions and still counts as a success.
        const QJsonArray questions = project.value(QLatin1String("questions")).toArray();
        for (const QJsonValue &questionValue : questions) {
            // A malformed entry is left out, whereas a failed insert ends the save: of three
            // questions whose second is a plain string, the first and third are stored and the
            // transaction can still commit.
            if (!questionValue.isObject()) {
                qCWarning(lcStore)
                    << "skipping a question that is not an object in project" << projectId;
                continue;
            }
            const QJsonObject question = questionValue.toObject();
            if (!insertQuestion(questionInsert, question, projectId))
                return false;
            const QJsonArray answers = question.value(QLatin1String("answers")).toArray();
            for (const QJsonValue &answerValue : answers) {
                if (!answerValue.isObject()) {
                    qCWarning(lcStore)
                        << "skipping an answer that is not an object in project" << projectId;
                    continue;
                }
                if (!insertAnswer(answerInsert, answerValue.toObject()))
                    return false;
            }
        }
        return true;
    });
}

QList<ProjectPtr> SQLiteFunctions::readProjects(const QString &fileName)
{
    SqliteConnection connection;
    if (!connection.open(fileName))
        return {};
    SqliteStatement statement = connection.prepare(listProjectsSql);
    if (!statement.isValid())
        return {};
    const ProjectColumns columns(statement);
    QList<ProjectPtr> projects;
    // The loop ends on Done or on an error, and the last step tells which. After an error the rows
    // gathered so far are dropped, so a caller sees an empty list and not a shortened one.
    SqliteStatement::Step step = statement.step();
    for (; step == SqliteStatement::Step::Row; step = statement.step())
        projects.append(columns.build(statement));
    return step == SqliteStatement::Step::Done ? projects : QList<ProjectPtr>{};
}

// Reads the project row, then its questions, and for each question its options through one
// statement that is reset and bound again. A failure on the way gives missingPackage.
ProjectPackagePtr SQLiteFunctions::readProjectQuestions(qint32 projectId, const QString &fileName)
{
    SqliteConnection connection;
    if (!connection.open(fileName))
        return missingPackage();
    SqliteStatement projectRead = connection.prepare(readProjectSql);
    SqliteStatement questionRead = connection.prepare(readQuestionsSql);
    SqliteStatement answerRead = connection.prepare(readAnswersSql, SQLITE_PREPARE_PERSISTENT);
    if (!projectRead.isValid() || !questionRead.isValid() || !answerRead.isValid())
        return missingPackage();

    projectRead.bindInteger(":id", projectId);
    if (projectRead.step() != SqliteStatement::Step::Row)
        return missingPackage();
    const ProjectPtr project = ProjectColumns(projectRead).build(projectRead);
    projectRead.reset();

    questionRead.bindInteger(":projectID", projectId);
    const QuestionColumns questionColumns(questionRead);
    const int questionIdColumn = questionColumns.id;
    const AnswerColumns answerColumns(answerRead);
    const int questionIdParameter = answerRead.parameterIndex(":questionID");

    // The answers of all questions go into one flat list and are told apart by their question id.
    // With two options for question 7 and one for question 9, `questions` holds 2 entries and
    // `answers` 3.
    QList<Question> questions;
    QList<Answer> answers;
    SqliteStatement::Step step = questionRead.step();
    for (; step == SqliteStatement::Step::Row; step = questionRead.step()) {
        questions.append(questionColumns.build(questionRead));
        // The stored value itself, so the options are matched exactly as they were written.
        answerRead.bindVariant(questionIdParameter, questionRead.value(questionIdColumn));
        SqliteStatement::Step answerStep = answerRead.step();
        for (; answerStep == SqliteStatement::Step::Row; answerStep = answerRead.step())
            answers.append(answerColumns.build(answerRead));
        // SQLite refuses to bind a statement that has been stepped and not reset, so without this
        // the next question could not get its own id. The outcome of the read is already kept in
        // `answerStep`.
        answerRead.reset();
        // Half a project must not be run: a failed read reads as no project.
        if (answerStep != SqliteStatement::Step::Done)
            return missingPackage();
    }
    if (step != SqliteStatement::Step::Done)
        return missingPackage();

    return ProjectPackagePtr::create(projectId, project->type, project->name(), project->title,
                                     project->appText, project->finishTitle, project->finishText,
                                     questions, answers);
}

// Besides the projects, questions and answers this empties PointProjects and ProjectTags, so those
// links have to be stored again after a reload of the projects.
void SQLiteFunctions::deleteAllProjects(const QString &fileName)
{
    StoreHelpers::runEach(fileName, {"DELETE FROM Project", "DELETE FROM PointProjects",
                                     "DELETE FROM Question", "DELETE FROM Answer",
                                     "DELETE FROM ProjectTags"});
}

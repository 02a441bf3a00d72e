// Finished responses waiting for upload.
#include "SQLiteFunctions.h"

#include "KeyVault.h"
#include "Logging.h"
#include "SchemaUpgrade.h"
#include "SqliteConnection.h"
#include "StoreHelpers.h"
#include "valueObjects/Conversions.h"

#include <sqlite3.h>

using Conversions::toText;
using Conversions::toWholeNumber;

namespace {

const QString insertResponseSql = QStringLiteral(
    "INSERT INTO Response (service_id, survey_id, device_id, start, finish, unique_id)VALUES("
    ":seID, :suID, :dID, :start, :finish, :uID);");
const QString insertAnswerSql =
    QStringLiteral("INSERT INTO QuestionAnswers (unique_id, question_id, answer_id, answer_text, "
                   "answer_tag) VALUES (?,?,?,?,?);");
const QString insertDemographicsSql = QStringLiteral(
    "INSERT INTO Demographics (unique_id, gender, age, ethnicity, disability)VALUES (:unique_id, "
    ":gender, :age, :ethnicity, :disability);");

// readPackage reads these columns by position, counted from 0 here; readNext puts id before them
// and has it count from 1.
const QString nextResponseSql = QStringLiteral(
    "SELECT unique_id, service_id, survey_id, device_id, start, finish FROM Response LIMIT 1");
const QString responseAnswersSql =
    QStringLiteral("SELECT unique_id, question_id, answer_id, answer_text, answer_tag FROM "
                   "QuestionAnswers WHERE unique_id = :unique_id");
const QString responseDemographicsSql = QStringLiteral(
    "SELECT gender, age, ethnicity, disability FROM Demographics WHERE unique_id = :unique_id");

} // namespace

// Stores the header, the answers and the demographics under one unique id, which is what links the
// three tables. A false from the lambda makes inTransaction undo what was written before it.
bool SQLiteFunctions::saveToDB(const PackageData &package, const QString &fileName)
{
    return StoreHelpers::inTransaction(fileName, [&](SqliteConnection &connection) {
        // The unique id is always a text (never null), so deleteUploaded can always match it.
        SqliteStatement header = connection.prepare(insertResponseSql);
        if (!header.isValid())
            return false;
        const ResponseData &response = package.responseData;
        header.bindInteger(":seID", response.serviceID);
        header.bindInteger(":suID", response.surveyID);
        header.bindInteger(":dID", response.deviceID);
        header.bindText(":start", response.startDate);
        header.bindText(":finish", response.finishDate);
        header.bindNonNullText(":uID", package.uniqueID);
        if (!header.execute())
            return false;

        const QList<AnswerData> answers = package.answers();
        if (!answers.isEmpty()) {
            SqliteStatement insert = connection.prepare(insertAnswerSql, SQLITE_PREPARE_PERSISTENT);
            if (!insert.isValid())
                return false;
            // Bound once before the loop, while parameters 2 to 5 are set anew for each answer.
            // SQLite keeps bindings across a reset, and this relies on execute leaving them in
            // place.
            insert.bindNonNullText(1, package.uniqueID);
            for (const AnswerData &answer : answers) {
                insert.bindInteger(2, answer.questionID);
                insert.bindInteger(3, answer.answerID);
                insert.bindText(4, answer.answerText);
                insert.bindText(5, answer.answerTag);
                // A failed row rolls the whole response back: it is stored whole or not at all.
                if (!insert.execute())
                    return false;
            }
        }

        // Without demographics no row is written, and readPackage turns the missing row back into
        // an empty optional.
        if (package.demographicData) {
            const DemographicData &demographics = *package.demographicData;
            // Inside the transaction: the upgrade is kept only with the response it was made for.
            SchemaUpgrade::ensureDisabilityColumn(connection);
            // Must be prepared after the upgrade: SQLite resolves column names while preparing, so
            // with the disability column missing this would fail and roll the response back.
            SqliteStatement insert = connection.prepare(insertDemographicsSql);
            if (!insert.isValid())
                return false;
            insert.bindNonNullText(":unique_id", package.uniqueID);
            insert.bindText(":gender", demographics.gender);
            insert.bindText(":age", demographics.age);
            insert.bindText(":ethnicity", demographics.ethnicity);
            insert.bindText(":disability", demographics.disability);
            if (!insert.execute())
                return false;
        }
        return true;
    });
}

namespace {

// The package whose header the statement has just stepped onto, columns from `first` on:
// unique_id, service_id, survey_id, device_id, start, finish. None when a read fails.
std::optional<PackageData> readPackage(SqliteConnection &connection, SqliteStatement &next,
                                       int first)
{
    // The header values are taken before the reset below, after which the statement no longer
    // stands on a row. The unique id is kept as the stored value, so both lookups compare with
    // exactly what the file holds.
    const QVariant uniqueId = next.value(first);
    const ResponseData response(toWholeNumber(next.value(first + 1)),
                                toWholeNumber(next.value(first + 2)),
                                toWholeNumber(next.value(first + 3)), toText(next.value(first + 4)),
                                toText(next.value(first + 5)));
    next.reset();

    SqliteStatement answerRead = connection.prepare(responseAnswersSql);
    if (!answerRead.isValid())
        return std::nullopt;
    answerRead.bindVariant(":unique_id", uniqueId);
    QList<AnswerSlot> answers;
    SqliteStatement::Step step = answerRead.step();
    for (; step == SqliteStatement::Step::Row; step = answerRead.step())
        answers.append(AnswerData(toWholeNumber(answerRead.value(1)),
                                  toWholeNumber(answerRead.value(2)), toText(answerRead.value(3)),
                                  toText(answerRead.value(4))));
    // An end other than Done means that answers may be missing. Giving none keeps a shortened
    // response from being uploaded as if it were whole.
    if (step != SqliteStatement::Step::Done)
        return std::nullopt;

    // A read can change the schema here. The result is not needed: if the column is still missing,
    // preparing the next statement fails and the function gives none.
    SchemaUpgrade::ensureDisabilityColumn(connection);
    SqliteStatement demographicsRead = connection.prepare(responseDemographicsSql);
    if (!demographicsRead.isValid())
        return std::nullopt;
    demographicsRead.bindVariant(":unique_id", uniqueId);
    std::optional<DemographicData> demographics;
    // One step is enough, since a single demographics row is used. Row and Done are both good
    // outcomes, the second meaning that none was stored; anything else is a failed read.
    step = demographicsRead.step();
    if (step == SqliteStatement::Step::Row)
        demographics =
            DemographicData(toText(demographicsRead.value(0)), toText(demographicsRead.value(1)),
                            toText(demographicsRead.value(2)), toText(demographicsRead.value(3)));
    else if (step != SqliteStatement::Step::Done)
        return std::nullopt;

    return PackageData(toText(uniqueId), response, answers, demographics);
}

} // namespace

// Takes the first response the query yields and leaves it in the table; deleteUploaded is what
// removes it. None can mean an empty table as well as a failed read.
std::optional<PackageData> SQLiteFunctions::uploadFromTable(const QString &fileName)
{
    SqliteConnection connection;
    if (!connection.open(fileName))
        return std::nullopt;
    SqliteStatement next = connection.prepare(nextResponseSql);
    if (!next.isValid() || next.step() != SqliteStatement::Step::Row)
        return std::nullopt;
    return readPackage(connection, next, 0);
}

namespace {

// The oldest stored response after `afterRow` whose unique id is not in `passOver`.
std::optional<PackageData> readNext(SqliteConnection &connection, qint64 afterRow,
                                    const QStringList &passOver, qint64 *row)
{
    QString sql = QStringLiteral("SELECT id, unique_id, service_id, survey_id, device_id, start, "
                                 "finish FROM Response WHERE id > ?");
    if (!passOver.isEmpty()) {
        // A row without a unique id is never passed over (NOT IN alone would skip it).
        QStringList marks(passOver.size(), QStringLiteral("?"));
        // One placeholder for each id: with three ids the condition ends in NOT IN (?,?,?). The
        // ids themselves are bound below and do not enter the SQL text.
        sql += QStringLiteral(" AND (unique_id IS NULL OR unique_id NOT IN (%1))")
                   .arg(marks.join(u','));
    }
    sql += QStringLiteral(" ORDER BY id LIMIT 1");
    SqliteStatement next = connection.prepare(sql);
    if (!next.isValid())
        return std::nullopt;
    next.bindInteger(1, afterRow);
    // Parameter 1 is the row limit, so the ids start at 2: two ids fill parameters 2 and 3.
    for (int i = 0; i < passOver.size(); ++i)
        next.bindNonNullText(i + 2, passOver.at(i));
    if (next.step() != SqliteStatement::Step::Row)
        return std::nullopt;
    // Written before the answers are read, so when readPackage then fails the caller has the row
    // id although it gets no package. With no matching row the value stays as it was.
    if (row)
        *row = next.value(0).toLongLong();
    return readPackage(connection, next, 1);
}

// One transaction: a crash or a failed statement never leaves answers without their header
// (kept on disk for good) nor a header without its answers (uploaded empty).
bool deleteResponse(SqliteConnection &connection, const QString &uniqueId)
{
    return StoreHelpers::inTransaction(connection, [&](SqliteConnection &open) {
        for (const char *sql : {"DELETE FROM Response WHERE unique_id = :uid",
                                "DELETE FROM QuestionAnswers WHERE unique_id = :uid",
                                "DELETE FROM Demographics WHERE unique_id = :uid"}) {
            SqliteStatement statement = open.prepare(QString::fromLatin1(sql));
            if (!statement.isValid())
                return false;
            // A delete that matches nothing is no error in SQL, so an id that is not stored, or
            // was deleted before, does not make the transaction fail.
            statement.bindNonNullText(":uid", uniqueId);
            if (!statement.execute())
                return false;
        }
        return true;
    });
}

} // namespace

std::optional<PackageData> SQLiteFunctions::nextToUpload(const QString &fileName, qint64 afterRow,
                                                         const QStringList &passOver, qint64 *row)
{
    SqliteConnection connection;
    if (!connection.open(fileName))
        return std::nullopt;
    return readNext(connection, afterRow, passOver, row);
}

bool SQLiteFunctions::deleteUploaded(const QString &uniqueId, const QString &fileName)
{
    SqliteConnection connection;
    return connection.open(fileName) && deleteResponse(connection, uniqueId);
}

std::optional<PackageData>
SQLiteFunctions::deleteUploadedAndTakeNext(const QString &uniqueId, bool *deleted,
                                           const QString &fileName, qint64 afterRow,
                                           const QStringList &passOver, qint64 *row)
{
    // Set before the open, so that a database that cannot be opened reports false and not an old
    // value of the caller's.
    if (deleted)
        *deleted = false;
    SqliteConnection connection;
    if (!connection.open(fileName))
        return std::nullopt;
    const bool gone = deleteResponse(connection, uniqueId);
    if (deleted)
        *deleted = gone;
    // Runs even after a failed delete. The uploaded response is then still stored, and it is
    // `afterRow` or `passOver` that keeps it from coming back: with its row 12 given as
    // `afterRow`, the search covers ids above 12.
    return readNext(connection, afterRow, passOver, row);
}

qint32 SQLiteFunctions::getStoredRecords(const QString &fileName)
{
    const QList<Row> rows =
        StoreHelpers::readRows(fileName, QStringLiteral("SELECT count(id) as count FROM Response"));
    // count(id) gives one row even for an empty table, so no rows means that the read failed; both
    // cases come out as 0. The key must match the alias in the query.
    return rows.isEmpty() ? 0 : toWholeNumber(rows.first().value(QStringLiteral("count")));
}

void SQLiteFunctions::deleteAllData(const QString &fileName)
{
    SqliteConnection connection;
    if (!connection.open(fileName))
        return;
    // Each table on its own: one that cannot be emptied does not keep the others full.
    for (const char *table :
         {"Project", "Question", "Answer", "Points", "PointProjects", "PointTags", "ProjectTags",
          "Keys", "Response", "QuestionAnswers", "Demographics"}) {
        // Table names cannot be bound as parameters, so they are joined into the text from the
        // fixed list above. The result matters for Keys: if that delete fails, the stored secret
        // still needs its key.
        const bool emptied = connection.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        // Without a stored secret the key that protected it has no use.
        if (emptied && qstrcmp(table, "Keys") == 0)
            KeyVault::removeKey();
    }
}

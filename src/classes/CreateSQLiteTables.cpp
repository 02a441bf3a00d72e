#include "CreateSQLiteTables.h"

#include "SqliteConnection.h"

namespace {

// The eleven tables in creation order.
const char *const tableStatements[] = {
    "CREATE TABLE IF NOT EXISTS Points (id INTEGER PRIMARY KEY, parent_id NUMERIC, "
    "point_id NUMERIC, point_name TEXT);",
    "CREATE TABLE IF NOT EXISTS PointProjects (id INTEGER PRIMARY KEY, point_id NUMERIC, "
    "project_id NUMERIC);",
    "CREATE TABLE IF NOT EXISTS PointTags (id INTEGER PRIMARY KEY, point_id NUMERIC, "
    "tag_id NUMERIC);",
    "CREATE TABLE IF NOT EXISTS ProjectTags (id INTEGER PRIMARY KEY, project_id NUMERIC, "
    "tag_id NUMERIC);",
    "CREATE TABLE IF NOT EXISTS Project (id INTEGER PRIMARY KEY, project_id NUMERIC, "
    "org_id NUMERIC, division_id NUMERIC, service_id NUMERIC, location_id NUMERIC, "
    "specialty_id NUMERIC, project_type TEXT, project_name TEXT, project_title TEXT, "
    "project_appText TEXT, project_finishtitle TEXT, project_finishtext TEXT, "
    "project_demographics TEXT, project_status TEXT);",
    "CREATE TABLE IF NOT EXISTS Question (id INTEGER PRIMARY KEY, question_id NUMERIC, "
    "project_id NUMERIC, question_type TEXT, question_text TEXT, question_order NUMERIC, "
    "question_tag TEXT, question_required NUMERIC);",
    "CREATE TABLE IF NOT EXISTS Answer (id INTEGER PRIMARY KEY, answer_id NUMERIC, "
    "question_id NUMERIC, answer_text TEXT, answer_score NUMERIC, answer_skipvalue NUMERIC, "
    "answer_tag TEXT);",
    "CREATE TABLE IF NOT EXISTS Response (id INTEGER PRIMARY KEY, service_id NUMERIC, "
    "survey_id NUMERIC, device_id NUMERIC, start TEXT, finish TEXT, unique_id TEXT);",
    "CREATE TABLE IF NOT EXISTS QuestionAnswers (id INTEGER PRIMARY KEY, unique_id TEXT, "
    "question_id NUMERIC, answer_id NUMERIC, answer_text TEXT, answer_tag TEXT);",
    "CREATE TABLE IF NOT EXISTS Demographics (id INTEGER PRIMARY KEY, unique_id TEXT, "
    "gender TEXT, age TEXT, ethnicity TEXT, disability TEXT);",
    "CREATE TABLE IF NOT EXISTS Keys (id INTEGER PRIMARY KEY, user NUMERIC, key TEXT, "
    "secret TEXT, collector NUMERIC, logo TEXT);",
};

// Lookups by server id for the package read, which asks for each question's options in turn:
// without them every option query scans all options of every stored project. They hold no
// data, so every statement reads and writes exactly as without them.
const char *const indexStatements[] = {
    "CREATE INDEX IF NOT EXISTS Question_project_id ON Question (project_id);",
    "CREATE INDEX IF NOT EXISTS Answer_question_id ON Answer (question_id);",
    // The upload loop reads and deletes one stored response at a time by its unique id.
    "CREATE INDEX IF NOT EXISTS Response_unique_id ON Response (unique_id);",
    "CREATE INDEX IF NOT EXISTS QuestionAnswers_unique_id ON QuestionAnswers (unique_id);",
    "CREATE INDEX IF NOT EXISTS Demographics_unique_id ON Demographics (unique_id);",
};

} // namespace

void CreateSQLiteTables::createTables(const QString &fileName)
{
    SqliteConnection connection;
    if (!connection.open(fileName))
        return;
    // Making the tables of a new file need not wait for the disk at each statement: a schema
    // lost to a power cut is made again at the next start, the log keeps the file sound, and
    // the next synced commit takes these pages down with it.
    connection.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // Each statement stands alone: one that fails does not keep the others from running.
    for (const char *statement : tableStatements)
        connection.exec(QString::fromLatin1(statement));
    for (const char *statement : indexStatements)
        connection.exec(QString::fromLatin1(statement));
}

void CreateSQLiteTables::updateTables(const QString &fileName)
{
    SqliteConnection connection;
    if (!connection.open(fileName))
        return;
    connection.exec(QStringLiteral("ALTER TABLE Demographics ADD COLUMN disability TEXT;"));
}

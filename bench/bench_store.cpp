// The store's heavy operations against the same work done with the bare SQLite C API in the
// same transaction layout (one connection per operation, synchronous=FULL).
#include "classes/CreateSQLiteTables.h"
#include "classes/SQLiteFunctions.h"
#include "classes/StorageDirectory.h"
#include "classes/StorageNames.h"
#include "TempStorage.h"

#include <benchmark/benchmark.h>
#include <QJsonArray>
#include <QJsonObject>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const QString db = StorageNames::databaseFileName;

constexpr int pointCount = 5000;
constexpr int tagLinkCount = 20000;
constexpr int projectCount = 300;
constexpr int questionsPerProject = 40;
constexpr int optionsPerQuestion = 6;
constexpr int bigProjectId = 100000;
constexpr int bigProjectQuestions = 100;
constexpr int responseAnswers = 40;

// ---- fixtures shaped like the web API's results ----

QJsonObject pivot(const char *a, int first, const char *b, int second)
{
    return {{"pivot", QJsonObject{{QLatin1String(a), first}, {QLatin1String(b), second}}}};
}

QJsonArray organisation()
{
    QJsonArray points;
    int link = 0;
    for (int p = 1; p <= pointCount; ++p) {
        QJsonArray tags;
        for (int i = 0; i < tagLinkCount / pointCount; ++i, ++link)
            tags.append(pivot("point_id", p, "tag_id", 1 + link % 997));
        points.append(QJsonObject{{"parent_id", p > 10 ? p / 10 : 0},
                                  {"id", p},
                                  {"name", QStringLiteral("Ward %1").arg(p)},
                                  {"tags", tags}});
    }
    return points;
}

QJsonObject makeProject(int id, int questions)
{
    QJsonArray questionArray;
    for (int q = 0; q < questions; ++q) {
        const int questionId = id * 1000 + q;
        QJsonArray answers;
        for (int a = 0; a < optionsPerQuestion; ++a)
            answers.append(QJsonObject{{"id", questionId * 10 + a},
                                       {"question_id", questionId},
                                       {"text", QStringLiteral("Option %1").arg(a)},
                                       {"score", a},
                                       {"skip_value", 0},
                                       {"status", "active"}});
        questionArray.append(QJsonObject{{"id", questionId},
                                         {"type", "MultiChoiceOne"},
                                         {"text", QStringLiteral("How was visit part %1?").arg(q)},
                                         {"order", q},
                                         {"status", "active"},
                                         {"required", true},
                                         {"answers", answers}});
    }
    return {{"id", id},
            {"type", "survey"},
            {"name", QStringLiteral("Project %1").arg(id)},
            {"title", "Tell us"},
            {"intro", "Welcome"},
            {"end_title", "Thanks"},
            {"outro", "Goodbye"},
            {"status", "Published"},
            {"questions", questionArray},
            {"points", QJsonArray{pivot("point_id", id % pointCount + 1, "project_id", id),
                                  pivot("point_id", (id * 7) % pointCount + 1, "project_id", id)}},
            {"orgtags", QJsonArray{pivot("project_id", id, "tag_id", id % 50),
                                   pivot("project_id", id, "tag_id", id % 50 + 1)}}};
}

QJsonArray projects()
{
    QJsonArray list;
    for (int p = 1; p <= projectCount; ++p)
        list.append(makeProject(p, questionsPerProject));
    return list;
}

PackageData responsePackage()
{
    QList<AnswerSlot> answers;
    for (int i = 0; i < responseAnswers; ++i)
        answers.append(AnswerData(i + 1, (i + 1) * 10, i % 5 ? QString("") : "Free text answer",
                                  i % 5 ? QString("") : "public"));
    return PackageData("0F8E3C2A-1B2C-4D5E-8F90-A1B2C3D4E5F6",
                       ResponseData(12, 34, 56, "2026-03-01 09:15:00", "2026-03-01 09:18:42"),
                       answers, DemographicData("Female", "40-49", "Mixed", "No"));
}

// ---- the bare C API ----

struct Raw
{
    sqlite3 *handle = nullptr;
    Raw()
    {
        sqlite3_open_v2(StorageDirectory::filePath(db).toUtf8().constData(), &handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        exec("PRAGMA synchronous=FULL");
    }
    ~Raw() { sqlite3_close_v2(handle); }
    void exec(const char *sql) { sqlite3_exec(handle, sql, nullptr, nullptr, nullptr); }
    sqlite3_stmt *prepare(const std::string &sql, unsigned flags = 0)
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v3(handle, sql.c_str(), int(sql.size()), flags, &statement, nullptr);
        return statement;
    }
};

void bindText(sqlite3_stmt *s, int i, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void bindJson(sqlite3_stmt *s, int i, const QJsonValue &v)
{
    if (v.isDouble())
        sqlite3_bind_int64(s, i, v.toInteger());
    else if (v.isString())
        bindText(s, i, v.toString());
    else if (v.isBool())
        sqlite3_bind_int(s, i, v.toBool());
    else
        sqlite3_bind_null(s, i);
}

void runOnce(sqlite3_stmt *s)
{
    while (sqlite3_step(s) == SQLITE_ROW) {
    }
    sqlite3_reset(s);
}

QString columnText(sqlite3_stmt *s, int c)
{
    if (sqlite3_column_type(s, c) == SQLITE_NULL)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)),
                             sqlite3_column_bytes(s, c));
}

std::string compoundSql(const char *head, const char *first, int links)
{
    std::string sql = head;
    sql += first;
    for (int i = 1; i < links; ++i)
        sql += "UNION SELECT ?, ? ";
    return sql + ";";
}

void rawLinks(Raw &raw, const char *head, const char *first, const QList<QPair<int, int>> &links)
{
    const int per = std::min(sqlite3_limit(raw.handle, SQLITE_LIMIT_COMPOUND_SELECT, -1),
                             sqlite3_limit(raw.handle, SQLITE_LIMIT_VARIABLE_NUMBER, -1) / 2);
    sqlite3_stmt *full = nullptr;
    qsizetype from = 0;
    while (from < links.size()) {
        const int n = int(std::min<qsizetype>(per, links.size() - from));
        sqlite3_stmt *s = n == per ? (full ? full
                                           : (full = raw.prepare(compoundSql(head, first, n),
                                                                 SQLITE_PREPARE_PERSISTENT)))
                                   : raw.prepare(compoundSql(head, first, n));
        for (int i = 0; i < n; ++i) {
            sqlite3_bind_int(s, 2 * i + 1, links[from + i].first);
            sqlite3_bind_int(s, 2 * i + 2, links[from + i].second);
        }
        runOnce(s);
        if (s != full)
            sqlite3_finalize(s);
        from += n;
    }
    sqlite3_finalize(full);
}

void rawSaveOrganisation(const QJsonArray &points)
{
    {
        Raw raw;
        raw.exec("DELETE FROM Points");
        raw.exec("DELETE FROM PointTags");
    }
    {
        Raw raw;
        raw.exec("BEGIN");
        sqlite3_stmt *s =
            raw.prepare("INSERT INTO Points (parent_id, point_id, point_name) VALUES (?,?,?);");
        for (const QJsonValue &v : points) {
            const QJsonObject p = v.toObject();
            bindJson(s, 1, p["parent_id"]);
            bindJson(s, 2, p["id"]);
            bindJson(s, 3, p["name"]);
            runOnce(s);
        }
        sqlite3_finalize(s);
        raw.exec("COMMIT");
    }
    {
        // The same distinct links in first-seen order.
        QList<QPair<int, int>> links;
        QSet<QPair<int, int>> seen;
        for (const QJsonValue &p : points)
            for (const QJsonValue &t : p["tags"].toArray()) {
                const QJsonObject pv = t["pivot"].toObject();
                const QPair<int, int> pair{pv["point_id"].toInt(), pv["tag_id"].toInt()};
                if (!seen.contains(pair)) {
                    seen.insert(pair);
                    links.append(pair);
                }
            }
        Raw raw;
        raw.exec("BEGIN");
        rawLinks(raw, "INSERT INTO PointTags (point_id, tag_id) ",
                 "SELECT ? AS point_id, ? AS tag_id ", links);
        raw.exec("COMMIT");
    }
}

void rawSaveProject(const QJsonObject &project)
{
    {
        Raw raw;
        raw.exec("BEGIN");
        sqlite3_stmt *p = raw.prepare(
            "INSERT INTO Project (project_id, org_id, division_id, service_id, location_id, "
            "specialty_id, project_type, project_name, project_title, project_appText, "
            "project_finishtitle, project_finishtext, project_demographics, project_status) "
            "VALUES (?,0,0,0,0,0,?,?,?,?,?,?,'',?);");
        bindJson(p, 1, project["id"]);
        int i = 2;
        for (const char *key : {"type", "name", "title", "intro", "end_title", "outro", "status"})
            bindText(p, i++, project[key].toString());
        runOnce(p);
        sqlite3_finalize(p);
        sqlite3_stmt *q = raw.prepare("INSERT INTO Question (question_id, project_id, "
                                      "question_type, question_text, question_order, "
                                      "question_tag, question_required) VALUES (?,?,?,?,?,?,?);",
                                      SQLITE_PREPARE_PERSISTENT);
        sqlite3_stmt *a = raw.prepare("INSERT INTO Answer (answer_id, question_id, answer_text, "
                                      "answer_score, answer_skipvalue, answer_tag) VALUES "
                                      "(?,?,?,?,?,?);",
                                      SQLITE_PREPARE_PERSISTENT);
        const int projectId = project["id"].toInt();
        for (const QJsonValue &qv : project["questions"].toArray()) {
            const QJsonObject question = qv.toObject();
            bindJson(q, 1, question["id"]);
            sqlite3_bind_int(q, 2, projectId);
            bindJson(q, 3, question["type"]);
            bindJson(q, 4, question["text"]);
            bindJson(q, 5, question["order"]);
            bindJson(q, 6, question["status"]);
            bindJson(q, 7, question["required"]);
            runOnce(q);
            for (const QJsonValue &av : question["answers"].toArray()) {
                const QJsonObject answer = av.toObject();
                sqlite3_bind_int(a, 1, answer["id"].toInt());
                sqlite3_bind_int(a, 2, answer["question_id"].toInt());
                bindJson(a, 3, answer["text"]);
                bindJson(a, 4, answer["score"]);
                sqlite3_bind_int(a, 5, answer["skip_value"].toInt());
                bindJson(a, 6, answer["status"]);
                runOnce(a);
            }
        }
        sqlite3_finalize(q);
        sqlite3_finalize(a);
        raw.exec("COMMIT");
    }
    {
        Raw raw;
        raw.exec("BEGIN");
        sqlite3_stmt *s =
            raw.prepare("INSERT INTO PointProjects (point_id, project_id) VALUES (?,?);");
        for (const QJsonValue &l : project["points"].toArray()) {
            const QJsonObject pv = l["pivot"].toObject();
            bindJson(s, 1, pv["point_id"]);
            bindJson(s, 2, pv["project_id"]);
            runOnce(s);
        }
        sqlite3_finalize(s);
        raw.exec("COMMIT");
    }
    {
        QList<QPair<int, int>> links;
        for (const QJsonValue &l : project["orgtags"].toArray()) {
            const QJsonObject pv = l["pivot"].toObject();
            links.append({pv["project_id"].toInt(), pv["tag_id"].toInt()});
        }
        Raw raw;
        raw.exec("BEGIN");
        rawLinks(raw, "INSERT INTO ProjectTags (project_id, tag_id) ",
                 "SELECT ? AS project_id, ? AS tag_id ", links);
        raw.exec("COMMIT");
    }
}

void rawSaveProjects(const QJsonArray &list)
{
    {
        Raw raw;
        for (const char *sql :
             {"DELETE FROM Project", "DELETE FROM PointProjects", "DELETE FROM Question",
              "DELETE FROM Answer", "DELETE FROM ProjectTags"})
            raw.exec(sql);
    }
    for (const QJsonValue &p : list)
        rawSaveProject(p.toObject());
}

qsizetype rawReadProjectQuestions(int projectId)
{
    Raw raw;
    sqlite3_stmt *p = raw.prepare("SELECT * FROM Project WHERE project_id = :id;");
    sqlite3_bind_int(p, 1, projectId);
    QString name;
    if (sqlite3_step(p) == SQLITE_ROW)
        name = columnText(p, 8);
    sqlite3_finalize(p);
    sqlite3_stmt *q = raw.prepare("SELECT * FROM Question WHERE project_id = :projectID GROUP BY "
                                  "question_id ORDER BY question_order");
    sqlite3_stmt *a =
        raw.prepare("SELECT * FROM Answer WHERE question_id = :questionID GROUP BY answer_id",
                    SQLITE_PREPARE_PERSISTENT);
    sqlite3_bind_int(q, 1, projectId);
    QList<Question> questions;
    QList<Answer> answers;
    while (sqlite3_step(q) == SQLITE_ROW) {
        questions.append(Question(sqlite3_column_int(q, 1), sqlite3_column_int(q, 2),
                                  columnText(q, 3), columnText(q, 4), sqlite3_column_int(q, 5),
                                  columnText(q, 6), sqlite3_column_int(q, 7) != 0));
        sqlite3_bind_int64(a, 1, sqlite3_column_int64(q, 1));
        while (sqlite3_step(a) == SQLITE_ROW)
            answers.append(Answer(sqlite3_column_int(a, 1), sqlite3_column_int(a, 2),
                                  columnText(a, 3), columnText(a, 4), sqlite3_column_int(a, 5),
                                  columnText(a, 6)));
        sqlite3_reset(a);
    }
    sqlite3_finalize(q);
    sqlite3_finalize(a);
    return questions.size() + answers.size();
}

void rawResponseCycle(const PackageData &package)
{
    const QByteArray uid = package.uniqueID.toUtf8();
    {
        Raw raw;
        raw.exec("BEGIN");
        sqlite3_stmt *r =
            raw.prepare("INSERT INTO Response (service_id, survey_id, device_id, start, finish, "
                        "unique_id)VALUES(:seID, :suID, :dID, :start, :finish, :uID);");
        sqlite3_bind_int(r, 1, package.responseData.serviceID);
        sqlite3_bind_int(r, 2, package.responseData.surveyID);
        sqlite3_bind_int(r, 3, package.responseData.deviceID);
        bindText(r, 4, package.responseData.startDate);
        bindText(r, 5, package.responseData.finishDate);
        bindText(r, 6, package.uniqueID);
        runOnce(r);
        sqlite3_finalize(r);
        sqlite3_stmt *a = raw.prepare("INSERT INTO QuestionAnswers (unique_id, question_id, "
                                      "answer_id, answer_text, answer_tag) VALUES (?,?,?,?,?);");
        bindText(a, 1, package.uniqueID);
        for (const AnswerData &answer : package.answers()) {
            sqlite3_bind_int(a, 2, answer.questionID);
            sqlite3_bind_int(a, 3, answer.answerID);
            bindText(a, 4, answer.answerText);
            bindText(a, 5, answer.answerTag);
            runOnce(a);
        }
        sqlite3_finalize(a);
        sqlite3_stmt *d = raw.prepare(
            "INSERT INTO Demographics (unique_id, gender, age, ethnicity, disability)VALUES "
            "(:unique_id, :gender, :age, :ethnicity, :disability);");
        const DemographicData &demo = *package.demographicData;
        bindText(d, 1, package.uniqueID);
        bindText(d, 2, demo.gender);
        bindText(d, 3, demo.age);
        bindText(d, 4, demo.ethnicity);
        bindText(d, 5, demo.disability);
        runOnce(d);
        sqlite3_finalize(d);
        raw.exec("COMMIT");
    }
    {
        Raw raw;
        sqlite3_stmt *r = raw.prepare("SELECT unique_id, service_id, survey_id, device_id, start, "
                                      "finish FROM Response LIMIT 1");
        QString id;
        if (sqlite3_step(r) == SQLITE_ROW)
            id = columnText(r, 0);
        sqlite3_finalize(r);
        sqlite3_stmt *a = raw.prepare("SELECT unique_id, question_id, answer_id, answer_text, "
                                      "answer_tag FROM QuestionAnswers WHERE unique_id = "
                                      ":unique_id");
        bindText(a, 1, id);
        QList<AnswerData> answers;
        while (sqlite3_step(a) == SQLITE_ROW)
            answers.append(AnswerData(sqlite3_column_int(a, 1), sqlite3_column_int(a, 2),
                                      columnText(a, 3), columnText(a, 4)));
        sqlite3_finalize(a);
        sqlite3_stmt *d = raw.prepare("SELECT gender, age, ethnicity, disability FROM "
                                      "Demographics WHERE unique_id = :unique_id");
        bindText(d, 1, id);
        if (sqlite3_step(d) == SQLITE_ROW)
            benchmark::DoNotOptimize(columnText(d, 0));
        sqlite3_finalize(d);
        benchmark::DoNotOptimize(answers.size());
    }
    {
        Raw raw;
        for (const char *sql : {"DELETE FROM Response WHERE unique_id = :uid",
                                "DELETE FROM QuestionAnswers WHERE unique_id = :uid",
                                "DELETE FROM Demographics WHERE unique_id = :uid"}) {
            sqlite3_stmt *s = raw.prepare(sql);
            sqlite3_bind_text(s, 1, uid.constData(), int(uid.size()), SQLITE_TRANSIENT);
            runOnce(s);
            sqlite3_finalize(s);
        }
    }
}

// ---- the store ----

void storeSaveOrganisation(const QJsonArray &points)
{
    SQLiteFunctions::deleteOrgStruture(db);
    SQLiteFunctions::savePointStructure(points, db);
    SQLiteFunctions::savePointTags(points, db);
}

void storeSaveProjects(const QJsonArray &list)
{
    SQLiteFunctions::deleteAllProjects(db);
    for (const QJsonValue &value : list) {
        const QJsonObject project = value.toObject();
        SQLiteFunctions::saveProjectObjectToDB(project, db);
        SQLiteFunctions::saveProjectPoint(project["points"].toArray(), db);
        const QJsonArray tags = project["orgtags"].toArray();
        if (!tags.isEmpty())
            SQLiteFunctions::saveProjectTags(tags, db);
    }
}

void storeResponseCycle(const PackageData &package)
{
    SQLiteFunctions::saveToDB(package, db);
    const auto read = SQLiteFunctions::uploadFromTable(db);
    benchmark::DoNotOptimize(read);
    SQLiteFunctions::deleteUploaded(read->uniqueID, db);
}

// A database holding the organisation and the 300 projects, as after a synchronisation, plus
// the 100-question project to read.
struct Fixture
{
    std::unique_ptr<TempStorage> storage;
    explicit Fixture(bool synchronised)
    {
        storage = std::make_unique<TempStorage>();
        CreateSQLiteTables::createTables(db);
        if (synchronised) {
            storeSaveOrganisation(organisation());
            storeSaveProjects(projects());
        }
        SQLiteFunctions::saveProjectObjectToDB(makeProject(bigProjectId, bigProjectQuestions), db);
    }
};

void BM_Organisation_Store(benchmark::State &state)
{
    Fixture fixture(false);
    const QJsonArray points = organisation();
    for (auto _ : state)
        storeSaveOrganisation(points);
}

void BM_Organisation_Raw(benchmark::State &state)
{
    Fixture fixture(false);
    const QJsonArray points = organisation();
    for (auto _ : state)
        rawSaveOrganisation(points);
}

void BM_Projects_Store(benchmark::State &state)
{
    Fixture fixture(false);
    const QJsonArray list = projects();
    for (auto _ : state)
        storeSaveProjects(list);
}

void BM_Projects_Raw(benchmark::State &state)
{
    Fixture fixture(false);
    const QJsonArray list = projects();
    for (auto _ : state)
        rawSaveProjects(list);
}

// range(0): 1 = among the 300 synchronised projects, 0 = the project alone.
void BM_ReadProjectQuestions_Store(benchmark::State &state)
{
    Fixture fixture(state.range(0) != 0);
    for (auto _ : state) {
        const ProjectPackagePtr package = SQLiteFunctions::readProjectQuestions(bigProjectId, db);
        if (package->questionArray().size() != bigProjectQuestions)
            state.SkipWithError("wrong package");
    }
}

void BM_ReadProjectQuestions_Raw(benchmark::State &state)
{
    Fixture fixture(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(rawReadProjectQuestions(bigProjectId));
}

void BM_ResponseCycle_Store(benchmark::State &state)
{
    Fixture fixture(false);
    const PackageData package = responsePackage();
    for (auto _ : state)
        storeResponseCycle(package);
}

void BM_ResponseCycle_Raw(benchmark::State &state)
{
    Fixture fixture(false);
    const PackageData package = responsePackage();
    for (auto _ : state)
        rawResponseCycle(package);
}

} // namespace

BENCHMARK(BM_Organisation_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Organisation_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Projects_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Projects_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadProjectQuestions_Store)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadProjectQuestions_Raw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResponseCycle_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResponseCycle_Raw)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

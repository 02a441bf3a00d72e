/*
 * Checks how points and their links to tags and projects are saved, read back and deleted through
 * SQLiteFunctions. Rows are reduced to pairs of numbers and compared as lists where order or
 * repeats matter, as sets where only membership does. Several tests push a link save past what one
 * SQL statement can carry, or lower SQLite's limits on a connection, and check that all distinct
 * links arrive or, after a failure, none. The tests insert without creating tables, so the schema
 * must be in place, and empty, before each one starts.
 */
#include "classes/CompoundInsert.h"
#include "classes/CreateSQLiteTables.h"
#include "classes/SQLiteFunctions.h"
#include "StoreProbe.h"
#include "StoreTestCase.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <sqlite3.h>

using namespace StoreProbe;

namespace {

const QString db = QStringLiteral("pollen.db");

using Pair = QPair<qint64, qint64>;

// Keeps the order and the repeats of the rows. A null or absent column turns into 0 through
// toLongLong, so a misspelt column name shows up as zeros, not as an error.
QList<Pair> pairs(const QList<QVariantMap> &list, const QString &first, const QString &second)
{
    QList<Pair> result;
    for (const QVariantMap &row : list)
        result.append({row.value(first).toLongLong(), row.value(second).toLongLong()});
    return result;
}

// Order and repeats are lost here, so a test that must rule out duplicate rows has to check the
// list's size as well.
QSet<Pair> pairSet(const QList<Pair> &list)
{
    return QSet<Pair>(list.begin(), list.end());
}

} // namespace

class TestStructureStore : public StoreTestCase
{
    Q_OBJECT

private slots:
    void pointsRoundTripInNameOrder()
    {
        QJsonObject textual = point("1", "12", "Cardiology");
        SQLiteFunctions::savePointStructure({point(0, 1, "Main hospital"), textual,
                                             point(1, 13, "audiology"),
                                             point(QJsonValue::Null, 14, "Zulu ward")},
                                            db);
        const QList<SQLiteFunctions::Row> points = SQLiteFunctions::readPointStructure(db);
        QCOMPARE(points.size(), 4);
        // A row is a map sorted by key, so this is alphabetical order, not the order of the
        // table's columns.
        QCOMPARE(points.first().keys(), (QStringList{"id", "parent_id", "point_id", "point_name"}));
        QStringList names;
        for (const auto &row : points)
            names.append(row.value("point_name").toString());
        // The names sort by character code, capitals before small letters: "Z" (90) comes before
        // "a" (97), which puts "audiology" last.
        QCOMPARE(names, (QStringList{"Cardiology", "Main hospital", "Zulu ward", "audiology"}));
        // Numeric texts are stored as numbers; a missing parent stays null.
        QCOMPARE(points[0].value("point_id"), QVariant(qint64(12)));
        QCOMPARE(points[0].value("parent_id"), QVariant(qint64(1)));
        // Index 2 is "Zulu ward", the point saved with a JSON null as its parent.
        QVERIFY(points[2].value("parent_id").isNull());
    }

    void emptyReadsAfterEarlierRows()
    {
        SQLiteFunctions::savePointStructure({point(0, 1, "A")}, db);
        // Reading the row first shows that the empty result further down comes from the delete and
        // not from a save that never worked.
        QCOMPARE(SQLiteFunctions::readPointStructure(db).size(), 1);
        SQLiteFunctions::deleteOrgStruture(db);
        QVERIFY(SQLiteFunctions::readPointStructure(db).isEmpty());
        QVERIFY(SQLiteFunctions::readPointTagStructure(db).isEmpty());
        QVERIFY(SQLiteFunctions::readPointProjectStructure(db).isEmpty());
        QVERIFY(SQLiteFunctions::readProjectTagStructure(db).isEmpty());
    }

    void pointTagLinks_data()
    {
        QTest::addColumn<QJsonArray>("points");
        QTest::addColumn<QList<Pair>>("stored");

        // Link {12, 5} occurs under both points and is kept at its first position, so two rows
        // remain of three links.
        QTest::newRow("shared link stored once")
            << QJsonArray{point(0, 12, "A", {{12, 5}, {12, 6}}), point(0, 13, "B", {{12, 5}})}
            << QList<Pair>{{12, 5}, {12, 6}};
        // The point's own id is 7 but its link says 9, and the stored row says 9.
        QTest::newRow("pivot's point id counts")
            << QJsonArray{point(0, 7, "A", {{9, 3}})} << QList<Pair>{{9, 3}};
        QTest::newRow("no tags, no rows")
            << QJsonArray{point(0, 1, "A"), point(0, 2, "B")} << QList<Pair>{};
        QJsonObject textual = point(0, 4, "C");
        textual["tags"] =
            QJsonArray{pivot("point_id", "4", "tag_id", "8"), pivot("point_id", 4, "tag_id", 8)};
        // UNION tells the text "4" from the number 4; both become 4 in the NUMERIC column.
        QTest::newRow("numeric texts") << QJsonArray{textual} << QList<Pair>{{4, 8}, {4, 8}};
    }

    void pointTagLinks()
    {
        QFETCH(QJsonArray, points);
        QFETCH(QList<Pair>, stored);
        SQLiteFunctions::savePointTags(points, db);
        const auto rowsRead = SQLiteFunctions::readPointTagStructure(db);
        // first() must not be called on an empty list, and the row without tags reads back
        // nothing.
        if (!rowsRead.isEmpty())
            QCOMPARE(rowsRead.first().keys(), (QStringList{"id", "point_id", "tag_id"}));
        QCOMPARE(pairs(rowsRead, "point_id", "tag_id"), stored);
    }

    void malformedEntriesArePassedOver()
    {
        // Of these three entries only the last has the form pivot() builds. The plain object with
        // bare ids and the string are the two links the warning counts; the tags value "5" of the
        // next point is no list and adds nothing to that count.
        QJsonObject odd = point(0, 2, "B");
        odd["tags"] = QJsonArray{QJsonObject{{"point_id", 2}, {"tag_id", 9}}, "text",
                                 pivot("point_id", 2, "tag_id", 3)};
        QJsonObject notAList = point(0, 3, "C");
        notAList["tags"] = "5";
        const QJsonArray points{point(0, 1, "A", {{1, 1}}), 42, odd, notAList};

        // An expected message has to be registered before the call that logs it. The entry 42
        // causes this one and is left out, so three points are stored from four entries.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not an object"));
        SQLiteFunctions::savePointStructure(points, db);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("passing over 2 links"));
        SQLiteFunctions::savePointTags(points, db);

        QCOMPARE(count(db, "Points"), 3);
        QCOMPARE(pairs(SQLiteFunctions::readPointTagStructure(db), "point_id", "tag_id"),
                 (QList<Pair>{{1, 1}, {2, 3}}));
    }

    void readPointTagsOfOnePoint()
    {
        SQLiteFunctions::savePointTags(
            {point(0, 12, "A", {{12, 1}, {12, 2}}), point(0, 13, "B", {{13, 1}})}, db);
        QCOMPARE(
            pairSet(pairs(SQLiteFunctions::readPointTagStructure(db, 12), "point_id", "tag_id")),
            (QSet<Pair>{{12, 1}, {12, 2}}));
        // Point id 0 means no filter: the links of both points come back. An id without links,
        // such as 99, gives an empty list.
        QCOMPARE(
            pairSet(pairs(SQLiteFunctions::readPointTagStructure(db, 0), "point_id", "tag_id")),
            (QSet<Pair>{{12, 1}, {12, 2}, {13, 1}}));
        QVERIFY(SQLiteFunctions::readPointTagStructure(db, 99).isEmpty());
    }

    void largeTagSaveStoresEveryLink()
    {
        // 2,000 links over 600 points, every tenth one repeated under another point: far more
        // than one compound statement may carry.
        QJsonArray points;
        QList<Pair> expected;
        QSet<Pair> seen;
        int link = 0;
        // link keeps counting across points: point 1 takes 0 to 3, point 2 takes 4 to 7, and from
        // point 201 on there are three each.
        for (int p = 1; p <= 600; ++p) {
            QJsonObject object = point(0, p, QStringLiteral("Point %1").arg(p));
            QJsonArray tags;
            const int links = p <= 200 ? 4 : 3; // 800 + 1200 = 2000
            for (int i = 0; i < links; ++i, ++link) {
                // Numbers ending in 9 become {1, 1}, a pair that link 1 of point 1 has already
                // produced. So 200 of the 2,000 links are repeats and 1,800 distinct ones are
                // expected.
                const Pair pair = link % 10 == 9 ? Pair{1, 1} : Pair{p, link};
                tags.append(pivot("point_id", pair.first, "tag_id", pair.second));
                if (!seen.contains(pair)) {
                    seen.insert(pair);
                    expected.append(pair);
                }
            }
            object["tags"] = tags;
            points.append(object);
        }
        QCOMPARE(link, 2000);
        SQLiteFunctions::savePointTags(points, db);

        const QList<Pair> stored =
            pairs(SQLiteFunctions::readPointTagStructure(db), "point_id", "tag_id");
        // The equal size rules out rows stored twice, which the set comparison alone would hide.
        QCOMPARE(stored.size(), expected.size());
        QCOMPARE(pairSet(stored), seen);
    }

    void projectLinksRoundTrip()
    {
        SQLiteFunctions::saveProjectPoint({pivot("point_id", 3, "project_id", 1),
                                           pivot("point_id", "4", "project_id", 1),
                                           pivot("point_id", 3, "project_id", 1)},
                                          db);
        const auto links = SQLiteFunctions::readPointProjectStructure(db);
        QCOMPARE(links.first().keys(), (QStringList{"id", "point_id", "project_id"}));
        // One insert per link: repeats are kept.
        QCOMPARE(pairs(links, "point_id", "project_id"), (QList<Pair>{{3, 1}, {4, 1}, {3, 1}}));

        SQLiteFunctions::saveProjectTags({pivot("project_id", 1, "tag_id", 7),
                                          pivot("project_id", 1, "tag_id", 8),
                                          pivot("project_id", 1, "tag_id", 7)},
                                         db);
        // A second save adds to the stored rows instead of replacing them, and the empty save
        // after it removes nothing.
        SQLiteFunctions::saveProjectTags({pivot("project_id", 2, "tag_id", 7)}, db);
        SQLiteFunctions::saveProjectTags({}, db);
        const auto tags = SQLiteFunctions::readProjectTagStructure(db);
        QCOMPARE(tags.first().keys(), (QStringList{"id", "project_id", "tag_id"}));
        QCOMPARE(pairSet(pairs(tags, "project_id", "tag_id")),
                 (QSet<Pair>{{1, 7}, {1, 8}, {2, 7}}));
        // Four links went in and three rows remain: unlike saveProjectPoint, saveProjectTags drops
        // a repeat within one call.
        QCOMPARE(tags.size(), 3);
        // The id given here selects by tag, whereas readPointTagStructure selects by point.
        QCOMPARE(
            pairSet(pairs(SQLiteFunctions::readProjectTagStructure(db, 7), "project_id", "tag_id")),
            (QSet<Pair>{{1, 7}, {2, 7}}));
    }

    void failedTagChunkStoresNothing()
    {
        // 1,200 links need several statements; the last one fails, so none may stay.
        QJsonArray tags;
        for (int i = 1; i <= 1200; ++i)
            tags.append(pivot("project_id", 1, "tag_id", i));
        // ABORT undoes only the statement that fails. The rows of earlier statements can vanish
        // only if the whole save is one transaction, which is what the zero count proves.
        QVERIFY(exec(db, "CREATE TRIGGER refuse BEFORE INSERT ON ProjectTags WHEN "
                         "NEW.tag_id = 1200 BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
        SQLiteFunctions::saveProjectTags(tags, db);
        QCOMPARE(count(db, "ProjectTags"), 0);
    }

    void splitsByTheRunTimeLimits()
    {
        // The store reads SQLite's limits on each connection; the defaults of this build decide
        // how many statements a save takes, and every link must still arrive.
        SqliteConnection connection;
        QVERIFY(connection.open(db));
        QVERIFY(connection.limit(SQLITE_LIMIT_COMPOUND_SELECT) > 0);
        QVERIFY(connection.limit(SQLITE_LIMIT_VARIABLE_NUMBER) > 0);
        connection.close();

        QJsonArray points;
        // Each point id is new, so no two links are equal although the tags only run from 0 to 6,
        // and the row count must match the number of points.
        for (int i = 1; i <= 1501; ++i)
            points.append(point(0, i, "P", {{i, i % 7}}));
        SQLiteFunctions::savePointTags(points, db);
        QCOMPARE(count(db, "PointTags"), 1501);
    }

    void splitsByLoweredLimits_data()
    {
        QTest::addColumn<int>("compoundTerms");
        QTest::addColumn<int>("variables");
        QTest::addColumn<int>("perStatement");
        // A link takes one compound term and two variables, so the smaller of terms and variables
        // / 2 decides: 3 against 499 gives 3, 500 against 2 gives 2, and a single variable gives 1
        // / 2 = 0, no link at all.
        QTest::newRow("compound terms bind") << 3 << 999 << 3;
        QTest::newRow("variables bind") << 500 << 5 << 2;
        QTest::newRow("one link a statement") << 1 << 999 << 1;
        QTest::newRow("no room for a link") << 500 << 1 << 0;
    }

    void splitsByLoweredLimits()
    {
        QFETCH(int, compoundTerms);
        QFETCH(int, variables);
        QFETCH(int, perStatement);
        const QString head = "INSERT INTO PointTags (point_id, tag_id) ";
        const QString first = "SELECT ? AS point_id, ? AS tag_id ";
        SqliteConnection connection;
        QVERIFY(connection.open(db));
        // sqlite3_limit acts on this one connection, so the insert below has to go through the
        // same connection; a newly opened one would have the default limits again.
        sqlite3_limit(connection.handle(), SQLITE_LIMIT_COMPOUND_SELECT, compoundTerms);
        sqlite3_limit(connection.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, variables);
        QCOMPARE(CompoundInsert::linksPerStatement(connection, head, first), perStatement);

        CompoundInsert::LinkCollector collector("point_id", "tag_id");
        for (int i = 1; i <= 7; ++i)
            collector.add(pivot("point_id", i, "tag_id", 10 + i));
        // Repeats the link made for i = 3, so the collector still holds seven. At three per
        // statement they go in as 3, 3 and 1, which also covers a last statement that is only
        // partly filled.
        collector.add(pivot("point_id", 3, "tag_id", 13));
        QCOMPARE(collector.links().size(), 7);
        if (perStatement == 0)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no room"));
        // With no room for even one link, insertLinks must return false and store nothing instead
        // of looping or sending an empty statement.
        QCOMPARE(CompoundInsert::insertLinks(connection, head, first, collector.links()),
                 perStatement > 0);
        // Closing rolls back whatever was not committed, so the count sees only rows that
        // insertLinks made permanent.
        connection.close();
        QCOMPARE(count(db, "PointTags"), perStatement > 0 ? 7 : 0);
    }

    void deleteOrgStructureLeavesTheRest()
    {
        SQLiteFunctions::savePointStructure({point(0, 3, "Ward")}, db);
        SQLiteFunctions::savePointTags({point(0, 3, "Ward", {{3, 4}})}, db);
        SQLiteFunctions::saveProjectObjectToDB(project(1, "P"), db);
        SQLiteFunctions::saveProjectPoint({pivot("point_id", 3, "project_id", 1)}, db);
        SQLiteFunctions::saveProjectTags({pivot("project_id", 1, "tag_id", 4)}, db);
        SQLiteFunctions::saveKeys(db, 1, "key", "secret", 2, "logo");

        SQLiteFunctions::deleteOrgStruture(db);

        QCOMPARE(count(db, "Points"), 0);
        QCOMPARE(count(db, "PointTags"), 0);
        // The links from projects to points and tags stay, even the one naming point 3, whose own
        // row has just been deleted.
        for (const char *table : {"Project", "PointProjects", "ProjectTags", "Keys"})
            QCOMPARE(count(db, table), 1);
    }
};

QTEST_GUILESS_MAIN(TestStructureStore)
#include "tst_structurestore.moc"

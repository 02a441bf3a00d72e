/*
 * Checks the two RatingIcon functions: one joins a status and a score into a comma-separated code,
 * the other turns such a code into an icon name. Qt Test calls each _data function first and then
 * runs its test once per row. The word null stands for an absent part, so what iconCode writes is
 * what iconName reads.
 */
#include "components/RatingIcon.h"

#include <QTest>

class TestRatingIcon : public QObject
{
    Q_OBJECT

private slots:
    void iconName_data();
    void iconName();
    void iconCode_data();
    void iconCode();
};

void TestRatingIcon::iconName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("icon");

    // QString() equals an empty string in QCOMPARE, so the rows expecting it accept a null or an
    // empty name as "no icon".
    QTest::newRow("missing") << QString() << QString();
    QTest::newRow("both absent") << "null,null" << QString();
    QTest::newRow("no status, score 100") << "null,100" << QString();
    QTest::newRow("picture without score") << "picture,null"
                                           << "fxgnull";
    QTest::newRow("100") << "picture,100"
                         << "fxg100";
    QTest::newRow("75") << "picture,75"
                        << "fxg75";
    QTest::newRow("50") << "picture,50"
                        << "fxg50";
    QTest::newRow("25") << "picture,25"
                        << "fxg25";
    QTest::newRow("0") << "picture,0"
                       << "fxg0";
    // 60 is not moved to the nearest step, 50 or 75; it shares the icon of a missing score.
    QTest::newRow("other score") << "picture,60"
                                 << "fxgnull";
    QTest::newRow("empty score") << "picture,"
                                 << "fxgnull";
    // An empty status is still a status. Only the word null suppresses the icon.
    QTest::newRow("empty status counts") << ",50"
                                         << "fxg50";
    QTest::newRow("any status") << "rating,25"
                                << "fxg25";
    QTest::newRow("score with space") << "picture, 100"
                                      << "fxgnull";
}

void TestRatingIcon::iconName()
{
    QFETCH(QString, code);
    QFETCH(QString, icon);
    QCOMPARE(RatingIcon::iconName(code), icon);
}

void TestRatingIcon::iconCode_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("code");

    QTest::newRow("both") << "picture"
                          << "75"
                          << "picture,75";
    QTest::newRow("both absent") << QString() << QString() << "null,null";
    // QStringLiteral("") is empty but not null, so it stays an empty part before the comma instead
    // of becoming the word null.
    QTest::newRow("empty status") << QStringLiteral("") << "100"
                                  << ",100";
    QTest::newRow("absent score") << "picture" << QString() << "picture,null";
}

void TestRatingIcon::iconCode()
{
    QFETCH(QString, status);
    QFETCH(QString, score);
    QFETCH(QString, code);
    QCOMPARE(RatingIcon::iconCode(status, score), code);
}

QTEST_GUILESS_MAIN(TestRatingIcon)
#include "tst_ratingicon.moc"

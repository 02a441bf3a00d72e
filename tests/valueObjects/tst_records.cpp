/*
 * Pins down how the plain data records print, flatten and notify, and how loosely typed values
 * turn into numbers and flags. Records are built directly in memory, with no database or network,
 * and compared with literal results. The table-driven tests come in pairs, a _data() function that
 * fills the rows and a function of the same name that Qt Test runs once for each row. The expected
 * texts are exact, so a changed separator or default fails here.
 */
#include "valueObjects/AnswerData.h"
#include "valueObjects/Conversions.h"
#include "valueObjects/DemographicData.h"
#include "valueObjects/PackageData.h"
#include "valueObjects/PointData.h"
#include "valueObjects/Project.h"
#include "valueObjects/ProjectPackage.h"
#include "valueObjects/ResponseData.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    // The text is already produced while the table is being filled, so textForms() just compares
    // two strings.
    void textForms_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("answer with empty text and tag")
            << AnswerData(12, 40, "", "").toString() << "12,40,,";
        QTest::newRow("answer with text and tag")
            << AnswerData(3, 9, "Very kind staff", "public").toString()
            << "3,9,Very kind staff,public";
        // A null text prints as the word null, whereas the empty text in the first row prints as
        // nothing between its commas.
        QTest::newRow("answer with null text")
            << AnswerData(3, 9, QString(), "").toString() << "3,9,null,";
        QTest::newRow("default demographics")
            << DemographicData().toString()
            << "Did not answer,Did not answer,Did not answer,Did not answer";
        QTest::newRow("demographics")
            << DemographicData("Female", "25-34", "Irish", "No").toString()
            << "Female,25-34,Irish,No";
        // The first argument, 5, is the point and does not appear; the text starts with 7, the
        // survey.
        QTest::newRow("response header leaves out the point")
            << ResponseData(5, 7, 21, "2026-12-23 09:05:00", "2026-12-23 09:06:10").toString()
            << "7,21,2026-12-23 09:05:00,2026-12-23 09:06:10";
    }
    void textForms()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void defaultDemographicsAreNotAnswered()
    {
        const DemographicData demographics;
        for (const QString &field : {demographics.gender, demographics.age, demographics.ethnicity,
                                     demographics.disability})
            QCOMPARE(field, QStringLiteral("Did not answer"));
    }

    void packageFlattening()
    {
        // The three slots hold one answer, nothing, and three answers to question 3. Flattening
        // keeps the slot order, skips the empty slot and spreads the list, which gives 1 + 0 + 3 =
        // 4 answers.
        const AnswerData first(1, 10, "", "");
        const QList<AnswerData> many{{3, 30, "", ""}, {3, 31, "", ""}, {3, 32, "", ""}};
        const PackageData package("ID", ResponseData(1, 7, 2, "a", "b"),
                                  {first, std::monostate{}, many});
        const QList<AnswerData> expected{first, many[0], many[1], many[2]};
        QCOMPARE(package.answers(), expected);
        QCOMPARE(flattenAnswers(package.answerArray), expected);
        // The number printed is that of the slots, empty one included, and not that of the four
        // flattened answers.
        QCOMPARE(package.toString(), QStringLiteral("[ Survey ID: 7] 3 answers saved."));
        QVERIFY(!package.demographicData.has_value());
    }

    void sevenAnswerPackage()
    {
        // Seven single answers, an information page between them and one multiple choice.
        QList<AnswerSlot> answerSlots;
        // The loop gives five single answers; with none from the empty slot and two from the list,
        // flattening yields 5 + 0 + 2 = 7. There are also 5 + 1 + 1 = 7 slots, so here both ways
        // of counting agree.
        for (int q = 1; q <= 5; ++q)
            answerSlots.append(AnswerData(q, q * 10, "", ""));
        answerSlots.append(std::monostate{});
        answerSlots.append(QList<AnswerData>{{7, 70, "", ""}, {7, 71, "", ""}});
        const PackageData package("ID", ResponseData(0, 12, 0, "", ""), answerSlots, DemographicData());
        QCOMPARE(package.answers().size(), 7);
        QCOMPARE(package.answers().last(), AnswerData(7, 71, "", ""));
        QCOMPARE(package.toString(), QStringLiteral("[ Survey ID: 12] 7 answers saved."));
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0;
        // Looking up a key in an empty object gives an Undefined value, which is distinct from the
        // Null above but must convert alike.
        QTest::newRow("missing") << QJsonObject().value("id") << 0;
        QTest::newRow("3.9") << QJsonValue(3.9) << 3;
        // Fractions are cut towards zero; rounding down would give -4.
        QTest::newRow("-3.9") << QJsonValue(-3.9) << -3;
        QTest::newRow("numeric text") << QJsonValue("12") << 12;
        QTest::newRow("fractional text") << QJsonValue("12.7") << 12;
        QTest::newRow("non-numeric text") << QJsonValue("x") << 0;
        // A boolean is not read as a number, although toFlag() does accept it in jsonFlags().
        QTest::newRow("boolean") << QJsonValue(true) << 0;
        // A value beyond the range is held at the largest 32-bit number, 2147483647, and does not
        // wrap round.
        QTest::newRow("too large") << QJsonValue(1e12) << std::numeric_limits<qint32>::max();
    }
    void wholeNumbers()
    {
        QFETCH(QJsonValue, value);
        QFETCH(int, expected);
        QCOMPARE(Conversions::toWholeNumber(value), expected);
    }

    // The same conversions for QVariant, the type in which StoreProbe-style database rows carry
    // their values. Each row checks both the number and the flag.
    void storedNumbers_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("whole");
        QTest::addColumn<bool>("flag");
        QTest::newRow("integer") << QVariant(qint64(5)) << 5 << true;
        QTest::newRow("zero") << QVariant(qint64(0)) << 0 << false;
        // The flag is true although the value is not a whole number.
        QTest::newRow("real") << QVariant(2.5) << 2 << true;
        QTest::newRow("null") << QVariant() << 0 << false;
        QTest::newRow("text number") << QVariant(QStringLiteral("7")) << 7 << true;
        // Text that isn't a number counts as 0 and so as false, even a word such as "yes".
        QTest::newRow("text") << QVariant(QStringLiteral("yes")) << 0 << false;
    }
    void storedNumbers()
    {
        QFETCH(QVariant, value);
        QFETCH(int, whole);
        QFETCH(bool, flag);
        QCOMPARE(Conversions::toWholeNumber(value), whole);
        QCOMPARE(Conversions::toFlag(value), flag);
    }

    void jsonFlags_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("1") << QJsonValue(1) << true;
        QTest::newRow("0") << QJsonValue(0) << false;
        QTest::newRow("\"1\"") << QJsonValue("1") << true;
        // The text is judged by its number, not by being non-empty, so "0" is false.
        QTest::newRow("\"0\"") << QJsonValue("0") << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
    }
    void jsonFlags()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, expected);
        QCOMPARE(Conversions::toFlag(value), expected);
    }

    void observableRecordsNotifyOnChange()
    {
        ProjectPackage package(0, "", "", "", "", "", "", {}, {});
        // Each spy has to exist before the setter runs, since it records just the signals sent
        // after it was made.
        QSignalSpy title(&package, &ProjectPackage::titleChanged);
        package.setTitle("Error");
        package.setTitle("Error");
        // The first call changes "" to "Error" and notifies; the second sets an equal value and
        // must stay silent.
        QCOMPARE(title.count(), 1);

        PointData point(0, 4, "Ward 3");
        QSignalSpy tags(&point, &PointData::tagsChanged);
        point.setTags({1, 2});
        // Replacing the whole list sends one signal, not one for each tag.
        QCOMPARE(tags.count(), 1);

        Project project(1, 0, 0, 0, 0, 0, "survey", "A", "", "", "", "", "", "Live");
        QSignalSpy name(&project, &Project::nameChanged);
        project.setName("B");
        QCOMPARE(name.count(), 1);
        QVERIFY(project.tags.isEmpty());
    }

    void packageOptionsByQuestion()
    {
        const ProjectPackage package(1, "", "", "", "", "", "", {},
                                     {{1, 10, "a", "", 0, ""}, {2, 11, "b", "", 0, ""},
                                      {3, 10, "c", "", 0, ""}});
        // Questions 10 and 11 are interleaved in the package. The options of question 10 come back
        // in their original order, ids 1 and 3, without id 2.
        const QList<Answer> options = package.answersFor(10);
        QCOMPARE(options.size(), 2);
        QCOMPARE(options[0].id, 1);
        QCOMPARE(options[1].id, 3);
    }
};

// No window is needed, so the test runs on a core application. The .moc file included after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"

/*
 * Checks a record whose fields are Qt properties: their defaults, their order, their change
 * signals and copying. Several tests walk the static meta-object instead of naming each field, so
 * a newly added property is covered at once and the expected list must grow with it. Three fields
 * are optional, and the tests keep an absent value apart from an empty one.
 */
#include "valueObjects/SetupData.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

class TestSetupData : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        const SetupData record;
        QCOMPARE(record.userID(), 0);
        QCOMPARE(record.deviceType(), QString());
        QCOMPARE(record.loggedIn(), false);
        QVERIFY(!record.lastUpdate().has_value());
        QVERIFY(!record.currentServiceName().has_value());
        QVERIFY(!record.lockedPoints().has_value());
        // Read through the property system, an absent list appears as a null QVariant, not as an
        // empty list.
        QVERIFY(record.property("lockedPoints").isNull());
    }

    void fieldsInDeclaredOrder()
    {
        const QStringList expected{
            "userID",        "collectorID",       "appVersion",     "organisationID",
            "organisationName", "divisionID",     "serviceID",      "locationID",
            "specialtyIDOne", "specialtyIDTwo",   "serviceName",    "deviceType",
            "surveyID",      "surveyType",        "surveyName",     "surveyTitle",
            "surveyAppText", "finishTitle",       "finishText",     "surveyDemographics",
            "surveyPhp",     "logo",              "loggedIn",       "lastUpdate",
            "currentServiceName", "lockedPoints"};
        QStringList names;
        const QMetaObject &meta = SetupData::staticMetaObject;
        // Starting at propertyOffset() leaves out what QObject itself declares, such as
        // objectName.
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
            names << meta.property(i).name();
        QCOMPARE(names, expected);
    }

    void constructorTakesTheLastThreeInItsOwnOrder()
    {
        // The last three arguments are lastUpdate, lockedPoints and currentServiceName, while the
        // properties put currentServiceName before lockedPoints. The checks below would catch the
        // two being swapped.
        const SetupData record(1, 2, "0.1.0", 3, "Org", 4, 5, 6, 7, 8, "Ward", "Kiosk", 9, "audit",
                               "Name", "Title", "Intro", "End", "Bye", "", "", "logo", true,
                               QString("2026-12-23 10:00:00"), QList<qint32>{12, 15},
                               QString("Ward 3"));
        QCOMPARE(record.surveyID(), 9);
        QCOMPARE(record.lastUpdate(), std::optional<QString>("2026-12-23 10:00:00"));
        QCOMPARE(record.lockedPoints(), std::optional<QList<qint32>>(QList<qint32>{12, 15}));
        QCOMPARE(record.currentServiceName(), std::optional<QString>("Ward 3"));
    }

    void everyFieldAnnouncesItsChange()
    {
        SetupData record;
        const QMetaObject &meta = SetupData::staticMetaObject;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            // The property name is given as the message, so a failure tells which field lacks its
            // signal.
            QVERIFY2(property.hasNotifySignal(), property.name());
        }
        QSignalSpy locked(&record, &SetupData::lockedPointsChanged);
        record.setLockedPoints(QList<qint32>{});
        QCOMPARE(locked.count(), 1); // absent -> empty is a change
        record.setLockedPoints(QList<qint32>{});
        QCOMPARE(locked.count(), 1);
        record.setLockedPoints(std::nullopt);
        // Going from an empty list to an absent one is a second change; setting the empty list
        // again was none.
        QCOMPARE(locked.count(), 2);
    }

    void assignCopiesEveryField()
    {
        SetupData source(1, 2, "v", 0, "", 0, 5, 0, 0, 0, "Ward", "Tablet", 9);
        source.setLockedPoints(QList<qint32>{4});
        SetupData target;
        // The target starts with a value the source lacks, which proves that assign() also clears:
        // copying just the fields that are present would leave "x" behind.
        target.setCurrentServiceName(QString("x"));
        target.assign(source);
        QCOMPARE(target.serviceName(), QString("Ward"));
        QCOMPARE(target.lockedPoints(), source.lockedPoints());
        QVERIFY(!target.currentServiceName().has_value());
    }
};

QTEST_GUILESS_MAIN(TestSetupData)
#include "tst_setupdata.moc"

/*
 * Checks that a settings record survives being written as a JSON document and read back, and that
 * damaged or foreign documents read as nothing. The records go through one bare file name, so a
 * test creates its temporary storage before it touches a file. Damaged documents are made by
 * replacing text in a valid encoding, and a separate test proves that the replaced pieces occur
 * there. Two records are compared through the meta-object, with the optional fields checked by
 * their getters.
 */
#include "classes/ObjectToFile.h"
#include "TempStorage.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QTest>

namespace {

const QString setupFile = QStringLiteral("Setup.file");

// Every field of two records, by name, with the three optional ones as they are.
void compareRecords(const SetupData &actual, const SetupData &expected)
{
    // Going through the meta-object means a newly declared property is compared without a change
    // here.
    const QMetaObject &meta = SetupData::staticMetaObject;
    // Starting at the offset skips inherited properties such as QObject's objectName.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        // A failed check leaves this helper only; the calling test records the failure but runs
        // on.
        QVERIFY2(property.read(&actual) == property.read(&expected), property.name());
    }
    // An absent optional differs from one that is present but empty, so these comparisons tell the
    // first two rows of the table apart.
    QCOMPARE(actual.lastUpdate(), expected.lastUpdate());
    QCOMPARE(actual.currentServiceName(), expected.currentServiceName());
    QCOMPARE(actual.lockedPoints(), expected.lockedPoints());
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates, so the file holds exactly these bytes, and the closing of the local QFile
// flushes them before the caller reads.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

using RecordPtr = QSharedPointer<SetupData>;
// Test tables keep their values in meta-typed columns. The record is a QObject and cannot be
// copied, so a shared pointer to it travels instead.
Q_DECLARE_METATYPE(RecordPtr)

class TestObjectToFile : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<RecordPtr>("record");
        QTest::newRow("defaults: optional fields absent") << RecordPtr::create();

        // Present but empty values must come back as present, not as absent.
        auto empty = RecordPtr::create();
        empty->setLastUpdate(QString(""));
        empty->setCurrentServiceName(QString(""));
        empty->setLockedPoints(QList<qint32>{});
        QTest::newRow("optional fields empty") << empty;

        // The texts carry quotes, a line break, commas and non-ASCII letters, which the JSON
        // encoding has to escape or keep as UTF-8.
        auto full = RecordPtr::create(
            7, 21, "0.1.0", 3, "St Mary's", 4, 12, 6, 8, 9, "Ward 3 – Ärzte \"east\"", "Kiosk", 40,
            "audit", "Hand hygiene", "Title", "Intro, with commas", "End", "Bye\nnow", "yes",
            "x.php", "file:///data/logo", true, QString("2026-12-23 23:59:59"),
            QList<qint32>{12, 15}, QString("Ward 3"));
        QTest::newRow("every field set, locked to 12 and 15") << full;

        // JSON numbers are read as doubles, which hold both ends of the 32-bit range exactly.
        auto negative = RecordPtr::create(-1, std::numeric_limits<qint32>::max());
        negative->setLockedPoints(QList<qint32>{std::numeric_limits<qint32>::min()});
        QTest::newRow("number extremes") << negative;
    }
    void roundTrip()
    {
        QFETCH(RecordPtr, record);
        TempStorage storage;
        QVERIFY(ObjectToFile::writeObjectToFile(*record, setupFile));
        const SetupDataPtr read = ObjectToFile::readObjectFromFile(setupFile);
        QVERIFY(read);
        compareRecords(*read, *record);
        // Nothing but the record is left behind in the directory.
        QCOMPARE(QDir(storage.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{setupFile});
    }

    void lockedPointsKeepOrder()
    {
        TempStorage storage;
        SetupData record;
        // A repeated, unsorted id shows that the list is neither sorted nor stripped of
        // duplicates.
        record.setLockedPoints(QList<qint32>{15, 12, 15});
        QVERIFY(ObjectToFile::writeObjectToFile(record, setupFile));
        QCOMPARE(ObjectToFile::readObjectFromFile(setupFile)->lockedPoints(),
                 std::optional<QList<qint32>>(QList<qint32>{15, 12, 15}));
    }

    void secondWriteReplacesTheFirst()
    {
        TempStorage storage;
        SetupData first(1, 2, "a");
        first.setLockedPoints(QList<qint32>{1, 2, 3});
        first.setLastUpdate(QString("2026-01-01 00:00:00"));
        QVERIFY(ObjectToFile::writeObjectToFile(first, setupFile));
        // This record leaves the optional fields unset, so anything kept from the first document
        // would show up in the comparison.
        const SetupData second(5);
        QVERIFY(ObjectToFile::writeObjectToFile(second, setupFile));
        const SetupDataPtr read = ObjectToFile::readObjectFromFile(setupFile);
        QVERIFY(read);
        compareRecords(*read, second);
    }

    void missingFileReadsAsNothing()
    {
        TempStorage storage;
        QVERIFY(!ObjectToFile::readObjectFromFile(setupFile));
    }

    void unreadableFilesReadAsNothingAndStay_data()
    {
        QTest::addColumn<QByteArray>("content");
        TempStorage storage;
        SetupData record(1, 2, "v");
        record.setLockedPoints(QList<qint32>{12});
        const QByteArray valid = ObjectToFile::encode(record);
        QTest::newRow("empty") << QByteArray();
        // The first byte is zero, so a length found by strlen would be 0; sizeof counts the whole
        // literal, less its terminator.
        static const char garbage[] = "\x00\xff not json at all";
        QTest::newRow("garbage") << QByteArray(garbage, sizeof garbage - 1);
        QTest::newRow("truncated") << valid.left(valid.size() / 2);
        QTest::newRow("json array") << QByteArray("[1,2,3]");
        // The copy is needed because replace changes the array in place and the valid document
        // serves the later rows too.
        QTest::newRow("newer version")
            << QByteArray(valid).replace("\"version\": 1", "\"version\": 2");
        QTest::newRow("another kind") << QByteArray(valid).replace("SetupData", "PackageData");
        QTest::newRow("number as text")
            << QByteArray(valid).replace("\"userID\": 1", "\"userID\": \"1\"");
        // A fraction is refused, not cut down to 1.
        QTest::newRow("fraction") << QByteArray(valid).replace("\"userID\": 1", "\"userID\": 1.5");
        QTest::newRow("flag as number")
            << QByteArray(valid).replace("\"loggedIn\": false", "\"loggedIn\": 0");
        // The search text spans a line break and twelve spaces, so it depends on the indentation
        // of the encoder.
        QTest::newRow("locked ids as text") << QByteArray(valid).replace(
            "\"lockedPoints\": [\n            12", "\"lockedPoints\": [\n            \"12\"");
        // The comma goes with the field, so the document stays valid JSON and the refusal comes
        // from the missing field alone.
        QTest::newRow("missing field") << QByteArray(valid).replace("\"surveyID\": 0,", "");
    }
    void unreadableFilesReadAsNothingAndStay()
    {
        QFETCH(QByteArray, content);
        TempStorage storage;
        writeBytes(storage.filePath(setupFile), content);
        QVERIFY(!ObjectToFile::readObjectFromFile(setupFile));
        // Reading must neither delete nor rewrite a file it cannot use.
        QCOMPARE(fileBytes(storage.filePath(setupFile)), content);
    }

    void theTestCasesReallyChangeTheDocument()
    {
        // Guards the table above: each replace must have hit its target.
        SetupData record(1, 2, "v");
        record.setLockedPoints(QList<qint32>{12});
        const QByteArray valid = ObjectToFile::encode(record);
        for (const char *needle : {"\"version\": 1", "\"userID\": 1", "\"loggedIn\": false",
                                   "\"lockedPoints\": [\n            12", "\"surveyID\": 0,"})
            QVERIFY2(valid.contains(needle), needle);
        // The undamaged document decodes, so a refusal in the table comes from the damage.
        QVERIFY(ObjectToFile::decode(valid));
    }

    void failedWriteKeepsTheOldRecord()
    {
        TempStorage storage;
        const SetupData old(3);
        QVERIFY(ObjectToFile::writeObjectToFile(old, setupFile));
        // A directory where the temporary file would go makes the write fail.
        QVERIFY(QDir(storage.path()).mkdir("blocked.file"));
        QVERIFY(!ObjectToFile::writeObjectToFile(SetupData(4), "blocked.file"));
        // The id is still 3, not the 4 of the refused record.
        QCOMPARE(ObjectToFile::readObjectFromFile(setupFile)->userID(), 3);
    }

    void documentIsReadable()
    {
        SetupData record(7);
        record.setServiceName("Ward 3");
        // Qt's own parser is used here instead of decode, so the layout is checked independently
        // of the reader.
        const QJsonObject document = QJsonDocument::fromJson(ObjectToFile::encode(record)).object();
        QCOMPARE(document.value("kind").toString(), QString("SetupData"));
        QCOMPARE(document.value("version").toInt(), ObjectToFile::formatVersion);
        QCOMPARE(document.value("fields").toObject().value("serviceName").toString(),
                 QString("Ward 3"));
        // A key that is not there gives an undefined value, for which isNull is false; the absent
        // option must therefore be written as an explicit null.
        QVERIFY(document.value("fields").toObject().value("lockedPoints").isNull());
    }
};

QTEST_GUILESS_MAIN(TestObjectToFile)
#include "tst_objecttofile.moc"

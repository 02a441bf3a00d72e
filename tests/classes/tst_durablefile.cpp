// Every file the app writes whole (the set-up file, the secret key, through DurableFile) either
// reaches the disk complete or reports failure and leaves the old file whole.

#include "classes/DurableFile.h"
#include "classes/KeyVault.h"
#include "classes/ObjectToFile.h"
#include "FileSizeLimit.h"
#include "TempStorage.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// A file that cannot be opened gives an empty array, just as an empty file does, so only a
// comparison with non-empty content also proves that the file is there.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden files are listed too, so a temporary file left behind under a dotted name would show up
// in the comparisons.
QStringList filesIn(const QString &directory)
{
    return QDir(directory).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestDurableFile : public QObject
{
    Q_OBJECT

private slots:
    void writesWholeAndPrivately()
    {
        TempStorage storage;
        const QString target = storage.filePath("a.bin");
        QVERIFY(DurableFile::writeWhole(target, "first"));
        QVERIFY(DurableFile::writeWhole(target, "second, longer"));
        QCOMPARE(contentOf(target), QByteArray("second, longer"));
        // The comparison is exact: one group or other bit on the file would fail it. Qt reports
        // the owner's rights twice, as Owner and as User.
        QCOMPARE(QFile::permissions(target), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadUser | QFileDevice::WriteUser);
        QCOMPARE(filesIn(storage.path()), QStringList{"a.bin"});
    }

    // The final part of the data is what a buffered writer loses on a full disk: limits just
    // below the size, in the middle and at zero.
    void fullDiskKeepsTheOldFile_data()
    {
        // Limits are in bytes, against the 4096 bytes the test tries to write.
        QTest::addColumn<int>("limit");
        QTest::newRow("nothing fits") << 0;
        QTest::newRow("half fits") << 2048;
        QTest::newRow("all but one byte fits") << 4095;
    }

    void fullDiskKeepsTheOldFile()
    {
        QFETCH(int, limit);
        TempStorage storage;
        const QString target = storage.filePath("a.bin");
        // The old file has to be written before the limit is set, since a limit of 0 would stop
        // this write as well.
        QVERIFY(DurableFile::writeWhole(target, "old"));
        QString error;
        {
            FileSizeLimit full{rlim_t(limit)};
            QVERIFY(full.isActive());
            QVERIFY(!DurableFile::writeWhole(target, QByteArray(4096, 'n'), &error));
        }
        // The failure must be reported from the writing step, even at 4095, where only the last
        // byte is refused.
        QVERIFY2(error.startsWith("write"), qPrintable(error));
        QCOMPARE(contentOf(target), QByteArray("old"));
        QCOMPARE(filesIn(storage.path()), QStringList{"a.bin"});
    }

    void cancelledOrFailedFileLeavesNothing()
    {
        TempStorage storage;
        {
            DurableFile file(storage.filePath("never.bin"));
            QVERIFY(file.open());
            QVERIFY(file.write("some"));
            QCOMPARE(file.size(), 4);
        } // dropped without commit
        QVERIFY(filesIn(storage.path()).isEmpty());
        DurableFile nowhere(storage.filePath("missing/folder/x.bin"));
        // With its parent folders missing the file cannot be opened. Calls made after that must
        // report failure too, so a caller who checks only commit() still learns of it.
        QVERIFY(!nowhere.open());
        QVERIFY(!nowhere.write("x"));
        QVERIFY(!nowhere.commit());
    }

    void setupFileOnAFullDisk()
    {
        TempStorage storage;
        SetupData old(3);
        old.setServiceName("Ward 3");
        QVERIFY(ObjectToFile::writeObjectToFile(old, "Setup.file"));
        SetupData next(4);
        // The 2000-character name takes the record past the 512-byte limit set below, while the
        // short old record was stored with no limit.
        next.setServiceName(QString(2000, u'x'));
        {
            FileSizeLimit full(512);
            QVERIFY(!ObjectToFile::writeObjectToFile(next, "Setup.file"));
        }
        const SetupDataPtr read = ObjectToFile::readObjectFromFile("Setup.file");
        QVERIFY(read);
        QCOMPARE(read->userID(), 3);
        QCOMPARE(read->serviceName(), QString("Ward 3"));
        QCOMPARE(filesIn(storage.path()), QStringList{"Setup.file"});
        // A first write that cannot complete leaves no file: the device stays new, not broken.
        QVERIFY(QFile::remove(storage.filePath("Setup.file")));
        {
            FileSizeLimit full(0);
            QVERIFY(!ObjectToFile::writeObjectToFile(next, "Setup.file"));
        }
        QVERIFY(filesIn(storage.path()).isEmpty());
    }

    void keyFileOnAFullDisk()
    {
        TempStorage storage;
        FileKeyVault vault;
        {
            // A key cut off at 16 bytes must not pass for a created one: the call returns nothing
            // and no partial file stays.
            FileSizeLimit full(16);
            QVERIFY(!vault.readOrCreateKey());
        }
        QVERIFY(filesIn(storage.path()).isEmpty());
        QVERIFY(!vault.readKey());
        // The same vault object is used again once the limit is gone, so an earlier failure must
        // not stick to it.
        const auto key = vault.readOrCreateKey();
        QVERIFY(key);
        QCOMPARE(vault.readKey(), key);
    }
};

QTEST_GUILESS_MAIN(TestDurableFile)
#include "tst_durablefile.moc"

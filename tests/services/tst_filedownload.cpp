// Downloads into files over HTTPS: a complete download replaces the target, anything else
// leaves the target as it was and no temporary file behind.

#include "DevServerFixture.h"
#include "FileModes.h"
#include "FileSizeLimit.h"
#include "Pictures.h"
#include "services/FileDownload.h"
#include "services/NetworkAccess.h"
#include "ServiceWait.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened reads as empty, so this alone cannot tell a missing target from an
// empty one. Tests that must know whether a file is there compare the directory listing as well.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates what was there, and the bytes are flushed when the QFile goes out of scope
// at the end of this function. The earlier file is therefore complete on disk before a download
// towards the same path starts.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

// One service and one default manager serve all test functions. A test that needs other limits
// makes its own manager and passes it to download(); faults and canned answers live in the shared
// service, so init() has to clear them.
class TestFileDownload : public QObject
{
    Q_OBJECT

private:
    DevServerFixture m_server;
    // Set in initTestCase() and parented to the test object, so it outlives every FileDownload
    // that a test function creates on its stack.
    SecureNetworkAccessManager *m_manager = nullptr;

    QUrl url(const QString &path) const { return Settings::endpoint(m_server.baseUrl(), path); }

    // Runs one download to its end; the outcome of finished().
    bool download(const QUrl &address, const QString &target,
                  QNetworkAccessManager *manager = nullptr)
    {
        // Without a manager argument the shared one is used.
        FileDownload file(manager ? manager : m_manager);
        // The spy is connected before start(), so it counts every finished() of this download.
        QSignalSpy finished(&file, &FileDownload::finished);
        if (!file.start(address, target))
            return false;
        // wait() runs an event loop, which the network access on this thread needs to make
        // progress. False from this helper covers three cases: start() refused, no finished()
        // within 60 seconds, or finished(false).
        if (!finished.wait(60000))
            return false;
        // The first emission's first argument is the success flag.
        return finished.first().first().toBool();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        m_manager = m_server.createManager(this);
    }

    // Qt Test runs this before each data row as well as before each test function, so a rule added
    // for one row cannot spoil the next.
    void init()
    {
        m_server.clearFaults();
        m_server.server().clearCannedAnswers();
    }

    void downloadsAndReplaces_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("app package, many chunks")
            << QStringLiteral("/download/pollen.apk") << Pictures::appPackage();
        QTest::newRow("picture") << QStringLiteral("/images/app/5071.png")
                                 << Pictures::picturePng(5071);
        QTest::newRow("logo") << QStringLiteral("/img/pollen-demo.png")
                              << Pictures::logoPng(QStringLiteral("pollen-demo"));
    }

    void downloadsAndReplaces()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("target.bin"));
        // The target exists beforehand with different content, so the comparison below passes only
        // if the old bytes are gone entirely, not merely overwritten at the start.
        writeFile(target, "an older version");
        QVERIFY(download(url(path), target));
        QCOMPARE(contentOf(target), expected);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"target.bin"});
        // Pictures and the logo are private like everything else the app stores, even when
        // the file they replace was not.
        QCOMPARE(modeOf(target), 0600);
    }

    void failedDownloadLeavesNoFile_data()
    {
        // Kinds travel as int so that -1 can mean "add no fault rule". The status column matters
        // for the Status rows; the others carry 0.
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::newRow("cut after half the body")
            << QStringLiteral("/download/pollen.apk") << int(FaultRule::Kind::Cut) << 0;
        QTest::newRow("dropped connection")
            << QStringLiteral("/download/pollen.apk") << int(FaultRule::Kind::Drop) << 0;
        QTest::newRow("server error")
            << QStringLiteral("/download/pollen.apk") << int(FaultRule::Kind::Status) << 500;
        // A 302 has to end as a failure: the redirect is neither followed to a file nor is its own
        // body stored as one.
        QTest::newRow("redirect") << QStringLiteral("/images/app/5071.png")
                                  << int(FaultRule::Kind::Status) << 302;
        // With -1 no rule is added, so the failure comes from the service's own answer for this
        // path.
        QTest::newRow("not found") << QStringLiteral("/images/app/1.png") << -1 << 0;
        QTest::newRow("time-out") << QStringLiteral("/images/app/5071.png")
                                  << int(FaultRule::Kind::Hang) << 0;
    }

    void failedDownloadLeavesNoFile()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QFETCH(int, status);
        if (kind >= 0) {
            FaultRule rule;
            rule.kind = FaultRule::Kind(kind);
            rule.path = path;
            rule.status = status;
            m_server.addFault(rule);
        }
        auto *manager = m_server.createManager(this, 400);
        QTemporaryDir dir;
        const QString fresh = dir.filePath(QStringLiteral("5071.png"));
        // The same rule has to hit two downloads. This first one has no earlier file, so the
        // directory must end up empty; the second finds one that must survive. Hidden files are
        // listed too, since a leftover temporary file could be a dot file.
        QVERIFY(!download(url(path), fresh, manager));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

        // An earlier complete file stays as it was.
        const QString existing = dir.filePath(QStringLiteral("logo"));
        writeFile(existing, "the earlier logo");
        QVERIFY(!download(url(path), existing, manager));
        QCOMPARE(contentOf(existing), QByteArray("the earlier logo"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"logo"});
    }

    // Only a 200 with the whole body is a file: no content, a part of it, an empty body, a peer
    // that never stops or never finishes all leave no file.
    void discardedDownloadLeavesNoFileAndNoWord()
    {
        const QString path = QStringLiteral("/images/app/5071.png");
        FaultRule rule;
        rule.kind = FaultRule::Kind::Drip;
        rule.path = path;
        rule.delayMs = 20;
        m_server.addFault(rule);
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("5071.png"));
        writeFile(existing, "the earlier picture");
        FileDownload file(m_manager);
        QSignalSpy finished(&file, &FileDownload::finished);
        // Counted before start(), so requests recorded earlier cannot satisfy the wait below.
        const qsizetype before = m_server.server().requests().size();
        QVERIFY(file.start(url(path), existing));
        // Under way: the service has the request and drips its answer.
        QVERIFY(QTest::qWaitFor([&] { return m_server.server().requests().size() > before; }));
        // Two entries: the earlier picture and a second file that receives the data. The target
        // itself is not written to while the download runs.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

        // discard() takes effect before it returns: with no event loop turn in between, the
        // download is no longer running and its second file is gone. It also emits no finished(),
        // unlike abort(), which reports false.
        file.discard();
        QVERIFY(!file.isRunning());
        QCOMPARE(finished.count(), 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"5071.png"});
        QCOMPARE(contentOf(existing), QByteArray("the earlier picture"));
    }

    void incompleteAnswersLeaveNoFile_data()
    {
        // Status 0 means no canned answer and kind -1 means no fault rule. The 206 row thus gets a
        // canned answer of the picture's first 100 bytes and no rule, while "200 empty, chunked"
        // uses both.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        const QByteArray picture = Pictures::picturePng(5071);
        QTest::newRow("204 no content") << 204 << QByteArray() << -1;
        QTest::newRow("206 partial content") << 206 << picture.left(100) << -1;
        QTest::newRow("200 empty") << 200 << QByteArray() << -1;
        QTest::newRow("200 empty, chunked") << 200 << QByteArray() << int(FaultRule::Kind::Chunked);
        QTest::newRow("endless body") << 0 << QByteArray() << int(FaultRule::Kind::Endless);
        QTest::newRow("one byte at a time") << 0 << QByteArray() << int(FaultRule::Kind::Drip);
    }

    void incompleteAnswersLeaveNoFile()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        const QString path = QStringLiteral("/images/app/5071.png");
        if (status)
            m_server.server().setCannedAnswer(path, body, status, "image/png");
        if (kind >= 0) {
            FaultRule rule;
            rule.kind = FaultRule::Kind(kind);
            rule.path = path;
            rule.delayMs = 20;
            m_server.addFault(rule);
        }
        Settings settings = m_server.settings(200);
        // Bodies that never end, or hardly move, can only be stopped by a limit: 400 ms for the
        // request or 1 << 20 = 1,048,576 bytes for the file. Both are set before the manager is
        // made from these settings.
        settings.requestDeadlineMs = 400;
        settings.maxFileBytes = 1 << 20;
        auto *manager = NetworkAccess::createManager(settings, this);
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("5071.png"));
        writeFile(existing, "the earlier picture");
        const bool ok = download(url(path), existing, manager);
        // QVERIFY leaves the function when it fails, so the result is kept in a variable and the
        // canned answer removed first.
        m_server.server().clearCannedAnswers();
        QVERIFY(!ok);
        QCOMPARE(contentOf(existing), QByteArray("the earlier picture"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"5071.png"});
    }

    // A missing length alone is no reason to reject an answer: the same kind of fault with an
    // empty body must fail in incompleteAnswersLeaveNoFile(), but here the whole package arrives.
    void chunkedAnswerWithoutLengthIsAFile()
    {
        FaultRule chunked;
        chunked.kind = FaultRule::Kind::Chunked;
        chunked.path = QStringLiteral("/download/pollen.apk");
        m_server.addFault(chunked);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("a.bin"));
        QVERIFY(download(url(QStringLiteral("/download/pollen.apk")), target));
        QCOMPARE(contentOf(target), Pictures::appPackage());
    }

    // Files have their own limit, apart from the (smaller) one of web API answers.
    void fileLimitIsItsOwn()
    {
        const qint64 size = Pictures::appPackage().size();
        Settings settings = m_server.settings();
        // Half the package size would stop this download if the answer limit applied to files. It
        // stays in force for both downloads, so only maxFileBytes decides.
        settings.maxAnswerBytes = size / 2;
        // The limit is inclusive: a file of exactly maxFileBytes is accepted, and one byte less,
        // size - 1 below, makes the same download fail.
        settings.maxFileBytes = size;
        auto *manager = NetworkAccess::createManager(settings, this);
        QTemporaryDir dir;
        QVERIFY(download(url(QStringLiteral("/download/pollen.apk")), dir.filePath("a"), manager));
        settings.maxFileBytes = size - 1;
        manager = NetworkAccess::createManager(settings, this);
        QVERIFY(!download(url(QStringLiteral("/download/pollen.apk")), dir.filePath("b"), manager));
        // The refused download left neither "b" nor a temporary file beside "a".
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a"});
    }

    // A full disk, with the length announced or not, is a failed download, never an empty or
    // short file that counts as complete.
    void fullDiskLeavesTheOldFile_data()
    {
        QTest::addColumn<bool>("chunked");
        QTest::newRow("length announced") << false;
        QTest::newRow("chunked, no length") << true;
    }

    void fullDiskLeavesTheOldFile()
    {
        QFETCH(bool, chunked);
        const QString path = QStringLiteral("/img/pollen-demo.png");
        if (chunked) {
            FaultRule rule;
            rule.kind = FaultRule::Kind::Chunked;
            rule.path = path;
            m_server.addFault(rule);
        }
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("logo"));
        writeFile(existing, "the earlier logo");
        bool ok = true;
        {
            // The limit lives only for this block. The earlier logo is written before it and the
            // checks run after it, so it affects nothing but the download.
            FileSizeLimit full(64);
            ok = download(url(path), existing);
        }
        QVERIFY(!ok);
        QCOMPARE(contentOf(existing), QByteArray("the earlier logo"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"logo"});
    }

    void plainHttpIsRefused()
    {
        QTemporaryDir dir;
        QUrl address = url(QStringLiteral("/images/app/5071.png"));
        // Host, port and path stay those of the HTTPS address; only the scheme differs.
        address.setScheme(QStringLiteral("http"));
        QVERIFY(!download(address, dir.filePath(QStringLiteral("a.png"))));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void manyDownloadsAtOnce()
    {
        QTemporaryDir dir;
        QList<FileDownload *> downloads;
        int succeeded = 0;
        int ended = 0;
        // Nine pictures through one manager. Over HTTP/1.1 Qt runs at most six requests at a time
        // to one host and port, so some downloads then have to wait their turn and must still
        // succeed.
        const QList<qint32> ids{1025, 5071, 5072, 5073, 5074, 1026, 5075, 5076, 5077};
        for (const qint32 id : ids) {
            FileDownload *file = FileDownload::downloadFile(
                m_manager, url(QStringLiteral("/images/app/%1.png").arg(id)),
                dir.filePath(QStringLiteral("%1.png").arg(id)), this);
            QVERIFY(file);
            // Connecting after the start misses nothing as long as the result arrives through the
            // event loop, which does not run before waitUntil().
            connect(file, &FileDownload::finished, this, [&](bool ok) {
                ++ended;
                succeeded += ok ? 1 : 0;
            });
        }
        // Waits for ended, not succeeded, so a failed download shows at once as a wrong count, say
        // 8 against 9, instead of using up the waiting time.
        QVERIFY(waitUntil([&] { return ended == int(ids.size()); }));
        QCOMPARE(succeeded, int(ids.size()));
        for (const qint32 id : ids)
            QCOMPARE(contentOf(dir.filePath(QStringLiteral("%1.png").arg(id))),
                     Pictures::picturePng(id));
    }

    void startRefusedWhileRunningOrWithoutDirectory()
    {
        QTemporaryDir dir;
        FileDownload file(m_manager);
        QSignalSpy finished(&file, &FileDownload::finished);
        QVERIFY(file.start(url(QStringLiteral("/download/pollen.apk")), dir.filePath("a")));
        // No event loop has run since the first start(), so that download is still under way.
        // Being refused must not disturb it: it goes on to finish with true.
        QVERIFY(!file.start(url(QStringLiteral("/download/pollen.apk")), dir.filePath("b")));
        QVERIFY(finished.wait());
        QVERIFY(finished.first().first().toBool());
        // The first download has ended by now, so this refusal comes from the missing directory
        // and not from a running download.
        QVERIFY(!file.start(url(QStringLiteral("/download/pollen.apk")),
                            QStringLiteral("/nonexistent-dir/x/a")));
    }

    void abortLeavesNoFile()
    {
        QTemporaryDir dir;
        FaultRule hang;
        // A service that never answers keeps the download from completing before abort() is
        // called.
        hang.kind = FaultRule::Kind::Hang;
        hang.path = QStringLiteral("/download/pollen.apk");
        m_server.addFault(hang);
        FileDownload file(m_manager);
        QSignalSpy finished(&file, &FileDownload::finished);
        QVERIFY(file.start(url(QStringLiteral("/download/pollen.apk")), dir.filePath("a")));
        file.abort();
        // finished() may come from within abort() or later. The count is checked first because
        // wait() looks only for a new emission and would time out if the signal had already come.
        QVERIFY(finished.size() == 1 || finished.wait());
        QVERIFY(!finished.first().first().toBool());
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
};

// Creates a QCoreApplication, enough for the event loop that networking and signal spies need,
// without a display. The moc output is included below because the Q_OBJECT class is defined in
// this source file.
QTEST_GUILESS_MAIN(TestFileDownload)
#include "tst_filedownload.moc"

// Keeping the screen awake, against stand-ins of the screensaver and logind services on a
// private bus started by the test.
#include "PrivateBus.h"
#include "services/KeepAwake.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

class TestKeepAwake : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void requestedOnceAndReleased();
    void releasedWhileConnecting();
    void releasedBeforeTheAnswers();
    void noServiceOneWarning();
    void noBusOneWarning();

private:
    std::unique_ptr<PrivateBus> m_bus;
};

void TestKeepAwake::initTestCase()
{
    // Qt Test runs this once before the other slots and skips them all if it fails, so the cases
    // can use m_bus without a null check.
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY2(m_bus->start(), qPrintable(m_bus->errorString()));
}

void TestKeepAwake::requestedOnceAndReleased()
{
    KeepAwake keepAwake;
    keepAwake.sessionBus = [this] { return m_bus->client(); };
    keepAwake.systemBus = [this] { return m_bus->client(); };
    const int before = m_bus->screenSaver().inhibits;

    keepAwake.request();
    keepAwake.request(); // while the answers are out
    QTRY_VERIFY(keepAwake.holdsScreenSaver() && keepAwake.holdsIdleInhibitor());
    keepAwake.request(); // while held
    // Leaves a surplus call time to reach the service. Compared at once, the count could still
    // look right.
    QTest::qWait(50);
    QCOMPARE(m_bus->screenSaver().inhibits, before + 1);
    QCOMPARE(m_bus->screenSaver().held.size(), 1);
    QCOMPARE(m_bus->login().lastWhat, QStringLiteral("idle"));
    QCOMPARE(m_bus->login().lastMode, QStringLiteral("block"));
    QVERIFY(m_bus->login().isHeld());

    keepAwake.release();
    // The local state falls within release() itself. The service hears of it over the bus, so its
    // own list is polled below.
    QVERIFY(!keepAwake.holdsScreenSaver());
    QVERIFY(!keepAwake.holdsIdleInhibitor());
    QTRY_VERIFY(m_bus->screenSaver().held.isEmpty());
    QVERIFY(!m_bus->login().isHeld());
}

void TestKeepAwake::releasedWhileConnecting()
{
    KeepAwake keepAwake;
    keepAwake.sessionBus = [this] { return m_bus->client(); };
    keepAwake.systemBus = [this] { return m_bus->client(); };
    const int before = m_bus->screenSaver().inhibits;
    keepAwake.request();
    // No event loop runs between the two calls, so the release comes before any answer can be
    // handled.
    keepAwake.release();
    QTRY_VERIFY(!keepAwake.isAsking());
    QTest::qWait(50);
    // Nothing was asked for.
    QCOMPARE(m_bus->screenSaver().inhibits, before);
    QVERIFY(!keepAwake.holdsScreenSaver() && !keepAwake.holdsIdleInhibitor());
}

void TestKeepAwake::releasedBeforeTheAnswers()
{
    KeepAwake keepAwake;
    keepAwake.sessionBus = [this] { return m_bus->client(); };
    keepAwake.systemBus = [this] { return m_bus->client(); };
    QSignalSpy answered(&keepAwake, &KeepAwake::answered);
    const qsizetype heldBefore = m_bus->screenSaver().held.size();
    // With the replies held back, the release can be placed exactly between a call and its answer.
    m_bus->screenSaver().holdReplies = true;
    m_bus->login().holdReplies = true;
    keepAwake.request();
    // Both calls must have arrived first, otherwise this would repeat the case of a release while
    // connecting.
    QTRY_VERIFY(m_bus->screenSaver().heldCalls() == 1 && m_bus->login().heldCalls() == 1);
    keepAwake.release();
    m_bus->screenSaver().holdReplies = false;
    m_bus->login().holdReplies = false;
    m_bus->screenSaver().answerHeld();
    m_bus->login().answerHeld();
    // One signal per service, even though nobody wants the answers any more.
    QTRY_COMPARE(answered.count(), 2);
    // What arrived after the release is given back at once.
    QVERIFY(!keepAwake.holdsScreenSaver() && !keepAwake.holdsIdleInhibitor());
    QTRY_COMPARE(m_bus->screenSaver().held.size(), heldBefore);
    QVERIFY(!m_bus->login().isHeld());
}

void TestKeepAwake::noServiceOneWarning()
{
    PrivateBus empty;
    QVERIFY2(empty.start(false), qPrintable(empty.errorString()));
    KeepAwake keepAwake;
    keepAwake.sessionBus = [&empty] { return empty.client(); };
    keepAwake.systemBus = [&empty] { return empty.client(); };
    QSignalSpy answered(&keepAwake, &KeepAwake::answered);
    // Two services missing, one warning.
    QTest::failOnWarning(QRegularExpression("."));
    // Takes up a single matching warning and fails the case if none comes. A second one falls
    // through to failOnWarning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be kept awake"));
    keepAwake.request();
    QTRY_COMPARE(answered.count(), 2);
    QVERIFY(!keepAwake.holdsScreenSaver() && !keepAwake.holdsIdleInhibitor());
    // A release of nothing granted is harmless; a later request asks again, silently.
    keepAwake.release();
    keepAwake.request();
    // Two answers for each of the two requests. No further message is expected here, so a repeated
    // warning would fail the case.
    QTRY_COMPARE(answered.count(), 4);
}

void TestKeepAwake::noBusOneWarning()
{
    KeepAwake keepAwake;
    // A connection that never reached a bus.
    keepAwake.sessionBus = [] { return QDBusConnection(QStringLiteral("pollen-no-bus")); };
    keepAwake.systemBus = keepAwake.sessionBus;
    QTest::failOnWarning(QRegularExpression("."));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be kept awake"));
    keepAwake.request();
    // The end is read from isAsking() here, which has to fall back to false even when no bus can
    // be reached.
    QTRY_VERIFY(!keepAwake.isAsking());
    QVERIFY(!keepAwake.holdsScreenSaver() && !keepAwake.holdsIdleInhibitor());
    keepAwake.release();
}

QTEST_GUILESS_MAIN(TestKeepAwake)
#include "tst_keepawake.moc"

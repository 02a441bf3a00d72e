/*
 * Checks the selection rules of the button bar on the object alone, with no window. A tap moves
 * the selection and raises changed only when the bar is enabled and visible and the index names an
 * entry that is not yet chosen. A choice made by the program goes another way: it raises
 * selectedIndexChanged but not changed. Replacing the entries drops the selection to -1.
 */
#include "components/AltButtonBar.h"

#include <QSignalSpy>
#include <QTest>

class TestAltButtonBar : public QObject
{
    Q_OBJECT

private slots:
    void taps_data();
    void taps();
    void newEntriesClearSelection();
    void programChoiceIsNoChange();
};

// Each row starts with two entries and index 0 chosen, so 1 is the last valid index and 2 is the
// first past the end. A refused tap therefore leaves 0 and no changes.
void TestAltButtonBar::taps_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("tapped");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("changes");

    QTest::newRow("moves") << true << true << 1 << 1 << 1;
    QTest::newRow("same segment") << true << true << 0 << 0 << 0;
    QTest::newRow("out of range") << true << true << 2 << 0 << 0;
    QTest::newRow("negative") << true << true << -1 << 0 << 0;
    QTest::newRow("disabled") << false << true << 1 << 0 << 0;
    QTest::newRow("hidden") << true << false << 1 << 0 << 0;
}

void TestAltButtonBar::taps()
{
    QFETCH(bool, enabled);
    QFETCH(bool, visible);
    QFETCH(int, tapped);
    QFETCH(int, selected);
    QFETCH(int, changes);
    AltButtonBar bar(QStringLiteral("deviceTypeSelector"));
    bar.setEntries({QStringLiteral("Tablet"), QStringLiteral("Kiosk")});
    bar.setSelectedIndex(0);
    bar.setEnabled(enabled);
    bar.setVisible(visible);
    // Attached after the setup, so only the tap can add to the count.
    QSignalSpy changed(&bar, &AltButtonBar::changed);
    bar.tapIndex(tapped);
    QCOMPARE(bar.selectedIndex(), selected);
    QCOMPARE(bar.selectedItem(), bar.entries().at(selected));
    QCOMPARE(changed.count(), changes);
}

void TestAltButtonBar::newEntriesClearSelection()
{
    AltButtonBar bar(QStringLiteral("bar"));
    QCOMPARE(bar.skin(), QStringLiteral("AltButtonBarSkin"));
    bar.setEntries({QStringLiteral("A"), QStringLiteral("B")});
    bar.setSelectedIndex(1);
    bar.setEntries({QStringLiteral("C")});
    QCOMPARE(bar.selectedIndex(), -1);
    QVERIFY(bar.selectedItem().isEmpty());
    // One entry is left, so 5 is out of range and the selection stays at -1.
    bar.setSelectedIndex(5);
    QCOMPARE(bar.selectedIndex(), -1);
}

void TestAltButtonBar::programChoiceIsNoChange()
{
    AltButtonBar bar(QStringLiteral("bar"));
    bar.setEntries({QStringLiteral("A"), QStringLiteral("B")});
    QSignalSpy changed(&bar, &AltButtonBar::changed);
    QSignalSpy moved(&bar, &AltButtonBar::selectedIndexChanged);
    bar.setSelectedIndex(1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(moved.count(), 1);
}

QTEST_GUILESS_MAIN(TestAltButtonBar)
#include "tst_altbuttonbar.moc"

/*
 * Checks how a label's scale follows the heights reported through labelResized, which takes the
 * label's height first and the control's second. The first usable control height is kept as the
 * measure for later reports. An overrun of up to 20 is tolerated, and beyond that the scale drops.
 */
#include "components/ResizableLabel.h"

#include <QSignalSpy>
#include <QTest>

class TestResizableLabel : public QObject
{
    Q_OBJECT

private slots:
    void fitting_data();
    void fitting();
    void shorterTextKeepsScale();
    void initialHeightTakenOnce();
    void reportBeforeLayoutIgnored();
};

void TestResizableLabel::fitting_data()
{
    QTest::addColumn<qreal>("controlHeight");
    QTest::addColumn<qreal>("labelHeight");
    QTest::addColumn<qreal>("scale");

    QTest::newRow("fits") << 100.0 << 80.0 << 1.0;
    QTest::newRow("overruns by 20") << 100.0 << 120.0 << 1.0;
    // Past the tolerance the scale is (first height + 20) / label height, here 120 / 240 = 0.5.
    QTest::newRow("needs 240") << 100.0 << 240.0 << 0.5;
    // The fraction is cut off: 120.9 counts as 120, which is still within the tolerance.
    QTest::newRow("fraction of a pixel ignored") << 100.0 << 120.9 << 1.0;
    QTest::newRow("needs 180") << 100.0 << 180.0 << 120.0 / 180.0;
}

void TestResizableLabel::fitting()
{
    QFETCH(qreal, controlHeight);
    QFETCH(qreal, labelHeight);
    QFETCH(qreal, scale);

    ResizableLabel label(QStringLiteral("q"));
    label.labelResized(labelHeight, controlHeight);
    QCOMPARE(label.initialHeight(), int(controlHeight));
    QCOMPARE(label.labelScale(), scale);
}

void TestResizableLabel::shorterTextKeepsScale()
{
    ResizableLabel label(QStringLiteral("q"));
    QSignalSpy scaled(&label, &ResizableLabel::labelScaleChanged);
    label.labelResized(240, 100);
    QCOMPARE(label.labelScale(), 0.5);
    // 60 would fit at full size, but the scale does not grow back, so the change signal has fired
    // only once.
    label.labelResized(60, 100); // a shorter text
    QCOMPARE(label.labelScale(), 0.5);
    QCOMPARE(scaled.count(), 1);
}

void TestResizableLabel::initialHeightTakenOnce()
{
    ResizableLabel label(QStringLiteral("q"));
    label.labelResized(80, 100);
    // The control grows later; the first height stays the measure.
    label.labelResized(240, 300);
    // Measured against 300 the label would fit; 0.5 is 120 / 240, from the first height.
    QCOMPARE(label.initialHeight(), 100);
    QCOMPARE(label.labelScale(), 0.5);
}

void TestResizableLabel::reportBeforeLayoutIgnored()
{
    ResizableLabel label(QStringLiteral("q"));
    // Height 0 is not taken as the first height, so the next report can still set it to 100.
    label.labelResized(240, 0);
    QCOMPARE(label.initialHeight(), 0);
    QCOMPARE(label.labelScale(), 1.0);
    label.labelResized(240, 100);
    QCOMPARE(label.labelScale(), 0.5);
}

QTEST_GUILESS_MAIN(TestResizableLabel)
#include "tst_resizablelabel.moc"

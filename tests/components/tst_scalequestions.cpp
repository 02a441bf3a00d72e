// Behaviour of the eleven-point scale and the slider through their control objects.
#include "components/ElevenPointScale.h"
#include "components/Slider.h"

#include <cmath>
#include <limits>
#include <QTest>

namespace {

// Wraps a text as an earlier answer, with the same question and answer ids that the fill helpers
// below give their widgets.
QVariant stored(const QString &text)
{
    return QVariant::fromValue(AnswerData(300, 3001, text, ""));
}

// Fills the scale in the order a showing needs: question, ids and any earlier answer first, setUp
// last. The default invalid QVariant means a fresh showing, so the back flag stays unset.
void fillScale(ElevenPointScale &widget, const QVariant &answer = {})
{
    widget.setQuestionID(300);
    widget.setQuestionText(QStringLiteral("How likely are you to recommend us?"));
    widget.setAnswerID(3001);
    if (answer.isValid()) {
        widget.setBackSelected(true);
        widget.setBackAnswerData(answer);
    }
    widget.setUp();
}

// Lists the values whose buttons wear the selected skin, in rising order. Comparing the whole list
// shows both that the right button is lit and that no other one is.
QList<int> highlighted(const ElevenPointScale &widget)
{
    QList<int> result;
    for (int value = 0; value < ElevenPointScale::valueCount; ++value)
        if (widget.valueButton(value)->skin() == ElevenPointScale::selectedSkin)
            result.append(value);
    return result;
}

// A slider filled as the survey screen fills it from the tag "useColour:max:min:step".
void fillSlider(Slider &widget, const QString &useColour, double maximum, double minimum,
                double step, const QVariant &answer = {})
{
    widget.setQuestionID(300);
    widget.setQuestionText(QStringLiteral("How much pain are you in?"));
    widget.setAnswerID(3001);
    widget.setUseColour(useColour);
    widget.setMaximum(maximum);
    widget.setMinimum(minimum);
    widget.setSnapInterval(step);
    if (answer.isValid()) {
        widget.setBackSelected(true);
        widget.setBackAnswerData(answer);
    }
    widget.setUp();
}

// Expected colours of the bands, spelled out here. Amber, yellow and grey are taken from Slider's
// own constants instead.
const QColor red(0xE5, 0x00, 0x00);
const QColor orange(0xFF, 0x5B, 0x13);
const QColor lightGreen(0x62, 0xBF, 0x18);
const QColor darkGreen(0x00, 0x7F, 0x24);

} // namespace

class TestScaleQuestions : public QObject
{
    Q_OBJECT

private slots:
    void scaleFreshShowing();
    void scaleLaterTapReplaces();
    void scaleRevisit_data();
    void scaleRevisit();
    void colourBands_data();
    void colourBands();
    void sliderFreshStandsAtMinimum();
    void sliderRecordsAtStepPrecision_data();
    void sliderRecordsAtStepPrecision();
    void sliderUnusableRangeTakesDefaults_data();
    void sliderUnusableRangeTakesDefaults();
    void sliderDisplay_data();
    void sliderDisplay();
    void sliderRevisit();
};

void TestScaleQuestions::scaleFreshShowing()
{
    ElevenPointScale widget;
    QVERIFY(!widget.next()->isVisible()); // created hidden
    fillScale(widget);
    QCOMPARE(widget.questionLabel()->text(), QStringLiteral("How likely are you to recommend us?"));
    QVERIFY(!widget.explainLabel()->text().isEmpty());
    QVERIFY(!widget.next()->isVisible());
    // A null text means nothing has been answered yet, which an isEmpty check could not tell from
    // an empty answer.
    QVERIFY(widget.answerText().isNull());
    QVERIFY(highlighted(widget).isEmpty());
    for (int value = 0; value < ElevenPointScale::valueCount; ++value)
        QCOMPARE(widget.valueButton(value)->text(), QString::number(value));
    QCOMPARE(widget.ten()->name(), QStringLiteral("ten"));
}

void TestScaleQuestions::scaleLaterTapReplaces()
{
    ElevenPointScale widget;
    fillScale(widget);
    widget.three()->tap();
    QVERIFY(widget.next()->isVisible());
    widget.eight()->tap();
    // The list holds 8 alone, so the second tap also took the highlight off 3.
    QCOMPARE(highlighted(widget), QList<int>{8});
    QCOMPARE(widget.answerText(), QStringLiteral("8"));
    QCOMPARE(widget.answerID(), 3001);
    QCOMPARE(widget.questionID(), 300);
}

void TestScaleQuestions::scaleRevisit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("highlight");
    QTest::newRow("10") << "10" << QList<int>{10};
    QTest::newRow("0") << "0" << QList<int>{0};
    // The buttons stop at 10, so 11 lights none of them. It still counts as an answer: Next shows
    // and the text is kept.
    QTest::newRow("no caption") << "11" << QList<int>{};
}

void TestScaleQuestions::scaleRevisit()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, highlight);
    ElevenPointScale widget;
    fillScale(widget, stored(text));
    QVERIFY(widget.next()->isVisible());
    QCOMPARE(highlighted(widget), highlight);
    QCOMPARE(widget.answerText(), text); // handed back unchanged
}

// A band is the value's tenth of the maximum, cut down to a whole number: 39 of 100 is 3.9 tenths,
// so band 3, orange. Both functions are tested as a chain, so a row names a colour and not a band
// number.
void TestScaleQuestions::colourBands_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("0 of 10") << 0.0 << 10.0 << red;
    QTest::newRow("1 of 10") << 1.0 << 10.0 << red;
    QTest::newRow("2 of 10") << 2.0 << 10.0 << orange;
    QTest::newRow("5 of 10") << 5.0 << 10.0 << Slider::amber;
    QTest::newRow("7 of 10") << 7.0 << 10.0 << lightGreen;
    QTest::newRow("10 of 10") << 10.0 << 10.0 << darkGreen;
    // 9.5 tenths is cut to band 9, which shares dark green with band 10.
    QTest::newRow("95 of 100") << 95.0 << 100.0 << darkGreen;
    QTest::newRow("39 of 100") << 39.0 << 100.0 << orange;
    // On a band's edge, although the division in binary comes out a hair below it.
    QTest::newRow("0.7 of 1") << 0.7 << 1.0 << lightGreen;
    // In doubles 3 * 0.3 is 0.8999999999999999. Cut without a tolerance it would fall into band 8.
    QTest::newRow("0.9 of 1, as three steps of 0.3") << 3 * 0.3 << 1.0 << darkGreen;
    // 6.999 tenths must stay in band 6, so the tolerance for binary noise has to be smaller than a
    // thousandth of a band.
    QTest::newRow("just below an edge") << 0.6999 << 1.0 << Slider::amber;
    QTest::newRow("negative") << -3.0 << 10.0 << Slider::grey;
    // Cutting -0.5 towards zero gives band 0, but a negative value is outside the bands.
    QTest::newRow("just below zero") << -0.5 << 10.0 << Slider::grey;
    QTest::newRow("maximum 0") << 5.0 << 0.0 << Slider::grey;
    // 0 / 0 is not a number, while 5 / 0 in the row above is infinite. Neither can be cut to a
    // band, so both need the grey fallback.
    QTest::newRow("maximum 0, value 0") << 0.0 << 0.0 << Slider::grey;
    // -5 / -1 is a positive 5, so the sign of the quotient alone does not reveal the unusable
    // maximum.
    QTest::newRow("negative maximum") << -5.0 << -1.0 << Slider::grey;
}

void TestScaleQuestions::colourBands()
{
    QFETCH(double, value);
    QFETCH(double, maximum);
    QFETCH(QColor, colour);
    QCOMPARE(Slider::colourPicker(Slider::band(value, maximum)), colour);
}

void TestScaleQuestions::sliderFreshStandsAtMinimum()
{
    Slider widget;
    QVERIFY(!widget.next()->isVisible()); // created hidden
    // The helper takes the maximum before the minimum: this range runs from 2 to 10.
    fillSlider(widget, "true", 10, 2, 1);
    QCOMPARE(widget.slider()->value(), 2.0);
    QCOMPARE(widget.slider()->from(), 2.0);
    QCOMPARE(widget.slider()->to(), 10.0);
    QVERIFY(!widget.next()->isVisible());
    QVERIFY(widget.answerText().isNull());
    QCOMPARE(widget.sliderValueLabel()->text(), QStringLiteral("2"));
    QCOMPARE(widget.questionLabel()->text(), QStringLiteral("How much pain are you in?"));
    // A tap without a drag records where the slider stands.
    widget.slider()->tap();
    QCOMPARE(widget.answerText(), QStringLiteral("2"));
    QVERIFY(widget.next()->isVisible());
    // The band is measured against the maximum and not across the range. Measured across it, the
    // start at 2 would be band 0 and red.
    QCOMPARE(widget.labelColour(), orange); // band 2 of 10
}

// Each row drags to a value and expects the text of the nearest step, written with no more
// decimals than needed. The maximum is the last column, 10 in all rows but the final one.
void TestScaleQuestions::sliderRecordsAtStepPrecision_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("dragTo");
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<double>("maximum");
    QTest::newRow("0.1 steps, 0.3") << 0.0 << 0.1 << 0.3 << "0.3" << 10.0;
    // This is the double that 0.1 + 0.2 gives; its noise must not reach the recorded text.
    QTest::newRow("0.1 steps, binary noise") << 0.0 << 0.1 << 0.30000000000000004 << "0.3" << 10.0;
    // 0.68 is 6.8 steps of 0.1, rounded to 7 steps, so 0.7.
    QTest::newRow("0.1 steps, 0.7") << 0.0 << 0.1 << 0.68 << "0.7" << 10.0;
    QTest::newRow("whole steps snap") << 0.0 << 1.0 << 7.4 << "7" << 10.0;
    QTest::newRow("halves") << 0.0 << 0.5 << 2.6 << "2.5" << 10.0;
    // 7.1 is 14.2 halves, rounded to 14, which makes 7. It is written without a trailing ".0".
    QTest::newRow("halves, whole value") << 0.0 << 0.5 << 7.1 << "7" << 10.0;
    QTest::newRow("quarters") << 0.0 << 0.25 << 0.76 << "0.75" << 10.0;
    // (0.16 - 0.05) / 0.1 is 1.1, so one step above the minimum: 0.15. Steps counted from 0 would
    // give 0.2. The text needs two decimals although the step has one, because the minimum has
    // two.
    QTest::newRow("steps counted from the minimum") << 0.05 << 0.1 << 0.16 << "0.15" << 10.0;
    QTest::newRow("beyond the end") << 0.0 << 1.0 << 250.0 << "10" << 10.0;
    // (-0.04 + 5) / 0.1 is 49.6, rounded to 50 steps, which lands on zero. The text must be "0"
    // without a minus sign.
    QTest::newRow("negative range") << -5.0 << 0.1 << -0.04 << "0" << 10.0;
    // The top end is reachable even where it is no whole number of steps from the minimum.
    QTest::newRow("top end off the steps") << 0.0 << 1.0 << 10.5 << "10.5" << 10.5;
}

void TestScaleQuestions::sliderRecordsAtStepPrecision()
{
    QFETCH(double, minimum);
    QFETCH(double, step);
    QFETCH(double, dragTo);
    QFETCH(QString, recorded);
    QFETCH(double, maximum);
    Slider widget;
    fillSlider(widget, "true", maximum, minimum, step);
    // A drag records at once; no tap has to follow it.
    widget.slider()->move(dragTo);
    QCOMPARE(widget.answerText(), recorded);
    QCOMPARE(widget.sliderValueLabel()->text(), recorded);
}

// The range and the step are replaced separately: a bad range becomes 0 to 100, a bad step becomes
// 1, and the sound one of the two is kept.
void TestScaleQuestions::sliderUnusableRangeTakesDefaults_data()
{
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("stepSize");
    // Comparisons such as < and >= are false when one side is not a number, so a check like
    // minimum >= maximum would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("minimum equals maximum") << 5.0 << 5.0 << 1.0 << 0.0 << 100.0 << 1.0;
    QTest::newRow("minimum above maximum") << 5.0 << 10.0 << 1.0 << 0.0 << 100.0 << 1.0;
    QTest::newRow("step 0") << 10.0 << 0.0 << 0.0 << 0.0 << 10.0 << 1.0;
    QTest::newRow("negative step") << 10.0 << 0.0 << -2.0 << 0.0 << 10.0 << 1.0;
    QTest::newRow("not a number") << nan << 0.0 << nan << 0.0 << 100.0 << 1.0;
    QTest::newRow("sound range kept") << 50.0 << -50.0 << 5.0 << -50.0 << 50.0 << 5.0;
}

void TestScaleQuestions::sliderUnusableRangeTakesDefaults()
{
    QFETCH(double, maximum);
    QFETCH(double, minimum);
    QFETCH(double, step);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, stepSize);
    Slider widget;
    fillSlider(widget, "true", maximum, minimum, step);
    QCOMPARE(widget.slider()->from(), from);
    QCOMPARE(widget.slider()->to(), to);
    QCOMPARE(widget.slider()->stepSize(), stepSize);
    QCOMPARE(widget.slider()->value(), from);
    // One past the end is held at the end, which shows that the replaced range also limits what
    // can be recorded.
    widget.slider()->move(to + 1);
    QCOMPARE(widget.answerText(), QString::number(to));
}

void TestScaleQuestions::sliderDisplay_data()
{
    QTest::addColumn<QString>("useColour");
    QTest::addColumn<QColor>("atStart");
    QTest::addColumn<QColor>("atOne");
    QTest::addColumn<QColor>("atTen");
    QTest::addColumn<bool>("dark");
    // Value 0 would be band 0, red, but the label stays amber until the slider has been moved. The
    // last column says whether the value is drawn in dark text.
    QTest::newRow("coloured") << "true" << Slider::amber << red << darkGreen << false;
    QTest::newRow("fixed yellow") << "false" << Slider::yellow << Slider::yellow << Slider::yellow
                                  << true;
    QTest::newRow("neither") << "maybe" << Slider::amber << Slider::amber << Slider::amber << false;
}

void TestScaleQuestions::sliderDisplay()
{
    QFETCH(QString, useColour);
    QFETCH(QColor, atStart);
    QFETCH(QColor, atOne);
    QFETCH(QColor, atTen);
    QFETCH(bool, dark);
    Slider widget;
    fillSlider(widget, useColour, 10, 0, 1);
    QCOMPARE(widget.labelColour(), atStart);
    QCOMPARE(widget.darkValueText(), dark);
    widget.slider()->move(1);
    QCOMPARE(widget.labelColour(), atOne);
    widget.slider()->move(10);
    QCOMPARE(widget.labelColour(), atTen);
    QCOMPARE(widget.darkValueText(), dark);
}

void TestScaleQuestions::sliderRevisit()
{
    Slider widget;
    // A stored number moves the slider, and its band colour shows at once, without a drag: 7 of 10
    // is light green.
    fillSlider(widget, "true", 10, 0, 1, stored("7"));
    QCOMPARE(widget.slider()->value(), 7.0);
    QCOMPARE(widget.answerText(), QStringLiteral("7"));
    QCOMPARE(widget.labelColour(), lightGreen);
    QCOMPARE(widget.sliderValueLabel()->text(), QStringLiteral("7"));
    QVERIFY(widget.next()->isVisible());

    // A stored text that is no number is handed back unchanged; the slider stays at the start.
    Slider odd;
    fillSlider(odd, "true", 10, 0, 1, stored("lots"));
    QCOMPARE(odd.answerText(), QStringLiteral("lots"));
    QCOMPARE(odd.slider()->value(), 0.0);
    QVERIFY(odd.next()->isVisible());

    // Without a stored answer a revisit starts fresh.
    Slider fresh;
    // The back flag is set but no answer data follows, so the flag alone must not bring up Next or
    // an answer.
    fresh.setBackSelected(true);
    fillSlider(fresh, "true", 10, 0, 1);
    QVERIFY(!fresh.next()->isVisible());
    QVERIFY(fresh.answerText().isNull());
}

QTEST_MAIN(TestScaleQuestions)
#include "tst_scalequestions.moc"

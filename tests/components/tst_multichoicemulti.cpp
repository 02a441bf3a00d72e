// Behaviour of the multiple-choice question through its control objects.
#include "components/MultiChoiceMulti.h"

#include <QTest>

namespace {

// Answer n has id 500 + n; skip values are given per answer (0 for none).
void fill(MultiChoiceMulti &widget, int answers, bool required = true,
          const QList<qint32> &skipValues = {}, const QVariant &stored = {})
{
    // The inputs go in first and setUp() runs last, so the widget is complete before it is set up.
    // A test that needs another input has to set it before calling this helper.
    widget.setQID(50);
    widget.setQuestionLabel(QStringLiteral("Which of these did you use today?"));
    for (int n = 1; n <= answers; ++n) {
        // Builds the property names at run time: n = 3 gives btn3ID, btn3Label and btn3SkipValue.
        // setProperty() does not fail on a name the class does not declare, it only adds a dynamic
        // property, so a renamed property would show up as failing checks and not as a build
        // error.
        const QByteArray prefix = "btn" + QByteArray::number(n);
        widget.setProperty(prefix + "ID", 500 + n);
        widget.setProperty(prefix + "Label", QStringLiteral("Answer %1").arg(n));
        // value() returns 0 beyond the end of the list, so an empty or short list leaves the
        // remaining answers without a skip. The list counts from 0 and the answers from 1, hence n
        // - 1.
        widget.setProperty(prefix + "SkipValue", skipValues.value(n - 1));
    }
    widget.setNextLabel(QStringLiteral("Next"));
    widget.setBackLabel(QStringLiteral("Back"));
    widget.setRequired(required);
    // The default QVariant is invalid and leaves the revisit inputs alone. A variant holding an
    // empty answer list is still valid, so it does mark the question as revisited.
    if (stored.isValid()) {
        widget.setBackSelected(true);
        widget.setBackAnswerData(stored);
    }
    widget.setUp();
}

// Buttons are numbered from 1 here, as the labels are, while answerButton() counts from 0. The
// taps run in list order, and a repeated number switches that answer off again.
void tap(MultiChoiceMulti &widget, const QList<int> &buttons)
{
    for (int button : buttons)
        widget.answerButton(button - 1)->tap();
}

// Gives button numbers from 1, in slot order whatever the order of the taps: taps on 2, 5, 1 give
// 1, 2, 5. The order of choosing has to be read from answerIDArray().
QList<int> highlighted(const MultiChoiceMulti &widget)
{
    QList<int> result;
    for (int index = 0; index < MultiChoiceMulti::slotCount; ++index)
        if (widget.answerButton(index)->skin() == MultiChoiceMulti::selectedSkin)
            result.append(index + 1);
    return result;
}

// Packs the ids as a list of answers to question 50, the same id that fill() sets. No ids give a
// valid variant with an empty list, which is not the same as no variant at all.
QVariant storedIds(const QList<qint32> &ids)
{
    QList<AnswerData> answers;
    for (qint32 id : ids)
        answers.append(AnswerData(50, id, "", ""));
    return QVariant::fromValue(answers);
}

} // namespace

// Each test builds its own widgets, so no choice carries over from one to the next. A slot ending
// in _data supplies the rows for the slot named without that ending.
class TestMultiChoiceMulti : public QObject
{
    Q_OBJECT

private slots:
    void setUpShowsInputs();
    void emptyLabelsHideButtonsThreeToSix_data();
    void emptyLabelsHideButtonsThreeToSix();
    void requiredNextFollowsTheChoice();
    void optionalNextAlwaysShown();
    void chosenOrder();
    void skipOfLastStillChosen_data();
    void skipOfLastStillChosen();
    void revisitRestoresEveryAnswer();
    void revisitWithoutStoredAnswersIsFresh();
    void nextAndBackResetDisplayButKeepOutputs();
};

void TestMultiChoiceMulti::setUpShowsInputs()
{
    MultiChoiceMulti widget;
    fill(widget, 3);
    QCOMPARE(widget.q()->text(), QStringLiteral("Which of these did you use today?"));
    QCOMPARE(widget.bTwo()->text(), QStringLiteral("Answer 2"));
    QCOMPARE(widget.next()->text(), QStringLiteral("Next"));
    QCOMPARE(widget.back()->text(), QStringLiteral("Back"));
    QVERIFY(widget.answerIDArray().isEmpty());
    // No rating icons on these buttons.
    for (int index = 0; index < MultiChoiceMulti::slotCount; ++index)
        QVERIFY(widget.answerButton(index)->iconCode().isEmpty());
}

void TestMultiChoiceMulti::emptyLabelsHideButtonsThreeToSix_data()
{
    QTest::addColumn<int>("answers");
    QTest::addColumn<QList<bool>>("visible");
    QTest::newRow("four") << 4 << QList<bool>{true, true, true, true, false, false};
    // With 0 answers the loop in fill() never runs, so no label is set at all, and the first two
    // buttons are still expected to show.
    QTest::newRow("none: one and two stay")
        << 0 << QList<bool>{true, true, false, false, false, false};
    QTest::newRow("six") << 6 << QList<bool>{true, true, true, true, true, true};
}

void TestMultiChoiceMulti::emptyLabelsHideButtonsThreeToSix()
{
    QFETCH(int, answers);
    QFETCH(QList<bool>, visible);
    MultiChoiceMulti widget;
    fill(widget, answers);
    for (int index = 0; index < MultiChoiceMulti::slotCount; ++index)
        QCOMPARE(widget.answerButton(index)->isVisible(), visible.at(index));
}

void TestMultiChoiceMulti::requiredNextFollowsTheChoice()
{
    MultiChoiceMulti widget;
    fill(widget, 4);
    QVERIFY(!widget.next()->isVisible());
    tap(widget, {2});
    QVERIFY(widget.next()->isVisible());
    // The chosen answers go from 2 to 2 and 3, then to 3 alone. Next must stay while at least one
    // is left, even when the one chosen first is switched off.
    tap(widget, {3});
    tap(widget, {2});
    QVERIFY(widget.next()->isVisible());
    // The last chosen answer switched off hides Next again.
    tap(widget, {3});
    QVERIFY(!widget.next()->isVisible());
    QVERIFY(widget.answerIDArray().isEmpty());
    QVERIFY(highlighted(widget).isEmpty());
}

void TestMultiChoiceMulti::optionalNextAlwaysShown()
{
    MultiChoiceMulti widget;
    fill(widget, 4, false);
    QVERIFY(widget.next()->isVisible());
    // The two taps switch answer 1 on and off again. Nothing is chosen afterwards, yet Next stays
    // because the question is not required.
    tap(widget, {1, 1});
    QVERIFY(widget.next()->isVisible());
    QVERIFY(widget.answerIDArray().isEmpty());
}

void TestMultiChoiceMulti::chosenOrder()
{
    MultiChoiceMulti widget;
    fill(widget, 6);
    tap(widget, {2, 5, 1});
    QCOMPARE(widget.answerIDArray(), (QList<qint32>{502, 505, 501}));
    QCOMPARE(highlighted(widget), (QList<int>{1, 2, 5}));
    // Removing 505 from the middle must leave the other two in the order they were tapped, 502
    // before 501.
    tap(widget, {5});
    QCOMPARE(widget.answerIDArray(), (QList<qint32>{502, 501}));
    QCOMPARE(highlighted(widget), (QList<int>{1, 2}));
    // isChosen() takes an index from 0, so 0 is answer 1 and 4 is answer 5, just switched off.
    QVERIFY(widget.isChosen(0));
    QVERIFY(!widget.isChosen(4));
}

void TestMultiChoiceMulti::skipOfLastStillChosen_data()
{
    QTest::addColumn<QList<int>>("taps");
    QTest::addColumn<qint32>("skipValue");
    // Skip values: answer 1 skips 3, answer 3 skips 2, answer 4 skips 4; 2 and 5 skip nothing.
    QTest::newRow("one skip-carrying answer") << QList<int>{1} << 3;
    // Answer 2 was chosen last and skips nothing, so the 3 of answer 1 no longer counts although
    // answer 1 is still chosen.
    QTest::newRow("then one without") << QList<int>{1, 2} << 0;
    QTest::newRow("the last chosen decides") << QList<int>{4, 3} << 2;
    QTest::newRow("switched off: its skip goes") << QList<int>{1, 2, 1} << 0;
    // The second tap on 3 removes it, leaving answer 4 as the last chosen one with its skip of 4.
    QTest::newRow("back to the earlier one") << QList<int>{4, 3, 3} << 4;
    QTest::newRow("all off") << QList<int>{1, 1} << 0;
}

void TestMultiChoiceMulti::skipOfLastStillChosen()
{
    QFETCH(QList<int>, taps);
    QFETCH(qint32, skipValue);
    MultiChoiceMulti widget;
    fill(widget, 5, true, {3, 0, 2, 4, 0});
    tap(widget, taps);
    QCOMPARE(widget.skipValue(), skipValue);
    QCOMPARE(widget.skip(), skipValue > 0);
}

void TestMultiChoiceMulti::revisitRestoresEveryAnswer()
{
    MultiChoiceMulti widget;
    // Stored in the order answers four, then one, then one no button carries.
    fill(widget, 4, true, {3, 0, 0, 2}, storedIds({504, 501, 999}));
    // Id 999 matches no button and is dropped. The ids keep their stored order, 504 before 501,
    // while the highlights are listed by slot.
    QCOMPARE(highlighted(widget), (QList<int>{1, 4}));
    QCOMPARE(widget.answerIDArray(), (QList<qint32>{504, 501}));
    QVERIFY(widget.next()->isVisible());
    QVERIFY(!widget.skip());
    // Answers 1 and 4 carry skips of 3 and 2, but restoring them applies neither; the tap below is
    // what brings a skip in.
    QCOMPARE(widget.skipValue(), 0);
    // Switching one off leaves the other, whose skip then applies.
    tap(widget, {1});
    QCOMPARE(widget.answerIDArray(), QList<qint32>{504});
    QVERIFY(widget.skip());
    QCOMPARE(widget.skipValue(), 2);
}

void TestMultiChoiceMulti::revisitWithoutStoredAnswersIsFresh()
{
    MultiChoiceMulti widget;
    // fill() gets no stored answers and so leaves this flag as it is: set-up sees a revisit with
    // nothing recorded.
    widget.setBackSelected(true);
    fill(widget, 3);
    QVERIFY(!widget.next()->isVisible());
    QVERIFY(highlighted(widget).isEmpty());
    // A recorded empty list (nothing chosen on an optional question) restores nothing.
    MultiChoiceMulti passed;
    fill(passed, 3, false, {}, storedIds({}));
    QVERIFY(passed.next()->isVisible());
    QVERIFY(passed.answerIDArray().isEmpty());
}

void TestMultiChoiceMulti::nextAndBackResetDisplayButKeepOutputs()
{
    MultiChoiceMulti widget;
    fill(widget, 3, true, {0, 2, 0});
    tap(widget, {1, 2});
    widget.next()->tap();
    QVERIFY(highlighted(widget).isEmpty());
    QVERIFY(!widget.next()->isVisible());
    // The outputs outlive the reset, so the answers can still be read once Next has been tapped.
    // The skip of 2 belongs to answer 2, the last one chosen.
    QCOMPARE(widget.answerIDArray(), (QList<qint32>{501, 502}));
    QCOMPARE(widget.skipValue(), 2);
}

QTEST_GUILESS_MAIN(TestMultiChoiceMulti)
#include "tst_multichoicemulti.moc"

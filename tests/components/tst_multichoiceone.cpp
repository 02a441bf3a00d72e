/*
 * Checks the single-choice question by tapping its control objects and reading back its outputs,
 * with no drawing involved. A small fixture sets the inputs and leaves set-up to the test, because
 * the widget takes its inputs over at set-up and later changes have no effect. From there a tap
 * sets the highlight, answer id, tag and skip together, and a later tap replaces all of them.
 * Leaving by Next or Back clears what is displayed but keeps those outputs for the caller.
 */
#include "components/MultiChoiceOne.h"

#include <QTest>

namespace {

// A widget filled the way the survey screen fills it, then set up.
struct Filled
{
    MultiChoiceOne widget;

    // Sets the inputs but does not call setUp(), so a test can still add skip values, scores or a
    // stored answer. Such additions must come before complete().
    explicit Filled(int answers, bool required = true, const QString &status = QString())
    {
        widget.setQID(42);
        widget.setQuestionLabel(QStringLiteral("How was your visit?"));
        for (int n = 1; n <= answers; ++n) {
            const QByteArray prefix = "btn" + QByteArray::number(n);
            // Ids start at 421, so n = 2 gives id 422, label "Answer 2" and tag "tag2". The
            // expected values in the tests follow from this.
            widget.setProperty(prefix + "ID", 420 + n);
            widget.setProperty(prefix + "Label", QStringLiteral("Answer %1").arg(n));
            widget.setProperty(prefix + "Tag", QStringLiteral("tag%1").arg(n));
        }
        widget.setNextLabel(QStringLiteral("Next"));
        widget.setBackLabel(QStringLiteral("Back"));
        widget.setRequired(required);
        // The default status is a null string, which the icon code treats differently from an
        // empty one.
        widget.setStatus(status);
    }

    void complete() { widget.setUp(); }
    // Returns indexes from 0, so button two is 1. It collects all highlighted buttons instead of
    // stopping at the first, which lets a test notice an old highlight left behind.
    QList<int> highlighted() const
    {
        QList<int> result;
        for (int index = 0; index < MultiChoiceOne::slotCount; ++index)
            if (widget.answerButton(index)->skin() == MultiChoiceOne::selectedSkin)
                result.append(index);
        return result;
    }
};

} // namespace

class TestMultiChoiceOne : public QObject
{
    Q_OBJECT

private slots:
    void setUpShowsInputs();
    void emptyLabelsHideButtonsThreeToSix_data();
    void emptyLabelsHideButtonsThreeToSix();
    void requiredHidesNextUntilChosen();
    void optionalShowsNextAtOnce();
    void laterTapReplacesChoice();
    void tapOnChosenRepeats();
    void revisitRequired();
    void revisitPassedWithoutChoice();
    void revisitWithoutStoredAnswerIsFresh();
    void nextAndBackResetDisplayButKeepOutputs();
    void iconCodes_data();
    void iconCodes();
    void inputsReadOnlyOnce();
};

void TestMultiChoiceOne::setUpShowsInputs()
{
    Filled f(3);
    f.complete();
    QCOMPARE(f.widget.q()->text(), QStringLiteral("How was your visit?"));
    QCOMPARE(f.widget.bOne()->text(), QStringLiteral("Answer 1"));
    QCOMPARE(f.widget.bThree()->text(), QStringLiteral("Answer 3"));
    QCOMPARE(f.widget.next()->text(), QStringLiteral("Next"));
    QCOMPARE(f.widget.back()->text(), QStringLiteral("Back"));
    QVERIFY(f.widget.back()->isVisible());
    QCOMPARE(f.widget.qID(), 42);
    // Id 0 together with a null tag is how the widget reports that nothing has been chosen.
    QCOMPARE(f.widget.aID(), 0);
    QVERIFY(f.widget.answerTag().isNull());
}

void TestMultiChoiceOne::emptyLabelsHideButtonsThreeToSix_data()
{
    QTest::addColumn<int>("answers");
    QTest::addColumn<QList<bool>>("visible");
    // Buttons one and two stay visible even without labels; only slots three to six depend on
    // theirs.
    QTest::newRow("none") << 0 << QList<bool>{true, true, false, false, false, false};
    QTest::newRow("three") << 3 << QList<bool>{true, true, true, false, false, false};
    QTest::newRow("six") << 6 << QList<bool>{true, true, true, true, true, true};
}

void TestMultiChoiceOne::emptyLabelsHideButtonsThreeToSix()
{
    QFETCH(int, answers);
    QFETCH(QList<bool>, visible);
    Filled f(answers);
    f.complete();
    QList<bool> shown;
    for (int index = 0; index < MultiChoiceOne::slotCount; ++index)
        shown.append(f.widget.answerButton(index)->isVisible());
    QCOMPARE(shown, visible);
}

void TestMultiChoiceOne::requiredHidesNextUntilChosen()
{
    Filled f(3, true);
    f.complete();
    QVERIFY(!f.widget.next()->isVisible());
    QVERIFY(f.highlighted().isEmpty());
    f.widget.bTwo()->tap();
    QVERIFY(f.widget.next()->isVisible());
    QCOMPARE(f.highlighted(), QList<int>{1});
    QCOMPARE(f.widget.aID(), 422);
    QCOMPARE(f.widget.answerTag(), QStringLiteral("tag2"));
    f.widget.bThree()->tap();
    QVERIFY(f.widget.next()->isVisible());
}

void TestMultiChoiceOne::optionalShowsNextAtOnce()
{
    Filled f(3, false);
    f.complete();
    QVERIFY(f.widget.next()->isVisible());
    // Passing an optional question without a tap must leave the outputs in their unanswered state:
    // id 0, null tag, no skip.
    f.widget.next()->tap();
    QCOMPARE(f.widget.aID(), 0);
    QVERIFY(f.widget.answerTag().isNull());
    QVERIFY(!f.widget.skip());
    QCOMPARE(f.widget.skipValue(), 0);
}

void TestMultiChoiceOne::laterTapReplacesChoice()
{
    Filled f(3);
    // Has to come before complete(), since a skip value set after set-up is not picked up.
    f.widget.setBtn1SkipValue(2);
    f.complete();
    f.widget.bOne()->tap();
    QVERIFY(f.widget.skip());
    QCOMPARE(f.widget.skipValue(), 2);
    f.widget.bTwo()->tap();
    QCOMPARE(f.highlighted(), QList<int>{1});
    QCOMPARE(f.widget.aID(), 422);
    QCOMPARE(f.widget.answerTag(), QStringLiteral("tag2"));
    // Answer 2 has no skip value, so the skip of 2 left by the first tap must be cleared and not
    // carried over to the new choice.
    QVERIFY(!f.widget.skip());
    QCOMPARE(f.widget.skipValue(), 0);
}

void TestMultiChoiceOne::tapOnChosenRepeats()
{
    Filled f(2);
    f.complete();
    f.widget.bOne()->tap();
    // A second tap on the chosen button keeps it chosen. There is no switching off here, so a
    // choice can be replaced but not withdrawn by tapping.
    f.widget.bOne()->tap();
    QCOMPARE(f.highlighted(), QList<int>{0});
    QCOMPARE(f.widget.aID(), 421);
}

void TestMultiChoiceOne::revisitRequired()
{
    Filled f(3, true);
    f.widget.setBackSelected(true);
    // The stored answer is matched by its id: 423 is 420 + 3, the third button, hence index 2 in
    // the highlight.
    f.widget.setBackAnswerData(
        QVariant::fromValue(AnswerData(42, 423, QStringLiteral(""), QStringLiteral("tag3"))));
    // The survey screen presets the recorded skip.
    f.widget.setSkip(true);
    // Button three carries no skip value of its own, so the 2 read at the end can only be this
    // preset. Neither set-up nor Next may overwrite it.
    f.widget.setSkipValue(2);
    f.complete();
    QCOMPARE(f.highlighted(), QList<int>{2});
    QVERIFY(f.widget.next()->isVisible());
    f.widget.next()->tap();
    QCOMPARE(f.widget.aID(), 423);
    QCOMPARE(f.widget.answerTag(), QStringLiteral("tag3"));
    QVERIFY(f.widget.skip());
    QCOMPARE(f.widget.skipValue(), 2);
}

void TestMultiChoiceOne::revisitPassedWithoutChoice()
{
    Filled f(3, false);
    f.widget.setBackSelected(true);
    // An answer with id 0 records that the question was passed without a choice. It matches no
    // button, so nothing is highlighted, and Next shows as the question is optional.
    f.widget.setBackAnswerData(
        QVariant::fromValue(AnswerData(42, 0, QStringLiteral(""), QStringLiteral(""))));
    f.complete();
    QVERIFY(f.highlighted().isEmpty());
    QVERIFY(f.widget.next()->isVisible());
    QCOMPARE(f.widget.aID(), 0);
}

void TestMultiChoiceOne::revisitWithoutStoredAnswerIsFresh()
{
    Filled f(3, true);
    f.widget.setBackSelected(true);
    // The revisit flag alone is not enough: with an invalid variant there is nothing to restore,
    // and a required question hides Next as on a first showing.
    f.widget.setBackAnswerData(QVariant());
    f.complete();
    QVERIFY(!f.widget.next()->isVisible());
    QVERIFY(f.highlighted().isEmpty());
}

void TestMultiChoiceOne::nextAndBackResetDisplayButKeepOutputs()
{
    // Runs the same steps on a fresh widget for each way out, since Next and Back must have the
    // same effect on display and outputs.
    for (const bool viaNext : {true, false}) {
        Filled f(3, true);
        f.widget.setBtn3SkipValue(1);
        f.complete();
        f.widget.bThree()->tap();
        (viaNext ? f.widget.next() : f.widget.back())->tap();
        QVERIFY(f.highlighted().isEmpty());
        QVERIFY(!f.widget.next()->isVisible());
        QCOMPARE(f.widget.aID(), 423);
        QCOMPARE(f.widget.answerTag(), QStringLiteral("tag3"));
        QVERIFY(f.widget.skip());
        QCOMPARE(f.widget.skipValue(), 1);
    }
}

void TestMultiChoiceOne::iconCodes_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("codes");
    // Scores: "100", "50" and absent.
    QTest::newRow("status absent") << QString() << QStringList{"null,100", "null,50", "null,null"};
    // The code is the status, a comma and the score, with the word null standing in for an absent
    // part. The third button never gets a score, so its code here is "picture,null".
    QTest::newRow("picture") << "picture"
                             << QStringList{"picture,100", "picture,50", "picture,null"};
    // QStringLiteral("") is empty but not null, so nothing stands before the comma. Treating null
    // and empty alike would turn ",100" into "null,100".
    QTest::newRow("empty status") << QStringLiteral("") << QStringList{",100", ",50", ",null"};
}

void TestMultiChoiceOne::iconCodes()
{
    QFETCH(QString, status);
    QFETCH(QStringList, codes);
    Filled f(3, true, status);
    f.widget.setBtn1Score(QStringLiteral("100"));
    f.widget.setBtn2Score(QStringLiteral("50"));
    f.complete();
    QCOMPARE(f.widget.bOne()->iconCode(), codes[0]);
    QCOMPARE(f.widget.bTwo()->iconCode(), codes[1]);
    QCOMPARE(f.widget.bThree()->iconCode(), codes[2]);
    // The code stays when the style changes.
    f.widget.bOne()->tap();
    QCOMPARE(f.widget.bOne()->iconCode(), codes[0]);
}

void TestMultiChoiceOne::inputsReadOnlyOnce()
{
    Filled f(3);
    f.complete();
    // From here on the inputs change after set-up, and none of the changes may reach the texts,
    // the answer or the Next button.
    f.widget.setBtn1Label(QStringLiteral("Changed"));
    f.widget.setQuestionLabel(QStringLiteral("Changed"));
    f.widget.setBtn1ID(999);
    f.widget.setBtn1Tag(QStringLiteral("changed"));
    f.widget.setBtn1SkipValue(3);
    f.widget.setRequired(false);
    QCOMPARE(f.widget.bOne()->text(), QStringLiteral("Answer 1"));
    QCOMPARE(f.widget.q()->text(), QStringLiteral("How was your visit?"));
    // A tap hands back the answer as it was set up, and Next follows the first required flag.
    f.widget.bOne()->tap();
    QCOMPARE(f.widget.aID(), 421);
    QCOMPARE(f.widget.answerTag(), QStringLiteral("tag1"));
    QVERIFY(!f.widget.skip());
    QCOMPARE(f.widget.skipValue(), 0);
    // Back resets the display, which decides anew whether Next shows. It stays hidden because the
    // question was required at set-up, although the flag has since been set to false.
    f.widget.back()->tap();
    QVERIFY(!f.widget.next()->isVisible());
}

QTEST_GUILESS_MAIN(TestMultiChoiceOne)
#include "tst_multichoiceone.moc"

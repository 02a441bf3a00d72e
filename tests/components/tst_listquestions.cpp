// Behaviour of the single and multiple list questions through their control objects.
#include "components/ListQuestionMulti.h"
#include "components/ListQuestionOne.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// One answer row written as plain literals, so that a test's rows fit on a line or two.
struct RowSpec
{
    qint32 id;
    const char *text;
    qint32 skipValue;
    // A null pointer means the row has no tag, which is not the same as a tag with empty text;
    // items() leaves the key out altogether.
    const char *tag;
};

// Turns the rows into the list of maps that setAnswers() takes, keeping their order, since the
// tests tap rows by position.
QVariantList items(const QList<RowSpec> &rows)
{
    QVariantList result;
    for (const RowSpec &row : rows) {
        QVariantMap item{{"id", row.id}, {"text", row.text}, {"skipValue", row.skipValue}};
        if (row.tag)
            item.insert("tag", row.tag);
        result.append(item);
    }
    return result;
}

// Rows A, B, C, D with ids 1 .. 4.
const QList<RowSpec> fourRows = {
    {1, "A", 2, "t1"}, {2, "B", 0, "t2"}, {3, "C", 3, nullptr}, {4, "D", 5, "t4"}};

// Serves both widget types and runs setUp() itself as its last step. Whatever else a test needs
// set beforehand must therefore come before fill(). An invalid QVariant, the default, stands for
// no stored answer.
template <typename Widget>
void fill(Widget &widget, const QList<RowSpec> &rows, bool required = true,
          const QVariant &stored = {})
{
    widget.setQuestionID(200);
    widget.setQuestionText(QStringLiteral("Which ward were you on?"));
    widget.setAnswers(items(rows));
    widget.setRequired(required);
    if (stored.isValid()) {
        widget.setBackSelected(true);
        widget.setBackAnswerData(stored);
    }
    widget.setUp();
}

// The multiple question is given its earlier answer as a list of AnswerData, one for each id in
// the order passed, while the single question takes one AnswerData.
QVariant storedList(const QList<qint32> &ids)
{
    QList<AnswerData> answers;
    for (qint32 id : ids)
        answers.append(AnswerData(200, id, "", ""));
    return QVariant::fromValue(answers);
}

} // namespace

// Lets QList<RowSpec> serve as a test data column. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(RowSpec)

class TestListQuestions : public QObject
{
    Q_OBJECT

private slots:
    void listReportsEveryTap();
    void setUpShowsRows();
    void oneRequiredHidesNextUntilChosen();
    void oneOptionalShowsNextAtOnce();
    void oneLaterChoiceReplacesSkip();
    void oneRetapKeepsChoice();
    void oneRevisit_data();
    void oneRevisit();
    void oneRevisitWithoutStoredAnswerIsFresh();
    void multiOrderAndClear_data();
    void multiOrderAndClear();
    void multiSkip_data();
    void multiSkip();
    void multiRevisit();
};

void TestListQuestions::listReportsEveryTap()
{
    ListControl list(QStringLiteral("list"));
    list.setLabels({"A", "B"});
    QSignalSpy tapped(&list, &ListControl::rowTapped);
    QSignalSpy changed(&list, &ListControl::selectionChanged);
    list.tapRow(1);
    list.tapRow(1); // the chosen row again: no change, but a tap all the same
    QCOMPARE(tapped.count(), 2);
    QCOMPARE(tapped.at(1).at(0).toInt(), 1);
    QCOMPARE(changed.count(), 1);
    // Rows count from 0, so with two labels row 2 is out of range. That tap and the one on the
    // disabled list are both ignored, and the single count below covers the two.
    list.tapRow(2); // no such row
    list.setEnabled(false);
    list.tapRow(0);
    QCOMPARE(tapped.count(), 2);
}

// Checks what setUp() passes to the controls. The same rows are given to both widgets, so the
// selection mode comes from the widget type and not from the data.
void TestListQuestions::setUpShowsRows()
{
    ListQuestionMulti widget;
    fill(widget, fourRows);
    QCOMPARE(widget.q()->text(), QStringLiteral("Which ward were you on?"));
    QCOMPARE(widget.list()->labels(), (QStringList{"A", "B", "C", "D"}));
    QVERIFY(widget.list()->multipleSelection());
    QCOMPARE(widget.next()->text(), QStringLiteral("Next"));
    QCOMPARE(widget.back()->text(), QStringLiteral("Back"));
    QCOMPARE(widget.rows().at(2).tag, QString()); // no tag given: absent
    QCOMPARE(widget.rows().at(3).skipValue, 5);
    ListQuestionOne one;
    fill(one, fourRows);
    QVERIFY(!one.list()->multipleSelection());
}

void TestListQuestions::oneRequiredHidesNextUntilChosen()
{
    ListQuestionOne widget;
    fill(widget, fourRows);
    QVERIFY(!widget.next()->isVisible());
    QCOMPARE(widget.answerID(), 0);
    QVERIFY(widget.answerTag().isNull());
    // Positions start at 0 and the ids in fourRows at 1, so row 1 yields id 2 and tag "t2". Before
    // the tap, id 0 and a null tag stand for no choice.
    widget.list()->tapRow(1);
    QVERIFY(widget.next()->isVisible());
    QCOMPARE(widget.answerID(), 2);
    QCOMPARE(widget.answerTag(), QStringLiteral("t2"));
    QCOMPARE(widget.list()->selectedIndices(), QList<int>{1});
}

void TestListQuestions::oneOptionalShowsNextAtOnce()
{
    ListQuestionOne widget;
    fill(widget, fourRows, false);
    QVERIFY(widget.next()->isVisible());
    // Next can be used here with nothing chosen; the answer is then id 0, and no skip goes with
    // it.
    QCOMPARE(widget.answerID(), 0);
    QVERIFY(!widget.skip());
}

// The skip belongs to the current choice and does not build up: A sets 2, then B, whose value is
// 0, takes it away.
void TestListQuestions::oneLaterChoiceReplacesSkip()
{
    ListQuestionOne widget;
    fill(widget, fourRows);
    widget.list()->tapRow(0); // skip value 2
    QVERIFY(widget.skip());
    QCOMPARE(widget.skipValue(), 2);
    widget.list()->tapRow(1); // skip value 0
    QCOMPARE(widget.skipValue(), 0);
    QVERIFY(!widget.skip());
    QCOMPARE(widget.answerID(), 2);
    QCOMPARE(widget.list()->selectedIndices(), QList<int>{1});
}

// A second tap on the chosen row neither clears it nor changes the skip. In the multiple question
// the same tap clears the selection.
void TestListQuestions::oneRetapKeepsChoice()
{
    ListQuestionOne widget;
    fill(widget, fourRows);
    widget.list()->tapRow(3);
    widget.list()->tapRow(3);
    QCOMPARE(widget.answerID(), 4);
    QCOMPARE(widget.skipValue(), 5);
    QVERIFY(widget.next()->isVisible());
    QCOMPARE(widget.list()->selectedIndices(), QList<int>{3});
}

void TestListQuestions::oneRevisit_data()
{
    QTest::addColumn<QList<RowSpec>>("rows");
    QTest::addColumn<qint32>("storedID");
    QTest::addColumn<QList<int>>("selected");
    QTest::newRow("stored row selected") << fourRows << 3 << QList<int>{2};
    QTest::newRow("id in no row") << fourRows << 99 << QList<int>{};
    // Rows 0 and 2 both carry id 7. The later one is selected, giving {2}, and only one row ends
    // up selected.
    QTest::newRow("last of two matching rows")
        << QList<RowSpec>{{7, "First", 0, ""}, {8, "Other", 0, ""}, {7, "Again", 0, ""}} << 7
        << QList<int>{2};
}

void TestListQuestions::oneRevisit()
{
    QFETCH(QList<RowSpec>, rows);
    QFETCH(qint32, storedID);
    QFETCH(QList<int>, selected);
    ListQuestionOne widget;
    // The tag "12" occurs in none of the rows, so finding it again below shows that it came from
    // the stored answer.
    fill(widget, rows, true, QVariant::fromValue(AnswerData(200, storedID, "", "12")));
    QVERIFY(widget.next()->isVisible());
    QCOMPARE(widget.list()->selectedIndices(), selected);
    // Next without a new choice hands the stored answer back, with no skip.
    QCOMPARE(widget.answerID(), storedID);
    QCOMPARE(widget.answerTag(), QStringLiteral("12"));
    // In the first case the restored row C has skip value 3, yet no skip is reported: a skip takes
    // a tap in this showing.
    QVERIFY(!widget.skip());
    QCOMPARE(widget.skipValue(), 0);
}

void TestListQuestions::oneRevisitWithoutStoredAnswerIsFresh()
{
    ListQuestionOne widget;
    // Set before fill(), which runs setUp(). The flag is on but no answer was stored, and that
    // must count as a first showing.
    widget.setBackSelected(true);
    fill(widget, fourRows);
    QVERIFY(!widget.next()->isVisible());
    QVERIFY(widget.list()->selectedIndices().isEmpty());
}

void TestListQuestions::multiOrderAndClear_data()
{
    QTest::addColumn<bool>("required");
    QTest::newRow("required") << true;
    QTest::newRow("optional") << false;
}

void TestListQuestions::multiOrderAndClear()
{
    QFETCH(bool, required);
    ListQuestionMulti widget;
    fill(widget, fourRows, required);
    QCOMPARE(widget.next()->isVisible(), !required);
    widget.list()->tapRow(1); // B
    QVERIFY(widget.next()->isVisible());
    widget.list()->tapRow(3); // D
    widget.list()->tapRow(0); // A
    // Ids come in the order of tapping: rows 1, 3 and 0 give 2, 4 and 1. The list control reports
    // its selected rows in the same order.
    QCOMPARE(widget.answerIDArray(), (QList<qint32>{2, 4, 1}));
    QCOMPARE(widget.list()->selectedIndices(), (QList<int>{1, 3, 0}));
    // B again clears all three.
    widget.list()->tapRow(1);
    QVERIFY(widget.answerIDArray().isEmpty());
    QVERIFY(widget.list()->selectedIndices().isEmpty());
    // Next returns to its starting state: hidden again if an answer is required, still there if
    // not.
    QCOMPARE(widget.next()->isVisible(), !required);
    // answerID() keeps the id of B after the clear, so it cannot show whether anything is chosen;
    // the id array can.
    QCOMPARE(widget.answerID(), 2);
    // Choosing starts afresh.
    widget.list()->tapRow(2);
    QCOMPARE(widget.answerIDArray(), QList<qint32>{3});
}

void TestListQuestions::multiSkip_data()
{
    QTest::addColumn<QList<int>>("taps");
    QTest::addColumn<qint32>("skipValue");
    // Rows' skip values: A 2, B 0, C 3, D 5.
    QTest::newRow("one row with a skip") << QList<int>{3} << 5;
    // D has 5 and C has 3, so the smaller, 3, applies whatever the order of the taps.
    QTest::newRow("smallest of the chosen") << QList<int>{3, 2} << 3;
    // B's 0 takes part in the comparison like the others: of 3, 5 and 0 the result is 0, so one
    // row without a skip cancels the rest.
    QTest::newRow("a chosen row without a skip") << QList<int>{2, 3, 1} << 0;
    QTest::newRow("cleared: nothing chosen, no skip") << QList<int>{2, 3, 2} << 0;
    // Only rows still chosen count: a skip-less row tapped before the clear no longer matters.
    QTest::newRow("after a clear only the new rows") << QList<int>{1, 3, 1, 3} << 5;
}

void TestListQuestions::multiSkip()
{
    QFETCH(QList<int>, taps);
    QFETCH(qint32, skipValue);
    ListQuestionMulti widget;
    fill(widget, fourRows);
    for (int row : taps)
        widget.list()->tapRow(row);
    QCOMPARE(widget.skipValue(), skipValue);
    // The skip flag and the value must agree: the flag is set exactly when the value is above 0.
    QCOMPARE(widget.skip(), skipValue > 0);
}

void TestListQuestions::multiRevisit()
{
    ListQuestionMulti widget;
    // Stored D, then B, then an answer no row carries.
    fill(widget, fourRows, true, storedList({4, 2, 99}));
    QVERIFY(widget.next()->isVisible());
    QCOMPARE(widget.answerIDArray(), (QList<qint32>{2, 4})); // list order
    QCOMPARE(widget.list()->selectedIndices(), (QList<int>{1, 3}));
    // D alone would skip 5, but restored rows bring no skip until a tap is made.
    QVERIFY(!widget.skip());
    QCOMPARE(widget.skipValue(), 0);
    // A further row joins the restored ones; the skip is then theirs.
    widget.list()->tapRow(2);
    QCOMPARE(widget.answerIDArray(), (QList<qint32>{2, 4, 3}));
    // The chosen rows are now B, D and C with 0, 5 and 3, and the smallest of these is 0.
    QCOMPARE(widget.skipValue(), 0);
    // A tap on a restored row clears the lot.
    widget.list()->tapRow(3);
    QVERIFY(widget.answerIDArray().isEmpty());
    QVERIFY(!widget.next()->isVisible());
}

QTEST_GUILESS_MAIN(TestListQuestions)
#include "tst_listquestions.moc"

// The three free-text widgets through their control objects: set-up, the typing and reading
// layouts (driven as the keyboard's open and close events would), captions, prompts, keyboards,
// the option groups, and what the survey screen records from them.
#include "components/FreeText.h"
#include "components/FreeTextConfirm.h"
#include "components/FreeTextScore.h"
#include "views/SurveyHomeCapture.h"

#include <QTest>

namespace {

// Sets the parts common to these tests: question 7 with answer id 70, the ids the expected answers
// repeat. A stored answer is handed over as a QVariant together with backSelected; without one
// neither setter is called, so the widget counts as shown for the first time. setUp() is left to
// the caller, because type, setting, required and skip have to be set between the two calls.
void fill(FreeTextQuestion &widget, const std::optional<AnswerData> &stored = std::nullopt)
{
    widget.setQID(7);
    widget.setQText(QStringLiteral("Anything else you would like to tell us?"));
    widget.setAID(70);
    if (stored) {
        widget.setBackSelected(true);
        widget.setBackAnswerData(QVariant::fromValue(*stored));
    }
}

// Builds an earlier answer under the ids that fill() sets, so that it belongs to the question
// being shown.
AnswerData stored(const QString &text, const QString &tag = QStringLiteral(""))
{
    return AnswerData(7, 70, text, tag);
}

} // namespace

// Each test slot builds its own widgets, so none depends on what another left behind. A slot
// ending in _data supplies the rows for the slot of the same name without the suffix, and Qt Test
// pairs them by that name, so rename both together.
class TestFreeText : public QObject
{
    Q_OBJECT

private slots:
    void optionalCaptionsFollowTheText();
    void requiredOffersNextOnlyWithText();
    void promptsAndKeyboards_data();
    void promptsAndKeyboards();
    void revisitRestoresWithoutFocus();
    void keyboardClosesOnEveryWayOut();
    void numericBoxKeepsTheDecimalPoint();
    void recordedText_data();
    void recordedText();

    void confirmOffersSharingOnceTyped();
    void confirmTags_data();
    void confirmTags();
    void confirmRequiredWithKeyboardOpen();
    void confirmRevisit();

    void scoreDefaultsToNeutral();
    void scoreTapsAndRevisit();
    void scoreUnknownStoredTag();
};

// Takes an optional question through one full round: reading, typing, text added and removed, and
// back to reading by way of Done. The caption of Next follows the text, while Done keeps "Skip"
// with or without text.
void TestFreeText::optionalCaptionsFollowTheText()
{
    FreeText widget;
    fill(widget);
    widget.setRequired(false);
    widget.setUp();
    QCOMPARE(widget.question()->text(), QStringLiteral("Anything else you would like to tell us?"));
    QVERIFY(widget.textBox()->hasFocus());
    QVERIFY(widget.next()->isVisible());
    QCOMPARE(widget.next()->text(), QStringLiteral("Skip"));
    QCOMPARE(widget.done()->text(), QStringLiteral("Skip"));
    QVERIFY(!widget.done()->isVisible());

    widget.resize(); // keyboard opened
    // Opening the keyboard swaps the buttons: Next and Back go and Done takes their place.
    QVERIFY(widget.isTyping());
    QVERIFY(!widget.next()->isVisible());
    QVERIFY(!widget.back()->isVisible());
    QVERIFY(widget.done()->isVisible());

    // A single character is enough to turn Next from "Skip" to "Next", even though it was hidden
    // when the keyboard opened. Emptying the box turns it back, so the caption depends on what the
    // box holds now and not on whether anything was ever typed.
    widget.textBox()->type(QStringLiteral("a"));
    QCOMPARE(widget.next()->text(), QStringLiteral("Next"));
    QCOMPARE(widget.done()->text(), QStringLiteral("Skip"));
    QVERIFY(widget.done()->isVisible());
    widget.textBox()->type(QString());
    QCOMPARE(widget.next()->text(), QStringLiteral("Skip"));

    // Done by itself ends typing, drops the focus and brings Next and Back back; the test does not
    // call normal() to get there.
    widget.done()->tap();
    QVERIFY(!widget.isTyping());
    QVERIFY(!widget.textBox()->hasFocus());
    QVERIFY(widget.next()->isVisible());
    QVERIFY(widget.back()->isVisible());
    QVERIFY(!widget.done()->isVisible());
}

// fill() does not touch the required flag, so this test relies on a new FreeText being required.
// Next is then held back until the box has text, whichever layout is on show.
void TestFreeText::requiredOffersNextOnlyWithText()
{
    FreeText widget;
    fill(widget);
    widget.setUp();
    // Neither a type nor a setting was given, and for a required question that means no prompt at
    // all.
    QCOMPARE(widget.textBox()->prompt(), QString());
    QVERIFY(!widget.next()->isVisible());
    QCOMPARE(widget.next()->text(), QStringLiteral("Next"));
    QCOMPARE(widget.done()->text(), QStringLiteral("Done"));

    widget.resize();
    QVERIFY(widget.done()->isVisible());
    // While typing, Next and Done take turns. "F" brings Next and removes Done; emptying the box
    // does the reverse, so one of the two is there in both states.
    widget.textBox()->type(QStringLiteral("F"));
    QVERIFY(widget.isTyping());
    QVERIFY(!widget.done()->isVisible());
    QVERIFY(widget.next()->isVisible());
    widget.textBox()->type(QString());
    QVERIFY(!widget.next()->isVisible());
    QVERIFY(widget.done()->isVisible());

    // Closing the keyboard with an empty box still holds Next back.
    widget.normal();
    QVERIFY(!widget.next()->isVisible());
    QVERIFY(widget.back()->isVisible());
    // The same rule holds in the reading layout, except that Done stays hidden, as there is no
    // keyboard for it to close.
    widget.textBox()->type(QStringLiteral("Fine"));
    QVERIFY(widget.next()->isVisible());
    QVERIFY(!widget.done()->isVisible());

    // Next, offered again by typing, closes the keyboard before the survey screen moves on.
    widget.resize();
    // The box still holds "Fine", yet opening the keyboard hides Next. It comes back with the
    // change of text below, not merely because there is text.
    QVERIFY(!widget.next()->isVisible());
    widget.textBox()->type(QStringLiteral("Fine!"));
    widget.next()->tap();
    QVERIFY(!widget.isTyping());
}

// The prompt depends on both the setting and the required flag, whereas the keyboard and the
// meaning of Enter also depend on the question type. Rows that differ in only one of these inputs
// show which one decides.
void TestFreeText::promptsAndKeyboards_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("required");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("keyboard");
    QTest::addColumn<bool>("enterAccepts");

    // The keyboard column is declared as int, and Qt Test checks that a value streamed into a row
    // has the type of its column. The enum values are therefore converted here or with int() in
    // the row.
    const int ordinary = TextBoxControl::Ordinary;
    const int numeric = TextBoxControl::Numeric;
    QTest::newRow("n optional") << "n"
                                << "number" << false << "You can simply tap 'Next' to enter zero"
                                << numeric << true;
    QTest::newRow("n required") << "n"
                                << "number" << true << "Please enter a number here" << numeric
                                << true;
    QTest::newRow("mobile") << "registerMobile"
                            << "number" << true << "Please enter a number here" << numeric << true;
    // The setting, the flag and the prompt equal those of the "n optional" row, but the keyboard
    // is NumbersPreferred and not Numeric. The type alone makes that difference.
    QTest::newRow("house number") << "registerHouseNumber"
                                  << "number" << false << "You can simply tap 'Next' to enter zero"
                                  << int(TextBoxControl::NumbersPreferred) << true;
    QTest::newRow("email") << "registerEmail"
                           << "email" << true << "Press here to enter your email"
                           << int(TextBoxControl::Email) << true;
    // This row and the next share setting, flag, prompt and keyboard. They differ only in Enter,
    // which accepts a post code but not free text.
    QTest::newRow("post code") << "registerPostCode"
                               << "default" << true << "" << ordinary << true;
    QTest::newRow("free text required") << "freeText"
                                        << "default" << true << "" << ordinary << false;
    // Compared with the row before it, an optional free-text question gains a prompt where the
    // required one shows none.
    QTest::newRow("free text optional")
        << "ft"
        << "default" << false << "Tap here to type your answer" << ordinary << false;
}

void TestFreeText::promptsAndKeyboards()
{
    QFETCH(QString, type);
    QFETCH(QString, setting);
    QFETCH(bool, required);
    QFETCH(QString, prompt);
    QFETCH(int, keyboard);
    QFETCH(bool, enterAccepts);
    FreeText widget;
    fill(widget);
    // Type, setting and required go in before setUp(), and the prompt, keyboard and Enter
    // behaviour are read after it.
    widget.setQuestionType(type);
    widget.setSetting(setting);
    widget.setRequired(required);
    widget.setUp();
    QCOMPARE(widget.textBox()->prompt(), prompt);
    QCOMPARE(int(widget.textBox()->keyboard()), keyboard);
    QCOMPARE(widget.textBox()->enterAccepts(), enterAccepts);
    // The box is multi-line even in the rows where Enter accepts the answer, so one property
    // cannot be worked out from the other.
    QVERIFY(widget.textBox()->isMultiline());
}

// A restored answer fills the box but does not take the focus, while a first showing does. Both
// backSelected and a stored answer are needed for the question to count as seen before.
void TestFreeText::revisitRestoresWithoutFocus()
{
    FreeText widget;
    fill(widget, stored(QStringLiteral("The car park was full")));
    widget.setUp();
    QCOMPARE(widget.textBox()->text(), QStringLiteral("The car park was full"));
    QVERIFY(!widget.textBox()->hasFocus());
    QVERIFY(widget.next()->isVisible()); // required, but it holds text

    // backSelected without a stored answer is a fresh showing.
    FreeText fresh;
    fill(fresh);
    fresh.setBackSelected(true);
    fresh.setUp();
    QVERIFY(fresh.textBox()->text().isEmpty());
    QVERIFY(fresh.textBox()->hasFocus());

    // An optional question seen again, even one passed empty, is not offered as "Skip" until
    // its text changes.
    for (const QString &text : {QStringLiteral(""), QStringLiteral("Fine")}) {
        FreeText optional;
        // The stored answer with empty text is still a stored answer: fill() tests whether one was
        // passed, not whether it has text.
        fill(optional, stored(text));
        optional.setRequired(false);
        optional.setUp();
        QVERIFY(optional.next()->isVisible());
        QCOMPARE(optional.next()->text(), QStringLiteral("Next"));
        QCOMPARE(optional.done()->text(), QStringLiteral("Done"));
        // Typing "x" and removing it ends the special treatment. The case that began empty holds
        // the same text as before, yet its caption goes from "Next" to "Skip".
        optional.textBox()->type(QStringLiteral("x"));
        optional.textBox()->type(QString());
        QCOMPARE(optional.next()->text(), QStringLiteral("Skip"));
    }
}

// Goes through Enter, a tap beside the box and the keyboard closing by itself. The type is a post
// code because Enter accepts there; for the free-text types in the table above it does not.
void TestFreeText::keyboardClosesOnEveryWayOut()
{
    FreeText widget;
    fill(widget);
    widget.setQuestionType(QStringLiteral("registerPostCode"));
    widget.setUp();
    QVERIFY(widget.textBox()->hasFocus());
    widget.textBox()->enter(); // Enter in a one-line answer
    QVERIFY(!widget.textBox()->hasFocus());

    // Enter has just taken the focus away, so it is given back first. Otherwise the check after
    // the tap would pass even if the tap did nothing.
    widget.textBox()->setFocused(true);
    widget.container()->tap(); // a tap beside the box
    QVERIFY(!widget.textBox()->hasFocus());

    // The keyboard closing by itself returns to reading and takes the focus away.
    widget.textBox()->setFocused(true);
    // The keyboard is opened first so that normal() has a typing state to leave; without it the
    // isTyping() check would prove nothing.
    widget.resize();
    widget.normal();
    QVERIFY(!widget.textBox()->hasFocus());
    QVERIFY(!widget.isTyping());
}

// The comma becomes a point in the box itself, before anything is recorded. That order matters:
// recording takes commas out of free text, and "12,5" treated that way would end up as 125.
void TestFreeText::numericBoxKeepsTheDecimalPoint()
{
    FreeText widget;
    fill(widget);
    widget.setQuestionType(QStringLiteral("n"));
    widget.setSetting(QStringLiteral("number"));
    widget.setUp();
    widget.textBox()->type(QStringLiteral("12,5"));
    QCOMPARE(widget.textBox()->text(), QStringLiteral("12.5"));
    QCOMPARE(SurveyHomeCapture::capture(&widget, QStringLiteral("n")).slot,
             AnswerSlot(AnswerData(7, 70, QStringLiteral("12.5"), QStringLiteral(""))));
}

// An empty "n" answer is recorded as "0", in line with its prompt about entering zero, but an
// empty mobile number stays empty. Commas are removed and nothing is put in their place, so
// "Clean, quiet, kind" keeps its single spaces. The space inside "AB 12" is kept.
void TestFreeText::recordedText_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("recorded");
    QTest::newRow("n empty") << "n"
                             << ""
                             << "0";
    QTest::newRow("mobile empty") << "registerMobile"
                                  << ""
                                  << "";
    QTest::newRow("commas") << "freeText"
                            << "Clean, quiet, kind"
                            << "Clean quiet kind";
    QTest::newRow("identifier") << "identifier"
                                << "AB 12"
                                << "AB 12";
}

void TestFreeText::recordedText()
{
    QFETCH(QString, type);
    QFETCH(QString, typed);
    QFETCH(QString, recorded);
    FreeText widget;
    fill(widget);
    widget.setQuestionType(type);
    // The skip is set on the widget itself, since this question has no rows of its own to carry
    // one.
    widget.setSkip(true);
    widget.setSkipValue(2);
    widget.setUp();
    widget.textBox()->type(typed);
    // capture() is told the type separately from the widget, so the test gives the same one to
    // both.
    const SurveyHomeCapture::Capture captured = SurveyHomeCapture::capture(&widget, type);
    QCOMPARE(captured.slot, AnswerSlot(AnswerData(7, 70, recorded, QStringLiteral(""))));
    // The first option's skip is handed back whatever was typed.
    QVERIFY(captured.skip);
    QCOMPARE(captured.skipValue, 2);
}

// The share question depends on the text: it appears with the first text and goes when the box is
// emptied. The group's isVisible() and isExpanded() are checked separately because both have to
// fall back.
void TestFreeText::confirmOffersSharingOnceTyped()
{
    FreeTextConfirm widget;
    fill(widget);
    widget.setRequired(false);
    widget.setUp();
    QVERIFY(widget.textBox()->hasFocus());
    QVERIFY(widget.next()->isVisible());
    QCOMPARE(widget.next()->text(), QStringLiteral("Skip"));
    QVERIFY(!widget.scoreGroup()->isVisible());
    QVERIFY(!widget.scoreGroup()->isExpanded());

    widget.resize();
    QVERIFY(!widget.back()->isVisible());
    QVERIFY(widget.next()->isVisible()); // keeps its state while typing
    // The keyboard is still open here. Text brings up the share group at once, without waiting for
    // the reading layout.
    widget.textBox()->type(QStringLiteral("Lovely staff"));
    QCOMPARE(widget.next()->text(), QStringLiteral("Next"));
    QVERIFY(widget.scoreGroup()->isVisible());
    QVERIFY(widget.shareOptions()->isVisible());
    QCOMPARE(widget.positive()->text(), QStringLiteral("Yes"));
    widget.textBox()->type(QString());
    QCOMPARE(widget.next()->text(), QStringLiteral("Skip"));
    QVERIFY(!widget.scoreGroup()->isVisible());
    QVERIFY(!widget.scoreGroup()->isExpanded());
    // Nobody has tapped an option, and the tag is "private". A comment becomes "public" only
    // through Yes.
    QCOMPARE(widget.aTag(), QStringLiteral("private"));
}

// "private" comes both from no tap and from No, so the tag alone cannot tell the two apart. The
// highlighted column does, by naming the button expected to look chosen.
void TestFreeText::confirmTags_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("highlighted");
    QTest::newRow("none") << QStringList() << "private"
                          << "";
    QTest::newRow("yes") << QStringList{"positive"} << "public"
                         << "positive";
    QTest::newRow("no") << QStringList{"negative"} << "private"
                        << "negative";
    // The last tap wins: No after Yes takes back both the tag and the highlight.
    QTest::newRow("yes then no") << QStringList{"positive", "negative"} << "private"
                                 << "negative";
}

void TestFreeText::confirmTags()
{
    QFETCH(QStringList, taps);
    QFETCH(QString, tag);
    QFETCH(QString, highlighted);
    FreeTextConfirm widget;
    fill(widget);
    widget.setUp();
    // Text goes in first because the share options are on show only once the box holds some.
    widget.textBox()->type(QStringLiteral("Good, thank you"));
    for (const QString &name : taps) {
        // The focus is given back before each tap, so that in the row with two taps the second is
        // tested as strictly as the first.
        widget.textBox()->setFocused(true);
        (name == u"positive" ? widget.positive() : widget.negative())->tap();
        QVERIFY(!widget.textBox()->hasFocus()); // an option tap closes the keyboard
    }
    QCOMPARE(widget.aTag(), tag);
    // Compares two truth values for each button: it must look chosen exactly when its name is the
    // expected one. A highlight left on the other button fails the row as surely as a missing one.
    for (ButtonControl *option : {widget.positive(), widget.negative()})
        QCOMPARE(option->skin() == u"MultiLineButtonSelected", option->name() == highlighted);
    // The comma goes from the text here too, and the chosen tag is recorded beside it.
    QCOMPARE(SurveyHomeCapture::capture(&widget, QStringLiteral("ftc")).slot,
             AnswerSlot(AnswerData(7, 70, QStringLiteral("Good thank you"), tag)));
}

// With a required question, Next and the share group come and go together as the text does, also
// while the keyboard is open. FreeText differs in hiding Next when its keyboard opens.
void TestFreeText::confirmRequiredWithKeyboardOpen()
{
    FreeTextConfirm widget;
    fill(widget);
    widget.setUp();
    QVERIFY(!widget.next()->isVisible());
    widget.resize();
    widget.textBox()->type(QStringLiteral("x"));
    QVERIFY(widget.next()->isVisible());
    QVERIFY(widget.scoreGroup()->isVisible());
    widget.textBox()->type(QString());
    QVERIFY(!widget.next()->isVisible());
    QVERIFY(!widget.scoreGroup()->isVisible());
    // Closing the keyboard brings back only Back; the box is empty, so Next stays away.
    widget.normal();
    QVERIFY(!widget.next()->isVisible());
    QVERIFY(widget.back()->isVisible());
}

void TestFreeText::confirmRevisit()
{
    FreeTextConfirm widget;
    // The stored tag, and not just the text, has to come back: "public" selects Yes again and
    // leaves No plain.
    fill(widget, stored(QStringLiteral("Please pass on my thanks"), QStringLiteral("public")));
    widget.setUp();
    QCOMPARE(widget.textBox()->text(), QStringLiteral("Please pass on my thanks"));
    QVERIFY(!widget.textBox()->hasFocus());
    QCOMPARE(widget.aTag(), QStringLiteral("public"));
    QCOMPARE(widget.positive()->skin(), QStringLiteral("MultiLineButtonSelected"));
    QCOMPARE(widget.negative()->skin(), QStringLiteral("MultiLineButton"));
    QVERIFY(widget.scoreGroup()->isVisible());
    QVERIFY(widget.next()->isVisible()); // required, and it holds text

    // A comment passed empty earlier still shows its share question and the choice made.
    FreeTextConfirm empty;
    fill(empty, stored(QString(), QStringLiteral("private")));
    empty.setRequired(false);
    empty.setUp();
    QVERIFY(empty.scoreGroup()->isVisible());
    QCOMPARE(empty.negative()->skin(), QStringLiteral("MultiLineButtonSelected"));
    QVERIFY(empty.next()->isVisible());
    // Once the text has been changed, the ordinary rule applies again and an empty box hides the
    // share group, even though the choice was restored earlier.
    empty.textBox()->type(QStringLiteral("x"));
    empty.textBox()->type(QString());
    QVERIFY(!empty.scoreGroup()->isVisible());
}

// Nothing here calls setRequired(), yet Next is visible and reads "Skip", where a new FreeText
// would hold it back. A question left untouched is recorded with empty text and the tag "Neutral".
void TestFreeText::scoreDefaultsToNeutral()
{
    FreeTextScore widget;
    fill(widget);
    widget.setUp();
    QVERIFY(widget.textBox()->hasFocus());
    QCOMPARE(widget.next()->text(), QStringLiteral("Skip"));
    QVERIFY(widget.next()->isVisible());
    QVERIFY(!widget.scoreOptions()->isVisible());
    QCOMPARE(SurveyHomeCapture::capture(&widget, QStringLiteral("freeTextScore")).slot,
             AnswerSlot(AnswerData(7, 70, QStringLiteral(""), QStringLiteral("Neutral"))));

    widget.resize();
    // Opening the keyboard shows the score options although the box is empty. FreeTextConfirm, in
    // contrast, waits for text before it shows its options.
    QVERIFY(!widget.next()->isVisible());
    QVERIFY(!widget.back()->isVisible());
    QVERIFY(widget.scoreOptions()->isVisible());
    widget.normal();
    QVERIFY(widget.next()->isVisible());
    QVERIFY(widget.back()->isVisible());
}

// Runs an answer full circle: it is typed, scored and captured, and the captured slot then becomes
// the stored answer of a second widget, which must show the same text, score and highlight.
void TestFreeText::scoreTapsAndRevisit()
{
    FreeTextScore widget;
    fill(widget);
    widget.setUp();
    widget.textBox()->type(QStringLiteral("Long wait"));
    QCOMPARE(widget.next()->text(), QStringLiteral("Next"));
    QVERIFY(widget.scoreOptions()->isVisible());
    widget.positive()->tap();
    // The second tap replaces the first, so only one score is kept and only one button looks
    // chosen.
    widget.negative()->tap();
    QCOMPARE(widget.aTag(), QStringLiteral("Negative"));
    QCOMPARE(widget.negative()->skin(), QStringLiteral("MultiLineButtonSelected"));
    QCOMPARE(widget.positive()->skin(), QStringLiteral("MultiLineButton"));
    const AnswerSlot recorded =
        SurveyHomeCapture::capture(&widget, QStringLiteral("freeTextScore")).slot;
    QCOMPARE(recorded, AnswerSlot(AnswerData(7, 70, QStringLiteral("Long wait"),
                                             QStringLiteral("Negative"))));

    FreeTextScore again;
    // A failed QCOMPARE leaves the test function, so std::get is reached only when the slot equals
    // one made from an AnswerData.
    fill(again, std::get<AnswerData>(recorded));
    again.setUp();
    QCOMPARE(again.textBox()->text(), QStringLiteral("Long wait"));
    QVERIFY(!again.textBox()->hasFocus());
    QVERIFY(again.scoreOptions()->isVisible());
    QCOMPARE(again.negative()->skin(), QStringLiteral("MultiLineButtonSelected"));
    QCOMPARE(again.neutral()->skin(), QStringLiteral("MultiLineButton"));
    QCOMPARE(again.next()->text(), QStringLiteral("Next"));
    QCOMPARE(again.aTag(), QStringLiteral("Negative"));
}

// "Mixed" matches none of the three scores. No button is highlighted, but the tag is kept as
// stored and does not fall back to "Neutral", so passing through the question again does not
// change it.
void TestFreeText::scoreUnknownStoredTag()
{
    FreeTextScore widget;
    fill(widget, stored(QStringLiteral("ok"), QStringLiteral("Mixed")));
    widget.setUp();
    for (ButtonControl *option : {widget.positive(), widget.neutral(), widget.negative()})
        QCOMPARE(option->skin(), QStringLiteral("MultiLineButton"));
    QCOMPARE(widget.aTag(), QStringLiteral("Mixed"));
}

QTEST_GUILESS_MAIN(TestFreeText)
#include "tst_freetext.moc"

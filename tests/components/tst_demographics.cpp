// The four demographic pages: choosing, skipping, the waiting state a new respondent finds,
// the two levels of the ethnic group page, and labels that survive the record's text form.
#include "components/DemographicWidgets.h"
#include "components/QuestionWidgets.h"
#include "valueObjects/DemographicData.h"

#include <memory>
#include <QTest>

namespace {

std::unique_ptr<DemographicQuestion> make(const QString &widgetClass)
{
    auto *widget =
        qobject_cast<DemographicQuestion *>(QuestionWidgets::create(widgetClass, nullptr));
    return std::unique_ptr<DemographicQuestion>(widget);
}

// The options drawn in their chosen style.
QStringList highlighted(const DemographicQuestion &page)
{
    QStringList names;
    for (const ButtonControl *button : page.options())
        if (button->skin().endsWith(QLatin1String("Selected")))
            names.append(button->name());
    return names;
}

QStringList shown(const DemographicQuestion &page)
{
    QStringList names;
    for (const ButtonControl *button : page.options())
        if (button->isVisible())
            names.append(button->name());
    return names;
}

const QStringList groupNames = {"bOne", "bFive", "bNine", "bThirteen", "bEighteen"};

} // namespace

class TestDemographics : public QObject
{
    Q_OBJECT

private slots:
    void pages_data();
    void pages();
    void chooseSkipAndWait_data();
    void chooseSkipAndWait();
    void labelsSurviveTheTextForm();
    void ethnicityGroups();
    void ethnicityAnswers_data();
    void ethnicityAnswers();
    void ethnicityYellowOption();
};

void TestDemographics::pages_data()
{
    QTest::addColumn<QString>("widgetClass");
    QTest::addColumn<int>("options");
    QTest::newRow("sex") << "Sex" << 2;
    QTest::newRow("age") << "Age" << 9;
    QTest::newRow("ethnicity") << "Ethnicity" << 20;
    QTest::newRow("disability") << "Disability" << 4;
}

void TestDemographics::pages()
{
    QFETCH(QString, widgetClass);
    QFETCH(int, options);
    const auto page = make(widgetClass);
    QVERIFY(page);
    QCOMPARE(page->options().size(), options);
    QVERIFY(!page->question()->text().isEmpty());
    // Every option is a declared, named control: bOne, bTwo, ...
    for (const ButtonControl *button : page->options()) {
        QVERIFY(!button->text().isEmpty());
        QCOMPARE(page->property(qPrintable(button->name())).value<QObject *>(), button);
    }
    // No way back, and a fresh page waits: "Skip", nothing chosen, "Did not answer".
    QVERIFY(!page->back()->isVisible());
    QCOMPARE(page->next()->text(), QStringLiteral("Skip"));
    QCOMPARE(page->answer(), DemographicData::notAnswered);
    QVERIFY(highlighted(*page).isEmpty());
}

void TestDemographics::chooseSkipAndWait_data()
{
    QTest::addColumn<QString>("widgetClass");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("sex") << "Sex" << 0 << 1;
    QTest::newRow("age") << "Age" << 8 << 3;
    QTest::newRow("disability") << "Disability" << 1 << 3;
    // Two sub-options of the Black group (bFourteen, then bSeventeen).
    QTest::newRow("ethnicity") << "Ethnicity" << 13 << 16;
}

void TestDemographics::chooseSkipAndWait()
{
    QFETCH(QString, widgetClass);
    QFETCH(int, first);
    QFETCH(int, second);
    const auto page = make(widgetClass);
    page->setUp();
    if (widgetClass == u"Ethnicity")
        page->option(Ethnicity::groupOf(first))->tap();

    page->option(first)->tap();
    QCOMPARE(page->next()->text(), QStringLiteral("Next"));
    page->option(second)->tap();
    QCOMPARE(page->answer(), page->option(second)->text());
    QCOMPARE(highlighted(*page), QStringList{page->option(second)->name()});

    // Next resets the display for the next respondent; the answer is the screen's to take.
    page->next()->tap();
    QCOMPARE(page->next()->text(), QStringLiteral("Skip"));
    QVERIFY(highlighted(*page).isEmpty());
    QCOMPARE(page->answer(), page->option(second)->text());
    // Skipped at once: nothing recorded.
    page->setAnswer(DemographicData::notAnswered);
    page->next()->tap();
    QCOMPARE(page->answer(), DemographicData::notAnswered);

    // Returning to the waiting state clears a choice left on the page.
    page->option(second)->tap();
    page->returnToWaiting();
    QCOMPARE(page->answer(), DemographicData::notAnswered);
    QCOMPARE(page->next()->text(), QStringLiteral("Skip"));
    QVERIFY(highlighted(*page).isEmpty());
}

void TestDemographics::labelsSurviveTheTextForm()
{
    // The record's text form joins the four answers with ","; no answer may carry one.
    for (const QString widgetClass : {"Sex", "Age", "Ethnicity", "Disability"}) {
        const auto page = make(widgetClass);
        QStringList texts = page->possibleAnswers();
        for (const ButtonControl *button : page->options())
            texts.append(button->text());
        texts.append(page->question()->text());
        for (const QString &text : texts) {
            QVERIFY2(!text.contains(u','), qPrintable(widgetClass + ": " + text));
            const DemographicData record(text, text, text, text);
            QCOMPARE(record.toString().split(u',').size(), 4);
        }
    }
}

void TestDemographics::ethnicityGroups()
{
    Ethnicity page;
    page.setUp();
    QCOMPARE(shown(page), groupNames);

    // Opening a group shows its own sub-options only, highlights it, records nothing.
    page.bThirteen()->tap();
    QCOMPARE(shown(page), (QStringList{"bOne", "bFive", "bNine", "bThirteen", "bFourteen",
                                       "bFifteen", "bSixteen", "bSeventeen", "bEighteen"}));
    QCOMPARE(highlighted(page), QStringList{"bThirteen"});
    QCOMPARE(page.answer(), DemographicData::notAnswered);
    QCOMPARE(page.next()->text(), QStringLiteral("Skip"));

    // A sub-option takes the highlight from its group.
    page.bFifteen()->tap();
    QCOMPARE(highlighted(page), QStringList{"bFifteen"});
    QCOMPARE(page.answer(), page.bFifteen()->text());

    // Another group opened without a choice in it: nothing recorded, Next keeps its label.
    page.bEighteen()->tap();
    QCOMPARE(page.answer(), DemographicData::notAnswered);
    QCOMPARE(page.next()->text(), QStringLiteral("Next"));
    QCOMPARE(shown(page), (QStringList{"bOne", "bFive", "bNine", "bThirteen", "bEighteen",
                                       "bNineteen", "bTwenty"}));

    // After Next only the five groups are shown again.
    page.next()->tap();
    QCOMPARE(shown(page), groupNames);
    QVERIFY(highlighted(page).isEmpty());
}

void TestDemographics::ethnicityAnswers_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("answer");
    QTest::newRow("bTwo") << 1 << "White British";
    QTest::newRow("bThree") << 2 << "White Irish";
    QTest::newRow("bFour") << 3 << "Any other White background";
    QTest::newRow("bSix") << 5 << "Mixed White and Black";
    QTest::newRow("bTen") << 9 << "Indian";
    QTest::newRow("bSixteen") << 15 << "Any other Black background";
    QTest::newRow("bTwenty") << 19 << "Any other ethnic group";
}

void TestDemographics::ethnicityAnswers()
{
    QFETCH(int, index);
    QFETCH(QString, answer);
    Ethnicity page;
    page.option(Ethnicity::groupOf(index))->tap();
    page.option(index)->tap();
    QCOMPARE(page.answer(), answer);
}

void TestDemographics::ethnicityYellowOption()
{
    Ethnicity page;
    page.bThirteen()->tap();
    QCOMPARE(page.bSixteen()->skin(), QStringLiteral("YellowButton"));
    page.bSixteen()->tap();
    QCOMPARE(page.bSixteen()->skin(), QStringLiteral("YellowButtonSelected"));
    page.bFourteen()->tap();
    QCOMPARE(page.bSixteen()->skin(), QStringLiteral("YellowButton"));
    QCOMPARE(page.bFourteen()->skin(), QStringLiteral("MultiLineButtonSelected"));
}

QTEST_GUILESS_MAIN(TestDemographics)
#include "tst_demographics.moc"

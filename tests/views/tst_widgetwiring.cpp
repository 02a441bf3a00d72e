// Every question type against the real widget class it is shown with: the survey screen fills
// the widget's inputs and reads its outputs by name, so a misspelt or missing name would
// otherwise record wrong answers in silence. A row fails when filling or reading logs a wiring
// fault, when a dynamic property appears, or when the widget has no view to draw it.
#include "components/controls/TextBoxControl.h"
#include "components/QuestionWidget.h"
#include "components/QuestionWidgets.h"
#include "views/SurveyHomeCapture.h"
#include "views/SurveyHomeDispatch.h"

#include <memory>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The widgets not built yet; their rows are expected to fail. When a widget lands in
// QuestionWidgets::create, take its class off this list: its rows must then pass.
const QSet<QString> notBuiltYet = {
};

// A question of the keyword with three options and a recorded answer, shown as a revisit with
// a recorded skip, so that every input the row can fill is filled.
SurveyHomeDispatch::QuestionContext revisitOf(const QString &keyword, int rowNumber)
{
    SurveyHomeDispatch::QuestionContext context;
    context.question =
        Question(100, 7, keyword, QStringLiteral("Question"), 1, QStringLiteral("rating"), true);
    context.options = {
        Answer(1001, 100, QStringLiteral("Beta"), QStringLiteral("50"), 2,
               QStringLiteral("red:10:2:1")),
        Answer(1002, 100, QStringLiteral("Gamma"), QStringLiteral("100"), 0, QStringLiteral("12")),
        Answer(1003, 100, QStringLiteral("Alpha"), QString(), 1, QString())};
    context.backSelected = true;
    const AnswerData recorded(100, 1002, QStringLiteral(""), QStringLiteral(""));
    const bool many = rowNumber == SurveyHomeDispatch::MultiChoiceRow ||
                      rowNumber == SurveyHomeDispatch::ListMultiRow;
    context.recorded = many ? AnswerSlot(QList<AnswerData>{recorded}) : AnswerSlot(recorded);
    context.recordedSkip = 1;
    return context;
}

void expectFailureWhileNotBuilt(const QString &widgetClass)
{
    if (notBuiltYet.contains(widgetClass))
        QEXPECT_FAIL("", qPrintable(widgetClass + QStringLiteral(" is not built yet")), Abort);
}

} // namespace

class TestWidgetWiring : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void questionRows_data();
    void questionRows();
    void demographicPages_data();
    void demographicPages();
    void undeclaredNamesAreRefused();
};

void TestWidgetWiring::init()
{
    // A wiring fault is logged as a warning naming the widget and the property.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestWidgetWiring::questionRows_data()
{
    QTest::addColumn<QString>("keyword");
    // One keyword for each way a row is filled or captured.
    for (const char *keyword :
         {"mc", "_fft", "multipleChoiceService", "mcm", "freeText", "n", "registerEmail",
          "freeTextScore", "ftc", "elevenPoint", "slider", "dropDownList", "dropDownListService",
          "dropDownListMulti", "information", "picture", "d", "t", "dt"})
        QTest::newRow(keyword) << QString::fromLatin1(keyword);
}

void TestWidgetWiring::questionRows()
{
    QFETCH(QString, keyword);
    const SurveyHomeDispatch::Row &row = SurveyHomeDispatch::rowFor(keyword);
    QVERIFY2(!row.widgetClass.isEmpty(), "the keyword has a widget row");
    std::unique_ptr<QuestionWidget> widget(QuestionWidgets::create(row.widgetClass, nullptr));
    expectFailureWhileNotBuilt(row.widgetClass);
    QVERIFY2(widget, qPrintable(row.widgetClass + QStringLiteral(" is made by create()")));

    row.fill(widget.get(), revisitOf(keyword, row.number));
    if (row.placed)
        row.placed(widget.get());
    widget->setUp();
    QVERIFY2(widget->dynamicPropertyNames().isEmpty(),
             widget->dynamicPropertyNames().join(", ").constData());

    // Next reads the outputs of the row (a missing name logs a warning, failing the test).
    const SurveyHomeCapture::Capture captured = SurveyHomeCapture::capture(widget.get(), keyword);
    QCOMPARE(captured.recorded, row.number != SurveyHomeDispatch::InformationRow);
    QVERIFY(widget->dynamicPropertyNames().isEmpty());

    const QUrl view = QuestionWidgets::viewUrl(row.widgetClass);
    QVERIFY2(QFile::exists(QLatin1Char(':') + view.path()), qPrintable(view.toString()));
}

void TestWidgetWiring::demographicPages_data()
{
    QTest::addColumn<QString>("widgetClass");
    for (const char *widgetClass : {"Sex", "Age", "Ethnicity", "Disability"})
        QTest::newRow(widgetClass) << QString::fromLatin1(widgetClass);
}

void TestWidgetWiring::demographicPages()
{
    QFETCH(QString, widgetClass);
    std::unique_ptr<QuestionWidget> widget(QuestionWidgets::create(widgetClass, nullptr));
    expectFailureWhileNotBuilt(widgetClass);
    QVERIFY2(widget, qPrintable(widgetClass + QStringLiteral(" is made by create()")));
    widget->setUp();
    // The survey screen takes the page's `answer` and sets it back for the next respondent.
    QVERIFY(widget->setInput("answer", QStringLiteral("Did not answer")));
    QCOMPARE(widget->output("answer").toString(), QStringLiteral("Did not answer"));
    QVERIFY(widget->dynamicPropertyNames().isEmpty());
    const QUrl view = QuestionWidgets::viewUrl(widgetClass);
    QVERIFY2(QFile::exists(QLatin1Char(':') + view.path()), qPrintable(view.toString()));
}

void TestWidgetWiring::undeclaredNamesAreRefused()
{
    // The check itself, on the single-choice widget: a misspelt name is logged and not set.
    std::unique_ptr<QuestionWidget> widget(QuestionWidgets::create("MultiChoiceOne", nullptr));
    QVERIFY(widget);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("MultiChoiceOne.*no input.*qId")));
    QVERIFY(!widget->setInput("qId", 7));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("MultiChoiceOne.*no output.*aId")));
    QVERIFY(!widget->output("aId").isValid());
    QVERIFY(widget->dynamicPropertyNames().isEmpty());
    QVERIFY(widget->setInput("qID", 7));
    QCOMPARE(widget->output("qID").toInt(), 7);
}

QTEST_MAIN(TestWidgetWiring)
#include "tst_widgetwiring.moc"

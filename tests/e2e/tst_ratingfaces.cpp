// The reference service's default fixture, fetched over HTTPS into a fresh store and shown with
// the survey screen's single-choice widget: rating faces appear on rating scales only, never on
// a yes/no or an area question, where a "?" or a frown beside "No" would mislead the person
// answering. The faces follow the question's status, so this is a check of the fixture's data.
#include "classes/SQLiteFunctions.h"
#include "components/controls/ButtonControl.h"
#include "components/MultiChoiceOne.h"
#include "components/QuestionWidgets.h"
#include "components/RatingIcon.h"
#include "DevServerFixture.h"
#include "TempStorage.h"
#include "views/SurveyHomeDispatch.h"

#include <memory>
#include <QMap>
#include <QTest>

namespace {

const QString db = QStringLiteral("pollen.db");

// The faces of every single-choice question of the offered projects, by question text: one
// entry per shown button, empty where the button has none.
QMap<QString, QStringList> facesByQuestion()
{
    QMap<QString, QStringList> faces;
    for (const ProjectPtr &project : SQLiteFunctions::readProjects(db)) {
        const ProjectPackagePtr package = SQLiteFunctions::readProjectQuestions(project->id, db);
        for (const Question &question : package->questionArray()) {
            const SurveyHomeDispatch::Row &row = SurveyHomeDispatch::rowFor(question.type);
            if (row.widgetClass != QLatin1String("MultiChoiceOne"))
                continue;
            std::unique_ptr<QuestionWidget> widget(
                QuestionWidgets::create(row.widgetClass, nullptr));
            SurveyHomeDispatch::QuestionContext context;
            context.question = question;
            context.options = package->answersFor(question.id);
            row.fill(widget.get(), context);
            widget->setUp();
            const auto *choice = qobject_cast<MultiChoiceOne *>(widget.get());
            QStringList shown;
            for (ButtonControl *button : {choice->bOne(), choice->bTwo(), choice->bThree(),
                                          choice->bFour(), choice->bFive(), choice->bSix()})
                if (button->isVisible())
                    shown.append(RatingIcon::iconName(button->iconCode()));
            faces.insert(question.text, shown);
        }
    }
    return faces;
}

} // namespace

class TestRatingFaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void facesOnRatingScalesOnly_data();
    void facesOnRatingScalesOnly();
    void everyQuestionWithFacesIsAScale();

private:
    DevServerFixture m_server;
    std::unique_ptr<TempStorage> m_storage;
    QMap<QString, QStringList> m_faces;
};

void TestRatingFaces::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    m_storage = std::make_unique<TempStorage>();
    QVERIFY(m_server.storeDemoProjects(db));
    m_faces = facesByQuestion();
}

void TestRatingFaces::cleanupTestCase()
{
    m_storage.reset();
}

void TestRatingFaces::facesOnRatingScalesOnly_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("faces");
    QTest::newRow("audit area") << "Which area are you auditing?"
                                << QStringList{QString(), QString(), QString(), QString()};
    QTest::newRow("audit yes/no") << "Is the hand washing sign displayed?"
                                  << QStringList{QString(), QString()};
    QTest::newRow("care rating") << "How would you rate the care you received today?"
                                 << QStringList{"fxg100", "fxg75", "fxg50", "fxg25", "fxg0"};
    // The friends-and-family scale keeps its faces, "Don't know" its question mark.
    QTest::newRow("friends and family")
        << "Overall, how was your experience of our service?"
        << QStringList{"fxg100", "fxg75", "fxg50", "fxg25", "fxg0", "fxgnull"};
}

void TestRatingFaces::facesOnRatingScalesOnly()
{
    QFETCH(QString, question);
    QFETCH(QStringList, faces);
    QVERIFY2(m_faces.contains(question), qPrintable(question));
    QCOMPARE(m_faces.value(question), faces);
}

void TestRatingFaces::everyQuestionWithFacesIsAScale()
{
    // A question shows faces on none of its buttons, or on a scale: at least three real faces
    // (a "?" alone, or one frown beside a "?", is not a rating).
    for (auto it = m_faces.cbegin(); it != m_faces.cend(); ++it) {
        const QStringList &faces = it.value();
        const qsizetype real = std::count_if(faces.cbegin(), faces.cend(), [](const QString &face) {
            return !face.isEmpty() && face != QLatin1String("fxgnull");
        });
        const bool plain = std::all_of(faces.cbegin(), faces.cend(),
                                       [](const QString &face) { return face.isEmpty(); });
        QVERIFY2(plain || real >= 3,
                 qPrintable(it.key() + QStringLiteral(": ") + faces.join(QStringLiteral(", "))));
    }
}

QTEST_MAIN(TestRatingFaces)
#include "tst_ratingfaces.moc"

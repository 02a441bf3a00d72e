// The picture question through its control objects, filled, placed and set up in the survey
// screen's order: picture files looked up by id, the tiles shown, taps, skips and revisits.
#include "components/PictureQuestion.h"
#include "TempStorage.h"
#include "views/SurveyHomeCapture.h"
#include "views/SurveyHomeDispatch.h"

#include <QFile>
#include <QTest>
#include <QUrl>

namespace {

// A question with these answer options (id, label, skip value), filled by the dispatch row.
struct Shown
{
    PictureQuestion widget;

    // An AnswerSlot left at its default holds std::monostate, meaning a first showing; any other
    // content makes it a revisit. The recorded skip is passed on in both cases.
    Shown(const QList<Answer> &options, const AnswerSlot &recorded = {}, qint32 recordedSkip = 0)
    {
        SurveyHomeDispatch::QuestionContext context;
        context.question =
            Question(12, 3, QStringLiteral("picture"), QStringLiteral("Which is cleaner?"), 0,
                     QStringLiteral(""), true);
        context.options = options;
        context.backSelected = !std::holds_alternative<std::monostate>(recorded);
        context.recorded = recorded;
        context.recordedSkip = recordedSkip;
        const SurveyHomeDispatch::Row &row = SurveyHomeDispatch::rowFor(QStringLiteral("picture"));
        // The order matters: fill() hands over the question and options, placed() applies the
        // placement state, and setUp() comes last so that a restored answer has the final say over
        // tiles and Next.
        row.fill(&widget, context);
        row.placed(&widget);
        widget.setUp();
    }

    // One value per tile in tile order, hidden tiles included, so the list has tileCount entries
    // however many answers there are.
    QList<qreal> opacities() const
    {
        QList<qreal> result;
        for (int k = 0; k < PictureQuestion::tileCount; ++k)
            result << widget.tile(k)->opacity();
        return result;
    }
    // Returns the index from 0 of the first tile with the chosen border colour, or -1 when there
    // is none.
    int highlighted() const
    {
        for (int k = 0; k < PictureQuestion::tileCount; ++k)
            if (widget.tile(k)->border() == PictureAnswer::chosenColour)
                return k;
        return -1;
    }
};

// Ids run from 121 for question 12, so the third option is 123. Only the second option has a skip,
// of 2, which lets a test tell whether a skip came from the tapped answer.
QList<Answer> options(int count)
{
    QList<Answer> result;
    for (int k = 0; k < count; ++k)
        result << Answer(121 + k, 12, QStringLiteral("Answer %1").arg(k + 1), QString(),
                         k == 1 ? 2 : 0, QStringLiteral(""));
    return result;
}

// QVERIFY leaves only this helper when it fails, and it needs a function returning void. The bytes
// written are no real image, as the tests compare addresses and never decode a picture.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("picture");
}

QString fileUrl(const TempStorage &storage, const QString &name)
{
    return QUrl::fromLocalFile(storage.filePath(name)).toString();
}

} // namespace

class TestPictureQuestion : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before every test function and every data row, so the storage exists
    // before a test creates files or builds its question.
    void init() { m_storage = std::make_unique<TempStorage>(); }
    void cleanup() { m_storage.reset(); }
    void picturesByFileName();
    void tilesShown_data();
    void tilesShown();
    void freshShowingWaitsForATap();
    void laterTapReplacesChoice();
    void revisitKeepsDimmedTilesAndNext();
    void revisitWithUnknownAnswer();

private:
    std::unique_ptr<TempStorage> m_storage;
};

void TestPictureQuestion::picturesByFileName()
{
    // The question has both a .png and a .jpg, and the .png is expected to win. Answer 121 has
    // only a .jpg, which must be found as well, and 122 has no file.
    touch(m_storage->filePath(QStringLiteral("12.png")));
    touch(m_storage->filePath(QStringLiteral("12.jpg")));
    touch(m_storage->filePath(QStringLiteral("121.jpg")));
    touch(m_storage->filePath(QStringLiteral("123.png")));
    // Built after the files exist, because the constructor already runs the fill, placement and
    // set-up.
    Shown shown(options(3));
    QCOMPARE(shown.widget.imageLocation(), fileUrl(*m_storage, QStringLiteral("12.png")));
    QCOMPARE(shown.widget.image()->source(), shown.widget.imageLocation());
    QCOMPARE(shown.widget.answerImage01(), fileUrl(*m_storage, QStringLiteral("121.jpg")));
    QCOMPARE(shown.widget.answerImage02(), QString()); // no file: the place stays empty
    QCOMPARE(shown.widget.answerImage03(), fileUrl(*m_storage, QStringLiteral("123.png")));
    QCOMPARE(shown.widget.one()->imageSource(), shown.widget.answerImage01());
    QCOMPARE(shown.widget.two()->label(), QStringLiteral("Answer 2"));
    QCOMPARE(shown.widget.q()->text(), QStringLiteral("Which is cleaner?"));
}

void TestPictureQuestion::tilesShown_data()
{
    QTest::addColumn<int>("answers");
    QTest::addColumn<QList<bool>>("visible");
    // A single answer gives the same tiles as two: the first two always show, and only tiles three
    // and four depend on the number of answers.
    QTest::newRow("one answer: no slot filled") << 1 << QList<bool>{true, true, false, false};
    QTest::newRow("two") << 2 << QList<bool>{true, true, false, false};
    QTest::newRow("three") << 3 << QList<bool>{true, true, true, false};
    // There are four tiles, so the fifth answer is left out without disturbing the others.
    QTest::newRow("five: four shown") << 5 << QList<bool>{true, true, true, true};
}

void TestPictureQuestion::tilesShown()
{
    QFETCH(int, answers);
    QFETCH(QList<bool>, visible);
    Shown shown(options(answers));
    for (int k = 0; k < PictureQuestion::tileCount; ++k)
        QCOMPARE(shown.widget.tile(k)->isVisible(), visible.at(k));
    QCOMPARE(shown.widget.next()->text(), QStringLiteral("Next"));
    QCOMPARE(shown.widget.back()->text(), QStringLiteral("Back"));
}

void TestPictureQuestion::freshShowingWaitsForATap()
{
    Shown shown(options(3));
    QVERIFY(!shown.widget.next()->isVisible());
    // Before any choice all tiles are fully bright. Dimming begins only with a tap or a restored
    // answer.
    QCOMPARE(shown.opacities(), (QList<qreal>{1.0, 1.0, 1.0, 1.0}));
    QCOMPARE(shown.highlighted(), -1);
    shown.widget.two()->tap();
    QVERIFY(shown.widget.next()->isVisible());
    // Tile two holds option index 1, so its id is 121 + 1 = 122 and its skip is 2.
    QCOMPARE(shown.widget.aID(), 122);
    QVERIFY(shown.widget.skip());
    QCOMPARE(shown.widget.skipValue(), 2);
    // Reads the result the way the survey screen stores it: the question id 12 and answer id 122
    // with both texts empty, and the skip alongside.
    const SurveyHomeCapture::Capture captured =
        SurveyHomeCapture::capture(&shown.widget, QStringLiteral("picture"));
    QCOMPARE(captured.slot,
             AnswerSlot(AnswerData(12, 122, QStringLiteral(""), QStringLiteral(""))));
    QVERIFY(captured.skip);
    QCOMPARE(captured.skipValue, 2);
}

void TestPictureQuestion::laterTapReplacesChoice()
{
    Shown shown(options(4));
    shown.widget.two()->tap();
    shown.widget.one()->tap();
    QCOMPARE(shown.widget.aID(), 121);
    QVERIFY(!shown.widget.skip());
    // Answer 121 has no skip, so the 2 from the first tap has to go when the choice is replaced.
    QCOMPARE(shown.widget.skipValue(), 0);
    QCOMPARE(shown.highlighted(), 0);
    QCOMPARE(shown.opacities(), (QList<qreal>{1.0, 0.3, 0.3, 0.3}));
    // Choosing by name must do the same as a tap: the new tile returns from 0.3 to full brightness
    // and the former one is dimmed.
    shown.widget.answerSelected(QStringLiteral("two"));
    QCOMPARE(shown.widget.aID(), 122);
    QCOMPARE(shown.highlighted(), 1);
    QCOMPARE(shown.opacities(), (QList<qreal>{0.3, 1.0, 0.3, 0.3}));
}

void TestPictureQuestion::revisitKeepsDimmedTilesAndNext()
{
    // Placed before set-up: the placement's bright tiles and hidden Next do not undo the revisit.
    Shown shown(options(3), AnswerData(12, 123, QStringLiteral(""), QStringLiteral("")), 1);
    // A revisit dims the other tiles to 0.2, whereas a tap dims them to 0.3. Id 123 is 121 + 2, so
    // tile index 2 stays bright.
    QCOMPARE(shown.opacities(), (QList<qreal>{0.2, 0.2, 1.0, 0.2}));
    QCOMPARE(shown.highlighted(), 2);
    QVERIFY(shown.widget.next()->isVisible());
    QCOMPARE(shown.widget.aID(), 123);
    QVERIFY(shown.widget.skip()); // the recorded skip, preset by the survey screen
    // Option 123 has no skip of its own, so this 1 can only be the recorded value, which set-up
    // must leave untouched.
    QCOMPARE(shown.widget.skipValue(), 1);
}

void TestPictureQuestion::revisitWithUnknownAnswer()
{
    // No tile carries id 999, so all of them are dimmed and none is highlighted. The question
    // still counts as answered: Next shows and the stored id is kept.
    Shown shown(options(2), AnswerData(12, 999, QStringLiteral(""), QStringLiteral("")));
    QCOMPARE(shown.opacities(), (QList<qreal>{0.2, 0.2, 0.2, 0.2}));
    QCOMPARE(shown.highlighted(), -1);
    QVERIFY(shown.widget.next()->isVisible());
    QCOMPARE(shown.widget.aID(), 999);
}

QTEST_GUILESS_MAIN(TestPictureQuestion)
#include "tst_picturequestion.moc"

// The views of the free-text, picture and date-and-time widgets, drawn offscreen in a window
// laid out as the app's is (the content ends above the on-screen keyboard while it is open),
// with the real keyboard. Taps and typing go through the drawn items; screenshots go to
// <build dir>/screenshots/<size>/.
#include "components/DateTime.h"
#include "components/FreeText.h"
#include "components/FreeTextConfirm.h"
#include "components/FreeTextScore.h"
#include "components/MultiChoiceOne.h"
#include "components/PictureQuestion.h"
#include "components/QuestionWidgets.h"
#include "Contrast.h"
#include "KeyboardScene.h"
#include "LayoutCheck.h"
#include "ProjectFixture.h"
#include "RefusedSettings.h"
#include "services/NetworkAccess.h"
#include "TempStorage.h"
#include "ViewHarness.h"
#include "views/SurveyHome.h"
#include "views/SurveyHomeDispatch.h"

#include <memory>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethod>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// A statically linked QML plugin has to be named in the program, or the linker may drop it and the
// engine cannot find the module's types.
Q_IMPORT_QML_PLUGIN(PollenPlugin)

namespace {

// The scene's own parts: two functions that load a view into the Loader, and the Loader itself.
// setSource hands over the widget or the screen as an initial property, so the view has it before
// its bindings are first evaluated.
const QByteArray windowQml = keyboardSceneQml(R"(
    function show(url, widget) { loader.setSource(url, { widget: widget }); }
    function showScreen(url, screen) { loader.setSource(url, { screen: screen }); }
)",
                                              R"(
        Loader { id: loader; objectName: "loader"; anchors.fill: parent }
)");

// A picture file of a plain colour with a mark, as a downloaded picture would be.
void drawPicture(const QString &path, QColor colour, const char *format)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPoint(160, 120), 70, 70);
    // Painting has to end before the image is saved, so that all drawing has reached it.
    painter.end();
    // A failing QVERIFY leaves only the function it stands in, so the test is marked as failed but
    // the caller goes on.
    QVERIFY(image.save(path, format));
}

} // namespace

// A typical test builds a widget, calls its setUp and passes it to show(), which opens a window
// and loads the view for the widget's class. It then finds items by object name, taps and types,
// and compares the widget's state with what is drawn. Keyboard and layout settle through events,
// so such checks use the QTRY macros, which keep trying until a timeout.
class TestTextPictureDateViews : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void freeTextTypesAboveTheKeyboard();
    void numberBoxEndsOnEnter();
    void confirmOffersSharing();
    void scoreOptions();
    void dateTimeColumnsFollowTheSpinner();
    void pictureTiles_data();
    void pictureTiles();
    void dateTimeSizes_data();
    void dateTimeSizes();
    void surveyScreenTypesAndComesBack();
    void typedBoxAboveTheKeyboardAtEverySize_data();
    void typedBoxAboveTheKeyboardAtEverySize();
    void everyTypingQuestionFitsAboveTheKeyboard_data();
    void everyTypingQuestionFitsAboveTheKeyboard();

private:
    // Takes ownership of the widget, even when it returns false.
    bool show(QObject *widget, const QString &widgetClass, QSize size = QSize(1024, 768));
    bool openWindow(QSize size);
    QQuickItem *item(const QString &name) const;
    bool tap(const QString &name);
    bool keyboardOpen() const;
    void typeText(const QString &text);
    void screenshot(const QString &name);
    // The drawn box of a free-text widget lies wholly above the keyboard.
    bool boxAboveKeyboard() const;

    // Shared by the helpers and emptied in cleanup() after every row, in an order that matters
    // there.
    std::unique_ptr<TempStorage> m_storage;
    std::unique_ptr<QObject> m_widget;
    std::unique_ptr<ViewHarness> m_view;
    // A survey screen's, gone after its view.
    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::unique_ptr<SurveyHome> m_home;
    // Borrowed: the window belongs to m_view, and m_root is a child of the window's content item.
    // Both pointers are usable only while m_view lives.
    QQuickWindow *m_window = nullptr;
    QQuickItem *m_root = nullptr;
};

// Runs before every test row, so files written by one row are not carried into the next through
// this object.
void TestTextPictureDateViews::init()
{
    m_storage = std::make_unique<TempStorage>();
}

// Takes things down from the outside in: the keyboard while its window still exists, then the
// view, then the objects the view's bindings read.
void TestTextPictureDateViews::cleanup()
{
    QVERIFY(closeKeyboard());
    m_view.reset();
    m_window = nullptr;
    // The survey screen was given the manager as a raw pointer, so it has to go first.
    m_home.reset();
    m_manager.reset();
    m_widget.reset();
    m_storage.reset();
}

// Opens a window of the given size and loads the view registered for widgetClass with the widget.
// The widget should be filled and set up beforehand, as the view reads it while loading. Returns
// false when the window does not open or the view's "container" item cannot be found.
bool TestTextPictureDateViews::show(QObject *widget, const QString &widgetClass, QSize size)
{
    m_widget.reset(widget);
    if (!openWindow(size))
        return false;
    // Functions written in QML without type annotations take QVariant parameters, so both
    // arguments are wrapped.
    QMetaObject::invokeMethod(m_root, "show",
                              Q_ARG(QVariant, QuestionWidgets::viewUrl(widgetClass)),
                              Q_ARG(QVariant, QVariant::fromValue(widget)));
    return item(QStringLiteral("container")) != nullptr;
}

// Builds the keyboard scene in a new harness window and waits until it is exposed. show() uses it
// for single widgets; the survey screen test calls it directly and then loads a whole screen.
bool TestTextPictureDateViews::openWindow(QSize size)
{
    m_view = std::make_unique<ViewHarness>(size);
    m_window = &m_view->window();
    closePanelOnDismiss(m_window);
    QQmlComponent component(&m_view->engine());
    // The QML comes from memory. The URL names it in error messages and is the base for relative
    // addresses inside it.
    component.setData(windowQml, QUrl(QStringLiteral("qrc:/test/Window.qml")));
    m_root = qobject_cast<QQuickItem *>(component.create());
    if (!m_root) {
        qWarning() << component.errorString();
        return false;
    }
    // Two different parents: the visual parent puts the scene into the window, and the object
    // parent makes the window delete it, since create() leaves the object to its caller.
    m_root->setParentItem(m_window->contentItem());
    m_root->setParent(m_window->contentItem());
    m_root->setSize(size);
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window);
}

QQuickItem *TestTextPictureDateViews::item(const QString &name) const
{
    return ViewHarness::find(m_root, name);
}

bool TestTextPictureDateViews::tap(const QString &name)
{
    return m_view->tap(item(name));
}

// Asks for three signs together: the input method reports itself visible, the panel is active, and
// the panel's top edge is above the window's bottom edge. The last one already holds while the
// panel is still sliding in.
bool TestTextPictureDateViews::keyboardOpen() const
{
    QQuickItem *panel = item(QStringLiteral("inputPanel"));
    return QGuiApplication::inputMethod()->isVisible() && panel &&
           panel->property("active").toBool() && panel->y() < m_window->height();
}

// Sends key clicks to the window, which passes them to the item with the focus. toLatin1 gives 0
// for characters outside Latin-1, so the text must keep to that set.
void TestTextPictureDateViews::typeText(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(m_window, c.toLatin1());
}

void TestTextPictureDateViews::screenshot(const QString &name)
{
    QTest::qWait(50); // let the keyboard finish sliding
    QVERIFY(m_view->screenshot(name + QStringLiteral(".png")));
}

// Compares the box in scene coordinates, since it is nested in the view. The minimum height of 40
// rejects a box squeezed to almost nothing, and the half pixel allows for rounding in the layout.
bool TestTextPictureDateViews::boxAboveKeyboard() const
{
    QQuickItem *box = item(QStringLiteral("textBox"));
    QQuickItem *panel = item(QStringLiteral("inputPanel"));
    if (!box || !panel || !box->isVisible())
        return false;
    const QRectF onScreen = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
    return onScreen.height() > 40 && onScreen.bottom() <= panel->y() + 0.5 && onScreen.top() >= 0;
}

void TestTextPictureDateViews::freeTextTypesAboveTheKeyboard()
{
    // No smart pointer is needed here, as show() stores the widget in m_widget.
    auto *widget = new FreeText;
    widget->setQID(1);
    widget->setQText(QStringLiteral("What went well during your visit?"));
    widget->setQuestionType(QStringLiteral("freeText"));
    widget->setRequired(false);
    widget->setUp();
    QVERIFY(show(widget, QStringLiteral("FreeText")));

    // A fresh showing takes the focus and the keyboard opens: the typing layout, above it.
    QTRY_VERIFY(keyboardOpen());
    QTRY_VERIFY(widget->isTyping());
    QTRY_VERIFY(boxAboveKeyboard());
    QVERIFY(item(QStringLiteral("done"))->isVisible());
    QVERIFY(!item(QStringLiteral("back"))->isVisible());
    // The keys reach the box without a tap first, which shows that it has the focus.
    typeText(QStringLiteral("Kind nurses"));
    QCOMPARE(widget->textBox()->text(), QStringLiteral("Kind nurses"));
    QCOMPARE(widget->next()->text(), QStringLiteral("Next"));
    screenshot(QStringLiteral("question-freetext-typing"));

    // A tap beside the box (on the question) closes the keyboard and returns to reading.
    QVERIFY(tap(QStringLiteral("question")));
    QTRY_VERIFY(!keyboardOpen());
    QTRY_VERIFY(!widget->isTyping());
    QVERIFY(item(QStringLiteral("back"))->isVisible());
    QVERIFY(item(QStringLiteral("next"))->isVisible());
    QVERIFY(!item(QStringLiteral("done"))->isVisible());
    screenshot(QStringLiteral("question-freetext-reading"));

    // Tapping the box opens the keyboard again; Done closes it.
    QVERIFY(tap(QStringLiteral("textBox")));
    QTRY_VERIFY(widget->isTyping());
    QVERIFY(tap(QStringLiteral("done")));
    QTRY_VERIFY(!keyboardOpen());
    QVERIFY(!widget->isTyping());
}

void TestTextPictureDateViews::numberBoxEndsOnEnter()
{
    auto *widget = new FreeText;
    widget->setQText(QStringLiteral("How many times have you visited us this year?"));
    widget->setQuestionType(QStringLiteral("n"));
    widget->setSetting(QStringLiteral("number"));
    widget->setRequired(false);
    widget->setUp();
    QVERIFY(show(widget, QStringLiteral("FreeText")));
    QTRY_VERIFY(widget->isTyping());
    QQuickItem *area = item(QStringLiteral("textBoxArea"));
    QVERIFY(area);
    // The hints are a set of flags, so the one for digits is tested with & and others may be set
    // beside it.
    QVERIFY(area->property("inputMethodHints").toInt() & Qt::ImhDigitsOnly);
    // The typed comma becomes a point. The widget's text and the drawn editor's text are both
    // compared, since a correction in one must reach the other.
    typeText(QStringLiteral("12,5"));
    QCOMPARE(widget->textBox()->text(), QStringLiteral("12.5"));
    QCOMPARE(area->property("text").toString(), QStringLiteral("12.5"));
    screenshot(QStringLiteral("question-freetext-number-typing"));
    // In a number box Return ends the typing instead of adding a line.
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_VERIFY(!widget->isTyping());
    QCOMPARE(widget->textBox()->text(), QStringLiteral("12.5")); // no line break added
}

void TestTextPictureDateViews::confirmOffersSharing()
{
    auto *widget = new FreeTextConfirm;
    widget->setQText(QStringLiteral("Is there anything we could do better?"));
    widget->setRequired(false);
    widget->setUp();
    QVERIFY(show(widget, QStringLiteral("FreeTextConfirm")));
    QTRY_VERIFY(widget->isTyping());
    // The sharing choice stays hidden while the box is empty and appears once something has been
    // typed.
    QVERIFY(!item(QStringLiteral("scoreGroup"))->isVisible());
    typeText(QStringLiteral("More chairs in the waiting room"));
    QTRY_VERIFY(item(QStringLiteral("positive"))->isVisible());
    QTRY_VERIFY(boxAboveKeyboard());
    screenshot(QStringLiteral("question-freetextconfirm-typing"));
    // Choosing sets the tag and also ends the typing: the keyboard closes without a tap on Done.
    QVERIFY(tap(QStringLiteral("positive")));
    QCOMPARE(widget->aTag(), QStringLiteral("public"));
    QTRY_VERIFY(!keyboardOpen());
    QTRY_VERIFY(!widget->isTyping());
    screenshot(QStringLiteral("question-freetextconfirm-reading"));
}

void TestTextPictureDateViews::scoreOptions()
{
    auto *widget = new FreeTextScore;
    widget->setQText(QStringLiteral("Tell us about the food and drink"));
    widget->setUp();
    QVERIFY(show(widget, QStringLiteral("FreeTextScore")));
    QTRY_VERIFY(widget->isTyping());
    typeText(QStringLiteral("Cold tea"));
    QTRY_VERIFY(item(QStringLiteral("negative"))->isVisible());
    QTRY_VERIFY(boxAboveKeyboard());
    screenshot(QStringLiteral("question-freetextscore-typing"));
    // As in the sharing test, the choice both sets the tag and ends the typing, after which Next
    // is in sight.
    QVERIFY(tap(QStringLiteral("negative")));
    QCOMPARE(widget->aTag(), QStringLiteral("Negative"));
    QTRY_VERIFY(!widget->isTyping());
    QVERIFY(item(QStringLiteral("next"))->isVisible());
    screenshot(QStringLiteral("question-freetextscore-reading"));
}

void TestTextPictureDateViews::dateTimeColumnsFollowTheSpinner()
{
    auto *widget = new DateTime;
    // A fixed clock keeps the test independent of the day it runs on. It is set before setUp,
    // which takes the starting date from it. The 31st is chosen because the next month is shorter.
    widget->clock = [] { return QDateTime(QDate(2023, 1, 31), QTime(9, 5)); };
    widget->setSetting(QStringLiteral("date"));
    widget->setQText(QStringLiteral("What was the date of your appointment?"));
    widget->setUp();
    QVERIFY(show(widget, QStringLiteral("DateTime")));
    QQuickItem *day = item(QStringLiteral("dayColumn"));
    QQuickItem *month = item(QStringLiteral("monthColumn"));
    QQuickItem *year = item(QStringLiteral("yearColumn"));
    QVERIFY(day && month && year);
    QVERIFY(!item(QStringLiteral("hourColumn"))->isVisible());
    // Column indexes count from 0, so day 31 is index 30. The years begin at 1900, which puts 2023
    // at index 123.
    QCOMPARE(day->property("currentIndex").toInt(), 30);
    QCOMPARE(year->property("currentIndex").toInt(), 2023 - 1900);
    QCOMPARE(item(QStringLiteral("day"))->property("visible").toBool(), true);
    // February 2023 has 28 days, so the column shrinks to 28 entries and the chosen day moves from
    // 31 to 28, index 27. The month index 1 is February, again counted from 0.
    widget->dateSpinner()->setMonth(2);
    QCOMPARE(day->property("count").toInt(), 28);
    QCOMPARE(day->property("currentIndex").toInt(), 27);
    QCOMPARE(month->property("currentIndex").toInt(), 1);
    QCOMPARE(widget->answerText(), QStringLiteral("28-02-2023"));
    screenshot(QStringLiteral("question-datetime-date"));
    // "Now" reads the clock again and does not merely restore the month. The column has to grow
    // back to 31 entries before index 30 can be chosen.
    QVERIFY(tap(QStringLiteral("now")));
    QCOMPARE(widget->answerText(), QStringLiteral("31-01-2023"));
    QTRY_COMPARE(day->property("currentIndex").toInt(), 30);
}

// The window sizes, also used by two other data functions. Their tests fetch the column under the
// name "size", so renaming it affects all three.
void TestTextPictureDateViews::pictureTiles_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1280x800") << QSize(1280, 800);
    QTest::newRow("800x1280") << QSize(800, 1280);
    QTest::newRow("1024x600") << QSize(1024, 600);
}

void TestTextPictureDateViews::pictureTiles()
{
    QFETCH(QSize, size);
    // Picture files are named after ids: 12 is the question, 121 and 122 are answers. One is a
    // JPG, so both endings have to be found. They are written before setUp and before the view
    // loads.
    drawPicture(m_storage->filePath(QStringLiteral("12.png")), QColor(0x2e, 0x8b, 0x57), "PNG");
    drawPicture(m_storage->filePath(QStringLiteral("121.jpg")), QColor(0x0f, 0x5e, 0x73), "JPG");
    drawPicture(m_storage->filePath(QStringLiteral("122.png")), QColor(0xc6, 0x28, 0x28), "PNG");
    // No picture for the third answer: its place stays empty, without a warning.
    auto *widget = new PictureQuestion;
    widget->setQID(12);
    widget->setQuestionLabel(QStringLiteral("Which picture shows how you feel today?"));
    const QStringList labels = {QStringLiteral("Happy"), QStringLiteral("So-so"),
                                QStringLiteral("Unhappy")};
    // Fills btn1ID, btn1Label and so on by name, with answer ids 121, 122 and 123. setProperty
    // does not stop at an unknown name but adds a dynamic property, so a misspelt one would show
    // up only in the checks below.
    for (int k = 0; k < labels.size(); ++k) {
        const QByteArray prefix = "btn" + QByteArray::number(k + 1);
        widget->setProperty(prefix + "ID", 121 + k);
        widget->setProperty(prefix + "Label", labels.at(k));
    }
    widget->setUp();
    QVERIFY(show(widget, QStringLiteral("PictureQuestion"), size));
    QVERIFY(item(QStringLiteral("image"))->isVisible());
    QVERIFY(item(QStringLiteral("three"))->isVisible());
    // Only three answers were filled, so the fourth tile must not appear.
    QVERIFY(!item(QStringLiteral("four"))->isVisible());
    QVERIFY(item(QStringLiteral("oneImage"))->property("source").toString().endsWith(u"121.jpg"));
    QVERIFY(item(QStringLiteral("threeImage"))->property("source").toString().isEmpty());
    // QML images are cached by their address. With the cache on, a picture replaced under the same
    // file name could go on showing its old content.
    QCOMPARE(item(QStringLiteral("oneImage"))->property("cache").toBool(), false);
    // Tiles are big enough to touch, and lie inside the window.
    for (const char *name : {"one", "two", "three"}) {
        QQuickItem *tile = item(QString::fromLatin1(name));
        const QRectF onScreen = tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()));
        QVERIFY2(onScreen.width() >= 48 && onScreen.height() >= 48, name);
        QVERIFY2(QRectF(QPointF(0, 0), QSizeF(size)).contains(onScreen), name);
    }
    screenshot(QStringLiteral("question-picture-fresh"));
    QVERIFY(tap(QStringLiteral("two")));
    QCOMPARE(widget->aID(), 122);
    QVERIFY(item(QStringLiteral("next"))->isVisible());
    // An unchosen tile dims its picture, not its caption: that stays readable on the tile.
    QQuickItem *unchosen = item(QStringLiteral("one"));
    QCOMPARE(item(QStringLiteral("oneImage"))->opacity(), 0.3);
    auto *caption = unchosen->findChild<QQuickItem *>(QStringLiteral("a"));
    QVERIFY(caption);
    // Opacity multiplies down the item tree, and each item reports only its own. The walk up to
    // the root therefore catches a dimmed parent that would fade the caption while its own opacity
    // still reads 1.
    for (QQuickItem *part = caption; part; part = part->parentItem())
        QCOMPARE(part->opacity(), 1.0);
    const QColor tileFill = unchosen->property("color").value<QColor>();
    QVERIFY(contrast(caption->property("color").value<QColor>(), tileFill) >= 4.5);
    screenshot(QStringLiteral("question-picture-chosen"));
}

void TestTextPictureDateViews::dateTimeSizes_data()
{
    // Fills the same "size" column and rows as the picture test.
    pictureTiles_data();
}

void TestTextPictureDateViews::dateTimeSizes()
{
    QFETCH(QSize, size);
    auto *widget = new DateTime;
    // Twenty past midnight on the first of a month: day, month and hour all need a leading zero in
    // the recorded text, 01-03-2015 00:20.
    widget->clock = [] { return QDateTime(QDate(2015, 3, 1), QTime(0, 20)); };
    widget->setSetting(QStringLiteral("dateAndTime"));
    widget->setQText(QStringLiteral("When did a nurse last see you?"));
    widget->setUp();
    QVERIFY(show(widget, QStringLiteral("DateTime"), size));
    const QRectF window(QPointF(0, 0), QSizeF(size));
    for (const char *name : {"dayColumn", "yearColumn", "minuteColumn", "now", "next"}) {
        QQuickItem *part = item(QString::fromLatin1(name));
        QVERIFY2(part && part->isVisible(), name);
        const QRectF onScreen = part->mapRectToScene(QRectF(0, 0, part->width(), part->height()));
        QVERIFY2(window.contains(onScreen), name);
    }
    QCOMPARE(widget->answerText(), QStringLiteral("01-03-2015 00:20"));
    // Every value in a column, its neighbours too, is readable text on the column, and the
    // column's frame shows the control.
    QQuickItem *column = item(QStringLiteral("dayColumn"));
    // The frame's colour lies one level deeper than the fill: border is an object of its own
    // inside the background, so it is read as a QObject first.
    auto *background = column->property("background").value<QQuickItem *>();
    QVERIFY(background);
    const QColor fill = background->property("color").value<QColor>();
    const QColor frame =
        background->property("border").value<QObject *>()->property("color").value<QColor>();
    QVERIFY2(contrast(frame, fill) >= 3.0, qPrintable(frame.name()));
    int values = 0;
    // The values are the column's drawn items, not its object children.
    QList<QQuickItem *> drawn = column->childItems();
    // Collects the whole tree level by level: children are appended while the loop runs, and
    // size() is read anew each time. It goes by index because appending may move the list's
    // storage and leave iterators dangling.
    for (qsizetype k = 0; k < drawn.size(); ++k)
        drawn += drawn.at(k)->childItems();
    for (QQuickItem *text : std::as_const(drawn)) {
        // The C++ class of QML's Text is private to Qt Quick, so it is recognised by its class
        // name instead of a cast.
        if (!text->inherits("QQuickText") || !text->isVisible())
            continue;
        ++values;
        // The contrast below is worked out from the colour alone. A faded neighbour would pass it
        // and still be hard to read, so fading is ruled out first.
        QCOMPARE(text->opacity(), 1.0);
        const QColor ink = text->property("color").value<QColor>();
        QVERIFY2(contrast(ink, fill) >= 4.5, qPrintable(text->property("text").toString()));
    }
    QVERIFY(values >= 3); // the chosen value and its neighbours
    screenshot(QStringLiteral("question-datetime-both"));
}

void TestTextPictureDateViews::surveyScreenTypesAndComesBack()
{
    ProjectFixture project;
    project.question("ft", "What went well during your visit?",
                     ProjectFixture::choices({QStringLiteral("")}), false);
    project.question("mc", "Would you come again?", ProjectFixture::choices({"Yes", "No"}));
    project.save();
    const Settings settings = refusedSettings();
    m_manager.reset(NetworkAccess::createManager(settings));
    m_home = std::make_unique<SurveyHome>(m_manager.get(), settings);
    SurveyHome &home = *m_home;
    // The project data and the state are set before init(), and the screen is complete before a
    // window opens to show it.
    home.setSetupData(project.setupData());
    home.setCurrentState(QStringLiteral("state1"));
    home.init();
    QVERIFY(openWindow(QSize(1024, 768)));
    QMetaObject::invokeMethod(
        m_root, "showScreen",
        Q_ARG(QVariant, QUrl(QStringLiteral("qrc:/Pollen/views/SurveyHomeView.qml"))),
        Q_ARG(QVariant, QVariant::fromValue(&home)));
    QVERIFY(tap(QStringLiteral("start")));

    // The question's page opens with the keyboard up and the box above it.
    auto *freeText = qobject_cast<FreeText *>(home.currentWidget());
    // Start leads straight to the first question, the free text. The cast fails if another kind of
    // widget is showing.
    QVERIFY(freeText);
    QTRY_VERIFY(keyboardOpen());
    QTRY_VERIFY(freeText->isTyping());
    QTRY_VERIFY(boxAboveKeyboard());
    typeText(QStringLiteral("Quick, kind"));
    screenshot(QStringLiteral("surveyhome-freetext-typing"));
    QVERIFY(tap(QStringLiteral("done")));
    QTRY_VERIFY(!keyboardOpen());
    QVERIFY(tap(QStringLiteral("next")));
    // The comma is dropped when the answer is recorded, and the revisit below shows this recorded
    // text, not the typed one. Answer 0 is the first question's, with the fixture's ids 100 and
    // 1001.
    QCOMPARE(home.answers().value(0),
             AnswerSlot(AnswerData(100, 1001, QStringLiteral("Quick kind"), QStringLiteral(""))));

    // Back: the answer is shown again to read, without the keyboard.
    QTRY_VERIFY(qobject_cast<MultiChoiceOne *>(home.currentWidget()));
    QVERIFY(tap(QStringLiteral("back")));
    // The assignment inside the macro is meant: it is repeated until the page has changed, and it
    // renews the pointer, as the widget shown after going back need not be the earlier one.
    QTRY_VERIFY((freeText = qobject_cast<FreeText *>(home.currentWidget())));
    QCOMPARE(freeText->textBox()->text(), QStringLiteral("Quick kind")); // as recorded
    // A revisit differs from a fresh showing here: the focus is not taken, so the answer can be
    // read first.
    QVERIFY(!keyboardOpen());
    QVERIFY(!freeText->isTyping());
    QTRY_VERIFY(item(QStringLiteral("textBox")));
    screenshot(QStringLiteral("surveyhome-freetext-revisit"));
}

void TestTextPictureDateViews::typedBoxAboveTheKeyboardAtEverySize_data()
{
    // Runs the same four window sizes as the picture test.
    pictureTiles_data();
}

void TestTextPictureDateViews::typedBoxAboveTheKeyboardAtEverySize()
{
    QFETCH(QSize, size);
    auto *widget = new FreeTextConfirm;
    // A long question takes room from the box, which makes the low window of 1024 x 600 the tight
    // case.
    widget->setQText(QStringLiteral("Is there anything we could do better? Please tell us in as "
                                    "much detail as you like."));
    widget->setRequired(false);
    widget->setUp();
    QVERIFY(show(widget, QStringLiteral("FreeTextConfirm"), size));
    QTRY_VERIFY(widget->isTyping());
    typeText(QStringLiteral("Signs to the lifts"));
    // Waits for the typing layout before anything is measured; the positions read below are taken
    // once and not tried again.
    QTRY_VERIFY(boxAboveKeyboard());
    QQuickItem *panel = item(QStringLiteral("inputPanel"));
    QQuickItem *yes = item(QStringLiteral("positive"));
    const QRectF onScreen = yes->mapRectToScene(QRectF(0, 0, yes->width(), yes->height()));
    QVERIFY(onScreen.height() >= 48);
    QVERIFY(onScreen.bottom() <= panel->y() + 0.5);
    // Nothing the respondent may tap lies under another.
    QQuickItem *no = item(QStringLiteral("negative"));
    QQuickItem *next = item(QStringLiteral("next"));
    const QRectF noRect = no->mapRectToScene(QRectF(0, 0, no->width(), no->height()));
    const QRectF nextRect = next->mapRectToScene(QRectF(0, 0, next->width(), next->height()));
    // Compared in scene coordinates, because the two buttons may sit in different branches of the
    // item tree.
    QVERIFY(!noRect.intersects(nextRect));
    QQuickItem *box = item(QStringLiteral("textBox"));
    QVERIFY(box->height() >= 56); // a line of text fits
    // A box without a prompt is known to assistive technology by the question it answers.
    QCOMPARE(box->property("accessibleName").toString(), widget->qText());
    screenshot(QStringLiteral("question-freetextconfirm-typing"));
}

void TestTextPictureDateViews::everyTypingQuestionFitsAboveTheKeyboard_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("keyword");
    // The app's own keys offered above the keyboard: for an e-mail address only.
    QTest::addColumn<bool>("typingKeys");
    // Every type of the dispatch table whose widget is typed into, by its first keyword, and
    // the free text's e-mail and number kinds.
    QStringList keywords;
    // Each widget is created only to ask whether it has a typing box and is deleted at the end of
    // its round. A row without a widget class gives a null pointer and is skipped.
    for (const SurveyHomeDispatch::Row &row : SurveyHomeDispatch::table()) {
        std::unique_ptr<QuestionWidget> widget(
            row.widgetClass.isEmpty() ? nullptr
                                      : QuestionWidgets::create(row.widgetClass, nullptr));
        if (widget && widget->typingBox())
            keywords.append(row.keywords.first());
    }
    // These two are added by hand, because the loop takes only the first keyword of a row.
    keywords << QStringLiteral("registerEmail") << QStringLiteral("n");
    // Makes one row per keyword and window size, named like "n 1024x600".
    for (const QSize size :
         {QSize(1024, 768), QSize(1280, 800), QSize(800, 1280), QSize(1024, 600)})
        for (const QString &keyword : keywords)
            QTest::newRow(qPrintable(
                QStringLiteral("%1 %2x%3").arg(keyword).arg(size.width()).arg(size.height())))
                << size << keyword << (keyword == QLatin1String("registerEmail"));
}

// Builds each question through its dispatch row, then types into it and checks the whole page
// against the keyboard. The last part runs only for the keyword that brings its own typing keys.
void TestTextPictureDateViews::everyTypingQuestionFitsAboveTheKeyboard()
{
    QFETCH(QSize, size);
    QFETCH(QString, keyword);
    QFETCH(bool, typingKeys);
    const SurveyHomeDispatch::Row &row = SurveyHomeDispatch::rowFor(keyword);
    QuestionWidget *widget = QuestionWidgets::create(row.widgetClass, nullptr);
    // One question with id 100 and one option, 1001, that belongs to it. The long question text
    // leaves little room for the box.
    SurveyHomeDispatch::QuestionContext context;
    context.question = Question(100, 7, keyword,
                                QStringLiteral("Is there anything we could have done better "
                                               "during your visit today? Please tell us in as "
                                               "much detail as you like."),
                                1, QString(), false);
    context.options = {Answer(1001, 100, QStringLiteral("Comment"), QString(), 0, QString())};
    // The order is fill, then the optional placed step, then setUp, so that setUp finds the widget
    // complete.
    row.fill(widget, context);
    if (row.placed)
        row.placed(widget);
    widget->setUp();
    QVERIFY(show(widget, row.widgetClass, size));
    // A fresh showing takes the focus and opens the keyboard.
    QTRY_VERIFY(keyboardOpen());
    typeText(QStringLiteral("Signs to the lifts"));
    QTest::qWait(50); // let the keyboard finish sliding
    QQuickItem *panel = item(QStringLiteral("inputPanel"));
    const QRectF keyboard = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
    // Nothing the page shows lies under the keyboard, and the button that takes the typed
    // answer, where one shows while typing (Done, or Next), is in sight with the box.
    QStringList acting;
    // Done is asked first and the list takes only one of the two, so Next counts only where no
    // Done shows. The list may stay empty.
    for (const char *name : {"done", "next"})
        if (QQuickItem *button = item(QString::fromLatin1(name));
            button && button->isVisible() && acting.isEmpty())
            acting.append(QString::fromLatin1(name));
    QQuickItem *keys = item(QStringLiteral("typingKeys"));
    // A view may have no such item at all; that counts as not showing the keys.
    QCOMPARE(keys && keys->isVisible(), typingKeys);
    if (typingKeys)
        acting.append(QStringLiteral("typingKeys"));
    const QStringList problems = LayoutCheck::problems(*m_window, {keyboard, acting, {panel}});
    // The picture is taken before the verdict, so a failing layout can be looked at too.
    QVERIFY(m_view->screenshot(QStringLiteral("typing-") + keyword));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    // The box and the button that takes the answer stay inside the question's card: the room of
    // the hidden foot row goes to them.
    QQuickItem *card = item(QStringLiteral("container"));
    const QRectF cardOnScreen = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    QStringList inCard = {QStringLiteral("textBox")};
    // The typing keys are first in the list only when neither button shows, and they are not among
    // the parts held to the card.
    if (!acting.isEmpty() && acting.first() != QLatin1String("typingKeys"))
        inCard.append(acting.first());
    for (const QString &name : inCard) {
        QQuickItem *part = item(name);
        const QRectF onScreen = part->mapRectToScene(QRectF(0, 0, part->width(), part->height()));
        // contains() has no tolerance here: a part that sticks out by a fraction of a pixel fails,
        // and the message gives both bottom edges.
        QVERIFY2(cardOnScreen.contains(onScreen),
                 qPrintable(QStringLiteral("%1 ends at %2, the card at %3")
                                .arg(name)
                                .arg(onScreen.bottom())
                                .arg(cardOnScreen.bottom())));
    }
    if (!typingKeys)
        return;
    // The box and Done stand above the keys.
    const qreal keysTop = keys->mapToScene(QPointF(0, 0)).y();
    for (const char *name : {"textBox", "done"}) {
        QQuickItem *above = item(QString::fromLatin1(name));
        QVERIFY2(above->mapToScene(QPointF(0, above->height())).y() <= keysTop + 0.5, name);
    }

    // "@" goes in where the cursor is, and the typing goes on: keyboard and focus stay.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(m_window, Qt::Key_Left);
    // The cursor and the focus belong to the editor inside the box, so it is fetched through the
    // box's property.
    auto *editor = item(QStringLiteral("textBox"))->property("editor").value<QQuickItem *>();
    QVERIFY(editor && editor->hasActiveFocus());
    const QString before = widget->typingBox()->text();
    const int cursor = editor->property("cursorPosition").toInt();
    // Guards the comparison that follows: with the cursor at either end, an insertion at the
    // cursor would look like one put before or after the whole text.
    QVERIFY(cursor > 0 && cursor < before.size());
    QVERIFY(tap(QStringLiteral("typingKeysKey0")));
    QCOMPARE(widget->typingBox()->text(), before.left(cursor) + '@' + before.mid(cursor));
    // The cursor ends up behind the new "@", so the next typed letter follows it.
    QCOMPARE(editor->property("cursorPosition").toInt(), cursor + 1);
    // A key that took the focus on being tapped would end the typing, and the keyboard would
    // close.
    QVERIFY(editor->hasActiveFocus());
    QVERIFY(keyboardOpen());
    QVERIFY(keys->isVisible());
}

// Written out because QTEST_MAIN would create the application itself, leaving no place before it
// for the environment variable.
int main(int argc, char *argv[])
{
    // As the app does: the on-screen keyboard is chosen before the application object exists.
    qputenv("QT_IM_MODULE", QByteArrayLiteral("qtvirtualkeyboard"));
    QGuiApplication app(argc, argv);
    // Declared after the application, so it is destroyed before it; windows and items must not
    // outlive the application object.
    TestTextPictureDateViews test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_textpicturedateviews.moc"

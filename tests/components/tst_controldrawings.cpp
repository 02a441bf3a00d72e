// The control drawings and button styles: each draws its control, carries its name and
// forwards taps; every style loads by name; a gallery screenshot is saved for review.
#include "components/AltButtonBar.h"
#include "components/controls/ButtonControl.h"
#include "components/controls/GroupControl.h"
#include "components/controls/LabelControl.h"
#include "components/controls/ListControl.h"
#include "components/controls/ProgressBarControl.h"
#include "components/controls/TextBoxControl.h"
#include "components/ResizableLabel.h"
#include "QmlWarnings.h"
#include "skins/Fonts.h"
#include "skins/Skins.h"
#include "ViewHarness.h"

#include <memory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// A statically linked QML plugin is registered only if something refers to it. This macro makes
// that reference, so the engine can find the module's types.
Q_IMPORT_QML_PLUGIN(PollenPlugin)

class TestControlDrawings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fontsAreEmbedded();
    void everySkinLoads_data();
    void everySkinLoads();
    void buttonForwardsTapsAndFollowsControl();
    void answerButtonShowsRatingIcon_data();
    void answerButtonShowsRatingIcon();
    void unknownSkinFallsBack();
    void textBoxHintsAndEcho_data();
    void textBoxHintsAndEcho();
    void textBoxForwardsTyping();
    void listSelects();
    void noticeRowHasNoCheckBox();
    void progressBarFills();
    void groupCollapses();
    void labelShowsTextAndTaps();
    void altButtonBar();
    void resizableLabelShrinksLongText();
    void gallery();

private:
    QQuickItem *load(const QString &file, const QVariantMap &properties, qreal width = 300,
                     qreal height = 64);

    // Controls outlive the drawings bound to them: they go after the window.
    template <typename T, typename... Args> T *make(Args &&...args)
    {
        // The list takes ownership before the pointer is handed out. Tests only borrow it: it
        // stays valid until cleanup() clears the list and must not be deleted by hand.
        auto *control = new T(std::forward<Args>(args)...);
        m_controls.emplace_back(control);
        return control;
    }

    // Held as QObject so that one list can own controls of every type. The three members are
    // declared in this order on purpose of lifetime: members are destroyed last to first, so the
    // window goes first, then the engine, then the controls, just as in cleanup().
    std::vector<std::unique_ptr<QObject>> m_controls;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

void TestControlDrawings::initTestCase() {}

// Runs before each test function and each data row, so no case sees the items, focus or engine
// state of another.
void TestControlDrawings::init()
{
    failOnQmlWarnings();
    m_engine = std::make_unique<QQmlEngine>();
    // The module's qmldir and QML files are compiled in at qrc:/Pollen/.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(1024, 768);
    m_window->setColor(QColor("#f4f7f9"));
    m_window->show();
    // Clicks and grabs need a window that is really on show. If it is not exposed in time, the
    // check fails here and the test function itself is not run.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Takes things down in order of dependence. The window deletes the drawings, because load() makes
// its content item their owner; then the engine that created them can go, and last the controls
// that their bindings read.
void TestControlDrawings::cleanup()
{
    m_window.reset();
    m_engine.reset();
    m_controls.clear();
}

// Creates a drawing from a compiled-in QML file and places it in the test window at the given
// size. The properties are handed over during creation, so bindings that read the control find it
// on their first evaluation. A file that cannot be created gives null and logs the QML error, so a
// test has to check the result before using it.
QQuickItem *TestControlDrawings::load(const QString &file, const QVariantMap &properties,
                                      qreal width, qreal height)
{
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/Pollen/") + file));
    QObject *object = component.createWithInitialProperties(properties);
    if (!object) {
        qWarning() << component.errorString();
        return nullptr;
    }
    auto *item = qobject_cast<QQuickItem *>(object);
    // The two parents do different jobs: the visual parent makes the item appear in the window,
    // and the QObject parent owns it and deletes it with the window.
    item->setParentItem(m_window->contentItem());
    item->setParent(m_window->contentItem());
    // This is an explicit size, which wins over the drawing's implicit height until resetHeight()
    // is called, as groupCollapses() does.
    item->setSize(QSizeF(width, height));
    return item;
}

// Gives the middle of an item in scene coordinates, which serve as window positions for the
// simulated clicks. An unscaled item 200 wide and 20 high at the origin gives (100, 10).
static QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Both faces are expected under the same family name, so the name alone does not tell bold from
// regular.
void TestControlDrawings::fontsAreEmbedded()
{
    Fonts::load();
    QCOMPARE(Fonts::instance()->robotoRegular(), QStringLiteral("Roboto"));
    QCOMPARE(Fonts::instance()->robotoBold(), QStringLiteral("Roboto"));
}

// The rows come from the program's own list of styles, so a style added there is tested here
// without a further change.
void TestControlDrawings::everySkinLoads_data()
{
    QTest::addColumn<QString>("skin");
    for (const QString &skin : Skins::buttonSkins())
        QTest::newRow(qPrintable(skin)) << skin;
}

void TestControlDrawings::everySkinLoads()
{
    QFETCH(QString, skin);
    auto &button = *make<ButtonControl>(QStringLiteral("b"), skin);
    button.setText(QStringLiteral("Caption"));
    QQuickItem *item = load(QStringLiteral("components/controls/ButtonDrawing.qml"),
                            {{QStringLiteral("control"), QVariant::fromValue(&button)}});
    QVERIFY(item);
    auto *skinItem = item->property("skinItem").value<QQuickItem *>();
    QVERIFY(skinItem);
    // The QML engine may add a suffix to the class name, so both the bare name and the name
    // followed by an underscore pass. The underscore matters: without it a MultiLineButtonSelected
    // item would also be accepted where MultiLineButton was asked for.
    QVERIFY(skinItem->metaObject()->className() == skin ||
            QString::fromLatin1(skinItem->metaObject()->className()).startsWith(skin + "_"));
    QVERIFY(item->height() >= 48);
}

// Follows one button in both directions: a click on the drawing must reach the control, and a
// change to the control must show in the drawing. The state is compared straight after each call,
// with no waiting, so the drawing has to follow at once.
void TestControlDrawings::buttonForwardsTapsAndFollowsControl()
{
    auto &button = *make<ButtonControl>(QStringLiteral("next"), QStringLiteral("NextButton"));
    button.setText(QStringLiteral("Next"));
    QSignalSpy clicked(&button, &ButtonControl::clicked);
    QQuickItem *item = load(QStringLiteral("components/controls/ButtonDrawing.qml"),
                            {{QStringLiteral("control"), QVariant::fromValue(&button)}}, 200, 20);
    QVERIFY(item);
    QCOMPARE(item->objectName(), QStringLiteral("next"));
    QCOMPARE(ViewHarness::find(m_window->contentItem(), "next"), item);
    // The item was loaded only 20 high, so this looks at the height the drawing asks for and not
    // the one it was given.
    QVERIFY(item->implicitHeight() >= 48);

    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(item));
    QCOMPARE(clicked.count(), 1);

    auto *caption = ViewHarness::find(item, "labelDisplay");
    QVERIFY(caption);
    QCOMPARE(caption->property("text").toString(), QStringLiteral("Next"));

    button.setEnabled(false);
    QVERIFY(!item->isEnabled());
    // A disabled item takes no mouse clicks, so the count stays at the 1 left by the first click.
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(item));
    QCOMPARE(clicked.count(), 1);
    button.setEnabled(true);
    button.hide();
    QVERIFY(!item->isVisible());
    button.show();
    button.setOpacity(0.25);
    QCOMPARE(item->opacity(), 0.25);

    // A new style is drawn afresh.
    QQuickItem *before = item->property("skinItem").value<QQuickItem *>();
    button.setSkin(QStringLiteral("BackButton"));
    QQuickItem *after = item->property("skinItem").value<QQuickItem *>();
    QVERIFY(after);
    // Only the addresses are compared. The earlier item may have been deleted by the change of
    // style, so it must not be used through this pointer.
    QVERIFY(after != before);
    QVERIFY(QString::fromLatin1(after->metaObject()->className()).startsWith("BackButton"));
}

// The icon code has two parts parted by a comma. With "picture" first, the icon's name is "fxg"
// and the second part, so "picture,100" gives fxg100 and "picture,null" gives fxgnull. With "null"
// first no icon is shown, even if a number follows, as in "null,100". An empty icon column stands
// for that case.
void TestControlDrawings::answerButtonShowsRatingIcon_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("icon");

    QTest::newRow("plain") << "MultiLineButton"
                           << "null,null" << QString();
    QTest::newRow("picture 100") << "MultiLineButton"
                                 << "picture,100"
                                 << "fxg100";
    QTest::newRow("selected keeps icon") << "MultiLineButtonSelected"
                                         << "picture,100"
                                         << "fxg100";
    QTest::newRow("picture absent") << "MultiLineButtonSelected"
                                    << "picture,null"
                                    << "fxgnull";
    QTest::newRow("no status") << "MultiLineButtonSelected"
                               << "null,100" << QString();
}

void TestControlDrawings::answerButtonShowsRatingIcon()
{
    QFETCH(QString, skin);
    QFETCH(QString, code);
    QFETCH(QString, icon);
    auto &button = *make<ButtonControl>(QStringLiteral("bOne"), skin);
    button.setText(QStringLiteral("Very good"));
    button.setIconCode(code);
    QQuickItem *item = load(QStringLiteral("components/controls/ButtonDrawing.qml"),
                            {{QStringLiteral("control"), QVariant::fromValue(&button)}}, 500, 64);
    QVERIFY(item);
    auto *ratingIcon = ViewHarness::find(item, "ratingIcon");
    QVERIFY(ratingIcon);
    // The icon item has to exist in both cases; without an icon it is hidden, not left out.
    QCOMPARE(ratingIcon->isVisible(), !icon.isEmpty());
    if (!icon.isEmpty()) {
        // The slash in front pins the whole file name, so a longer name with the same ending does
        // not pass.
        QVERIFY(ratingIcon->property("source").toUrl().toString().endsWith("/" + icon + ".svg"));
        // The icon's width follows the button's height: loaded 64 high, less 20, it is 44 wide.
        QCOMPARE(ratingIcon->width(), 64.0 - 20);
        QCOMPARE(ratingIcon->property("status").toInt(), 1); // Image.Ready
        // In the selected style the caption has to make room for the icon, so with a 44 wide icon
        // it starts at 44 or further right.
        if (skin == QLatin1String("MultiLineButtonSelected")) {
            auto *caption = ViewHarness::find(item, "labelDisplay");
            QVERIFY(caption->x() >= ratingIcon->width());
        }
    }
}

void TestControlDrawings::unknownSkinFallsBack()
{
    // Must come before the call that warns. It swallows the expected warning and also makes the
    // test fail if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown button skin"));
    QCOMPARE(Skins::instance()->skinUrl(QStringLiteral("NoSuchButton")),
             QUrl(QStringLiteral("qrc:/Pollen/skins/DefaultButton.qml")));
}

// The hints are bit flags, and each row lists the ones that must be set; further flags do no harm.
// Qt::ImhNone is 0, so the ordinary row asks for no flag and in effect checks the echo mode and
// the prompt. Echo mode 0 is TextInput.Normal.
void TestControlDrawings::textBoxHintsAndEcho_data()
{
    QTest::addColumn<int>("keyboard");
    QTest::addColumn<bool>("password");
    QTest::addColumn<int>("hintsSet");
    QTest::addColumn<int>("echo");

    QTest::newRow("ordinary") << int(TextBoxControl::Ordinary) << false << int(Qt::ImhNone) << 0;
    QTest::newRow("numeric") << int(TextBoxControl::Numeric) << false << int(Qt::ImhDigitsOnly)
                             << 0;
    QTest::newRow("email") << int(TextBoxControl::Email) << false << int(Qt::ImhEmailCharactersOnly)
                           << 0;
    QTest::newRow("password") << int(TextBoxControl::Ordinary) << true
                              << int(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                     Qt::ImhNoPredictiveText)
                              << 2; // TextInput.Password
    QTest::newRow("numbers preferred") << int(TextBoxControl::NumbersPreferred) << false
                                       << int(Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText) << 0;
}

void TestControlDrawings::textBoxHintsAndEcho()
{
    QFETCH(int, keyboard);
    QFETCH(bool, password);
    QFETCH(int, hintsSet);
    QFETCH(int, echo);
    auto &box = *make<TextBoxControl>(QStringLiteral("textBox"));
    box.setPrompt(QStringLiteral("Type here"));
    QQuickItem *item = load(QStringLiteral("components/controls/TextBoxDrawing.qml"),
                            {{QStringLiteral("control"), QVariant::fromValue(&box)}}, 400, 56);
    QVERIFY(item);
    // Set after the box is drawn, so the drawing has to follow the change.
    box.setKeyboard(TextBoxControl::KeyboardKind(keyboard));
    box.setPassword(password);
    auto *field = ViewHarness::find(item, "textBoxField");
    QVERIFY(field);
    const int hints = field->property("inputMethodHints").toInt();
    // Masking with the wanted flags drops the others. For the password row all three flags have to
    // survive the mask, as one missing flag makes the two sides differ.
    QCOMPARE(hints & hintsSet, hintsSet);
    QCOMPARE(field->property("echoMode").toInt(), echo);
    QCOMPARE(field->property("placeholderText").toString(), QStringLiteral("Type here"));
}

void TestControlDrawings::textBoxForwardsTyping()
{
    auto &box = *make<TextBoxControl>(QStringLiteral("textBox"));
    box.setMaxChars(5);
    QSignalSpy changed(&box, &TextBoxControl::changed);
    QSignalSpy accepted(&box, &TextBoxControl::accepted);
    QQuickItem *item = load(QStringLiteral("components/controls/TextBoxDrawing.qml"),
                            {{QStringLiteral("control"), QVariant::fromValue(&box)}}, 400, 56);
    QVERIFY(item);
    auto *field = ViewHarness::find(item, "textBoxField");
    // The window passes key events to the item with active focus, so without this line the typed
    // letters would not reach the field.
    field->forceActiveFocus();
    // Seven letters are typed against a limit of five, so f and g are dropped and the control ends
    // up with "abcde".
    for (char key : QByteArray("abcdefg"))
        QTest::keyClick(m_window.get(), key);
    QCOMPARE(box.text(), QStringLiteral("abcde"));
    // Each of the five accepted letters must be reported. The exact count is left open, and the
    // later check therefore compares with the count reached here.
    QVERIFY(changed.count() >= 5);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QCOMPARE(accepted.count(), 1);

    // The program's own text reaches the field without counting as typing.
    const int typed = changed.count();
    box.setText(QStringLiteral("xy"));
    QCOMPARE(field->property("text").toString(), QStringLiteral("xy"));
    QCOMPARE(changed.count(), typed);

    // Switching to several lines swaps one editor for another: the area appears, the field hides,
    // and the area must already hold the control's current text.
    box.setMultiline(true);
    auto *area = ViewHarness::find(item, "textBoxArea");
    QVERIFY(area);
    QVERIFY(area->isVisible());
    QVERIFY(!field->isVisible());
    QCOMPARE(area->property("text").toString(), QStringLiteral("xy"));
}

void TestControlDrawings::listSelects()
{
    auto &list = *make<ListControl>(QStringLiteral("pointList"));
    list.setLabels({QStringLiteral("Ward A"), QStringLiteral("Ward B"), QStringLiteral("Clinic")});
    QSignalSpy changed(&list, &ListControl::selectionChanged);
    QQuickItem *item = load(QStringLiteral("components/controls/ListDrawing.qml"),
                            {{QStringLiteral("control"), QVariant::fromValue(&list)}}, 400, 300);
    QVERIFY(item);
    // The view may create its rows only after a turn of the event loop, so the test waits until
    // the row exists. Rows are named after the control, then "Row" and the index counted from 0.
    QTRY_VERIFY(ViewHarness::find(item, "pointListRow1"));
    QQuickItem *row = ViewHarness::find(item, "pointListRow1");
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(row));
    QCOMPARE(list.selectedIndex(), 1);
    QCOMPARE(changed.count(), 1);
    QVERIFY(row->property("selected").toBool());

    // The switch keeps row 1 chosen, so the tap on row 2 adds to the selection and gives 1 and 2.
    list.setMultipleSelection(true);
    QQuickItem *row2 = ViewHarness::find(item, "pointListRow2");
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(row2));
    QCOMPARE(list.selectedIndices(), (QList<int>{1, 2}));
}

void TestControlDrawings::noticeRowHasNoCheckBox()
{
    // While several rows may be chosen each shows its box, but a placeholder is no choice.
    auto &list = *make<ListControl>(QStringLiteral("pointList"));
    list.setMultipleSelection(true);
    // The second argument lists the rows that are notices. Here it is index 0, so "Loading..."
    // gets no visible box while "Ward A" at index 1 keeps its own.
    list.setLabels({QStringLiteral("Loading..."), QStringLiteral("Ward A")}, {0});
    QQuickItem *item = load(QStringLiteral("components/controls/ListDrawing.qml"),
                            {{QStringLiteral("control"), QVariant::fromValue(&list)},
                             {QStringLiteral("checkMarks"), true}},
                            400, 300);
    QVERIFY(item);
    QTRY_VERIFY(ViewHarness::find(item, "pointListCheck1"));
    QVERIFY(ViewHarness::find(item, "pointListCheck1")->isVisible());
    QVERIFY(!ViewHarness::find(item, "pointListCheck0")->isVisible());
    // New rows without notices: every row is a choice again.
    list.setLabels({QStringLiteral("Ward B"), QStringLiteral("Ward A")});
    // The box is looked up again on each try, so the check does not rest on an item from before
    // the labels changed.
    QTRY_VERIFY(ViewHarness::find(item, "pointListCheck0")->isVisible());
}

void TestControlDrawings::progressBarFills()
{
    auto &bar = *make<ProgressBarControl>(QStringLiteral("progress"));
    bar.setProgress(1, 4);
    QQuickItem *item = load(QStringLiteral("components/controls/ProgressBarDrawing.qml"),
                            {{QStringLiteral("control"), QVariant::fromValue(&bar)}}, 400, 20);
    QVERIFY(item);
    auto *fill = ViewHarness::find(item, "progressFill");
    QVERIFY(fill);
    // A quarter of the way, 1 of 4, on a bar 400 wide fills 100.
    QCOMPARE(fill->width(), 100.0);
    bar.setValue(0);
    QCOMPARE(fill->width(), 0.0);
    bar.setMaximum(0); // no division by zero
    QCOMPARE(fill->width(), 0.0);
}

void TestControlDrawings::groupCollapses()
{
    auto &group = *make<GroupControl>(QStringLiteral("chooseType"));
    QQuickItem *item = load(QStringLiteral("components/controls/GroupDrawing.qml"),
                            {{QStringLiteral("control"), QVariant::fromValue(&group)},
                             {QStringLiteral("openHeight"), 120}},
                            300, 120);
    QVERIFY(item);
    // load() fixed the height at 120, which would hide any change. After the reset the height
    // follows the drawing's implicit one: openHeight when expanded and 0 when collapsed. Both are
    // compared straight after the call, so an animated change would fail here.
    item->resetHeight();
    QCOMPARE(item->height(), 120.0);
    group.collapse();
    QCOMPARE(item->height(), 0.0);
    group.expand();
    QCOMPARE(item->height(), 120.0);
}

void TestControlDrawings::labelShowsTextAndTaps()
{
    auto &label = *make<LabelControl>(QStringLiteral("surveyTitle"));
    label.setText(QStringLiteral("Tell us how we did"));
    QSignalSpy clicked(&label, &LabelControl::clicked);
    QQuickItem *item = load(QStringLiteral("components/controls/LabelDrawing.qml"),
                            {{QStringLiteral("control"), QVariant::fromValue(&label)}}, 400, 60);
    QVERIFY(item);
    QCOMPARE(item->objectName(), QStringLiteral("surveyTitle"));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(item));
    QCOMPARE(clicked.count(), 1);
    // A source makes the label show an image. Status 1 is Image.Ready and is checked without
    // waiting, so the icon has to load synchronously.
    label.setSource(Skins::instance()->iconUrl(QStringLiteral("greentick")).toString());
    auto *image = ViewHarness::find(item, "surveyTitleImage");
    QVERIFY(image->isVisible());
    QCOMPARE(image->property("status").toInt(), 1);
}

void TestControlDrawings::altButtonBar()
{
    auto &bar = *make<AltButtonBar>(QStringLiteral("deviceTypeSelector"));
    bar.setEntries({QStringLiteral("Tablet"), QStringLiteral("Kiosk")});
    bar.setSelectedIndex(0);
    QSignalSpy changed(&bar, &AltButtonBar::changed);
    QQuickItem *item = load(QStringLiteral("components/AltButtonBarView.qml"),
                            {{QStringLiteral("bar"), QVariant::fromValue(&bar)}}, 320, 48);
    QVERIFY(item);
    // Segments are named after the bar, then "Button" and the index, so this is the one for
    // "Kiosk".
    QQuickItem *kiosk = ViewHarness::find(item, "deviceTypeSelectorButton1");
    QVERIFY(kiosk);
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(kiosk));
    QCOMPARE(bar.selectedIndex(), 1);
    QCOMPARE(bar.selectedItem(), QStringLiteral("Kiosk"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(kiosk->property("selected").toBool());
    // Tapping the chosen segment again changes nothing.
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(kiosk));
    QCOMPARE(changed.count(), 1);

    bar.setEnabled(false);
    auto *dataGroup = ViewHarness::find(item, "dataGroup");
    QVERIFY(dataGroup);
    // A disabled bar is dimmed on the item around the segments, so they all fade together to half
    // strength.
    QCOMPARE(dataGroup->parentItem()->opacity(), 0.5);
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                      centreOf(ViewHarness::find(item, "deviceTypeSelectorButton0")));
    QCOMPARE(bar.selectedIndex(), 1);
}

// The label keeps its first settled height, here 100, as the measure for later texts. This test
// expects a text taller than 120 to be scaled by 120 divided by its height rounded down, so one
// 300 high would be drawn at 0.4.
void TestControlDrawings::resizableLabelShrinksLongText()
{
    auto &label = *make<ResizableLabel>(QStringLiteral("q"));
    label.setText(QStringLiteral("Short question?"));
    QQuickItem *item = load(QStringLiteral("components/ResizableLabelView.qml"),
                            {{QStringLiteral("control"), QVariant::fromValue(&label)},
                             {QStringLiteral("pixelSize"), 30}},
                            400, 100);
    QVERIFY(item);
    QCOMPARE(item->objectName(), QStringLiteral("q"));
    auto *inner = ViewHarness::find(item, "label");
    QVERIFY(inner);
    // The first height is taken once the layout has settled, not the implicit one.
    QTRY_COMPARE(label.initialHeight(), 100);
    QCOMPARE(label.labelScale(), 1.0);
    QString longText;
    // Twelve repeats are wrapped at a width of 400 to get well past the 120 limit, which the check
    // after the new text confirms.
    for (int line = 0; line < 12; ++line)
        longText += QStringLiteral("A much longer question that wraps over many lines. ");
    label.setText(longText);
    QVERIFY(inner->height() > 120);
    // The height is rounded down before the division, so the scaled text may come out slightly
    // above 120: 300.9 high gives 300.9 * 120 / 300, about 120.4. For heights over 120 the excess
    // stays below 1, hence the limit of 121 further down.
    QCOMPARE(label.labelScale(), 120.0 / std::floor(inner->height()));
    QCOMPARE(inner->scale(), label.labelScale());
    // The drawn text now fits the first height plus the allowed overrun.
    QVERIFY(inner->height() * inner->scale() <= 121);
    // A shorter text does not bring the scale back to 1: once shrunk, this label is expected to
    // stay smaller.
    label.setText(QStringLiteral("Short again"));
    QVERIFY(inner->scale() < 1.0);
}

// Nothing compares the picture with a stored one. The test fails only if a button cannot be loaded
// or the image cannot be grabbed or saved; how the styles look is left to the person viewing it.
void TestControlDrawings::gallery()
{
    // Every style in a grid, for a visual review.
    const QStringList skins = Skins::buttonSkins();
    for (int index = 0; index < skins.size(); ++index) {
        ButtonControl *button = make<ButtonControl>(QStringLiteral("b%1").arg(index), skins[index]);
        button->setText(skins[index]);
        // The multi-line styles can carry a rating icon, so those at odd indices get one and those
        // at even indices show the plain form.
        if (skins[index].startsWith(QLatin1String("MultiLine")))
            button->setIconCode(index % 2 ? QStringLiteral("picture,75")
                                          : QStringLiteral("null,null"));
        QQuickItem *item =
            load(QStringLiteral("components/controls/ButtonDrawing.qml"),
                 {{QStringLiteral("control"), QVariant::fromValue(button)}}, 300, 72);
        QVERIFY(item);
        // Three columns 330 apart and rows 96 apart, starting 24 from the corner: index 4 is
        // column 1 of row 1, at (354, 120). Buttons of 300 by 72 leave gaps of 30 and 24.
        item->setPosition(QPointF(24 + (index % 3) * 330, 24 + (index / 3) * 96));
    }
    auto &bar = *make<AltButtonBar>(QStringLiteral("bar"));
    bar.setEntries({QStringLiteral("Tablet"), QStringLiteral("Kiosk")});
    bar.setSelectedIndex(1);
    QQuickItem *barItem = load(QStringLiteral("components/AltButtonBarView.qml"),
                               {{QStringLiteral("bar"), QVariant::fromValue(&bar)}}, 300, 48);
    // The bar takes the place of row 5, at a height of 504. Rows 0 to 4 hold 15 styles; a
    // sixteenth would land on the same spot, so the bar must move down if the list grows that far.
    barItem->setPosition(QPointF(24, 24 + 5 * 96));
    const QImage image = m_window->grabWindow();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(ViewHarness::screenshotPath(m_window->size(), QStringLiteral("skins"))));
}

// Windows and items need a GUI application object, so the guiless main would not do here.
QTEST_MAIN(TestControlDrawings)
#include "tst_controldrawings.moc"

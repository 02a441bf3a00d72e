// The size check the view tests run over every screen: small scenes with one fault each (or
// one thing that looks like a fault and is not), and the messages the check gives for them.
#include "LayoutCheck.h"
#include "ViewHarness.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Long enough to wrap over several lines at the widths used below, which the truncation, overflow
// and overlap rows depend on.
const QByteArray longText = "The waiting area was comfortable, clean and quiet, and staff kept "
                            "us informed about how long the wait would be";

// Wraps the body in an Item as large as the 400x300 test window, so positions in a body are also
// window positions. The import is supplied here; a body holds just the child items.
QByteArray scene(const QByteArray &body)
{
    return "import QtQuick\nItem {\n    width: 400; height: 300\n" + body + "\n}\n";
}

} // namespace

// Both tests load a scene through ViewHarness and compare the messages of LayoutCheck::problems()
// in order. The number of messages must match too, so an unexpected one fails a row just as a
// missing one does. Rows with an empty list guard against false alarms: they hold layouts that
// resemble a fault but are meant to pass.
class TestLayoutCheck : public QObject
{
    Q_OBJECT

private slots:
    void findsWhatIsWrong_data();
    void findsWhatIsWrong();
    void focusedFieldAndKeyboard_data();
    void focusedFieldAndKeyboard();
};

void TestLayoutCheck::findsWhatIsWrong_data()
{
    QTest::addColumn<QByteArray>("body");
    // The message of each fault expected, in the order the items are drawn; "*" stands for
    // any text (the rest of the item's description).
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("a fitting screen") << scene(R"(Column { x: 10; y: 10; spacing: 12
                        Text { objectName: "title"; text: "Welcome" }
                        Text { width: 300; wrapMode: Text.WordWrap; text: ")" +
                                               longText + R"(" }
                        Rectangle { width: 200; height: 56; MouseArea { anchors.fill: parent } } })")
                                      << QStringList();
    // Starting at 360 leaves 40 px for the word. Its width depends on the font, hence the "*" in
    // place of the size.
    QTest::newRow("text past the window's edge")
        << scene(R"(Text { objectName: "late"; x: 360; text: "Wednesday" })")
        << QStringList{"Text 'late' \"Wednesday\" at 360,*: lies outside the 400x300 window"};
    // The area ends at 280 + 60 = 340, below the window's 300. Its size is fixed by the scene, so
    // the message is spelled out in full.
    QTest::newRow("a tap target below the window")
        << scene(R"(MouseArea { objectName: "start"; y: 280; width: 100; height: 60 })")
        << QStringList{"MouseArea 'start' at 0,280 100x60: lies outside the 400x300 window"};
    // Each of these would reach past the right edge if it were drawn and had any content or width.
    QTest::newRow("hidden, transparent, unloaded and empty items")
        << scene(R"(Text { x: 380; visible: false; text: "hidden" }
                    Item { opacity: 0; Text { x: 380; text: "transparent" } }
                    Loader { visible: false; sourceComponent: Text { x: 380; text: "loaded" } }
                    Loader { active: false; sourceComponent: Text { x: 380; text: "inactive" } }
                    Text { x: 380; text: "" }
                    MouseArea { x: 390; width: 0; height: 60 })")
        << QStringList();
    // Plain rectangles may bleed over the edges, since they hold neither text nor a place to tap.
    QTest::newRow("decoration reaching past the window")
        << scene(R"(Rectangle { x: -50; y: -50; width: 500; height: 400; color: "teal"
                        Rectangle { x: 420; width: 200; height: 200; radius: 100 } })")
        << QStringList();
    QTest::newRow("an elided text")
        << scene(R"(Text { objectName: "caption"; width: 80; elide: Text.ElideRight
                        text: "Neither good nor poor" })")
        << QStringList{"Text 'caption' \"Neither good nor poor\" at 0,0 80x*: is truncated"};
    // The text has no objectName, so the expected message starts with the bare type.
    QTest::newRow("a text cut at its line count")
        << scene(R"(Text { width: 150; wrapMode: Text.WordWrap; maximumLineCount: 2
                        text: ")" +
                 longText + R"(" })")
        << QStringList{"Text*: is truncated"};
    // Nothing elides or limits the lines here, so the text is drawn in full and spills out below
    // its 40 px.
    QTest::newRow("a wrapping text taller than its box")
        << scene(R"(Text { objectName: "detail"; width: 150; height: 40
                        wrapMode: Text.WordWrap; text: ")" +
                 longText + R"(" })")
        << QStringList{"Text 'detail'*: runs below its box (*px of text in 40 px)"};
    // Without wrapping or eliding, the word keeps its full width and passes the 40 px box.
    QTest::newRow("a text wider than its box")
        << scene(R"(Text { width: 40; text: "Outpatients" })")
        << QStringList{"Text \"Outpatients\"*: runs past its sides (*px of text in 40 px)"};
    // Fit may shrink the font from 40 px down to 4 until the word fits 60x30, so what counts is
    // the size drawn, not the size asked for.
    QTest::newRow("a text that shrinks to fit")
        << scene(R"(Text { width: 60; height: 30; fontSizeMode: Text.Fit; minimumPixelSize: 4
                        font.pixelSize: 40; text: "Outpatients" })")
        << QStringList();
    // The text starts at 40 and the card clips at 50, so just the top 10 px of the line show.
    QTest::newRow("a line cut by its card")
        << scene(R"(Rectangle { objectName: "card"; width: 300; height: 50; clip: true
                        Text { y: 40; text: "No connection" } })")
        << QStringList{
               "Text \"No connection\" in 'card'*: is cut by the clip of Rectangle 'card'*"};
    // Starting at 60, the text lies wholly past the clip at 50. Nothing of it is seen half cut, so
    // it is not reported.
    QTest::newRow("a text wholly under its card's clip")
        << scene(R"(Rectangle { objectName: "card"; width: 300; height: 50; clip: true
                        Text { y: 60; text: "Second line" } })")
        << QStringList();
    // Twenty rows of 56 px make 1120 px in a 200 px view. The fourth row spans 168 to 224 and is
    // cut at 200, which is normal for a list that scrolls. The sibling named listScrollIndicator
    // is what sets this scene apart from the next one.
    QTest::newRow("content scrolled out of a list with an indicator")
        << scene(R"(Item { width: 300; height: 200
                        Flickable { id: list; anchors.fill: parent; clip: true
                            contentHeight: rows.height
                            Column { id: rows
                                Repeater { model: 20
                                    Rectangle { width: 300; height: 56
                                        required property int index
                                        Text { text: "Row " + parent.index }
                                        MouseArea { anchors.fill: parent } } } } }
                        Rectangle { objectName: "listScrollIndicator"; x: 290; width: 8
                            height: 40 } })")
        << QStringList();
    QTest::newRow("a list that scrolls without a sign")
        << scene(R"(Flickable { objectName: "answers"; width: 300; height: 200; clip: true
                        contentHeight: 600
                        Rectangle { width: 300; height: 600 } })")
        << QStringList{"Flickable 'answers'*: scrolls but shows no scroll indicator"};
    // Thirty rows of 50 px scroll through 150 px with no indicator, yet pass: the enforced
    // highlight range makes this a picker that keeps a current row in its middle band, 50 to 100.
    QTest::newRow("a spinning column")
        << scene(R"(ListView { width: 100; height: 150; clip: true; model: 30
                        preferredHighlightBegin: 50; preferredHighlightEnd: 100
                        highlightRangeMode: ListView.StrictlyEnforceRange
                        delegate: Text { required property int index; height: 50
                                         text: index } })")
        << QStringList();
    // With interactive off, the lower 400 px can't be reached by dragging, which is reported
    // differently from a missing indicator.
    QTest::newRow("a list that hides rows and cannot scroll")
        << scene(R"(Flickable { width: 300; height: 200; clip: true; contentHeight: 600
                        interactive: false
                        Rectangle { width: 300; height: 600 } })")
        << QStringList{"Flickable*: hides part of its content and does not scroll"};
    // The second heading starts 4 px below the first, so their lines overlap. The pair gives one
    // message, with the text drawn first named first.
    QTest::newRow("two headings stacked")
        << scene(R"(Text { objectName: "areaHeading"; text: "Choose your area." }
                    Text { objectName: "projectHeading"; y: 4; text: "Choose your project:" })")
        << QStringList{"Text 'areaHeading'*: is drawn over Text 'projectHeading'*"};
    // The text has no fixed height, so it fits its own box; the fault is that its wrapped lines
    // pass y 60, where the tap target begins.
    QTest::newRow("a question running onto its first answer")
        << scene(R"(Text { objectName: "question"; width: 200; wrapMode: Text.WordWrap
                        font.pixelSize: 20; text: ")" +
                 longText + R"(" }
                    MouseArea { objectName: "bOne"; y: 60; width: 300; height: 56 })")
        << QStringList{"Text 'question'*: runs onto the tap target MouseArea 'bOne'*"};
    // Text over a tap target is fine when it belongs to it, either as a child of the mouse area or
    // as its sibling inside an item with the button role.
    QTest::newRow("captions on their buttons and on a tappable panel")
        << scene(R"(MouseArea { objectName: "panel"; anchors.fill: parent
                        Text { x: 20; y: 20; text: "Tap anywhere to start" } }
                    Item { objectName: "next"; x: 100; y: 200; width: 200; height: 56
                        Accessible.role: Accessible.Button; Accessible.onPressAction: {}
                        Text { anchors.centerIn: parent; text: "Next" }
                        MouseArea { anchors.fill: parent } })")
        << QStringList();
    // The notice has the highest z, so its card covers the centred "Ward" beneath it. Texts at the
    // same place are no fault when an opaque card separates them.
    QTest::newRow("a notice's card over the page")
        << scene(R"(Text { text: "Which ward were you on?" }
                    MouseArea { width: 300; height: 56; y: 30 }
                    Rectangle { anchors.fill: parent; color: "#66000000"; z: 5
                        Rectangle { anchors.centerIn: parent; width: 300; height: 120
                            Text { anchors.centerIn: parent; text: "Are you still there?" } } }
                    Text { z: 2; text: "Ward"; anchors.centerIn: parent })")
        << QStringList{};
    // One short side is enough: the height of 60 passes, the width of 40 does not.
    QTest::newRow("a small mouse area")
        << scene(R"(MouseArea { objectName: "close"; width: 40; height: 60 })")
        << QStringList{"MouseArea 'close' at 0,0 40x60: is a tap target smaller than 48 x 48 px"};
    // Size is judged as drawn, 30 x 2 = 60 px. Scaling from the top left keeps the area inside the
    // window; from the centre it would start at -15.
    QTest::newRow("a small button scaled up to size")
        << scene(R"(MouseArea { width: 30; height: 30; scale: 2; transformOrigin: Item.TopLeft })")
        << QStringList();
    QTest::newRow("a small disabled mouse area")
        << scene(R"(MouseArea { enabled: false; width: 40; height: 40 })") << QStringList();
    // A tap handler alone does not make a text a tap target, so its small height is not reported.
    QTest::newRow("a small label that takes taps but offers no press")
        << scene(R"(Text { text: "Ward"; TapHandler {} })") << QStringList();
    // There is no mouse area here: the button role with a press action is what makes the item a
    // tap target.
    QTest::newRow("a small accessible button")
        << scene(R"(Item { objectName: "settings"; width: 24; height: 60
                        Accessible.role: Accessible.Button
                        Accessible.onPressAction: {} })")
        << QStringList{"Item 'settings' at 0,0 24x60: is a tap target smaller than 48 x 48 px"};
    QTest::newRow("a small picture that takes no press")
        << scene(R"(Rectangle { width: 24; height: 24; Accessible.role: Accessible.Graphic })")
        << QStringList();
}

void TestLayoutCheck::findsWhatIsWrong()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, expected);
    // The same size as the Item made by scene(), so the root fills the window exactly.
    ViewHarness view(QSize(400, 300));
    QVERIFY(view.loadQml(body));
    const QStringList problems = LayoutCheck::problems(view.window());
    const QString all = problems.join('\n');
    // Checked before the loop, which then can index both lists alike. On failure all messages are
    // printed, not just the first that differs.
    QVERIFY2(problems.size() == expected.size(), qPrintable(all));
    for (qsizetype k = 0; k < expected.size(); ++k) {
        // escape() turns "*" into "\*", which is then replaced by ".*", so other signs such as
        // brackets stay literal. "Text*: is truncated" thus matches any description between the
        // type and the fault. Anchoring makes the pattern cover the whole message.
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(expected.at(k))
                .replace(QStringLiteral("\\*"), QStringLiteral(".*"))));
        QVERIFY2(pattern.match(problems.at(k)).hasMatch(),
                 qPrintable(expected.at(k) + QStringLiteral(" is not\n") + problems.at(k)));
    }
}

void TestLayoutCheck::focusedFieldAndKeyboard_data()
{
    QTest::addColumn<int>("fieldY");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QRectF>("keyboard");
    // The start of each message expected.
    QTest::addColumn<QStringList>("expected");

    // Covers the bottom of the window, from 180 to 300. The sign-in area is fixed at 60 to 116 and
    // the field is 56 px high, so fieldY decides whether the field stays clear.
    const QRectF keyboard(0, 180, 400, 120);
    // An empty rectangle stands for no keyboard, and the same field position that fails below is
    // then fine.
    QTest::newRow("no keyboard") << 150 << true << QRectF() << QStringList();
    QTest::newRow("field above the keyboard, Sign in too")
        << 60 << true << keyboard << QStringList();
    // The field ends at 150 + 56 = 206, past the keyboard's top at 180. That gives two messages,
    // one for the covered item and one for the focused field.
    QTest::newRow("field under the keyboard")
        << 150 << true << keyboard
        << QStringList{"TextInput 'email' at 0,150 300x56: lies under the keyboard (top 180)",
                       "TextInput 'email' at 0,150 300x56: has the focus but is not wholly above "
                       "the keyboard"};
    // With the top at 100 the field, 20 to 76, is clear, but the sign-in area reaches 116.
    QTest::newRow("the button under the keyboard")
        << 20 << true << QRectF(0, 100, 400, 200)
        << QStringList{"MouseArea 'signIn' at 310,60 80x56: lies under the keyboard (top 100)",
                       "MouseArea 'signIn' at 310,60 80x56: is not wholly above the keyboard"};
    // The field is at a good height; the missing focus alone is the fault.
    QTest::newRow("keyboard up, nothing focused")
        << 60 << false << keyboard
        << QStringList{"The keyboard is up but no text field has the focus"};
}

void TestLayoutCheck::focusedFieldAndKeyboard()
{
    QFETCH(int, fieldY);
    QFETCH(bool, focused);
    QFETCH(QRectF, keyboard);
    QFETCH(QStringList, expected);
    ViewHarness view(QSize(400, 300));
    // besideFields fills the window behind the others and so lies partly under the keyboard, yet
    // no row expects a message about it.
    QVERIFY(view.loadQml(scene(R"(
        TextInput { objectName: "email"; y: )" +
                               QByteArray::number(fieldY) +
                               R"(; width: 300; height: 56 }
        MouseArea { objectName: "signIn"; x: 310; y: 60; width: 80; height: 56 }
        MouseArea { objectName: "besideFields"; anchors.fill: parent; z: -1 })")));
    // An item gets active focus just while its window is active, so the test waits for that before
    // focusing the field.
    view.window().requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&view.window()));
    if (focused)
        view.item("email")->forceActiveFocus();
    // The name list asks for signIn to stay above the keyboard as well as the focused field, which
    // is where the second message of the button row comes from.
    const QStringList problems = LayoutCheck::problems(view.window(), {keyboard, {"signIn"}, {}});
    QVERIFY2(problems.size() == expected.size(), qPrintable(problems.join('\n')));
    // Comparing the start leaves room for further text at the end of a message.
    for (qsizetype k = 0; k < expected.size(); ++k)
        QVERIFY2(problems.at(k).startsWith(expected.at(k)), qPrintable(problems.join('\n')));
}

// Quick windows need a GUI application, which this macro creates, unlike the guiless one used for
// the record tests.
QTEST_MAIN(TestLayoutCheck)
#include "tst_layoutcheck.moc"

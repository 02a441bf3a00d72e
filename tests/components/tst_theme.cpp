// The theme's palette and layout rule: text and control colours readable against the
// backgrounds they are drawn on, the button styles' own included, and sizes that never fall
// below their floors.
#include "components/controls/ButtonControl.h"
#include "components/controls/ListControl.h"
#include "components/PictureAnswer.h"
#include "Contrast.h"
#include "QmlWarnings.h"
#include "skins/Skins.h"

#include <memory>
#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(PollenPlugin)

class TestTheme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void contrast_data();
    void contrast();
    void buttonStyles_data();
    void buttonStyles();
    void controlBorders_data();
    void controlBorders();
    void scaleFollowsTheSmallerSide_data();
    void scaleFollowsTheSmallerSide();
    void floors();

private:
    // The backgrounds buttons are drawn on: cards, the screens' gradients, panels, list rows.
    static QStringList lightBackgrounds()
    {
        return {"surface", "backdropTop", "backdropBottom", "panel", "stripe"};
    }
    QVariant call(const char *function, QVariantList arguments) const;

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_holder;
    QObject *m_theme = nullptr;
};

void TestTheme::initTestCase()
{
    failOnQmlWarnings();
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(m_engine.get());
    component.setData("import QtQuick\nimport Pollen\nQtObject { readonly property QtObject "
                      "theme: Theme }",
                      QUrl());
    m_holder.reset(component.create());
    QVERIFY2(m_holder, qPrintable(component.errorString()));
    m_theme = m_holder->property("theme").value<QObject *>();
    QVERIFY(m_theme);
}

QVariant TestTheme::call(const char *function, QVariantList arguments) const
{
    // The theme's functions are typed: numbers in, a number out (a bool for isPortrait).
    const bool predicate = qstrcmp(function, "isPortrait") == 0;
    double number = 0;
    bool flag = false;
    const QGenericReturnArgument result =
        predicate ? QGenericReturnArgument(Q_RETURN_ARG(bool, flag))
                  : QGenericReturnArgument(Q_RETURN_ARG(double, number));
    const double a = arguments.value(0).toDouble(), b = arguments.value(1).toDouble(),
                 c = arguments.value(2).toDouble();
    const bool called = arguments.size() == 3
                            ? QMetaObject::invokeMethod(m_theme, function, result, Q_ARG(double, a),
                                                        Q_ARG(double, b), Q_ARG(double, c))
                            : QMetaObject::invokeMethod(m_theme, function, result, Q_ARG(double, a),
                                                        Q_ARG(double, b));
    if (!called)
        qWarning() << "no theme function" << function;
    return predicate ? QVariant(flag) : QVariant(number);
}

void TestTheme::contrast_data()
{
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QString>("background");
    QTest::addColumn<double>("minimum");

    // Text of ordinary size: 4.5 to 1.
    const QStringList texts = {"ink",    "inkMuted", "inkSoft", "inkFaint",  "placeholderInk",
                               "accent", "primary",  "error",   "warningInk"};
    for (const QString &background : {QStringLiteral("surface"), QStringLiteral("backdropTop"),
                                      QStringLiteral("stripe"), QStringLiteral("panel")}) {
        for (const QString &text : texts)
            QTest::addRow("%s on %s", qPrintable(text), qPrintable(background))
                << text << background << 4.5;
    }
    QTest::newRow("text on the brand colour") << "inkOnPrimary"
                                              << "primary" << 4.5;
    QTest::newRow("text on the dark brand colour") << "inkOnPrimary"
                                                   << "primaryDark" << 4.5;
    QTest::newRow("title bar text") << "surface"
                                    << "primary" << 4.5;
    // Large bold text (Start, the success colour's buttons): 3 to 1.
    QTest::newRow("large text on success") << "inkOnPrimary"
                                           << "success" << 3.0;
    // Borders and marks that show a control: 3 to 1.
    QTest::newRow("text field frame") << "fieldFrame"
                                      << "surface" << 3.0;
    QTest::newRow("focus ring") << "focusRing"
                                << "surface" << 3.0;
    QTest::newRow("scroll indicator") << "scrollIndicator"
                                      << "surface" << 3.0;
    // The segments of a button bar (the device type), drawn by the bar's own style.
    for (const QString &background : lightBackgrounds())
        QTest::addRow("bar segment frame on %s", qPrintable(background))
            << "controlFrame" << background << 3.0;
    QTest::newRow("bar segment text") << "ink"
                                      << "barBottom" << 4.5;
    QTest::newRow("chosen bar segment text") << "inkOnPrimary"
                                             << "barChosenBottom" << 4.5;
}

void TestTheme::buttonStyles_data()
{
    QTest::addColumn<QString>("style");
    // Every style that draws a caption; the icon-only ones (Sync, Online) have no colours.
    const QStringList iconOnly = {"SyncButton", "OnlineButton"};
    for (const QString &style : Skins::buttonSkins())
        if (!iconOnly.contains(style))
            QTest::newRow(qPrintable(style)) << style;
}

void TestTheme::buttonStyles()
{
    // A style as drawn: its frame stands out from every light background a button is put on,
    // and its caption from its fill (or, where it has none, from that background).
    QFETCH(QString, style);
    ButtonControl control(QStringLiteral("b"), style);
    QQmlComponent component(m_engine.get(),
                            QUrl(QStringLiteral("qrc:/Pollen/skins/%1.qml").arg(style)));
    std::unique_ptr<QObject> face(component.createWithInitialProperties(
        {{QStringLiteral("control"), QVariant::fromValue(&control)}}));
    QVERIFY2(face, qPrintable(component.errorString()));
    const QColor fill = face->property("fill").value<QColor>();
    const QColor frame = face->property("frame").value<QColor>();
    const QColor ink = face->property("ink").value<QColor>();
    QVERIFY(fill.isValid() && frame.isValid() && ink.isValid());
    for (const QString &name : lightBackgrounds()) {
        const QColor background = m_theme->property(qPrintable(name)).value<QColor>();
        const QColor under = fill.alpha() == 0 ? background : fill;
        const double framed = ::contrast(frame, background);
        const double read = ::contrast(ink, under);
        QVERIFY2(framed >= 3.0, qPrintable(QStringLiteral("frame %1 on %2 (%3): %4 to 1")
                                               .arg(frame.name(), background.name(), name)
                                               .arg(framed, 0, 'f', 2)));
        QVERIFY2(read >= 4.5, qPrintable(QStringLiteral("caption %1 on %2: %3 to 1")
                                             .arg(ink.name(), under.name())
                                             .arg(read, 0, 'f', 2)));
    }
}

void TestTheme::controlBorders_data()
{
    QTest::addColumn<QString>("drawing");
    QTest::addColumn<QString>("framePart");
    // Controls that are not buttons but show where to touch by their border.
    QTest::newRow("list box") << "controls/ListDrawing"
                              << "listFrame";
    QTest::newRow("picture tile") << "PictureAnswerView"
                                  << "";
}

void TestTheme::controlBorders()
{
    // The border as drawn stands out 3 to 1 from every light background the control sits on.
    QFETCH(QString, drawing);
    QFETCH(QString, framePart);
    ListControl list(QStringLiteral("l"));
    PictureAnswer tile(QStringLiteral("t"));
    QObject *control = drawing.endsWith(u"ListDrawing") ? static_cast<QObject *>(&list) : &tile;
    QQmlComponent component(m_engine.get(),
                            QUrl(QStringLiteral("qrc:/Pollen/components/%1.qml").arg(drawing)));
    std::unique_ptr<QObject> item(component.createWithInitialProperties(
        {{QStringLiteral("control"), QVariant::fromValue(control)}}));
    QVERIFY2(item, qPrintable(component.errorString()));
    QObject *frame = framePart.isEmpty() ? item.get() : item->findChild<QObject *>(framePart);
    QVERIFY(frame);
    const QColor border =
        frame->property("border").value<QObject *>()->property("color").value<QColor>();
    QVERIFY(border.isValid());
    for (const QString &name : lightBackgrounds()) {
        const QColor background = m_theme->property(qPrintable(name)).value<QColor>();
        const double ratio = ::contrast(border, background);
        QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("border %1 on %2 (%3): %4 to 1")
                                              .arg(border.name(), background.name(), name)
                                              .arg(ratio, 0, 'f', 2)));
    }
}

void TestTheme::contrast()
{
    QFETCH(QString, foreground);
    QFETCH(QString, background);
    QFETCH(double, minimum);
    const QColor front = m_theme->property(qPrintable(foreground)).value<QColor>();
    const QColor back = m_theme->property(qPrintable(background)).value<QColor>();
    QVERIFY(front.isValid() && back.isValid());
    const double ratio = ::contrast(front, back);
    QVERIFY2(ratio >= minimum, qPrintable(QStringLiteral("%1 on %2: %3 to 1")
                                              .arg(front.name(), back.name())
                                              .arg(ratio, 0, 'f', 2)));
}

void TestTheme::scaleFollowsTheSmallerSide_data()
{
    QTest::addColumn<QSize>("landscape");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1280x800") << QSize(1280, 800);
    QTest::newRow("1024x600") << QSize(1024, 600);
}

void TestTheme::scaleFollowsTheSmallerSide()
{
    QFETCH(QSize, landscape);
    const double across = call("scaleFor", {landscape.width(), landscape.height(), 0}).toDouble();
    const double upright = call("scaleFor", {landscape.height(), landscape.width(), 0}).toDouble();
    QVERIFY(across > 0);
    // Turning a tablet on its side never makes its text smaller.
    QCOMPARE(upright, across);
    // A wider screen of the same height is not drawn larger.
    QCOMPARE(call("scaleFor", {landscape.width() * 2, landscape.height(), 0}).toDouble(), across);
    QVERIFY(call("isPortrait", {landscape.height(), landscape.width()}).toBool());
    QVERIFY(!call("isPortrait", {landscape.width(), landscape.height()}).toBool());
}

void TestTheme::floors()
{
    // The smallest window the rule knows still gets readable text and targets one can hit.
    const double smallest = call("scaleFor", {320, 240, 0}).toDouble();
    QVERIFY(smallest < 1);
    QCOMPARE(call("text", {12, smallest}).toInt(), m_theme->property("minAnswerText").toInt());
    QCOMPARE(call("target", {30, smallest}).toInt(), m_theme->property("minTouch").toInt());
    QCOMPARE(call("gap", {8, smallest}).toInt(), m_theme->property("minGap").toInt());
    QVERIFY(m_theme->property("minAnswerText").toInt() >= 20);
    QVERIFY(m_theme->property("minTouch").toInt() >= 48);
    QVERIFY(m_theme->property("minGap").toInt() >= 12);
    // Above the floor a size follows the scale.
    QCOMPARE(call("text", {40, 1.5}).toInt(), 60);
}

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"

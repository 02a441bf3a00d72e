// Labels come from the organisation's server and from people typing: whatever markup they hold
// is shown as the characters it is made of, and nothing it names is ever fetched. Both checks
// run over what the module holds, so drawings, skins and widgets added later are covered too.
#include "components/AltButtonBar.h"
#include "components/controls/ButtonControl.h"
#include "components/controls/GroupControl.h"
#include "components/controls/LabelControl.h"
#include "components/controls/ListControl.h"
#include "components/controls/ProgressBarControl.h"
#include "components/controls/TextBoxControl.h"
#include "components/QuestionWidget.h"
#include "components/QuestionWidgets.h"
#include "components/ResizableLabel.h"
#include "QmlWarnings.h"
#include "ViewHarness.h"
#include "skins/Skins.h"
#include "views/SurveyHomeDispatch.h"

#include <functional>
#include <memory>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMetaProperty>
#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(PollenPlugin)

namespace {

// Markup as a hostile or careless server might send it: an image on plain HTTP, bold and a
// line break. Port 9 on loopback answers nothing, so a fetch could only show up in the count.
const QString markup =
    QStringLiteral("<img src=\"http://127.0.0.1:9/tracker.png\"><b>Bold</b><br>");

// Counts every request the QML engine makes (images of rich text go through it).
class CountingManager : public QNetworkAccessManager
{
public:
    explicit CountingManager(int *count, QObject *parent)
        : QNetworkAccessManager(parent), m_count(count)
    {
    }

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *data) override
    {
        ++*m_count;
        return QNetworkAccessManager::createRequest(op, request, data);
    }

private:
    int *m_count;
};

class CountingFactory : public QQmlNetworkAccessManagerFactory
{
public:
    int requests = 0;
    QNetworkAccessManager *create(QObject *parent) override
    {
        return new CountingManager(&requests, parent);
    }
};

// The text items below root (a Text, TextEdit or a control's placeholder), depth first.
void textItems(QQuickItem *root, QList<QQuickItem *> *found)
{
    if (!root)
        return;
    if (root->inherits("QQuickText") || root->inherits("QQuickTextEdit"))
        found->append(root);
    for (QQuickItem *child : root->childItems())
        textItems(child, found);
}

QString qmlSource(const QString &resource)
{
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The module's QML files (as compiled in, so each new file is included), by resource path.
QStringList moduleFiles()
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/Pollen"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// The body of the object declaration whose "{" is at open, without nested objects' bodies.
QString ownBody(const QString &source, qsizetype open)
{
    QString body;
    int depth = 0;
    for (qsizetype i = open; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (c == u'{')
            ++depth;
        if (depth == 1 && c != u'{')
            body += c;
        if (c == u'}' && --depth == 0)
            break;
    }
    return body;
}

int lineOf(const QString &source, qsizetype position)
{
    return int(source.left(position).count(u'\n')) + 1;
}

} // namespace

class TestPlainText : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyTextElementIsPlain();
    void markupInDrawingsShowsLiterally_data();
    void markupInDrawingsShowsLiterally();
    void markupInEveryButtonSkinShowsLiterally();
    void markupInEveryWidgetShowsLiterally();

private:
    // Loads a module file with the initial properties; the item is shown in the window.
    QQuickItem *load(const QString &resource, const QVariantMap &properties);
    // Renders, then checks every text item below root: plain, and the markup shown as it is.
    void verifyLiteral(QQuickItem *root, const QString &what);
    // A control of a drawing's required type with its texts set to markup; nullptr for a type
    // this test does not know how to make.
    QObject *markedUpControl(const QString &type);

    std::unique_ptr<CountingFactory> m_factory;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::vector<std::unique_ptr<QObject>> m_objects; // outlive the drawings bound to them
};

void TestPlainText::init()
{
    failOnQmlWarnings();
    m_factory = std::make_unique<CountingFactory>();
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->setNetworkAccessManagerFactory(m_factory.get());
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(1024, 768);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestPlainText::cleanup()
{
    m_window.reset();
    m_engine.reset();
    m_factory.reset();
    m_objects.clear();
}

QQuickItem *TestPlainText::load(const QString &resource, const QVariantMap &properties)
{
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc") + resource));
    // Sized from the start, as the views place them.
    QVariantMap sized = properties;
    sized.insert(QStringLiteral("width"), 900);
    sized.insert(QStringLiteral("height"), 700);
    QObject *object = component.createWithInitialProperties(sized);
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        qWarning().noquote() << resource << component.errorString();
        delete object;
        return nullptr;
    }
    item->setParentItem(m_window->contentItem());
    item->setParent(m_window->contentItem());
    return item;
}

void TestPlainText::verifyLiteral(QQuickItem *root, const QString &what)
{
    QVERIFY2(root, qPrintable(what));
    // Drawn once: rich text would have asked for its image by now.
    m_window->grabWindow();
    QCoreApplication::processEvents();
    QList<QQuickItem *> texts;
    textItems(root, &texts);
    bool shown = false;
    for (QQuickItem *text : texts) {
        const QString content = text->property("text").toString();
        if (!content.contains(u'<'))
            continue;
        QVERIFY2(text->property("textFormat").toInt() == Qt::PlainText,
                 qPrintable(QStringLiteral("%1: %2 \"%3\" is not plain text")
                                .arg(what, QString::fromLatin1(text->metaObject()->className()),
                                     text->objectName())));
        shown = shown || content.contains(markup);
    }
    // A face drawn as an icon alone has no text to show.
    QVERIFY2(shown || texts.isEmpty(),
             qPrintable(what + QStringLiteral(": the markup is not shown anywhere")));
    QVERIFY2(m_factory->requests == 0,
             qPrintable(what + QStringLiteral(": markup made the view fetch something")));
}

QObject *TestPlainText::markedUpControl(const QString &type)
{
    const QString name = QStringLiteral("probe");
    QObject *object = nullptr;
    if (type == u"ButtonControl")
        object = new ButtonControl(name);
    else if (type == u"LabelControl")
        object = new LabelControl(name);
    else if (type == u"ListControl")
        object = new ListControl(name);
    else if (type == u"ProgressBarControl") {
        auto *bar = new ProgressBarControl(name);
        bar->setMaximum(4);
        bar->setValue(1);
        object = bar;
    } else if (type == u"TextBoxControl")
        object = new TextBoxControl(name);
    else if (type == u"GroupControl")
        object = new GroupControl(name);
    else if (type == u"ResizableLabel")
        object = new ResizableLabel(name);
    else if (type == u"AltButtonBar")
        object = new AltButtonBar(name);
    if (!object)
        return nullptr;
    m_objects.emplace_back(object);
    // Every text a control can carry; a group carries none, its drawing then holds no text.
    const QMetaObject *meta = object->metaObject();
    for (const char *property : {"text", "prompt"}) {
        if (meta->indexOfProperty(property) >= 0)
            object->setProperty(property, markup);
    }
    for (const char *property : {"labels", "entries"}) {
        if (meta->indexOfProperty(property) >= 0)
            object->setProperty(property, QStringList{markup, QStringLiteral("Plain")});
    }
    return object;
}

void TestPlainText::everyTextElementIsPlain()
{
    // A Text (or a text editor) without a plain format guesses from its content and renders
    // markup, images included. The rule is checked in the source so that a fixed caption
    // today cannot become a server's text tomorrow unnoticed.
    static const QRegularExpression element(
        QStringLiteral("(?<![\\w.])(Text|TextEdit|TextArea|Label)\\s*\\{"));
    static const QRegularExpression plain(
        QStringLiteral("\\btextFormat\\s*:\\s*(Text|TextEdit)\\.PlainText\\b"));
    static const QRegularExpression otherFormat(
        QStringLiteral("\\btextFormat\\s*:(?!\\s*(Text|TextEdit)\\.PlainText\\b)"));
    // A caption written here, as a literal, is ours and cannot carry a server's text.
    static const QRegularExpression fixedCaption(
        QStringLiteral("^\\s*text\\s*:\\s*(qsTr\\()?\"(?:[^\"\\\\]|\\\\.)*\"\\)?\\s*;?\\s*$"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression placeholder(QStringLiteral("\\bplaceholderText\\s*:"));
    QStringList problems;
    const QStringList files = moduleFiles();
    QVERIFY(files.size() > 10);
    for (const QString &file : files) {
        const QString source = qmlSource(file);
        auto matches = element.globalMatch(source);
        while (matches.hasNext()) {
            const auto match = matches.next();
            const QString body = ownBody(source, match.capturedEnd() - 1);
            if (!plain.match(body).hasMatch() && !fixedCaption.match(body).hasMatch())
                problems << QStringLiteral("%1:%2: %3 without textFormat: Text.PlainText")
                                .arg(file)
                                .arg(lineOf(source, match.capturedStart()))
                                .arg(match.captured(1));
        }
        // A format handed in from outside, or a style's placeholder (which guesses) on a
        // control not built from the templates.
        QList<const QRegularExpression *> rules{&otherFormat};
        if (!source.contains(u"component Placeholder: Text"))
            rules << &placeholder;
        for (const auto *rule : rules) {
            auto others = rule->globalMatch(source);
            while (others.hasNext()) {
                const auto match = others.next();
                problems << QStringLiteral("%1:%2: %3")
                                .arg(file)
                                .arg(lineOf(source, match.capturedStart()))
                                .arg(match.captured(0).trimmed());
            }
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestPlainText::markupInDrawingsShowsLiterally_data()
{
    // Every drawing of the module whose root asks for a control (or a row's label): found in
    // the source, so a new drawing is covered as soon as it exists.
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QStringList>("required"); // "type name" pairs of the root's inputs
    static const QRegularExpression input(
        QStringLiteral("^    required property (\\w+) (\\w+)\\s*$"),
        QRegularExpression::MultilineOption);
    for (const QString &file : moduleFiles()) {
        // Screens need their screen objects; they are held to the rule by the source check.
        if (file.contains(u"/views/") || file.contains(u"/app/"))
            continue;
        QStringList required;
        auto matches = input.globalMatch(qmlSource(file));
        while (matches.hasNext()) {
            const auto match = matches.next();
            required << match.captured(1) + u' ' + match.captured(2);
        }
        // Widget views are filled through the dispatch table, below.
        if (!required.isEmpty() && !required.last().endsWith(u" widget") &&
            !required.first().endsWith(u" widget"))
            QTest::newRow(qPrintable(file.mid(9))) << file << required;
    }
}

void TestPlainText::markupInDrawingsShowsLiterally()
{
    QFETCH(QString, resource);
    QFETCH(QStringList, required);
    QVariantMap properties;
    bool hasText = false;
    for (const QString &pair : required) {
        const QString type = pair.section(u' ', 0, 0);
        const QString name = pair.section(u' ', 1, 1);
        if (type == u"string") {
            properties.insert(name, markup);
            hasText = true;
        } else if (type == u"int" || type == u"real") {
            properties.insert(name, 0);
        } else if (type == u"bool") {
            properties.insert(name, false);
        } else if (QObject *control = markedUpControl(type)) {
            properties.insert(name, QVariant::fromValue(control));
            hasText = hasText || type != u"GroupControl";
        } else {
            QSKIP(qPrintable(QStringLiteral("no probe for an input of type %1").arg(type)));
        }
    }
    if (!hasText)
        QSKIP("draws no text of its own");
    QQuickItem *item = load(resource, properties);
    verifyLiteral(item, resource);
}

void TestPlainText::markupInEveryButtonSkinShowsLiterally()
{
    const QStringList skins = Skins::buttonSkins();
    QVERIFY(!skins.isEmpty());
    for (const QString &skin : skins) {
        auto *button = new ButtonControl(skin, skin);
        m_objects.emplace_back(button);
        button->setText(markup);
        QQuickItem *item = load(QStringLiteral(":/Pollen/components/controls/ButtonDrawing.qml"),
                                {{QStringLiteral("control"), QVariant::fromValue(button)}});
        verifyLiteral(item, skin);
        if (QTest::currentTestFailed())
            return;
        delete item;
    }
}

void TestPlainText::markupInEveryWidgetShowsLiterally()
{
    // Each widget of the dispatch table that is built, filled from a question whose text and
    // options are all markup, then set up as the survey screen does it.
    SurveyHomeDispatch::QuestionContext context;
    context.question = Question(100, 7, QStringLiteral("probe"), markup, 0, markup, true);
    for (int i = 0; i < 12; ++i)
        context.options << Answer(1000 + i, 100, markup, QString::number(i), 0, markup);

    int shown = 0;
    for (const SurveyHomeDispatch::Row &row : SurveyHomeDispatch::table()) {
        if (row.widgetClass.isEmpty())
            continue;
        QuestionWidget *widget = QuestionWidgets::create(row.widgetClass, nullptr);
        if (!widget)
            continue; // not built yet: the screen shows its notice instead
        m_objects.emplace_back(widget);
        row.fill(widget, context);
        if (row.placed)
            row.placed(widget);
        widget->setUp();
        QQuickItem *item = load(QuestionWidgets::viewUrl(row.widgetClass).toString().mid(3),
                                {{QStringLiteral("widget"), QVariant::fromValue(widget)}});
        verifyLiteral(item, row.widgetClass);
        if (QTest::currentTestFailed())
            return;
        m_window->grabWindow().save(ViewHarness::screenshotPath(
            m_window->size(), QStringLiteral("markup-%1").arg(row.widgetClass)));
        delete item;
        ++shown;
    }
    QVERIFY(shown > 0);
}

QTEST_MAIN(TestPlainText)
#include "tst_plaintext.moc"

#pragma once

#include "QmlWarnings.h"

#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <QVariantMap>

// One view of the QML module drawn offscreen for a test: loaded with its initial properties
// into a window of the given size, its drawn items found by objectName, tapped where a finger
// would, and screenshots saved under <build dir>/screenshots/<width>x<height>/. Any QML warning
// fails the running test function. Header-only, so only the view tests link Qt Quick.
//
//   ViewHarness view(QSize(1024, 768));
//   QVERIFY(view.load("views/SurveyHomeView.qml", {{"screen", QVariant::fromValue(&home)}}));
//   QVERIFY(view.tap("start"));
//   QVERIFY(view.screenshot("start"));   // screenshots/1024x768/start.png
//
// A screenshot's name says what it shows, never its size: the folder does. With
// POLLEN_SCREENSHOT_SIZES set (scripts/screenshots sets it to the four common screens, e.g.
// "1024x768,1280x800,800x1280,1024x600"), each screenshot is also drawn at every other listed
// size: the window and the views filling it are resized, drawn and put back, so a test written
// for one size shows its states at all. A name the test has shot itself at another listed size
// is not redrawn: such a test goes through the sizes on its own, and its own shots stand.
class ViewHarness
{
public:
    explicit ViewHarness(QSize size = QSize(1024, 768))
    {
        failOnQmlWarnings();
        // The module's qmldir and QML files are compiled in at qrc:/Pollen/.
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_window.resize(size);
    }
    ViewHarness(const ViewHarness &) = delete;
    ViewHarness &operator=(const ViewHarness &) = delete;

    // Loads qrc:/Pollen/<file> with its required properties and shows the window. A view that
    // does not size itself to the window is given the window's size.
    QQuickItem *load(const QString &file, const QVariantMap &properties = {})
    {
        QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/Pollen/") + file));
        return show(component, properties);
    }
    // The same for a scene written in the test itself.
    QQuickItem *loadQml(const QByteArray &qml, const QVariantMap &properties = {})
    {
        QQmlComponent component(&m_engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/scene.qml")));
        return show(component, properties);
    }

    QQuickWindow &window() { return m_window; }
    QQmlEngine &engine() { return m_engine; }
    QQuickItem *root() const { return m_root.get(); }

    // The drawn item of that objectName below `from`. Rows, repeated buttons and loaded pages
    // are visual children only, and some parts object children only: both trees are searched.
    static QQuickItem *find(QQuickItem *from, const QString &name)
    {
        if (!from)
            return nullptr;
        if (from->objectName() == name)
            return from;
        for (QQuickItem *child : from->childItems())
            if (QQuickItem *found = find(child, name))
                return found;
        return from->findChild<QQuickItem *>(name);
    }
    QQuickItem *item(const QString &name) const
    {
        return find(const_cast<QQuickWindow &>(m_window).contentItem(), name);
    }
    // Waits for the item to be made (list rows come after layout).
    QQuickItem *waitForItem(const QString &name, int timeoutMs = 5000) const
    {
        QQuickItem *found = nullptr;
        QTest::qWaitFor([&] { return (found = item(name)) != nullptr; }, timeoutMs);
        return found;
    }

    // A tap on a shown item, at the given fraction of its width and height; false when the item
    // is missing or hidden.
    bool tap(const QString &name, QPointF at = QPointF(0.5, 0.5)) { return tap(item(name), at); }
    bool tap(QQuickItem *target, QPointF at = QPointF(0.5, 0.5))
    {
        if (!target || !target->isVisible())
            return false;
        // A frame first: lists lay their rows out, and scrolling still under way steps to its
        // end, on a frame; a list still scrolling takes a press for itself, not for its row.
        (void)m_window.grabWindow();
        const QPointF point =
            target->mapToScene(QPointF(target->width() * at.x(), target->height() * at.y()));
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, point.toPoint());
        return true;
    }

    // <build dir>/screenshots/<width>x<height>/<name>.png, the folder made when missing.
    static QString screenshotPath(QSize size, const QString &name)
    {
        QDir dir(QCoreApplication::applicationDirPath() +
                 QStringLiteral("/../screenshots/%1x%2").arg(size.width()).arg(size.height()));
        dir.mkpath(QStringLiteral("."));
        return dir.absoluteFilePath(
            name.endsWith(QLatin1String(".png")) ? name : name + QStringLiteral(".png"));
    }
    bool screenshot(const QString &name) { return screenshot(m_window, name); }
    // Any test window, e.g. the app's own: its size names the folder (see above).
    static bool screenshot(QQuickWindow &window, const QString &name)
    {
        const QSize own = window.size();
        const QString ownPath = screenshotPath(own, name);
        if (!window.grabWindow().save(ownPath))
            return false;
        shotPaths().insert(ownPath);
        const QList<QSize> others = extraScreenshotSizes();
        // A test that shoots the name at another of the sizes itself goes through them all on
        // its own: redrawing would only disturb it.
        for (const QSize size : others)
            if (size != own && shotPaths().contains(screenshotPath(size, name)))
                return true;
        bool saved = true;
        for (const QSize size : others)
            if (size != own)
                saved = resizeFilled(window, size) &&
                        settled(window).save(screenshotPath(size, name)) && saved;
        if (window.size() != own && (!resizeFilled(window, own) || settled(window).isNull()))
            return false;
        return saved;
    }
    // The sizes of POLLEN_SCREENSHOT_SIZES ("<width>x<height>", comma-separated); none when unset.
    static QList<QSize> extraScreenshotSizes()
    {
        QList<QSize> sizes;
        const QString listed = qEnvironmentVariable("POLLEN_SCREENSHOT_SIZES");
        for (const QString &entry : listed.split(u',', Qt::SkipEmptyParts)) {
            const QStringList sides = entry.trimmed().split(u'x');
            bool wide = false;
            bool high = false;
            const QSize size(sides.value(0).toInt(&wide), sides.value(1).toInt(&high));
            if (sides.size() == 2 && wide && high && !size.isEmpty())
                sizes.append(size);
            else
                qWarning("POLLEN_SCREENSHOT_SIZES: \"%s\" is not <width>x<height>",
                         qPrintable(entry));
        }
        return sizes;
    }

private:
    QQuickItem *show(QQmlComponent &component, const QVariantMap &properties)
    {
        QObject *object = component.beginCreate(m_engine.rootContext());
        if (!object) {
            qWarning() << component.errorString();
            return nullptr;
        }
        component.setInitialProperties(object, properties);
        m_root.reset(qobject_cast<QQuickItem *>(object));
        if (!m_root) {
            delete object;
            return nullptr;
        }
        m_root->setParentItem(m_window.contentItem());
        component.completeCreate();
        if (m_root->size().isEmpty())
            m_root->setSize(m_window.size());
        m_window.show();
        return QTest::qWaitForWindowExposed(&m_window) ? m_root.get() : nullptr;
    }

    // The screenshots this process has taken at the window's own size.
    static QSet<QString> &shotPaths()
    {
        static QSet<QString> paths;
        return paths;
    }
    // Resizes the window and, with it, the views that fill it (a view sized once to the window
    // would otherwise keep its old size), and waits for the window to take the size.
    static bool resizeFilled(QQuickWindow &window, QSize size)
    {
        const QSizeF old = window.size();
        for (QQuickItem *child : window.contentItem()->childItems())
            if (child->size() == old)
                child->setSize(size);
        window.resize(size);
        return QTest::qWaitFor([&] { return window.contentItem()->size() == QSizeF(size); }, 2000);
    }
    // The window's picture once it stops changing: a new size may start animations (a panel
    // sliding into its portrait place), and the test goes on only when they are done. Gives up
    // after a second on a view that never rests (the screensaver).
    static QImage settled(QQuickWindow &window)
    {
        QImage last = window.grabWindow();
        for (int frame = 0; frame < 60; ++frame) {
            QCoreApplication::processEvents();
            QImage next = window.grabWindow();
            if (next == last)
                break;
            last = std::move(next);
            QTest::qWait(16);
        }
        return last;
    }

    // Destroyed in reverse: the view, then its window, then the engine it came from.
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
};

#pragma once

#include "QmlWarnings.h"

#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QVariantMap>

// One view of the QML module drawn offscreen for a test: loaded with its initial properties
// into a window of the given size, its drawn items found by objectName, tapped where a finger
// would, and screenshots saved under <build dir>/screenshots. Any QML warning fails the running
// test function. Header-only, so only the view tests link Qt Quick.
//
//   ViewHarness view(QSize(1024, 768));
//   QVERIFY(view.load("views/SurveyHomeView.qml", {{"screen", QVariant::fromValue(&home)}}));
//   QVERIFY(view.tap("start"));
//   QVERIFY(view.screenshot("surveyhome-start.png"));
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
        const QPointF point =
            target->mapToScene(QPointF(target->width() * at.x(), target->height() * at.y()));
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, point.toPoint());
        return true;
    }

    // <build dir>/screenshots/<fileName>, the folder made when missing.
    static QString screenshotPath(const QString &fileName)
    {
        QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
        dir.mkpath(QStringLiteral("."));
        return dir.absoluteFilePath(fileName);
    }
    bool screenshot(const QString &fileName)
    {
        return m_window.grabWindow().save(screenshotPath(fileName));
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

    // Destroyed in reverse: the view, then its window, then the engine it came from.
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
};

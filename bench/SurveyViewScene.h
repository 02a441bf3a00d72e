#pragma once

// What the survey-screen benchmarks share: the screen's real view made in an offscreen window
// around a given SurveyHome, and a full polish of its item tree, so a measured step includes
// layout and not only object creation.
#include "views/SurveyHome.h"

#include <memory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

inline void polishTree(QQuickItem *item)
{
    item->ensurePolished();
    for (QQuickItem *child : item->childItems())
        polishTree(child);
}

struct SurveyViewScene
{
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *view = nullptr;

    explicit SurveyViewScene(SurveyHome *home)
        : engine(std::make_unique<QQmlEngine>()), window(std::make_unique<QQuickWindow>())
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        window->resize(1024, 768);
        QQmlComponent component(engine.get(),
                                QUrl(QStringLiteral("qrc:/Pollen/views/SurveyHomeView.qml")));
        QObject *object = component.beginCreate(engine->rootContext());
        component.setInitialProperties(object,
                                       {{QStringLiteral("screen"), QVariant::fromValue(home)}});
        view = qobject_cast<QQuickItem *>(object);
        view->setParentItem(window->contentItem());
        view->setParent(window->contentItem());
        component.completeCreate();
        window->show();
    }
};

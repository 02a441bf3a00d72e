#pragma once

// What the survey-screen benchmarks share: a survey screen for a project saved into a fresh
// storage directory, its real view made in an offscreen window, and a full polish of its item
// tree, so a measured step includes layout and not only object creation.
#include "ProjectFixture.h"
#include "TempStorage.h"
#include "views/SurveyHome.h"

#include <functional>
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
    TempStorage storage;
    std::unique_ptr<SurveyHome> home;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *view = nullptr;

    // `adjust` changes the project's set-up before the screen starts; `state`, when given, is
    // the screen's state before its view is made.
    explicit SurveyViewScene(const ProjectFixture &project,
                             const std::function<void(SetupData &)> &adjust = {},
                             const QString &state = {})
        : engine(std::make_unique<QQmlEngine>()), window(std::make_unique<QQuickWindow>())
    {
        project.save();
        SetupDataPtr setup = project.setupData();
        if (adjust)
            adjust(*setup);
        home = std::make_unique<SurveyHome>(nullptr, Settings());
        home->setSetupData(setup);
        home->init();
        if (!state.isEmpty())
            home->setCurrentState(state);

        engine->addImportPath(QStringLiteral("qrc:/"));
        window->resize(1024, 768);
        QQmlComponent component(engine.get(),
                                QUrl(QStringLiteral("qrc:/Pollen/views/SurveyHomeView.qml")));
        QObject *object = component.beginCreate(engine->rootContext());
        component.setInitialProperties(
            object, {{QStringLiteral("screen"), QVariant::fromValue(home.get())}});
        view = qobject_cast<QQuickItem *>(object);
        view->setParentItem(window->contentItem());
        view->setParent(window->contentItem());
        component.completeCreate();
        window->show();
    }
};

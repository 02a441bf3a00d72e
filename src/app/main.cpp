#include "classes/StorageDirectory.h"
#include "services/Settings.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(PollenPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pollen"));
    QCoreApplication::setApplicationVersion(QStringLiteral(POLLEN_VERSION));

    QString error;
    const Settings settings = Settings::fromArguments(app.arguments(),
                                                      QProcessEnvironment::systemEnvironment(), &error);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    if (!settings.storageDir.isEmpty())
        StorageDirectory::setPath(settings.storageDir);

    QQmlApplicationEngine engine;
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreated, &app,
        [](QObject *object, const QUrl &) {
            if (!object)
                QCoreApplication::exit(1);
        },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Pollen/app/Main.qml")));
    return app.exec();
}

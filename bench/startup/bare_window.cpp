// The yardstick for the app's start-up: the smallest Qt Quick Controls window (a label and a
// button), made the same way as the app's and quitting once its first frame is drawn.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Controls.Basic

ApplicationWindow {
    width: 1024
    height: 768
    visible: true
    Column {
        anchors.centerIn: parent
        Label { text: "Ready" }
        Button { text: "Start" }
    }
}
)");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    return app.exec();
}

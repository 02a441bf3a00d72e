#include "classes/SecretServiceVault.h"
#include "classes/StorageDirectory.h"
#include "components/UiLogging.h"
#include "Pollen.h"
#include "services/NetworkAccess.h"
#include "services/Settings.h"
#include "skins/Fonts.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <QTranslator>

#include <sys/stat.h>

Q_IMPORT_QML_PLUGIN(PollenPlugin)

namespace {

// Not a setting of the app: used by the start-up test to quit once the first frame after
// start-up has been drawn.
const QString smokeTestOption = QStringLiteral("--smoke-test");

} // namespace

int main(int argc, char *argv[])
{
    // Everything the app writes (answers, credentials, pictures, Qt's caches) is for this user
    // alone; the storage code also sets owner-only modes itself.
    ::umask(S_IRWXG | S_IRWXO);

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const bool smokeTest = arguments.removeAll(smokeTestOption) > 0;

    const CommandLine commandLine =
        CommandLine::parse(arguments, QProcessEnvironment::systemEnvironment());
    if (commandLine.action != CommandLine::Action::Run) {
        // Before the application object, so that --help works without a display.
        std::fputs(commandLine.message.toLocal8Bit().constData(),
                   commandLine.action == CommandLine::Action::Error ? stderr : stdout);
        return commandLine.exitCode();
    }
    const Settings &settings = commandLine.settings;

    // The input method is chosen when the application object is made, so this comes first.
    // The window makes its keyboard panel only when a text field first takes the focus; until
    // then the input method must not open a panel window of its own.
    if (settings.keyboard) {
        qputenv("QT_IM_MODULE", QByteArrayLiteral("qtvirtualkeyboard"));
        qputenv("QT_VIRTUALKEYBOARD_DESKTOP_DISABLE", QByteArrayLiteral("1"));
    } else if (qgetenv("QT_IM_MODULE") == "qtvirtualkeyboard")
        qunsetenv("QT_IM_MODULE");

    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pollen"));
    QCoreApplication::setApplicationVersion(QStringLiteral(POLLEN_VERSION));
    // The app's texts in the device's language, where a translation exists; English otherwise.
    QTranslator translator;
    if (translator.load(QLocale(), QStringLiteral("pollen"), QStringLiteral("_"),
                        QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&translator);
    if (!settings.storageDir.isEmpty())
        StorageDirectory::setPath(settings.storageDir);
    // The key that seals the stored API secret: the session's keyring when it has one (asked
    // when a key is first needed).
    SecretServiceVault::useWhenAvailableOnFirstUse();

    // Destroyed before the application object, while the TLS backend is still there to close
    // its connections.
    const std::unique_ptr<SecureNetworkAccessManager> network(
        NetworkAccess::createManager(settings));
    Pollen shell(network.get(), settings);
    QQmlEngine::setObjectOwnership(&shell, QQmlEngine::CppOwnership);

    // Before the first item: the default font is the app's own from the start.
    Fonts::load();
    QQmlApplicationEngine engine;
    // The module Pollen (its qmldir and QML files) is compiled in at qrc:/Pollen/.
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({{QStringLiteral("shell"), QVariant::fromValue(&shell)}});
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &app,
                     [&shell, smokeTest](QObject *object, const QUrl &) {
                         auto *window = qobject_cast<QQuickWindow *>(object);
                         if (!window)
                             return;
                         shell.windowCreated();
                         // Application complete: once the first frame (the splash picture) is on
                         // screen.
                         struct FirstFrame
                         {
                             bool seen = false;
                             QMetaObject::Connection connection;
                         };
                         auto first = std::make_shared<FirstFrame>();
                         first->connection = QObject::connect(
                             window, &QQuickWindow::frameSwapped, &shell,
                             [&shell, window, first, smokeTest] {
                                 if (first->seen)
                                     return;
                                 first->seen = true;
                                 QObject::disconnect(first->connection);
                                 QTimer::singleShot(0, &shell, [&shell, window, smokeTest] {
                                     shell.init();
                                     if (smokeTest)
                                         QObject::connect(window, &QQuickWindow::frameSwapped, qApp,
                                                          [] { QCoreApplication::exit(0); });
                                 });
                             },
                             Qt::QueuedConnection);
                     });
    if (smokeTest) {
        // A window that never draws fails the start-up test instead of hanging it.
        QTimer::singleShot(30000, &app, [] {
            qCWarning(lcUi) << "no frame was drawn";
            QCoreApplication::exit(2);
        });
    }
    engine.load(QUrl(QStringLiteral("qrc:/Pollen/app/Main.qml")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window) {
        qCWarning(lcUi) << "the main window could not be created";
        return 1;
    }
    if (settings.windowed)
        window->show();
    else {
        // Without a window manager nothing sizes a full-screen window, so give it the
        // screen's real size first.
        if (QScreen *screen = window->screen())
            window->setGeometry(screen->geometry());
        window->showFullScreen();
    }
    const int code = app.exec();
    // A quick exit: the window, the QML engine and the screens are not taken apart object by
    // object, as the end of the process frees all of it. Only what belongs on disk is done
    // first (see prepareQuickExit).
    shell.prepareQuickExit();
    std::fflush(nullptr);
    std::_Exit(code);
}

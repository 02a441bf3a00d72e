/*
 * Routes quitting and opening addresses through replaceable functions on one shared object.
 */
#include "Platform.h"

#include <QCoreApplication>
#include <QDesktopServices>

Platform::Platform()
    : quitFunction([] { QCoreApplication::quit(); }),
      openUrlFunction([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
}

Platform *Platform::instance()
{
    static Platform *platform = new Platform;
    return platform;
}

bool Platform::requestQuit()
{
    // Lives on the stack, so a listener must cancel during the emit; a queued one would be too
    // late.
    ExitNotice notice;
    emit instance()->exiting(&notice);
    if (notice.isCancelled())
        return false;
    if (instance()->quitFunction)
        instance()->quitFunction();
    return true;
}

bool Platform::openUrl(const QUrl &url)
{
    // An empty function gives false instead of throwing.
    return instance()->openUrlFunction && instance()->openUrlFunction(url);
}

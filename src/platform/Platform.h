#pragma once

#include <QObject>
#include <QUrl>
#include <functional>

// A notice that the application is about to exit; any listener may cancel it.
class ExitNotice
{
public:
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }

private:
    bool m_cancelled = false;
};

// The few things the screens ask of the platform: quitting after a cancellable notice and
// opening an address in the system browser. Tests replace quitFunction and openUrlFunction.
class Platform : public QObject
{
    Q_OBJECT

public:
    static Platform *instance();

    // Announces the exit (exiting()); unless a listener cancels, quits. True when it quits.
    static bool requestQuit();
    // Opens the address in the system browser; false when that cannot be done.
    static bool openUrl(const QUrl &url);

    std::function<void()> quitFunction;
    std::function<bool(const QUrl &)> openUrlFunction;

signals:
    void exiting(ExitNotice *notice);

private:
    Platform();
};

#pragma once

#include "services/HttpService.h"

#include <functional>
#include <QEventLoop>
#include <QTimer>

// How one request of a service ended, as the screen would see it.
struct ServiceOutcome
{
    bool ended = false;
    bool result = false;
    int httpStatus = -1;
    QString text; // the body of a result, the error text of a fault
};

// Runs the event loop until the service reports its next result or fault. The guard only
// keeps a broken test from hanging the suite; it is not a timing expectation.
inline ServiceOutcome waitForOutcome(HttpService &service, int guardMs = 60000)
{
    ServiceOutcome outcome;
    QEventLoop loop;
    const auto onResult =
        QObject::connect(&service, &HttpService::result, &loop, [&](const QString &body) {
            outcome = {true, true, 200, body};
            loop.quit();
        });
    const auto onFault = QObject::connect(&service, &HttpService::fault, &loop,
                                          [&](int status, const QString &error) {
                                              outcome = {true, false, status, error};
                                              loop.quit();
                                          });
    QTimer::singleShot(guardMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(onResult);
    QObject::disconnect(onFault);
    return outcome;
}

// Runs the event loop until the condition holds (checked after every event batch).
inline bool waitUntil(const std::function<bool()> &condition, int guardMs = 60000)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(guardMs, &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
}

#pragma once

#include <QObject>

// The reference web service (placeholder until the server lands).
class DevServer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};

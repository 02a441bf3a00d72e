#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// application/x-www-form-urlencoded as browsers and the app write it: pairs joined by "&",
// "+" for a space, %XX for other bytes, UTF-8. Order and repeats are kept.
QList<QPair<QString, QString>> decodeForm(const QByteArray &encoded);

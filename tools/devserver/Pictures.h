#pragma once

#include <QByteArray>
#include <QString>

// The files the reference service serves besides JSON, drawn or made on request so that the
// repository holds no binary fixtures. Each is the same every time for the same name.
namespace Pictures {

// A picture for a picture question or one of its options: a coloured tile with a shape that
// differs by id (PNG, 320 x 240).
QByteArray picturePng(qint32 id);
// The organisation's logo (PNG, 480 x 160).
QByteArray logoPng(const QString &name);
// A stand-in for the app package: 300 KiB of deterministic bytes.
QByteArray appPackage();

} // namespace Pictures

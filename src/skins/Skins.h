#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <QUrl>

class QQmlEngine;
class QJSEngine;

// Finds the drawings by name at run time: a button's skin (its style name, one QML file per
// style in skins/), an icon (one SVG per icon in assets/icons/) and an answer button's rating
// icon from its icon code. An unknown skin falls back to DefaultButton with a warning.
class Skins : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Skins *instance();
    static Skins *create(QQmlEngine *, QJSEngine *);

    // Every style of a ButtonControl, by name. (AltButtonBarSkin and AltButtonBarButtonSkin
    // draw an AltButtonBar and its segments.)
    static QStringList buttonSkins();

    Q_INVOKABLE QUrl skinUrl(const QString &skin) const;
    // The URL of an icon by name, empty for an empty name.
    Q_INVOKABLE QUrl iconUrl(const QString &icon) const;
    // The rating icon for an answer button's icon code: its name, empty for none, or its URL.
    Q_INVOKABLE QString ratingIcon(const QString &iconCode) const;
    Q_INVOKABLE QUrl ratingIconUrl(const QString &iconCode) const;

private:
    using QObject::QObject;
};

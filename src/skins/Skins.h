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
    // Answer and option styles: a button drawn with one is a choice, chosen while its style is
    // the "Selected" variant. Assistive technology reads them as checkable and checked.
    Q_INVOKABLE bool isAnswerSkin(const QString &skin) const;
    Q_INVOKABLE bool isSelectedSkin(const QString &skin) const;

private:
    using QObject::QObject;
};

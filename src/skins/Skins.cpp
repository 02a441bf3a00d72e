/*
 * Turns style, icon and rating names into qrc URLs and answers questions about a style from its
 * name alone. C++ and QML share one stateless instance, which create hands to the engine. Rating
 * codes are first mapped to an icon name by RatingIcon, then take the same path as other icons.
 */
#include "Skins.h"

#include "components/RatingIcon.h"
#include "components/UiLogging.h"

#include <QQmlEngine>

Skins *Skins::instance()
{
    static Skins *skins = new Skins;
    return skins;
}

Skins *Skins::create(QQmlEngine *, QJSEngine *)
{
    // Without C++ ownership the engine could delete the object that instance() keeps returning.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

QStringList Skins::buttonSkins()
{
    return {QStringLiteral("MultiLineButton"), QStringLiteral("MultiLineButtonSelected"),
            QStringLiteral("YellowButton"),    QStringLiteral("YellowButtonSelected"),
            QStringLiteral("StartButton"),     QStringLiteral("FinishButton"),
            QStringLiteral("NextButton"),      QStringLiteral("BackButton"),
            QStringLiteral("DefaultButton"),   QStringLiteral("RedButton"),
            QStringLiteral("AltButtonSkin"),   QStringLiteral("SyncButton"),
            QStringLiteral("OnlineButton")};
}

QUrl Skins::skinUrl(const QString &skin) const
{
    QString name = skin;
    // The match is exact and case-sensitive, so a new style must be added to buttonSkins() before
    // its QML file can be used.
    if (!buttonSkins().contains(name)) {
        qCWarning(lcUi) << "unknown button skin" << skin << "- drawn as DefaultButton";
        name = QStringLiteral("DefaultButton");
    }
    return QUrl(QStringLiteral("qrc:/Pollen/skins/%1.qml").arg(name));
}

QUrl Skins::iconUrl(const QString &icon) const
{
    if (icon.isEmpty())
        return {};
    return QUrl(QStringLiteral("qrc:/Pollen/assets/icons/%1.svg").arg(icon));
}

QString Skins::ratingIcon(const QString &iconCode) const
{
    return RatingIcon::iconName(iconCode);
}

QUrl Skins::ratingIconUrl(const QString &iconCode) const
{
    return iconUrl(RatingIcon::iconName(iconCode));
}

bool Skins::isAnswerSkin(const QString &skin) const
{
    // The prefix test covers both variants, for example "YellowButton" and "YellowButtonSelected".
    return skin.startsWith(QLatin1String("MultiLineButton")) ||
           skin.startsWith(QLatin1String("YellowButton"));
}

bool Skins::isSelectedSkin(const QString &skin) const
{
    return skin.endsWith(QLatin1String("Selected"));
}

/*
 * Stores the credentials of a sign-in answer: the base class hands the body of a successful answer
 * to storeResult(), and storeLoginResult() checks it before writing to the database file.
 */
#include "LoginService.h"

#include "classes/SQLiteFunctions.h"
#include "valueObjects/Conversions.h"

#include <QJsonDocument>
#include <QJsonObject>

LoginService::LoginService(QNetworkAccessManager *manager, const Settings &settings,
                           QObject *parent)
    : HttpService(Method::Get, manager, Settings::endpoint(settings.apiHost, path), parent)
{
}

void LoginService::setSettings(const Settings &settings)
{
    setEndpoint(Settings::endpoint(settings.apiHost, path));
}

bool LoginService::storeLoginResult(const QString &body, const QString &databaseFileName)
{
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8());
    // Text that does not parse gives a null document, so this one check covers both broken JSON
    // and a top-level list.
    if (!document.isObject())
        return false;
    const QJsonObject login = document.object();
    const QString key = Conversions::toText(login.value(u"key"));
    const QString secret = Conversions::toText(login.value(u"secret"));
    // Checked before the write, so a key without a secret leaves the stored credentials alone. The
    // user, collector and logo are passed on unchecked.
    if (key.isEmpty() || secret.isEmpty())
        return false;
    SQLiteFunctions::saveKeys(databaseFileName, Conversions::toWholeNumber(login.value(u"user")),
                              key, secret, Conversions::toWholeNumber(login.value(u"collector")),
                              Conversions::toText(login.value(u"logo")));
    return true;
}

void LoginService::storeResult(const QString &body)
{
    storeLoginResult(body, databaseFileName);
}

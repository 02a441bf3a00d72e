#pragma once

#include "classes/StorageNames.h"
#include "services/HttpService.h"
#include "services/Settings.h"

// Sign-in: GET "/api/v1/login" on the API host with `email` and `password`. A result holding a
// non-empty key and secret is stored as the credentials (saveKeys) before result() is
// emitted; any other result, and every fault, stores nothing.
class LoginService : public HttpService
{
    Q_OBJECT
public:
    static inline const QString path = QStringLiteral("/api/v1/login");

    explicit LoginService(QNetworkAccessManager *manager = nullptr, const Settings &settings = {},
                          QObject *parent = nullptr);

    // Points the service at the API host of these settings.
    void setSettings(const Settings &settings);

    // Set by the sender before each request.
    QString databaseFileName = StorageNames::databaseFileName;

    // The body's credentials stored in the database file; false when nothing was stored.
    static bool storeLoginResult(const QString &body, const QString &databaseFileName);

protected:
    void storeResult(const QString &body) override;
};

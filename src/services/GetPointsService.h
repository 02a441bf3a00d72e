#pragma once

#include "classes/StorageNames.h"
#include "services/HttpService.h"
#include "services/Settings.h"

// The organisation structure: GET "/api/v1/points" on the API host with `key`, `secret` and,
// when points are locked, `points` (see ApiParameters.h). A result whose body is a JSON object
// replaces the stored points and point tags before result() is emitted; a body that does not
// parse, and every fault, change nothing.
class GetPointsService : public HttpService
{
    Q_OBJECT
public:
    static inline const QString path = QStringLiteral("/api/v1/points");

    explicit GetPointsService(QNetworkAccessManager *manager = nullptr,
                              const Settings &settings = {}, QObject *parent = nullptr);

    void setSettings(const Settings &settings);

    QString databaseFileName = StorageNames::databaseFileName;

    // Stores the points of the body; false (and nothing changed) when it is not a JSON object.
    // `data` may be a list or an object whose member values are the points.
    static bool storePointsResult(const QString &body, const QString &databaseFileName);

protected:
    void storeResult(const QString &body) override;
};

#pragma once

#include "classes/StorageNames.h"
#include "services/HttpService.h"
#include "services/Settings.h"

// The projects: GET "/api/v1/projects/read" on the API host with the same parameters as the
// points request. A result whose body is a JSON object replaces the stored projects, their
// questions, options, point links and tags before result() is emitted; a body that does not
// parse, and every fault, change nothing.
class GetProjectsService : public HttpService
{
    Q_OBJECT
public:
    static inline const QString path = QStringLiteral("/api/v1/projects/read");

    explicit GetProjectsService(QNetworkAccessManager *manager = nullptr,
                                const Settings &settings = {}, QObject *parent = nullptr);

    void setSettings(const Settings &settings);

    QString databaseFileName = StorageNames::databaseFileName;

    // Stores the projects of the body; false (and nothing changed) when it is not a JSON
    // object. Each element of `data` (a list, or an object's member values) is a list whose
    // first element is the project; an element without one is passed over.
    static bool storeProjectsResult(const QString &body, const QString &databaseFileName);

protected:
    void storeResult(const QString &body) override;
};

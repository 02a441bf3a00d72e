#pragma once

#include "services/HttpService.h"
#include "services/Settings.h"

// The project update check: POST "/app/api/update/" on the second host with `surveyID`. The
// answer is XML; `update` is true after a result whose text content is "y", false after any
// other result or a fault. It is set before result() / fault() are emitted.
class UpdateProjectService : public HttpService
{
    Q_OBJECT
public:
    static inline const QString path = QStringLiteral("/app/api/update/");

    explicit UpdateProjectService(QNetworkAccessManager *manager = nullptr,
                                  const Settings &settings = {}, QObject *parent = nullptr);

    void setSettings(const Settings &settings);

    // The last answer of the check.
    bool update = false;

    // True when the XML document's text content is exactly "y" (white space around the
    // document's text is not part of it); a body that is not well-formed XML reads false.
    static bool updateFlagOf(const QString &body);

protected:
    void storeResult(const QString &body) override;
    void storeFault(int httpStatus) override;
};

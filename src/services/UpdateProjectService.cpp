/*
 * Posts the update check to the second host and reduces the XML reply to one boolean. The
 * constructor and setSettings build the URL the same way, so a settings change redirects the
 * endpoint without a new object. A result body goes through updateFlagOf, while a fault clears the
 * flag, so a stale true never outlives a failed check.
 */
#include "UpdateProjectService.h"

#include <QXmlStreamReader>

UpdateProjectService::UpdateProjectService(QNetworkAccessManager *manager, const Settings &settings,
                                           QObject *parent)
    : HttpService(Method::Post, manager, Settings::endpoint(settings.secondHost, path), parent)
{
}

void UpdateProjectService::setSettings(const Settings &settings)
{
    setEndpoint(Settings::endpoint(settings.secondHost, path));
}

bool UpdateProjectService::updateFlagOf(const QString &body)
{
    QXmlStreamReader reader(body);
    QString text;
    bool sawElement = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            sawElement = true;
        else if (token == QXmlStreamReader::Characters)
            text += reader.text();
    }
    if (reader.hasError()) {
        // A body of bare text (no markup at all) is read as a text node of its own.
        if (!sawElement && !body.contains(u'<'))
            return body.trimmed() == u"y";
        return false;
    }
    // Text from every element is joined before the test: "<r> y </r>" reads true, but
    // "<r><a>y</a><b>n</b></r>" gives "yn" and reads false.
    return text.trimmed() == u"y";
}

void UpdateProjectService::storeResult(const QString &body)
{
    update = updateFlagOf(body);
}

void UpdateProjectService::storeFault(int)
{
    update = false;
}

#pragma once

#include <optional>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

// The fixture the reference service serves: accounts, the organisation's points with their
// tags, and the projects. The fixture file names links by id ("points": [3, 4], "tags": [1]);
// the answers carry them in the web API's shape (objects with a `pivot`).
//
// With `points` in a request only the locked points are served, together with their
// ancestors (so that every served point's parent is served too), and only the projects that
// the set-up wizard can offer there: those linked to a served point, and those sharing a tag
// with a locked point.
class DevServerData
{
public:
    struct Account
    {
        QString email;
        QString password;
        qint32 user = 0;
        QString key;
        QString secret;
        qint32 collector = 0;
        QString logo;
    };

    bool load(const QJsonObject &fixture, QString *error = nullptr);

    std::optional<Account> accountFor(const QString &email, const QString &password) const;
    bool knowsKey(const QString &key, const QString &secret) const;

    static QJsonObject loginResult(const Account &account);
    QJsonObject pointsResult(const QSet<qint32> &lockedPoints) const;
    QJsonObject projectsResult(const QSet<qint32> &lockedPoints) const;

    bool projectChanged(qint32 projectID) const { return m_changed.contains(projectID); }
    void setProjectChanged(qint32 projectID, bool changed);

    // The ids that have a picture: picture questions and their answer options.
    bool hasPicture(qint32 id) const { return m_pictureIds.contains(id); }
    QList<qint32> pictureIds() const;
    bool hasLogo(const QString &name) const { return m_logos.contains(name); }

private:
    QSet<qint32> servedPoints(const QSet<qint32> &lockedPoints) const;
    QJsonArray tagLinks(const QJsonArray &tagIds, const QString &ownerKey, qint32 ownerID) const;

    QList<Account> m_accounts;
    QJsonArray m_points;   // as in the fixture
    QJsonArray m_projects; // as in the fixture
    QHash<qint32, QString> m_tagNames;
    QHash<qint32, qint32> m_parents;
    QHash<qint32, QString> m_pointNames;
    QSet<qint32> m_changed;
    QSet<qint32> m_pictureIds;
    QSet<QString> m_logos;
};

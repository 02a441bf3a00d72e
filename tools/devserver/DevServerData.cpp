/*
 * Turns a JSON fixture into lookup tables and builds the login, points and projects answers from
 * them. The loader fills the tables and the const methods read them, so a successful load comes
 * before any useful query. Points and projects stay as fixture JSON and are reshaped on each
 * request, while ids, names, parents, pictures and logos are indexed once. Both list answers
 * narrow their content through the same walk from locked points up to their roots. The set of
 * changed projects is the one table that can also be altered between loads.
 */
#include "DevServerData.h"

#include <algorithm>

namespace {

// Compares in time independent of where the texts differ.
bool sameText(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // A length mismatch counts as a difference from the start. Without it "abc" would equal
    // "abcd", because the loop covers just the three bytes they share.
    unsigned char difference = x.size() == y.size() ? 0 : 1;
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i)
        difference |= static_cast<unsigned char>(x[i] ^ y[i]);
    return difference == 0;
}

// Gives 0 for anything that is not a number, including null and a missing value. Parent links rely
// on this: 0 ends the upward walk in servedPoints.
qint32 idOf(const QJsonValue &value)
{
    return qint32(value.toDouble());
}

} // namespace

// Parses everything into locals and assigns the members only at the end, so a malformed fixture
// returns false and leaves the previous data in force.
bool DevServerData::load(const QJsonObject &fixture, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    QList<Account> accounts;
    for (const QJsonValue &value : fixture.value(u"accounts").toArray()) {
        const QJsonObject a = value.toObject();
        Account account{a.value(u"email").toString(),  a.value(u"password").toString(),
                        a.value(u"user").toInt(),      a.value(u"key").toString(),
                        a.value(u"secret").toString(), a.value(u"collector").toInt(),
                        a.value(u"logo").toString()};
        // A missing or non-string field reads as an empty string, so this rejects it too.
        if (account.email.isEmpty() || account.password.isEmpty())
            return fail(QStringLiteral("every account needs an email and a password"));
        accounts.append(account);
    }
    QHash<qint32, QString> tagNames;
    for (const QJsonValue &value : fixture.value(u"tags").toArray())
        tagNames.insert(idOf(value.toObject().value(u"id")),
                        value.toObject().value(u"name").toString());
    QHash<qint32, qint32> parents;
    QHash<qint32, QString> names;
    const QJsonArray points = fixture.value(u"points").toArray();
    for (const QJsonValue &value : points) {
        const QJsonObject point = value.toObject();
        // Checked before idOf, which would turn a text id such as "7" into 0 and make such points
        // collide in the tables.
        if (!point.value(u"id").isDouble())
            return fail(QStringLiteral("every point needs a numeric id"));
        parents.insert(idOf(point.value(u"id")), idOf(point.value(u"parent_id")));
        names.insert(idOf(point.value(u"id")), point.value(u"name").toString());
    }
    QSet<qint32> changed;
    QSet<qint32> pictures;
    const QJsonArray projects = fixture.value(u"projects").toArray();
    for (const QJsonValue &value : projects) {
        const QJsonObject project = value.toObject();
        if (!project.value(u"id").isDouble())
            return fail(QStringLiteral("every project needs a numeric id"));
        if (project.value(u"changed").toBool())
            changed.insert(idOf(project.value(u"id")));
        for (const QJsonValue &q : project.value(u"questions").toArray()) {
            const QJsonObject question = q.toObject();
            if (question.value(u"type").toString() != u"picture")
                continue;
            // Question ids and answer ids share one set, so a picture is looked up by id alone,
            // whichever of the two it belongs to.
            pictures.insert(idOf(question.value(u"id")));
            for (const QJsonValue &answer : question.value(u"answers").toArray())
                pictures.insert(idOf(answer.toObject().value(u"id")));
        }
    }
    QSet<QString> logos;
    const QString organisationLogo =
        fixture.value(u"organisation").toObject().value(u"logo").toString();
    // Empty names are kept out, so hasLogo is false for an empty name.
    if (!organisationLogo.isEmpty())
        logos.insert(organisationLogo);
    for (const Account &account : accounts) {
        if (!account.logo.isEmpty())
            logos.insert(account.logo);
    }

    m_accounts = accounts;
    m_points = points;
    m_projects = projects;
    m_tagNames = tagNames;
    m_parents = parents;
    m_pointNames = names;
    m_changed = changed;
    m_pictureIds = pictures;
    m_logos = logos;
    return true;
}

std::optional<DevServerData::Account> DevServerData::accountFor(const QString &email,
                                                                const QString &password) const
{
    for (const Account &account : m_accounts) {
        // The email ignores case, the password must match exactly. A wrong password does not end
        // the search, so a later account with the same email can still match.
        if (account.email.compare(email, Qt::CaseInsensitive) == 0 &&
            sameText(account.password, password))
            return account;
    }
    return std::nullopt;
}

bool DevServerData::knowsKey(const QString &key, const QString &secret) const
{
    // The loader accepts accounts without key or secret; without this guard an empty pair would
    // match such an account.
    if (key.isEmpty() || secret.isEmpty())
        return false;
    for (const Account &account : m_accounts) {
        if (sameText(account.key, key) && sameText(account.secret, secret))
            return true;
    }
    return false;
}

QJsonObject DevServerData::loginResult(const Account &account)
{
    return {{QStringLiteral("user"), account.user},
            {QStringLiteral("key"), account.key},
            {QStringLiteral("secret"), account.secret},
            {QStringLiteral("collector"), account.collector},
            {QStringLiteral("logo"), account.logo}};
}

QSet<qint32> DevServerData::servedPoints(const QSet<qint32> &lockedPoints) const
{
    QSet<qint32> served;
    // With parents 5 -> 3 -> 1 and 1 at the root, locking 5 serves 5, 3 and 1. An id that is not
    // in the fixture adds nothing.
    for (const qint32 id : lockedPoints) {
        // Walk up to the root; the guard stops a parent cycle in a hand-written fixture.
        qint32 current = id;
        for (int depth = 0; current != 0 && m_parents.contains(current) && depth < 64; ++depth) {
            served.insert(current);
            current = m_parents.value(current);
        }
    }
    return served;
}

// ownerKey names the pivot field that holds the owner's id: "point_id" for points, "project_id"
// for projects. A tag id without a fixture entry still gets a link, with an empty name.
QJsonArray DevServerData::tagLinks(const QJsonArray &tagIds, const QString &ownerKey,
                                   qint32 ownerID) const
{
    QJsonArray links;
    for (const QJsonValue &tag : tagIds) {
        const qint32 tagID = idOf(tag);
        links.append(
            QJsonObject{{QStringLiteral("id"), tagID},
                        {QStringLiteral("name"), m_tagNames.value(tagID)},
                        {QStringLiteral("pivot"),
                         QJsonObject{{ownerKey, ownerID}, {QStringLiteral("tag_id"), tagID}}}});
    }
    return links;
}

QJsonObject DevServerData::pointsResult(const QSet<qint32> &lockedPoints) const
{
    const QSet<qint32> served = servedPoints(lockedPoints);
    QJsonArray data;
    for (const QJsonValue &value : m_points) {
        const QJsonObject point = value.toObject();
        const qint32 id = idOf(point.value(u"id"));
        // Tests the locked set, not the served one: no locked points means no filter, whereas
        // locking only unknown ids gives an empty list instead of every point.
        if (!lockedPoints.isEmpty() && !served.contains(id))
            continue;
        // An explicit null parent stays null in the answer; a missing parent_id is not null to Qt
        // and goes out as 0.
        QJsonObject wire{
            {QStringLiteral("id"), id},
            {QStringLiteral("parent_id"), point.value(u"parent_id").isNull()
                                              ? QJsonValue()
                                              : QJsonValue(idOf(point.value(u"parent_id")))},
            {QStringLiteral("name"), point.value(u"name")}};
        const QJsonArray tags = point.value(u"tags").toArray();
        if (!tags.isEmpty())
            wire.insert(QStringLiteral("tags"), tagLinks(tags, QStringLiteral("point_id"), id));
        data.append(wire);
    }
    return {{QStringLiteral("data"), data}};
}

QJsonObject DevServerData::projectsResult(const QSet<qint32> &lockedPoints) const
{
    const QSet<qint32> served = servedPoints(lockedPoints);
    // Tags are gathered from the locked points themselves, not from their ancestors. If locked
    // point 3 has parent 1, a project linked to point 1 is offered, but one that merely shares a
    // tag with point 1 is not.
    QSet<qint32> lockedTags;
    for (const QJsonValue &value : m_points) {
        const QJsonObject point = value.toObject();
        if (lockedPoints.contains(idOf(point.value(u"id")))) {
            for (const QJsonValue &tag : point.value(u"tags").toArray())
                lockedTags.insert(idOf(tag));
        }
    }
    QJsonArray data;
    for (const QJsonValue &value : m_projects) {
        QJsonObject project = value.toObject();
        const qint32 id = idOf(project.value(u"id"));
        const QJsonArray pointIds = project.value(u"points").toArray();
        const QJsonArray tagIds = project.value(u"orgtags").toArray();
        // Either link is enough to keep a project; without locked points every project is kept.
        if (!lockedPoints.isEmpty()) {
            const bool atServedPoint =
                std::any_of(pointIds.begin(), pointIds.end(),
                            [&](const QJsonValue &p) { return served.contains(idOf(p)); });
            const bool sharesTag =
                std::any_of(tagIds.begin(), tagIds.end(),
                            [&](const QJsonValue &t) { return lockedTags.contains(idOf(t)); });
            if (!atServedPoint && !sharesTag)
                continue;
        }
        QJsonArray pointLinks;
        for (const QJsonValue &p : pointIds) {
            const qint32 pointID = idOf(p);
            pointLinks.append(QJsonObject{
                {QStringLiteral("id"), pointID},
                {QStringLiteral("name"), m_pointNames.value(pointID)},
                {QStringLiteral("pivot"), QJsonObject{{QStringLiteral("point_id"), pointID},
                                                      {QStringLiteral("project_id"), id}}}});
        }
        // The flag is fixture input, tracked in m_changed after loading, so it is left out of the
        // answer. The edits touch a local copy, and the id lists were read before the inserts
        // below replace them with link objects.
        project.remove(QStringLiteral("changed"));
        project.insert(QStringLiteral("points"), pointLinks);
        project.insert(QStringLiteral("orgtags"),
                       tagLinks(tagIds, QStringLiteral("project_id"), id));
        // Each element is a list whose first element is the project.
        data.append(QJsonArray{project});
    }
    return {{QStringLiteral("data"), data}};
}

// Takes any id, whether or not the fixture has such a project. The next successful load replaces
// the whole set, dropping marks made here.
void DevServerData::setProjectChanged(qint32 projectID, bool changed)
{
    if (changed)
        m_changed.insert(projectID);
    else
        m_changed.remove(projectID);
}

QList<qint32> DevServerData::pictureIds() const
{
    QList<qint32> ids(m_pictureIds.begin(), m_pictureIds.end());
    // QSet has no defined order; sorting makes the result repeatable.
    std::sort(ids.begin(), ids.end());
    return ids;
}

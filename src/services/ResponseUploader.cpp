#include "ResponseUploader.h"

#include "classes/SQLiteFunctions.h"
#include "NetworkLogging.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <utility>

namespace {

QByteArray jsonString(const QString &text)
{
    if (text.isNull())
        return QByteArrayLiteral("null");
    // Let the JSON writer do the escaping, then take the string out of its array.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Wherever the delete of an accepted response fails: it stays stored and goes out again.
void warnStillStored()
{
    qCWarning(lcNet) << "an accepted response is still stored; a later loop sends it again";
}

} // namespace

ResponseUploader::ResponseUploader(Form form, QNetworkAccessManager *manager,
                                   const Settings &settings, QObject *parent)
    : QObject(parent), m_form(form), m_manager(manager)
{
    setSettings(settings);
}

ResponseUploader::~ResponseUploader()
{
    if (m_loopReply) {
        m_loopReply->disconnect(this);
        m_loopReply->abort();
        m_loopReply->deleteLater();
    }
    // A live send still out is already stored (or kept in memory, below): cutting it loose
    // loses nothing.
    for (auto it = m_liveReplies.begin(); it != m_liveReplies.end(); ++it) {
        it.key()->disconnect(this);
        it.key()->abort();
        it.key()->deleteLater();
    }
    m_liveReplies.clear();
    settleBeforeTheEnd();
}

bool ResponseUploader::settleBeforeTheEnd()
{
    // Accepted already: it must not go out again.
    if (const std::optional<QString> accepted = std::exchange(m_awaitingDelete, std::nullopt))
        if (!SQLiteFunctions::deleteUploaded(*accepted, databaseFileName))
            warnStillStored();
    // Last chance: each is tried, so one the file refuses does not keep the others out.
    for (auto it = m_pendingStores.begin(); it != m_pendingStores.end();) {
        if (SQLiteFunctions::saveToDB(*it, databaseFileName)) {
            it = m_pendingStores.erase(it);
        } else {
            qCWarning(lcNet) << "a finished response could not be stored and is lost:"
                             << it->uniqueID;
            ++it;
        }
    }
    return m_pendingStores.isEmpty();
}

bool ResponseUploader::storePending()
{
    while (!m_pendingStores.isEmpty()) {
        if (!SQLiteFunctions::saveToDB(m_pendingStores.first(), databaseFileName)) {
            qCWarning(lcNet) << "the store still refuses the responses kept in memory:"
                             << m_pendingStores.size();
            return false;
        }
        m_pendingStores.removeFirst();
    }
    return true;
}

bool ResponseUploader::storeFinished(const PackageData &package)
{
    m_pendingStores.append(package);
    return storePending();
}

void ResponseUploader::forgetAccepted(const QString &uniqueID)
{
    for (qsizetype i = 0; i < m_pendingStores.size(); ++i) {
        if (m_pendingStores.at(i).uniqueID == uniqueID) {
            m_pendingStores.removeAt(i);
            return;
        }
    }
    if (!SQLiteFunctions::deleteUploaded(uniqueID, databaseFileName))
        warnStillStored();
}

QStringList ResponseUploader::liveUniqueIDs() const
{
    QStringList ids;
    for (const PackageData &package : m_liveReplies)
        ids << package.uniqueID;
    return ids;
}

void ResponseUploader::loopEnded()
{
    m_loopRunning = false;
    m_loopRow = 0;
    m_readAhead.reset();
}

void ResponseUploader::setSettings(const Settings &settings)
{
    m_endpoint = Settings::endpoint(settings.apiHost, m_form == Form::Survey
                                                          ? settings.responsesEndpoint
                                                          : settings.appResponsesEndpoint);
}

QByteArray ResponseUploader::responsesJson(const QList<AnswerData> &answers)
{
    QByteArray json = "[";
    for (const AnswerData &answer : answers) {
        if (json.size() > 1)
            json += ',';
        json += "{\"answer_id\":" + QByteArray::number(answer.answerID) +
                ",\"text\":" + jsonString(answer.answerText) +
                ",\"status\":" + jsonString(answer.answerTag) + '}';
    }
    json += ']';
    return json;
}

QString ResponseUploader::appAnswers(const QList<AnswerData> &answers)
{
    QStringList parts;
    parts.reserve(answers.size());
    for (AnswerData answer : answers) {
        // "#" separates the answers here, so one inside a text or tag would split an answer.
        answer.answerText.remove(u'#');
        answer.answerTag.remove(u'#');
        parts << answer.toString();
    }
    return parts.join(u'#');
}

FormParameters ResponseUploader::formFor(Form form, const PackageData &package, qint32 collectorID,
                                         qint32 userID)
{
    const ResponseData &header = package.responseData;
    const QList<AnswerData> answers = package.answers();
    FormParameters parameters;
    if (form == Form::Survey)
        parameters.append({QStringLiteral("responses"), QString::fromUtf8(responsesJson(answers))});
    else
        parameters.append({QStringLiteral("appanswers"), appAnswers(answers)});
    parameters.append({QStringLiteral("projectid"), QString::number(header.surveyID)});
    parameters.append({QStringLiteral("pointid"), QString::number(header.serviceID)});
    parameters.append({QStringLiteral("start"), header.startDate});
    parameters.append({QStringLiteral("finish"), header.finishDate});
    parameters.append({QStringLiteral("collectorid"), QString::number(collectorID)});
    parameters.append({QStringLiteral("userid"), QString::number(userID)});
    if (form == Form::Survey)
        parameters.append({QStringLiteral("uuid"), package.uniqueID});
    if (package.demographicData)
        parameters.append({QStringLiteral("demographicData"), package.demographicData->toString()});
    return parameters;
}

FormParameters ResponseUploader::surveyForm(const PackageData &package, qint32 collectorID,
                                            qint32 userID)
{
    return formFor(Form::Survey, package, collectorID, userID);
}

FormParameters ResponseUploader::wizardForm(const PackageData &package, qint32 collectorID,
                                            qint32 userID)
{
    return formFor(Form::Wizard, package, collectorID, userID);
}

QNetworkReply *ResponseUploader::post(const PackageData &package)
{
    if (!m_manager)
        return nullptr;
    const qint32 collectorID = m_setupData ? m_setupData->collectorID() : 0;
    const qint32 userID = m_setupData ? m_setupData->userID() : 0;
    return HttpService::startRequest(m_manager, HttpService::Method::Post, m_endpoint,
                                     formFor(m_form, package, collectorID, userID));
}

void ResponseUploader::uploadFromSQLiteDB()
{
    ++m_steps;
    // Before the loop reads the store, so a kept response goes out in its turn.
    storePending();
    if (m_loopReply)
        return; // its result continues the loop
    if (!m_loopRunning) {
        m_loopRunning = true;
        m_loopRow = 0;
        m_refused = 0;
    }
    m_readAhead.reset();
    qint64 row = 0;
    const std::optional<PackageData> package =
        SQLiteFunctions::nextToUpload(databaseFileName, m_loopRow, liveUniqueIDs(), &row);
    sendFromLoop(package, row);
}

void ResponseUploader::sendFromLoop(const std::optional<PackageData> &package, qint64 row)
{
    if (!package) {
        loopEnded();
        emit loopFinished();
        return;
    }
    // Whatever its answer, this loop does not come back to it: an accepted response whose
    // delete did not take is not sent again and again, a refused one lets the others go.
    m_loopRow = row;
    QNetworkReply *reply = post(*package);
    if (!reply) {
        qCWarning(lcNet) << "upload without network access";
        loopEnded();
        // The one accepted before is done first, so its result is told before this fault.
        stepWhileInFlight();
        QTimer::singleShot(0, this, [this] { emit dataNotSent(0); });
        return;
    }
    m_lastUniqueDataSent = package->uniqueID;
    m_loopReply = reply;
    const QString uniqueID = package->uniqueID;
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, uniqueID] { loopReplyFinished(reply, uniqueID); });
    // On the next turn, once the request is on its way: the store's work overlaps its trip.
    QTimer::singleShot(0, this, &ResponseUploader::stepWhileInFlight);
}

void ResponseUploader::stepWhileInFlight()
{
    const std::optional<QString> accepted = std::exchange(m_awaitingDelete, std::nullopt);
    bool deleted = false;
    if (m_loopReply && m_pendingStores.isEmpty() && !m_readAhead) {
        // The next response is read now, with the delete of the one before when there is one.
        ReadAhead next;
        next.package =
            accepted
                ? SQLiteFunctions::deleteUploadedAndTakeNext(*accepted, &deleted, databaseFileName,
                                                             m_loopRow, liveUniqueIDs(), &next.row)
                : SQLiteFunctions::nextToUpload(databaseFileName, m_loopRow, liveUniqueIDs(),
                                                &next.row);
        m_readAhead = next;
    } else if (accepted) {
        deleted = SQLiteFunctions::deleteUploaded(*accepted, databaseFileName);
    }
    if (!accepted)
        return;
    if (!deleted)
        warnStillStored();
    emit storedUploadAccepted(*accepted);
    emit dataSent();
}

bool ResponseUploader::isRefusal(int httpStatus)
{
    // 401 (credentials), 408 (time-out) and 429 (too many requests) say nothing against the
    // response itself: the next try may well succeed.
    return httpStatus >= 400 && httpStatus < 500 && httpStatus != 401 && httpStatus != 408 &&
           httpStatus != 429;
}

void ResponseUploader::loopReplyFinished(QNetworkReply *reply, const QString &uniqueID)
{
    reply->deleteLater();
    if (m_loopReply == reply)
        m_loopReply = nullptr;
    // The upload accepted before this one is dealt with before this one's answer.
    if (m_awaitingDelete)
        stepWhileInFlight();
    const HttpOutcome outcome = HttpService::outcomeOf(reply);
    if (!outcome.ok && isRefusal(outcome.httpStatus)) {
        qCWarning(lcNet) << "the server refused a stored response; it stays stored:"
                         << outcome.errorText;
        ++m_refused;
        emit responseRefused(uniqueID, outcome.httpStatus);
        uploadFromSQLiteDB();
        return;
    }
    if (!outcome.ok) {
        qCWarning(lcNet) << "upload of a stored response failed:" << outcome.errorText;
        loopEnded();
        emit dataNotSent(outcome.httpStatus);
        return;
    }
    // A response read while this one was on its way goes out at once, and this one's delete
    // (with the read of the one after) is done while it travels. A read-ahead that found nothing
    // is not trusted: a response may have been stored since.
    if (m_readAhead && m_readAhead->package && m_pendingStores.isEmpty()) {
        const ReadAhead next = *std::exchange(m_readAhead, std::nullopt);
        m_awaitingDelete = uniqueID;
        ++m_steps;
        sendFromLoop(next.package, next.row);
        return;
    }
    m_readAhead.reset();
    // The delete and the read of the next response share one opening of the file, unless a
    // response kept in memory must be stored before that read (the plain step does it).
    const bool plainStep = !m_pendingStores.isEmpty();
    bool deleted = false;
    qint64 row = 0;
    std::optional<PackageData> next;
    if (plainStep)
        deleted = SQLiteFunctions::deleteUploaded(uniqueID, databaseFileName);
    else
        next = SQLiteFunctions::deleteUploadedAndTakeNext(uniqueID, &deleted, databaseFileName,
                                                          m_loopRow, liveUniqueIDs(), &row);
    if (!deleted)
        warnStillStored();
    emit storedUploadAccepted(uniqueID);
    const quint64 stepsBefore = m_steps;
    emit dataSent();
    // A handler that stepped the loop itself has read the store afresh.
    if (m_steps != stepsBefore)
        return;
    if (plainStep) {
        uploadFromSQLiteDB();
    } else {
        ++m_steps;
        sendFromLoop(next, row);
    }
}

void ResponseUploader::sendOffData(const PackageData &package)
{
    // Stored before it goes out: a crash or power loss while it is on its way leaves it stored.
    storeFinished(package);
    QNetworkReply *reply = post(package);
    if (!reply) {
        qCWarning(lcNet) << "live send without network access";
        // Reported on the next turn, as a fault of a real request would be.
        QTimer::singleShot(0, this, [this, uniqueID = package.uniqueID] {
            emit liveSendRefused(uniqueID, 0);
            emit dataNotSent(0);
        });
        return;
    }
    m_liveReplies.insert(reply, package);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { liveReplyFinished(reply); });
}

void ResponseUploader::liveReplyFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    const PackageData package = m_liveReplies.take(reply);
    const HttpOutcome outcome = HttpService::outcomeOf(reply);
    if (!outcome.ok) {
        // It stays where it was put before it went out.
        qCWarning(lcNet) << "live send failed:" << outcome.errorText;
        emit liveSendRefused(package.uniqueID, outcome.httpStatus);
        emit dataNotSent(outcome.httpStatus);
        return;
    }
    forgetAccepted(package.uniqueID);
    emit liveSendAccepted(package.uniqueID);
    const quint64 stepsBefore = m_steps;
    emit dataSent();
    if (m_steps == stepsBefore)
        uploadFromSQLiteDB();
}

#pragma once

#include "classes/StorageNames.h"
#include "services/HttpService.h"
#include "services/Settings.h"
#include "valueObjects/PackageData.h"
#include "valueObjects/SetupData.h"

#include <optional>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <QNetworkAccessManager>
#include <QNetworkReply>

// The upload of finished responses, one form request per response, in either of the two forms:
// - Survey (the survey screen): POST to the API host's responsesEndpoint with `responses`,
//   `projectid`, `pointid`, `start`, `finish`, `collectorid`, `userid`, `uuid` and, only when
//   the package has demographics, `demographicData`;
// - Wizard (the set-up wizard): POST to the API host's appResponsesEndpoint with `appanswers`
//   in place of `responses` and no `uuid`.
// A result (a 2xx answer, whatever its body says) means accepted; anything else is a fault.
//
// The loop (uploadFromSQLiteDB) sends the oldest stored response, deletes it only when the
// result of the request that carried it arrives, then sends the next, until none is left
// (loopFinished) or one fails (dataNotSent; the response stays first in line). A response the
// server refuses (a 4xx other than 401, 408 and 429: it will not take that one, whatever comes
// next) stays stored, is counted as refused (responseRefused) and is passed over for the rest of
// the loop, so the ones behind it still go. Each response is sent at most once per loop, and the
// loop passes over any response whose live send is in flight. While one of its uploads is in
// flight, starting the loop again sends nothing more: the in-flight upload's result continues it.
// One upload is out at a time; while it travels, the one accepted before it is deleted and the
// next one is read, so the disk's sync and the network's round trip overlap. The result of the
// upload before is told (storedUploadAccepted, dataSent) before anything of the next one.
//
// The live send (sendOffData) stores the response before it goes out (write-ahead), so a crash
// or power loss while it is on its way leaves it stored; its result deletes it, exactly as the
// loop does, and its fault leaves it stored, once. When storing fails (full disk, damaged file)
// the response is kept in memory and stored, in order, before each later step of the loop, so it
// is never lost while the uploader lives and never stored twice.
//
// collectorid and userid are read from the set-up record at the time of sending.
class ResponseUploader : public QObject
{
    Q_OBJECT
public:
    enum class Form
    {
        Survey,
        Wizard
    };

    explicit ResponseUploader(Form form, QNetworkAccessManager *manager = nullptr,
                              const Settings &settings = {}, QObject *parent = nullptr);
    ~ResponseUploader() override;

    void setNetworkAccessManager(QNetworkAccessManager *manager) { m_manager = manager; }
    // Points the uploads at the API host and this form's endpoint of the settings.
    void setSettings(const Settings &settings);
    void setSetupData(const SetupDataPtr &setupData) { m_setupData = setupData; }
    SetupDataPtr setupData() const { return m_setupData; }

    Form form() const { return m_form; }
    QUrl endpoint() const { return m_endpoint; }

    QString databaseFileName = StorageNames::databaseFileName;

    // Unique id of the stored response last sent by the loop.
    QString lastUniqueDataSent() const { return m_lastUniqueDataSent; }
    // An upload of the loop is in flight.
    bool loopUploadInFlight() const { return !m_loopReply.isNull(); }
    // Live sends in flight.
    int liveSendsInFlight() const { return int(m_liveReplies.size()); }
    // Finished responses that could not be stored yet, kept in memory until the store takes them.
    int pendingStores() const { return int(m_pendingStores.size()); }
    // Responses the server refused in the running loop, or in the last one when none runs.
    int refusedResponses() const { return m_refused; }

    // The request parameters, in the order they are sent.
    static FormParameters surveyForm(const PackageData &package, qint32 collectorID, qint32 userID);
    static FormParameters wizardForm(const PackageData &package, qint32 collectorID, qint32 userID);
    static FormParameters formFor(Form form, const PackageData &package, qint32 collectorID,
                                  qint32 userID);
    // `responses`: compact JSON, one {"answer_id":..,"text":..,"status":..} per answer, in
    // order; a null text or tag is JSON null.
    static QByteArray responsesJson(const QList<AnswerData> &answers);
    // `appanswers`: the answers' text forms joined by "#".
    static QString appAnswers(const QList<AnswerData> &answers);
    // A status by which the server refuses this one response (kept, passed over by the loop).
    static bool isRefusal(int httpStatus);

public slots:
    // One step of the loop: first stores any response still kept in memory, then sends the
    // oldest stored response, or emits loopFinished when none is stored. Sends nothing while an
    // upload of the loop is in flight.
    void uploadFromSQLiteDB();
    // Stores the kept responses, oldest first, stopping at the first that still fails. True when
    // none is left in memory.
    bool storePending();
    // For the end of the process: deletes the accepted response whose delete is still to come,
    // and stores every kept response the store takes, each tried on its own (order no longer
    // matters, losing one does), keeping only those it refuses. True when none is left in memory.
    bool settleBeforeTheEnd();
    // The device is being erased: the responses kept in memory go with everything else, so
    // nothing stores them afterwards.
    void forgetKept() { m_pendingStores.clear(); }
    // The live send of a response that has just ended, stored first.
    void sendOffData(const PackageData &package);

signals:
    // A result of any upload, live or stored (emitted after the store was updated). The loop
    // continues by itself afterwards; calling uploadFromSQLiteDB here is harmless.
    void dataSent();
    // A fault of any upload (emitted after a refused live send was stored). httpStatus is 0
    // when no HTTP answer arrived.
    void dataNotSent(int httpStatus);
    // The loop found nothing (more) to send.
    void loopFinished();
    void liveSendAccepted(const QString &uniqueID);
    // The response stays stored, or is kept in memory (pendingStores) when the store failed.
    void liveSendRefused(const QString &uniqueID, int httpStatus);
    // The server refused a stored response; it stays stored and the loop goes on without it.
    void responseRefused(const QString &uniqueID, int httpStatus);
    // A stored response was accepted and deleted.
    void storedUploadAccepted(const QString &uniqueID);

private:
    QNetworkReply *post(const PackageData &package);
    // Sends the response the loop read (row: its row id), or ends the loop when there is none.
    void sendFromLoop(const std::optional<PackageData> &package, qint64 row);
    // Runs while the loop's upload travels: deletes the response accepted before it, if any, and
    // reads the next one ahead.
    void stepWhileInFlight();
    void loopReplyFinished(QNetworkReply *reply, const QString &uniqueID);
    void liveReplyFinished(QNetworkReply *reply);
    // Stores a finished response after any kept before it; keeps it when that fails.
    bool storeFinished(const PackageData &package);
    // Done with an accepted live send: deleted from the store, or dropped from memory.
    void forgetAccepted(const QString &uniqueID);
    QStringList liveUniqueIDs() const;
    // The loop has ended (nothing left, or a fault).
    void loopEnded();

    Form m_form;
    QPointer<QNetworkAccessManager> m_manager;
    QUrl m_endpoint;
    SetupDataPtr m_setupData;
    QString m_lastUniqueDataSent;
    // The loop's place in the store: the row id of the response it sent last. Rows up to it
    // are passed over until the loop ends.
    bool m_loopRunning = false;
    qint64 m_loopRow = 0;
    int m_refused = 0;
    QPointer<QNetworkReply> m_loopReply;
    // The next stored response, read while the loop's upload was on its way (package none: none
    // was stored then).
    struct ReadAhead
    {
        std::optional<PackageData> package;
        qint64 row = 0;
    };
    std::optional<ReadAhead> m_readAhead;
    // Accepted by the server; deleted while the next upload travels.
    std::optional<QString> m_awaitingDelete;
    QHash<QNetworkReply *, PackageData> m_liveReplies;
    QList<PackageData> m_pendingStores;
    quint64 m_steps = 0;
};

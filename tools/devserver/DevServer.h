#pragma once

#include "FaultInjection.h"

#include <memory>
#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpSocket>
#include <QUrl>

class DevServerData;
class UploadStore;

// One upload as the service received it: every form parameter exactly as sent, in order.
struct ReceivedUpload
{
    qint64 id = 0;
    QString path;
    QString receivedAt;
    QList<QPair<QString, QString>> parameters;
    QByteArray body;        // the raw request body
    bool duplicate = false; // a `uuid` that an earlier upload already carried

    bool has(const QString &name) const;
    QString value(const QString &name) const;
};

// One request as the service saw it, for tests. Values of `password`, `key` and `secret` are
// replaced by "<redacted>", so the record can never leak them.
struct ReceivedRequest
{
    QString method;
    QString path;
    QList<QPair<QString, QString>> parameters; // query for GET, form body for POST
    bool has(const QString &name) const;
    QString value(const QString &name) const;
};

// The reference web service: the web API (login, points, projects, update check), the logo,
// the pictures, the app package and the two upload forms, over HTTPS. Served from a fixture
// (JSON file); uploads are kept in its own SQLite file in the data directory. Faults can be
// injected by options, by the control endpoint (loopback only) and by the C++ API.
class DevServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    struct Options
    {
        QHostAddress address = QHostAddress::LocalHost;
        quint16 port = 0;        // 0: any free port
        QString fixtureFile;     // empty: the default fixture
        QString dataDirectory;   // the upload store and, when generated, the certificates
        QString certificateFile; // PEM; empty: generated into dataDirectory
        QString keyFile;         // PEM private key of the certificate
        QString responsesPath = QStringLiteral("/api/v1/responses");
        QString appResponsesPath = QStringLiteral("/api/v1/appresponses");
    };

    explicit DevServer(QObject *parent = nullptr);
    ~DevServer() override;

    // Loads the fixture, opens the store, sets up TLS and listens. False with *error set when
    // any of that fails.
    bool start(const Options &options, QString *error = nullptr);

    quint16 port() const { return m_port; }
    QUrl baseUrl() const;                       // https://127.0.0.1:PORT
    QString caFile() const { return m_caFile; } // the CA that signed the certificate, if known

    static QString defaultFixtureFile();

    // Replaces the fixture (same shape as the JSON file). False with *error when malformed.
    bool setFixture(const QJsonObject &fixture, QString *error = nullptr);
    // Marks a project as changed (the update check answers "y" for it) or unchanged.
    void setProjectChanged(qint32 surveyID, bool changed);

    // Serves this body with this status for every request to the path, in place of the
    // fixture's answer (faults still apply first). An empty body with status 0 removes it.
    void setCannedAnswer(const QString &path, const QByteArray &body, int status = 200,
                         const QByteArray &contentType = "application/json");
    void clearCannedAnswers();

    FaultInjection &faults() { return m_faults; }
    void addFault(const FaultRule &rule) { m_faults.add(rule); }
    void clearFaults() { m_faults.clear(); }
    // Answers held by a `hold` fault: how many wait for the path (empty: any path), and sending
    // them, oldest first.
    int heldCount(const QString &path = {}) const;
    void releaseHeld(const QString &path = {});

    // The uploads received so far, oldest first, read from the store.
    QList<ReceivedUpload> uploads() const;
    void clearUploads();
    // Every request received (in memory), oldest first.
    QList<ReceivedRequest> requests() const { return m_requests; }
    QList<ReceivedRequest> requestsTo(const QString &path) const;
    void clearRequests() { m_requests.clear(); }
    // TLS connections accepted so far (a measure of keep-alive).
    int connectionsAccepted() const;

    // Makes a private CA and a certificate for 127.0.0.1 and localhost signed by it, with the
    // openssl command, into the directory: ca.pem, server.pem, server.key.
    static bool generateCertificates(const QString &directory, QString *error = nullptr);

signals:
    void uploadReceived(const ReceivedUpload &upload);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Answer
    {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };
    Answer answerFor(const QString &method, const QString &path,
                     const QList<QPair<QString, QString>> &parameters, const QByteArray &body);
    Answer controlAnswer(const QString &method, const QString &path, const QByteArray &body);
    static void write(QTcpSocket *socket, const Answer &answer, bool closeAfter);
    static QByteArray head(const Answer &answer);
    static void writeCut(QTcpSocket *socket, const Answer &answer);
    void writeDrip(QTcpSocket *socket, const Answer &answer, int pauseMs);
    void writeEndless(QTcpSocket *socket);
    static void writeChunked(QTcpSocket *socket, const Answer &answer, bool closeAfter);

    Options m_options;
    quint16 m_port = 0;
    QString m_caFile;
    std::unique_ptr<DevServerData> m_data;
    std::unique_ptr<UploadStore> m_store;
    FaultInjection m_faults;
    QHash<QString, QPair<int, QPair<QByteArray, QByteArray>>> m_canned;
    QList<ReceivedRequest> m_requests;
    struct HeldAnswer
    {
        QString path;
        QPointer<QTcpSocket> socket;
        Answer answer;
        bool closeAfter = false;
    };
    QList<HeldAnswer> m_held;
    int m_connections = 0;
};

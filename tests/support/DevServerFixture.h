#pragma once

#include "DevServer.h"
#include "services/Settings.h"

#include <memory>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

class SecureNetworkAccessManager;

// The reference web service started in-process on a free loopback port, over HTTPS with a
// certificate made for this test run (made once per process and reused), serving the default
// fixture unless told otherwise. Uploads are stored in a temporary directory of its own.
//
//   DevServerFixture server;
//   QVERIFY2(server.start(), qPrintable(server.errorString()));
//   auto manager = server.createManager();        // trusts the test CA
//   LoginService login(manager, server.settings());
class DevServerFixture
{
public:
    DevServerFixture();
    ~DevServerFixture();
    DevServerFixture(const DevServerFixture &) = delete;
    DevServerFixture &operator=(const DevServerFixture &) = delete;

    // Starts the server; fixtureFile empty for the default fixture.
    bool start(const QString &fixtureFile = {});
    QString errorString() const { return m_error; }

    DevServer &server() { return *m_server; }
    quint16 port() const;
    QUrl baseUrl() const;   // https://127.0.0.1:PORT
    QString caFile() const; // the test CA (PEM)

    // Settings with every host pointing at this server, its CA trusted and the given time-out.
    Settings settings(int requestTimeoutMs = 30000) const;
    // A manager built from settings() (the caller owns it, or passes a parent).
    SecureNetworkAccessManager *createManager(QObject *parent = nullptr,
                                              int requestTimeoutMs = 30000) const;

    // Fetches the demo account's projects over HTTPS into the store file (the schema made when
    // missing), as a synchronisation does; false when they did not arrive.
    bool storeDemoProjects(const QString &databaseFileName) const;

    // The uploads the server received, oldest first (read from its store).
    QList<ReceivedUpload> uploads() const;
    QList<ReceivedRequest> requestsTo(const QString &path) const;

    // Fault injection.
    void addFault(const FaultRule &rule);
    void failNext(const QString &path, int status, int count = 1);
    void clearFaults();

    // The account of the default fixture that signs in.
    static QString demoEmail();
    static QString demoPassword();
    static QString demoKey();
    static QString demoSecret();

    // The certificate files made for this process: ca.pem, server.pem, server.key.
    static QString certificateDirectory(QString *error = nullptr);

private:
    std::unique_ptr<QTemporaryDir> m_dataDir;
    std::unique_ptr<DevServer> m_server;
    QString m_error;
};

/*
 * Runs a DevServer inside the test process and hands out settings and network managers that point
 * at it. start() comes first: it fetches the certificates shared by the process, makes a data
 * directory for this fixture and passes both to the server, leaving the reason for a failure in
 * m_error. Until then there is no server, so queries return empty values and fault calls do
 * nothing.
 */
#include "DevServerFixture.h"

#include "classes/CreateSQLiteTables.h"
#include "services/GetProjectsService.h"
#include "services/NetworkAccess.h"

#include <memory>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

namespace {

struct ProcessCertificates
{
    QTemporaryDir directory;
    QString error;
    bool ready = false;
};

ProcessCertificates &processCertificates()
{
    // Made once per test process: openssl runs once, every server of the run reuses them.
    static ProcessCertificates certificates;
    // The outcome is kept for the whole process: once an error text is set, later calls skip the
    // generation and every fixture gets the same error.
    if (!certificates.ready && certificates.error.isEmpty()) {
        if (!certificates.directory.isValid())
            certificates.error = QStringLiteral("no temporary directory for certificates");
        else if (DevServer::generateCertificates(certificates.directory.path(),
                                                 &certificates.error))
            certificates.ready = true;
    }
    return certificates;
}

} // namespace

DevServerFixture::DevServerFixture() = default;

// Members are destroyed in reverse order of declaration, so the server goes before the data
// directory it was given.
DevServerFixture::~DevServerFixture() = default;

QString DevServerFixture::certificateDirectory(QString *error)
{
    ProcessCertificates &certificates = processCertificates();
    if (!certificates.ready) {
        if (error)
            *error = certificates.error;
        return {};
    }
    return certificates.directory.path();
}

bool DevServerFixture::start(const QString &fixtureFile)
{
    const QString certificates = certificateDirectory(&m_error);
    if (certificates.isEmpty())
        return false;
    m_dataDir = std::make_unique<QTemporaryDir>();
    if (!m_dataDir->isValid()) {
        m_error = QStringLiteral("no temporary data directory");
        return false;
    }
    m_server = std::make_unique<DevServer>();
    DevServer::Options options;
    options.fixtureFile = fixtureFile;
    options.dataDirectory = m_dataDir->path();
    options.certificateFile = QDir(certificates).filePath(QStringLiteral("server.pem"));
    options.keyFile = QDir(certificates).filePath(QStringLiteral("server.key"));
    // m_server stays set when this fails, so a non-null pointer does not prove that the server is
    // running; callers must check the result.
    return m_server->start(options, &m_error);
}

quint16 DevServerFixture::port() const
{
    return m_server ? m_server->port() : 0;
}

QUrl DevServerFixture::baseUrl() const
{
    return m_server ? m_server->baseUrl() : QUrl();
}

QString DevServerFixture::caFile() const
{
    const QString certificates = certificateDirectory();
    return certificates.isEmpty() ? QString()
                                  : QDir(certificates).filePath(QStringLiteral("ca.pem"));
}

Settings DevServerFixture::settings(int requestTimeoutMs) const
{
    Settings settings;
    // The URL is read at the time of the call: settings taken before start() hold an empty one and
    // do not follow the server later.
    settings.apiHost = baseUrl();
    settings.secondHost = baseUrl();
    settings.downloadHost = baseUrl();
    settings.caFile = caFile();
    settings.requestTimeoutMs = requestTimeoutMs;
    return settings;
}

SecureNetworkAccessManager *DevServerFixture::createManager(QObject *parent,
                                                            int requestTimeoutMs) const
{
    return NetworkAccess::createManager(settings(requestTimeoutMs), parent);
}

bool DevServerFixture::storeDemoProjects(const QString &databaseFileName) const
{
    CreateSQLiteTables::createTables(databaseFileName);
    // With no parent the manager belongs to this pointer. It is declared before the service, so it
    // is destroyed after the service that uses it.
    std::unique_ptr<SecureNetworkAccessManager> manager(createManager(nullptr, 10000));
    GetProjectsService projects(manager.get(), settings(10000));
    projects.databaseFileName = databaseFileName;
    // The spy is connected before send(), so it records the signal from the start of the request.
    QSignalSpy stored(&projects, &HttpService::result);
    projects.send({{QStringLiteral("key"), demoKey()}, {QStringLiteral("secret"), demoSecret()}});
    // wait() runs the event loop until the signal comes and gives up after 20 s, twice the request
    // time-out of 10 s.
    return stored.wait(20000);
}

QList<ReceivedUpload> DevServerFixture::uploads() const
{
    return m_server ? m_server->uploads() : QList<ReceivedUpload>();
}

QList<ReceivedRequest> DevServerFixture::requestsTo(const QString &path) const
{
    return m_server ? m_server->requestsTo(path) : QList<ReceivedRequest>();
}

void DevServerFixture::addFault(const FaultRule &rule)
{
    if (m_server)
        m_server->addFault(rule);
}

void DevServerFixture::failNext(const QString &path, int status, int count)
{
    FaultRule rule;
    rule.kind = FaultRule::Kind::Status;
    rule.path = path;
    rule.status = status;
    rule.count = count;
    // Going through addFault() means the rule is dropped silently when no server exists yet.
    addFault(rule);
}

void DevServerFixture::clearFaults()
{
    if (m_server)
        m_server->clearFaults();
}

QString DevServerFixture::demoEmail()
{
    return QStringLiteral("demo@pollen.example");
}

QString DevServerFixture::demoPassword()
{
    return QStringLiteral("pollen-demo");
}

QString DevServerFixture::demoKey()
{
    return QStringLiteral("demo-api-key-7f3a");
}

QString DevServerFixture::demoSecret()
{
    return QStringLiteral("demo-api-secret-91c2");
}

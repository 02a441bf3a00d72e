/*
 * Answers HTTPS requests from a JSON fixture and can misbehave on demand, so that a client can be
 * tried against good and bad replies. start() must succeed first: it loads the fixture, opens the
 * upload store, finds or makes a certificate and only then listens. Each request then goes through
 * handleRequest(), which serves the control paths apart, logs the rest, takes a matching fault
 * rule and otherwise gets its reply from answerFor(). The reply is built as an Answer and sent by
 * one of the write functions, which differ in how they frame, delay or break it. Faults, canned
 * answers, held answers and the request log are shared state that lasts from one request to the
 * next.
 */
#include "DevServer.h"

#include "DevServerData.h"
#include "FormEncoding.h"
#include "Pictures.h"
#include "UploadStore.h"

#include <algorithm>
#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpSocket>
#include <QTimer>

// Requests are logged at info level, which only the executable switches on.
Q_LOGGING_CATEGORY(lcDevServer, "pollen.devserver", QtWarningMsg)

namespace {

// Paths below this prefix are handled before the request log and the fault rules, so no fault can
// cut off the request that would clear it.
const QString controlPrefix = QStringLiteral("/_devserver/");
// Parameters with exactly these names have their values replaced in the request log.
const QStringList sensitiveNames{QStringLiteral("password"), QStringLiteral("key"),
                                 QStringLiteral("secret")};
// Once the log holds this many requests, the oldest is dropped for each new one.
constexpr qsizetype requestLogLimit = 20000;

// Gives the text for the status line, and the error text of a status fault. An unlisted code still
// gets a word, so 418 is sent as "HTTP/1.1 418 Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The names are compared as text in answerFor() and controlAnswer(). A method not listed becomes
// OTHER, which fails every expect() check there.
QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
        return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    default:
        return QStringLiteral("OTHER");
    }
}

// The first pair with the name wins when it is repeated. An absent name and an empty value both
// give an empty string; hasName() tells them apart.
QString valueOf(const QList<QPair<QString, QString>> &pairs, const QString &name)
{
    for (const auto &[key, value] : pairs) {
        if (key == name)
            return value;
    }
    return {};
}

bool hasName(const QList<QPair<QString, QString>> &pairs, const QString &name)
{
    for (const auto &pair : pairs) {
        if (pair.first == name)
            return true;
    }
    return false;
}

// Reads the comma-separated "points" parameter. Parts that are not whole numbers are skipped and
// repeats merge, so "3, 5,x,3" gives {3, 5}. A missing parameter splits into one empty part, which
// is skipped too, leaving an empty set.
QSet<qint32> lockedPointsOf(const QList<QPair<QString, QString>> &parameters)
{
    QSet<qint32> ids;
    const QStringList parts = valueOf(parameters, QStringLiteral("points")).split(u',');
    for (const QString &part : parts) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok)
            ids.insert(id);
    }
    return ids;
}

// Runs one openssl command and waits for it, blocking the caller for up to 60 seconds. The command
// works inside the directory, so its arguments can be bare file names. On failure the first
// argument, such as "req" or "x509", names the step in the error text; error may be null.
bool runOpenssl(const QString &directory, const QStringList &arguments, QString *error)
{
    QProcess openssl;
    openssl.setWorkingDirectory(directory);
    // openssl reports its problems on standard error; merging the channels lets readAll() below
    // pick them up for the message.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    // A program that cannot be started also ends up here, because waitForFinished() then returns
    // false. The exit code means something only after a normal exit, so that is checked first.
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("openssl %1 failed: %2")
                         .arg(arguments.value(0), QString::fromLocal8Bit(openssl.readAll()));
        return false;
    }
    return true;
}

} // namespace

// True also for a parameter that was sent empty, which value() cannot tell from a missing one.
bool ReceivedUpload::has(const QString &name) const
{
    return hasName(parameters, name);
}

QString ReceivedUpload::value(const QString &name) const
{
    return valueOf(parameters, name);
}

bool ReceivedRequest::has(const QString &name) const
{
    return hasName(parameters, name);
}

// Requests are logged with the sensitive values replaced, so asking a logged request for
// "password" gives "<redacted>" and not what was sent.
QString ReceivedRequest::value(const QString &name) const
{
    return valueOf(parameters, name);
}

DevServer::DevServer(QObject *parent)
    : QAbstractHttpServer(parent), m_data(std::make_unique<DevServerData>()),
      m_store(std::make_unique<UploadStore>())
{
}

// Defined here, where DevServerData and UploadStore are complete types, as the unique_ptr members
// need in order to delete them.
DevServer::~DevServer() = default;

QString DevServer::defaultFixtureFile()
{
    // Installed, the fixture sits in the package's data folder beside bin/; in the build
    // tree, the source copy is used.
    if (QCoreApplication::instance()) {
        // The program's folder is known only once an application object exists, hence the check
        // around this. The path contains "..", which canonicalFilePath() resolves before it is
        // returned.
        const QString installed = QCoreApplication::applicationDirPath() +
                                  QStringLiteral("/../share/pollen-devserver/default.json");
        if (QFileInfo::exists(installed))
            return QFileInfo(installed).canonicalFilePath();
    }
    return QStringLiteral(POLLEN_DEVSERVER_DEFAULT_FIXTURE);
}

// The port is the one listen() returned, so call this after start() has succeeded. The host
// matches the IP entry that generateCertificates() puts in the server certificate.
QUrl DevServer::baseUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    return url;
}

// Makes a small certificate authority and a server certificate signed by it. A client that trusts
// ca.pem will then accept server.pem. Existing files of the same names are replaced, so a client
// that trusts an earlier ca.pem must be given the new one.
bool DevServer::generateCertificates(const QString &directory, QString *error)
{
    if (!QDir().mkpath(directory)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(directory);
        return false;
    }
    // The private keys are written here: nobody else may look in, even before the files exist.
    QFile::setPermissions(directory,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Shared by both key-making commands. With -nodes the keys are stored without a passphrase, so
    // openssl does not stop to ask for one and start() can load the key unattended.
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"),
                         QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                         QStringLiteral("-nodes")};
    QFile extensions(QDir(directory).filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(extensions.fileName());
        return false;
    }
    extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                     "basicConstraints=critical,CA:FALSE\n"
                     "keyUsage=critical,digitalSignature\n"
                     "extendedKeyUsage=serverAuth\n");
    // Closing writes out the buffered text before the openssl process opens the file.
    extensions.close();
    // The order matters: first the authority's key and certificate, then the server's key and
    // signing request, then the signature, which needs files from both. The && stops at the first
    // failure, so error keeps the text of the step that failed.
    const bool ok =
        runOpenssl(directory,
                   QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
                       QStringList{
                           QStringLiteral("-keyout"), QStringLiteral("ca.key"),
                           QStringLiteral("-out"), QStringLiteral("ca.pem"),
                           QStringLiteral("-days"), QStringLiteral("3650"), QStringLiteral("-subj"),
                           QStringLiteral("/CN=Pollen development CA"), QStringLiteral("-addext"),
                           QStringLiteral("basicConstraints=critical,CA:TRUE"),
                           QStringLiteral("-addext"),
                           QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
                   error) &&
        runOpenssl(directory,
                   QStringList{QStringLiteral("req"), QStringLiteral("-new")} + ec +
                       QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                   QStringLiteral("-out"), QStringLiteral("server.csr"),
                                   QStringLiteral("-subj"), QStringLiteral("/CN=localhost")},
                   error) &&
        runOpenssl(directory,
                   {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                    QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                    QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                    QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                    QStringLiteral("server.pem"), QStringLiteral("-days"), QStringLiteral("825"),
                    QStringLiteral("-extfile"), QStringLiteral("server.ext")},
                   error);
    // This and the clean-up below run after a failure too, so a half-finished run leaves neither a
    // key with wider permissions nor stray working files.
    for (const char *name : {"ca.key", "server.key"})
        QFile::setPermissions(QDir(directory).filePath(QLatin1String(name)),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Only needed while signing: the request, the extensions file and the serial number file that
    // -CAcreateserial writes.
    for (const char *name : {"server.csr", "server.ext", "ca.srl"})
        QFile::remove(QDir(directory).filePath(QLatin1String(name)));
    return ok;
}

// start() also loads a fixture through the same load(), so call this after start() for the given
// fixture to be the last one loaded.
bool DevServer::setFixture(const QJsonObject &fixture, QString *error)
{
    return m_data->load(fixture, error);
}

// Does the same as a POST to the "changed" control path; the update request reads this state back
// as "y" or "n".
void DevServer::setProjectChanged(qint32 surveyID, bool changed)
{
    m_data->setProjectChanged(surveyID, changed);
}

// Sets a fixed reply for one exact path, replacing an earlier one, and answerFor() then uses it
// for whatever method is sent. Status 0 with an empty body takes the reply away again. An empty
// body with a real status, such as 503, is kept as a reply.
void DevServer::setCannedAnswer(const QString &path, const QByteArray &body, int status,
                                const QByteArray &contentType)
{
    if (status == 0 && body.isEmpty())
        m_canned.remove(path);
    else
        m_canned.insert(path, {status, {body, contentType}});
}

void DevServer::clearCannedAnswers()
{
    m_canned.clear();
}

QList<ReceivedUpload> DevServer::uploads() const
{
    return m_store->all();
}

void DevServer::clearUploads()
{
    m_store->clear();
}

// Gives copies in order of arrival, matching the path exactly and without its query. Requests that
// met a fault are included; control requests are not.
QList<ReceivedRequest> DevServer::requestsTo(const QString &path) const
{
    QList<ReceivedRequest> matching;
    for (const ReceivedRequest &request : m_requests) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

// Counts connections that have carried at least one request, control requests included. Two
// requests over one kept-alive connection count once, which is how a test can see the connection
// being reused.
int DevServer::connectionsAccepted() const
{
    return m_connections;
}

// Each step returns at the first failure with its reason in error. Listening comes last, so no
// client can connect before the data, the store and the certificate are ready.
bool DevServer::start(const Options &options, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // Kept for later, because each request is compared with the two upload paths in here.
    m_options = options;

    const QString fixtureFile =
        options.fixtureFile.isEmpty() ? defaultFixtureFile() : options.fixtureFile;
    QFile fixture(fixtureFile);
    if (!fixture.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read the fixture %1").arg(fixtureFile));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(fixture.readAll(), &parseError);
    // A parse failure leaves the document null, so this one check covers both broken JSON and
    // valid JSON of another kind, such as an array.
    if (!document.isObject())
        return fail(QStringLiteral("the fixture %1 is not a JSON object: %2")
                        .arg(fixtureFile, parseError.errorString()));
    QString fixtureError;
    if (!m_data->load(document.object(), &fixtureError))
        return fail(QStringLiteral("the fixture %1: %2").arg(fixtureFile, fixtureError));

    if (options.dataDirectory.isEmpty())
        return fail(QStringLiteral("no data directory"));
    QDir data(options.dataDirectory);
    if (!QDir().mkpath(data.absolutePath()))
        return fail(QStringLiteral("cannot create %1").arg(data.absolutePath()));
    QString storeError;
    if (!m_store->open(data.filePath(QStringLiteral("uploads.db")), &storeError))
        return fail(storeError);

    QString certificateFile = options.certificateFile;
    QString keyFile = options.keyFile;
    // Without a certificate from the caller, a pair in the data directory is used. It is generated
    // only if either file is missing, so later starts with the same directory keep the same
    // authority and clients need not be given a new one.
    if (certificateFile.isEmpty()) {
        const QString certificates = data.filePath(QStringLiteral("certificates"));
        certificateFile = QDir(certificates).filePath(QStringLiteral("server.pem"));
        keyFile = QDir(certificates).filePath(QStringLiteral("server.key"));
        if (!QFileInfo::exists(certificateFile) || !QFileInfo::exists(keyFile)) {
            QString generateError;
            if (!generateCertificates(certificates, &generateError))
                return fail(generateError);
        }
    }
    // The authority's certificate is looked for beside the server's, whether that one was
    // generated or given. An empty m_caFile means there is none there.
    const QString caFile = QFileInfo(certificateFile).dir().filePath(QStringLiteral("ca.pem"));
    m_caFile = QFileInfo::exists(caFile) ? caFile : QString();

    QFile certificateData(certificateFile);
    QFile keyData(keyFile);
    if (!certificateData.open(QIODevice::ReadOnly) || !keyData.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read the certificate or its key"));
    const QList<QSslCertificate> chain = QSslCertificate::fromData(certificateData.readAll());
    const QByteArray keyBytes = keyData.readAll();
    // QSslKey must be told the algorithm, and the wrong one gives a null key. Generated keys are
    // elliptic-curve, so that is tried first; a key given by the caller may be RSA.
    QSslKey key(keyBytes, QSsl::Ec);
    if (key.isNull())
        key = QSslKey(keyBytes, QSsl::Rsa);
    if (chain.isEmpty() || key.isNull())
        return fail(QStringLiteral("the certificate or its key is not PEM"));
    // Only the first certificate in the file is used, so a given file must start with the server's
    // own.
    sslSetup(chain.first(), key);

    // Port 0 asks the system for a free port, so the port returned is stored and not the one
    // requested. A returned 0 means that listening failed.
    m_port = listen(options.address, options.port);
    if (m_port == 0)
        return fail(QStringLiteral("cannot listen on %1:%2")
                        .arg(options.address.toString())
                        .arg(options.port));
    return true;
}

// Returns true on every path, which tells the HTTP server that the request is taken care of, even
// when the reply comes later or not at all.
bool DevServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // The mark stays on the socket, so later requests over the same connection are not counted
    // again.
    if (!socket->property("pollenSeen").toBool()) {
        socket->setProperty("pollenSeen", true);
        ++m_connections;
    }
    const QString method = methodName(request.method());
    const QString path = request.url().path();
    const QByteArray body = request.body();
    // Connections stay open unless the client asks otherwise. The value is lower-cased first, so
    // "Close" counts too.
    const bool closeAfter = request.value("connection").toLower() == "close";

    if (path.startsWith(controlPrefix)) {
        Answer answer;
        // The server may be listening on an address that other machines can reach, while the
        // controls are meant for this machine alone.
        if (!request.remoteAddress().isLoopback()) {
            answer.status = 403;
            answer.body = json({{QStringLiteral("error"), QStringLiteral("loopback only")}});
        } else {
            answer = controlAnswer(method, path, body);
        }
        write(socket, answer, closeAfter);
        return true;
    }

    // A GET carries its parameters in the query, other methods in the body. The query is taken
    // still encoded so that decodeForm() decodes it just once: decoded earlier, a value holding
    // %26 would be split at the "&".
    const QList<QPair<QString, QString>> parameters =
        method == u"GET" ? decodeForm(request.url().query(QUrl::FullyEncoded).toLatin1())
                         : decodeForm(body);
    // Values are replaced in this copy only. The answer is made from the untouched parameters, as
    // a login needs the real password.
    ReceivedRequest received{method, path, parameters};
    for (auto &[name, value] : received.parameters) {
        if (sensitiveNames.contains(name))
            value = QStringLiteral("<redacted>");
    }
    if (m_requests.size() >= requestLogLimit)
        m_requests.removeFirst();
    m_requests.append(received);

    // Looked up after logging, so a request that is dropped or left hanging can still be found
    // with requestsTo().
    const std::optional<FaultRule> fault = m_faults.take(path, parameters);
    if (fault) {
        qCInfo(lcDevServer).noquote()
            << method << path << "-> fault" << FaultRule::nameOf(fault->kind);
        // The kinds that return inside this switch never reach answerFor(), so an upload that
        // meets them is not stored. The kinds that break do reach it: the upload is stored and
        // only the delivery of the reply is disturbed.
        switch (fault->kind) {
        case FaultRule::Kind::Hang:
            return true; // the client's time-out ends it
        case FaultRule::Kind::Drop: {
            // The abort waits until this handler has returned to the event loop. The socket may be
            // deleted before then, which the QPointer shows by turning null.
            QPointer<QTcpSocket> target(socket);
            QTimer::singleShot(0, this, [target] {
                if (target)
                    target->abort();
            });
            return true;
        }
        case FaultRule::Kind::Status: {
            Answer answer;
            answer.status = fault->status;
            answer.body =
                json({{QStringLiteral("error"), QString::fromLatin1(reasonPhrase(fault->status))}});
            // A redirect needs a target. A client that follows this one asks for "/", which gets a
            // 404 unless a canned answer is set for it.
            if (fault->status >= 300 && fault->status < 400)
                answer.headers.append(qMakePair(QByteArray("Location"), QByteArray("/")));
            write(socket, answer, closeAfter);
            return true;
        }
        case FaultRule::Kind::Endless:
            writeEndless(socket);
            return true;
        case FaultRule::Kind::Delay:
        case FaultRule::Kind::Hold:
        case FaultRule::Kind::Cut:
        case FaultRule::Kind::Drip:
        case FaultRule::Kind::Chunked:
            break;
        }
    }

    // Made at once for held and delayed replies as well, so it reflects the data at the time of
    // the request and not at the time of sending.
    const Answer answer = answerFor(method, path, parameters, body);
    qCInfo(lcDevServer).noquote() << method << path << "->" << answer.status;
    if (fault && fault->kind == FaultRule::Kind::Cut) {
        writeCut(socket, answer);
    } else if (fault && fault->kind == FaultRule::Kind::Drip) {
        // With no delay given, a byte is sent every 100 ms, so a 300-byte body takes about 30
        // seconds.
        writeDrip(socket, answer, fault->delayMs > 0 ? fault->delayMs : 100);
    } else if (fault && fault->kind == FaultRule::Kind::Chunked) {
        writeChunked(socket, answer, closeAfter);
    } else if (fault && fault->kind == FaultRule::Kind::Hold) {
        // Stays here until releaseHeld(). The QPointer turns null if the socket is deleted in the
        // meantime.
        m_held.append({path, QPointer<QTcpSocket>(socket), answer, closeAfter});
    } else if (fault && fault->kind == FaultRule::Kind::Delay) {
        QPointer<QTcpSocket> target(socket);
        QTimer::singleShot(fault->delayMs, this, [target, answer, closeAfter] {
            if (target)
                write(target, answer, closeAfter);
        });
    } else {
        write(socket, answer, closeAfter);
    }
    return true;
}

// An empty path counts every held answer. An entry counts until it is released, even if its client
// has gone.
int DevServer::heldCount(const QString &path) const
{
    return int(std::count_if(m_held.cbegin(), m_held.cend(), [&](const HeldAnswer &held) {
        return path.isEmpty() || held.path == path;
    }));
}

// Sends the held answers for the path, or all of them for an empty path, in the order in which the
// requests came. Entries whose socket is gone are removed without being sent.
void DevServer::releaseHeld(const QString &path)
{
    // The matching entries are taken out first and written afterwards, so m_held is already up to
    // date when the sending starts.
    QList<HeldAnswer> released;
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (path.isEmpty() || it->path == path) {
            released.append(*it);
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
    for (const HeldAnswer &held : std::as_const(released)) {
        if (held.socket)
            write(held.socket, held.answer, held.closeAfter);
    }
}

void DevServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    Answer answer;
    answer.status = 404;
    answer.body = json({{QStringLiteral("error"), QStringLiteral("Not Found")}});
    write(socket, answer, false);
}

// Picks the reply in a fixed order: a canned answer first, then the known paths, then 404. It also
// stores uploads and emits their signal, so calling it twice for one request would record the
// upload twice.
DevServer::Answer DevServer::answerFor(const QString &method, const QString &path,
                                       const QList<QPair<QString, QString>> &parameters,
                                       const QByteArray &body)
{
    Answer answer;
    auto error = [&answer](int status, const QString &text) {
        answer.status = status;
        answer.contentType = "application/json";
        answer.body = json({{QStringLiteral("error"), text}});
    };
    // When the method is wrong this fills in the complete 405 reply, with the Allow header, and
    // returns false; the caller then only has to return the answer.
    auto expect = [&](const char *wanted) {
        if (method == QLatin1String(wanted))
            return true;
        error(405, QStringLiteral("Method Not Allowed"));
        answer.headers.append(qMakePair(QByteArray("Allow"), QByteArray(wanted)));
        return false;
    };

    // Comes before the method and key checks, so a canned reply overrides those too. Uploads are
    // still stored and announced, which lets a test send an error for an upload and yet look at
    // what arrived.
    if (const auto canned = m_canned.constFind(path); canned != m_canned.constEnd()) {
        answer.status = canned->first;
        answer.body = canned->second.first;
        answer.contentType = canned->second.second;
        if (path == m_options.responsesPath || path == m_options.appResponsesPath)
            emit uploadReceived(m_store->add(path, parameters, body));
        return answer;
    }

    if (path == u"/api/v1/login") {
        if (!expect("GET"))
            return answer;
        const auto account = m_data->accountFor(valueOf(parameters, QStringLiteral("email")),
                                                valueOf(parameters, QStringLiteral("password")));
        if (!account)
            error(401, QStringLiteral("Unauthorized"));
        else
            answer.body = json(DevServerData::loginResult(*account));
        return answer;
    }
    if (path == u"/api/v1/points" || path == u"/api/v1/projects/read") {
        if (!expect("GET"))
            return answer;
        // Checked before the points are read, so a wrong key or secret gets a 401 whatever else
        // was asked for.
        if (!m_data->knowsKey(valueOf(parameters, QStringLiteral("key")),
                              valueOf(parameters, QStringLiteral("secret")))) {
            error(401, QStringLiteral("Unauthorized"));
            return answer;
        }
        const QSet<qint32> locked = lockedPointsOf(parameters);
        answer.body = json(path == u"/api/v1/points" ? m_data->pointsResult(locked)
                                                     : m_data->projectsResult(locked));
        return answer;
    }
    if (path == u"/app/api/update/") {
        if (!expect("POST"))
            return answer;
        bool ok = false;
        // A missing or unreadable surveyID leaves ok false, and the reply is then "n" and not an
        // error.
        const int surveyID = valueOf(parameters, QStringLiteral("surveyID")).toInt(&ok);
        answer.contentType = "application/xml";
        answer.body = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><update>") +
                      (ok && m_data->projectChanged(surveyID) ? "y" : "n") + "</update>";
        return answer;
    }
    if (path == m_options.responsesPath || path == m_options.appResponsesPath) {
        if (!expect("POST"))
            return answer;
        // Stored before anything is checked, so incomplete uploads can be inspected as well.
        const ReceivedUpload upload = m_store->add(path, parameters, body);
        emit uploadReceived(upload);
        const bool survey = path == m_options.responsesPath;
        QStringList missing;
        // The two kinds differ in the name of the answers parameter, and only a survey upload must
        // carry a uuid.
        const QStringList required =
            survey ? QStringList{"responses", "projectid",   "pointid", "start",
                                 "finish",    "collectorid", "userid",  "uuid"}
                   : QStringList{"appanswers", "projectid",   "pointid", "start",
                                 "finish",     "collectorid", "userid"};
        for (const QString &name : required) {
            // Only absence counts: a parameter sent with an empty value is not reported as
            // missing.
            if (!hasName(parameters, name))
                missing << name;
        }
        // Like the production service, a stored upload is answered with 200 whatever it held;
        // the body says what was wrong with it.
        QJsonObject reply{{QStringLiteral("id"), upload.id}};
        // Missing parameters are reported ahead of a duplicate. A survey upload without its uuid
        // gets status "error" and missing ["uuid"], even if it repeats an earlier one.
        if (!missing.isEmpty()) {
            reply.insert(QStringLiteral("status"), QStringLiteral("error"));
            reply.insert(QStringLiteral("missing"), QJsonArray::fromStringList(missing));
        } else {
            reply.insert(QStringLiteral("status"),
                         upload.duplicate ? QStringLiteral("duplicate") : QStringLiteral("ok"));
        }
        answer.body = json(reply);
        return answer;
    }
    if (path.startsWith(u"/img/") && path.endsWith(u".png")) {
        if (!expect("GET"))
            return answer;
        // Cuts off the 5 characters of "/img/" and the 4 of ".png", 9 in all: "/img/acme.png" has
        // 13, so 4 are taken from position 5, giving "acme".
        const QString name = path.mid(5, path.size() - 9);
        if (!m_data->hasLogo(name)) {
            error(404, QStringLiteral("Not Found"));
            return answer;
        }
        answer.contentType = "image/png";
        answer.body = Pictures::logoPng(name);
        return answer;
    }
    if (path.startsWith(u"/images/app/") && path.endsWith(u".png")) {
        if (!expect("GET"))
            return answer;
        bool ok = false;
        // The same cut with a prefix of 12 characters: "/images/app/42.png" has 18, so 18 - 16 = 2
        // are taken, giving 42. A name that is not a number gets the 404 below.
        const int id = path.mid(12, path.size() - 16).toInt(&ok);
        if (!ok || !m_data->hasPicture(id)) {
            error(404, QStringLiteral("Not Found"));
            return answer;
        }
        answer.contentType = "image/png";
        answer.body = Pictures::picturePng(id);
        return answer;
    }
    if (path == u"/download/pollen.apk") {
        if (!expect("GET"))
            return answer;
        answer.contentType = "application/vnd.android.package-archive";
        answer.body = Pictures::appPackage();
        return answer;
    }
    error(404, QStringLiteral("Not Found"));
    return answer;
}

// Serves the control paths, where a test run from another process can do what the public methods
// offer inside this one. Changes to the faults and uploads are made first and the list is read
// afterwards, so the reply shows the new state.
DevServer::Answer DevServer::controlAnswer(const QString &method, const QString &path,
                                           const QByteArray &body)
{
    Answer answer;
    const QString what = path.mid(controlPrefix.size());
    if (what == u"faults") {
        if (method == u"DELETE") {
            m_faults.clear();
        } else if (method == u"POST") {
            QString problem;
            // A body that is not a JSON object becomes an empty object here, and
            // FaultRule::fromJson() decides whether that makes a rule.
            const auto rule = FaultRule::fromJson(QJsonDocument::fromJson(body).object(), &problem);
            if (!rule) {
                answer.status = 400;
                answer.body = json({{QStringLiteral("error"), problem}});
                return answer;
            }
            m_faults.add(*rule);
        }
        QJsonArray rules;
        for (const FaultRule &rule : m_faults.rules())
            rules.append(rule.toJson());
        answer.body = json({{QStringLiteral("faults"), rules}});
        return answer;
    }
    if (what == u"uploads") {
        if (method == u"DELETE")
            m_store->clear();
        QJsonArray list;
        for (const ReceivedUpload &upload : m_store->all()) {
            QJsonArray parameters;
            // Sent as [name, value] pairs and not as an object, which would lose the order and any
            // repeated names.
            for (const auto &[name, value] : upload.parameters)
                parameters.append(QJsonArray{name, value});
            list.append(QJsonObject{{QStringLiteral("id"), upload.id},
                                    {QStringLiteral("path"), upload.path},
                                    {QStringLiteral("receivedAt"), upload.receivedAt},
                                    {QStringLiteral("duplicate"), upload.duplicate},
                                    {QStringLiteral("parameters"), parameters}});
        }
        // The TLS connections it has accepted, so a client run from elsewhere can see keep-alive.
        answer.body = json(
            {{QStringLiteral("uploads"), list}, {QStringLiteral("connections"), m_connections}});
        return answer;
    }
    if (what == u"changed" && method == u"POST") {
        const QJsonObject request = QJsonDocument::fromJson(body).object();
        // Leaving out "changed" means true, so a body with only the surveyID marks that project as
        // changed.
        m_data->setProjectChanged(request.value(u"surveyID").toInt(),
                                  request.value(u"changed").toBool(true));
        answer.body = json({{QStringLiteral("status"), QStringLiteral("ok")}});
        return answer;
    }
    answer.status = 404;
    answer.body = json({{QStringLiteral("error"), QStringLiteral("Not Found")}});
    return answer;
}

// Gives the status line and headers without the length and without the blank line that ends them.
// Each caller must add its own framing, either Content-Length or chunked, and then the blank line.
QByteArray DevServer::head(const Answer &answer)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' +
                      reasonPhrase(answer.status) + "\r\n";
    head += "Content-Type: " + answer.contentType + "\r\n";
    for (const auto &[name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    return head;
}

// Sends a complete, well-formed reply. It works on a copy because the body may have to be emptied
// before its length is announced.
void DevServer::write(QTcpSocket *socket, const Answer &original, bool closeAfter)
{
    Answer answer = original;
    if (answer.status == 204 || answer.status == 304)
        answer.body.clear(); // these never carry a body
    QByteArray bytes = head(answer);
    bytes += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    if (closeAfter)
        bytes += "Connection: close\r\n";
    bytes += "\r\n";
    socket->write(bytes + answer.body);
    // disconnectFromHost() lets the bytes already queued go out before it closes, so the reply is
    // not cut short.
    if (closeAfter)
        socket->disconnectFromHost();
}

// A body of 101 bytes is announced as 101 but only 50 are sent, so the client sees the connection
// end too early.
void DevServer::writeCut(QTcpSocket *socket, const Answer &answer)
{
    // The full length is announced, half the body sent, then the connection closed.
    socket->write(head(answer) + "Content-Length: " + QByteArray::number(answer.body.size()) +
                  "\r\n\r\n" + answer.body.left(answer.body.size() / 2));
    socket->disconnectFromHost();
}

void DevServer::writeDrip(QTcpSocket *socket, const Answer &answer, int pauseMs)
{
    // The headers at once, then the body byte by byte.
    socket->write(head(answer) + "Content-Length: " + QByteArray::number(answer.body.size()) +
                  "\r\n\r\n");
    const QByteArray bytes = answer.body;
    // The timer belongs to the socket, so a closed connection ends the drip.
    auto *timer = new QTimer(socket);
    // The count has to outlive this function and change from one tick to the next, so the timer's
    // function shares it through a pointer.
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, bytes, sent] {
        // After the last byte the timer stops but the connection stays open, as the announced
        // length already tells the client that the body is complete.
        if (*sent >= bytes.size() || socket->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            return;
        }
        socket->write(bytes.mid((*sent)++, 1));
    });
    timer->start(pauseMs);
}

void DevServer::writeEndless(QTcpSocket *socket)
{
    Answer answer;
    answer.contentType = "application/octet-stream";
    socket->write(head(answer) + "Transfer-Encoding: chunked\r\n\r\n");
    // 64 KiB chunks as fast as the client reads them, never the last chunk. Kept short of a
    // backlog so the server's own memory stays small.
    static const QByteArray chunk =
        QByteArray::number(64 * 1024, 16) + "\r\n" + QByteArray(64 * 1024, '[') + "\r\n";
    // Owned by the socket, so it is deleted along with it and cannot fire for a connection that is
    // gone.
    auto *timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [socket, timer] {
        if (socket->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            return;
        }
        // The check comes before the write, so fewer than five chunks, about 320 KiB, are ever
        // waiting. A client that stops reading simply gets no more until it reads again.
        if (socket->bytesToWrite() < 4 * chunk.size())
            socket->write(chunk);
    });
    timer->start(1);
}

// Sends the same content as write(), but the client learns the length only from the chunks.
void DevServer::writeChunked(QTcpSocket *socket, const Answer &answer, bool closeAfter)
{
    QByteArray bytes = head(answer) + "Transfer-Encoding: chunked\r\n";
    if (closeAfter)
        bytes += "Connection: close\r\n";
    bytes += "\r\n";
    constexpr qsizetype chunkSize = 16 * 1024;
    // Each chunk is preceded by its size in hexadecimal. A body of 40000 bytes goes out as 16384,
    // 16384 and 7232 bytes, marked 4000, 4000 and 1c40.
    for (qsizetype at = 0; at < answer.body.size(); at += chunkSize) {
        const QByteArray part = answer.body.mid(at, chunkSize);
        bytes += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
    }
    // The chunk of size zero ends the body; without it the client would go on waiting. An empty
    // body consists of this alone.
    bytes += "0\r\n\r\n";
    socket->write(bytes);
    if (closeAfter)
        socket->disconnectFromHost();
}

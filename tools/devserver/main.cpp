/*
 * Reads the command line into the server's options, adds the requested faults, starts the server
 * and then runs the event loop. Options are checked before the server starts. A rejected option
 * exits with 2 and a failed start with 1, each with a message on stderr. The addresses a user
 * needs go to stdout once the server is listening.
 */
#include "DevServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTextStream>

// pollen-devserver: the reference web service, for the demo and for manual testing.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pollen-devserver"));
    // One line per request (method, path, status; never parameters).
    QLoggingCategory::setFilterRules(QStringLiteral("pollen.devserver.info=true"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The reference web service of the survey app, over HTTPS on loopback."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port (0: any free)."),
                                  QStringLiteral("port"), QStringLiteral("8443"));
    const QCommandLineOption address(QStringLiteral("address"),
                                     QStringLiteral("Address to listen on."),
                                     QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption certificate(
        QStringLiteral("cert"),
        QStringLiteral("Server certificate (PEM). Without one a private CA and a certificate "
                       "for 127.0.0.1/localhost are made in DATA/certificates."),
        QStringLiteral("file"));
    const QCommandLineOption key(QStringLiteral("key"),
                                 QStringLiteral("Private key of the certificate (PEM)."),
                                 QStringLiteral("file"));
    const QCommandLineOption fixture(QStringLiteral("fixture"),
                                     QStringLiteral("Fixture file (JSON)."), QStringLiteral("file"),
                                     DevServer::defaultFixtureFile());
    const QCommandLineOption data(QStringLiteral("data-dir"),
                                  QStringLiteral("Directory of the upload store and certificates."),
                                  QStringLiteral("dir"), QStringLiteral("devserver-data"));
    const QCommandLineOption fault(
        QStringLiteral("fault"),
        QStringLiteral("A fault rule as JSON, e.g. {\"kind\":\"status\",\"status\":503,"
                       "\"path\":\"/api/v1/responses\",\"count\":3} (kinds: status, delay, "
                       "hang, drop, cut; fraction 0..1). May be repeated."),
        QStringLiteral("json"));
    parser.addOptions({port, address, certificate, key, fixture, data, fault});
    parser.process(app);

    QTextStream err(stderr);
    DevServer::Options options;
    bool ok = false;
    // The conversion fails for text, negative numbers and anything above 65535, while 0 passes and
    // asks for a free port.
    options.port = parser.value(port).toUShort(&ok);
    if (!ok) {
        err << "--port must be a number\n";
        return 2;
    }
    options.address = QHostAddress(parser.value(address));
    if (options.address.isNull()) {
        err << "--address must be an IP address\n";
        return 2;
    }
    options.certificateFile = parser.value(certificate);
    options.keyFile = parser.value(key);
    // True when exactly one of the two is given. Both or neither is accepted, neither being the
    // case where certificates are made.
    if (options.certificateFile.isEmpty() != options.keyFile.isEmpty()) {
        err << "--cert and --key go together\n";
        return 2;
    }
    options.fixtureFile = parser.value(fixture);
    // A relative directory is resolved against the working directory here, so the default lands
    // below wherever the tool was launched.
    options.dataDirectory = QDir(parser.value(data)).absolutePath();

    DevServer server;
    // Repeated --fault options are added in command-line order, before start(), so they are in
    // place for the first request. The first bad rule ends the program.
    for (const QString &rule : parser.values(fault)) {
        QString problem;
        // Text that is not valid JSON becomes an empty object, so it is FaultRule::fromJson() that
        // decides whether to reject it.
        const auto parsed =
            FaultRule::fromJson(QJsonDocument::fromJson(rule.toUtf8()).object(), &problem);
        if (!parsed) {
            err << "--fault: " << problem << '\n';
            return 2;
        }
        server.addFault(*parsed);
    }
    QString error;
    if (!server.start(options, &error)) {
        err << error << '\n';
        return 1;
    }
    QTextStream out(stdout);
    // The URL is asked of the server rather than built from the options, since port 0 leaves the
    // real port open until it listens.
    out << "pollen-devserver listening on " << server.baseUrl().toString() << '\n';
    if (!server.caFile().isEmpty())
        out << "CA certificate: " << server.caFile() << '\n';
    out << "Control endpoint: " << server.baseUrl().toString() << "/_devserver/faults\n";
    // exec() blocks until the program quits, so without a flush these lines could sit in the
    // stream's buffer, unseen by a user or script waiting for them.
    out.flush();
    return app.exec();
}

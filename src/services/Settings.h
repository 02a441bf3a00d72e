#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

// Where the app talks to and how it runs. Every setting is a command-line option of pollen
// with an environment variable of the same meaning (--api-host / POLLEN_API_HOST, ...);
// an option given on the command line wins over the environment.
struct Settings
{
    QUrl apiHost = QUrl(QStringLiteral("https://api.pollen.example"));
    QUrl secondHost = QUrl(QStringLiteral("https://app.pollen.example"));
    QUrl downloadHost = QUrl(QStringLiteral("https://download.pollen.example"));
    QString responsesEndpoint = QStringLiteral("/api/v1/responses");
    QString appResponsesEndpoint = QStringLiteral("/api/v1/appresponses");
    QString caFile;               // an extra CA certificate file (PEM) to trust; empty for none
    int requestTimeoutMs = 30000; // a request silent this long is aborted
    int requestDeadlineMs = 0;    // the longest a whole exchange may take; 0: requestTimeoutMs
    // The largest answer accepted, past which the request is aborted as a fault: web API
    // answers (read into memory) and downloaded files (pictures, the logo).
    qint64 maxAnswerBytes = qint64(32) << 20;
    qint64 maxFileBytes = qint64(64) << 20;
    bool windowed = false; // full screen unless asked otherwise
    bool keyboard = true;  // the on-screen keyboard
    QString storageDir;    // empty: the platform's app data location

    // Reads the options from the arguments (argv[0] first) and the environment. Unknown
    // options and bad values are reported in *error (one line each, naming the option or
    // variable) and leave the defaults in place.
    static Settings
    fromArguments(const QStringList &arguments,
                  const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                  QString *error = nullptr);

    // The options, their variables and defaults, as --help prints them.
    static QString helpText(const QString &program);

    // A full URL on one of the hosts.
    static QUrl endpoint(const QUrl &host, const QString &path);
};

// What the command line asks of pollen: run with the settings, print the help or the
// version, or stop on a bad setting.
struct CommandLine
{
    enum class Action
    {
        Run,
        Help,
        Version,
        Error
    };

    Action action = Action::Run;
    Settings settings;
    QString message; // the help, the version or the error, ready to print

    // The exit code for this outcome: 0 unless the command line is wrong.
    int exitCode() const { return action == Action::Error ? 2 : 0; }

    static CommandLine
    parse(const QStringList &arguments,
          const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
};

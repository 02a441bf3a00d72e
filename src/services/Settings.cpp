#include "Settings.h"

#include <QCommandLineParser>

namespace {

struct Option
{
    const char *name;
    const char *variable;
    const char *description;
    bool takesValue;
};

const Option options[] = {
    {"api-host", "POLLEN_API_HOST", "Base URL of the web API (https://host[:port]).", true},
    {"second-host", "POLLEN_SECOND_HOST", "Base URL of the update check and the pictures.", true},
    {"download-host", "POLLEN_DOWNLOAD_HOST", "Base URL of the app package download.", true},
    {"responses-endpoint", "POLLEN_RESPONSES_ENDPOINT", "Path of the survey upload.", true},
    {"app-responses-endpoint", "POLLEN_APP_RESPONSES_ENDPOINT", "Path of the wizard upload.", true},
    {"ca-file", "POLLEN_CA_FILE", "Extra CA certificate (PEM) to trust.", true},
    {"request-timeout", "POLLEN_REQUEST_TIMEOUT", "Request time-out in milliseconds.", true},
    {"storage-dir", "POLLEN_STORAGE_DIR", "Private storage directory.", true},
    {"windowed", "POLLEN_WINDOWED", "Open in a window instead of full screen.", false},
    {"no-keyboard", "POLLEN_NO_KEYBOARD", "Do not show the on-screen keyboard.", false},
};

bool isTrue(const QString &text)
{
    const QString t = text.trimmed().toLower();
    return t == u"1" || t == u"true" || t == u"yes" || t == u"on";
}

bool validHost(const QUrl &url)
{
    return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty();
}

} // namespace

Settings Settings::fromArguments(const QStringList &arguments,
                                 const QProcessEnvironment &environment, QString *error)
{
    QCommandLineParser parser;
    for (const Option &option : options) {
        if (option.takesValue)
            parser.addOption({QString::fromLatin1(option.name),
                              QString::fromLatin1(option.description), QStringLiteral("value")});
        else
            parser.addOption(
                {QString::fromLatin1(option.name), QString::fromLatin1(option.description)});
    }
    QStringList problems;
    if (!parser.parse(arguments))
        problems << parser.errorText();

    auto value = [&](const Option &option) -> std::optional<QString> {
        const QString name = QString::fromLatin1(option.name);
        if (option.takesValue && parser.isSet(name))
            return parser.value(name);
        if (!option.takesValue && parser.isSet(name))
            return QStringLiteral("1");
        const QString variable = QString::fromLatin1(option.variable);
        if (environment.contains(variable))
            return environment.value(variable);
        return std::nullopt;
    };

    Settings settings;
    auto host = [&](const Option &option, QUrl &target) {
        if (const auto text = value(option)) {
            const QUrl url(*text);
            if (validHost(url))
                target = url;
            else
                problems << QStringLiteral("--%1 must be an https URL").arg(QLatin1String(option.name));
        }
    };
    host(options[0], settings.apiHost);
    host(options[1], settings.secondHost);
    host(options[2], settings.downloadHost);
    if (const auto v = value(options[3]))
        settings.responsesEndpoint = *v;
    if (const auto v = value(options[4]))
        settings.appResponsesEndpoint = *v;
    if (const auto v = value(options[5]))
        settings.caFile = *v;
    if (const auto v = value(options[6])) {
        bool ok = false;
        const int ms = v->toInt(&ok);
        if (ok && ms > 0)
            settings.requestTimeoutMs = ms;
        else
            problems << QStringLiteral("--request-timeout must be a positive number of ms");
    }
    if (const auto v = value(options[7]))
        settings.storageDir = *v;
    if (const auto v = value(options[8]))
        settings.windowed = isTrue(*v);
    if (const auto v = value(options[9]))
        settings.keyboard = !isTrue(*v);

    if (error)
        *error = problems.join(u'\n');
    return settings;
}

QUrl Settings::endpoint(const QUrl &host, const QString &path)
{
    QUrl url = host;
    QString base = url.path();
    if (base.endsWith(u'/'))
        base.chop(1);
    url.setPath(base + (path.startsWith(u'/') ? path : u'/' + path));
    return url;
}

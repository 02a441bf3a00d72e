/*
 * Turns the command line and the environment into a Settings value, and writes the help text. One
 * table of options feeds the parser, the lookup of variables and the help, so a setting is
 * described in one place. parseArguments does the reading for both entry points and gathers
 * problems instead of stopping at the first bad value. Settings::fromArguments then answers with
 * settings alone, while CommandLine::parse also decides between an error, the help, the version
 * and a normal start.
 */
#include "Settings.h"

#include <QCommandLineParser>

#include <limits>
#include <type_traits>

namespace {

// One row per setting. `name` has no leading dashes, as the parser wants it; the help text adds
// them.
struct Option
{
    const char *name;
    const char *variable;
    const char *description;
    const char *valueName; // nullptr for a switch
    // The default as the help shows it.
    QString (*defaultText)(const Settings &defaults);
};

// The order is part of the code: parseArguments picks rows by index (0 is api-host, 12 is
// max-file-bytes). A new row belongs at the end, because one put in between would make the later
// indexes read the wrong setting. The help lists the rows in this order too.
const Option options[] = {
    {"api-host", "POLLEN_API_HOST", "Base URL of the web API (https://host[:port]).", "URL",
     [](const Settings &s) { return s.apiHost.toString(); }},
    {"second-host", "POLLEN_SECOND_HOST", "Base URL of the update check and the pictures.", "URL",
     [](const Settings &s) { return s.secondHost.toString(); }},
    {"download-host", "POLLEN_DOWNLOAD_HOST", "Base URL of the app package download.", "URL",
     [](const Settings &s) { return s.downloadHost.toString(); }},
    {"responses-endpoint", "POLLEN_RESPONSES_ENDPOINT", "Path of the survey upload.", "PATH",
     [](const Settings &s) { return s.responsesEndpoint; }},
    {"app-responses-endpoint", "POLLEN_APP_RESPONSES_ENDPOINT", "Path of the wizard upload.",
     "PATH", [](const Settings &s) { return s.appResponsesEndpoint; }},
    {"ca-file", "POLLEN_CA_FILE", "Extra CA certificate (PEM) to trust.", "FILE",
     [](const Settings &) { return QStringLiteral("none (system CAs only)"); }},
    {"request-timeout", "POLLEN_REQUEST_TIMEOUT", "Request time-out in milliseconds.", "MS",
     [](const Settings &s) { return QString::number(s.requestTimeoutMs); }},
    {"storage-dir", "POLLEN_STORAGE_DIR", "Private storage directory.", "DIR",
     [](const Settings &) { return QStringLiteral("the platform's app data folder"); }},
    {"windowed", "POLLEN_WINDOWED", "Open in a window instead of full screen.", nullptr,
     [](const Settings &) { return QStringLiteral("full screen"); }},
    {"no-keyboard", "POLLEN_NO_KEYBOARD", "Do not show the on-screen keyboard.", nullptr,
     [](const Settings &) { return QStringLiteral("on-screen keyboard on"); }},
    {"request-deadline", "POLLEN_REQUEST_DEADLINE",
     "Longest time in milliseconds a whole request may take.", "MS",
     [](const Settings &) { return QStringLiteral("the request time-out"); }},
    {"max-answer-bytes", "POLLEN_MAX_ANSWER_BYTES", "Largest web API answer in bytes.", "N",
     [](const Settings &s) { return QString::number(s.maxAnswerBytes); }},
    {"max-file-bytes", "POLLEN_MAX_FILE_BYTES", "Largest downloaded picture or logo in bytes.", "N",
     [](const Settings &s) { return QString::number(s.maxFileBytes); }},
};

// Qt's own options, which the application object takes from the command line itself; they
// are accepted here so that they are not reported as unknown.
const char *const qtValueOptions[] = {"platform",     "platformpluginpath", "platformtheme",
                                      "plugin",       "qwindowgeometry",    "qwindowicon",
                                      "qwindowtitle", "qmljsdebugger",      "style"};
// Kept apart from the options with a value, since the parser must know whether the next argument
// belongs to the option. Were "platform" listed here, the word after it would count as a
// positional argument and be reported as unexpected.
const char *const qtSwitchOptions[] = {"reverse", "nograb", "dograb"};

// Any other text, an empty one or a misspelling included, counts as false and is not reported as a
// problem.
bool isTrue(const QString &text)
{
    const QString t = text.trimmed().toLower();
    return t == u"1" || t == u"true" || t == u"yes" || t == u"on";
}

// Plain http is turned down. A port or a path is allowed; Settings::endpoint keeps such a path in
// front of the endpoint's own.
bool validHost(const QUrl &url)
{
    return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty();
}

// `settings` starts from the defaults and takes over only values that passed their check. Both
// callers drop it when `problems` is not empty, so a half-applied set never gets out.
struct Parsed
{
    Settings settings;
    QStringList problems;
    bool help = false;
    bool version = false;
};

// `arguments` must begin with the program name, which QCommandLineParser skips.
Parsed parseArguments(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QCommandLineParser parser;
    // No option of the app is a single letter, so "-platform" is one option, as Qt reads it.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const Option &option : options) {
        if (option.valueName)
            parser.addOption({QString::fromLatin1(option.name),
                              QString::fromLatin1(option.description),
                              QString::fromLatin1(option.valueName)});
        else
            parser.addOption(
                {QString::fromLatin1(option.name), QString::fromLatin1(option.description)});
    }
    for (const char *name : qtValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : qtSwitchOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOptions({help, version});

    Parsed parsed;
    QStringList &problems = parsed.problems;
    // A malformed command line ends the work here, before any value or variable is looked at, so
    // problems with those are not listed beside it.
    if (!parser.parse(arguments)) {
        problems << parser.errorText();
        return parsed;
    }
    if (!parser.positionalArguments().isEmpty()) {
        problems << QStringLiteral("Unexpected argument '%1'.")
                        .arg(parser.positionalArguments().constFirst());
        return parsed;
    }
    parsed.help = parser.isSet(help);
    parsed.version = parser.isSet(version);

    // The value of a setting and where it came from, for the error message.
    struct Value
    {
        QString text;
        QString source;
    };
    // The option wins as soon as it is given, even with a bad value: the variable is then not
    // tried as a fallback. A switch on the command line yields "1", which isTrue accepts, so a
    // switch and its variable share one path. A variable that is set but empty counts as given: it
    // is a problem for a host and means false for a switch.
    auto value = [&](const Option &option) -> std::optional<Value> {
        const QString name = QString::fromLatin1(option.name);
        if (parser.isSet(name))
            return Value{option.valueName ? parser.value(name) : QStringLiteral("1"),
                         QStringLiteral("--") + name};
        const QString variable = QString::fromLatin1(option.variable);
        if (environment.contains(variable))
            return Value{environment.value(variable), variable};
        return std::nullopt;
    };

    Settings &settings = parsed.settings;
    auto host = [&](const Option &option, QUrl &target) {
        if (const auto v = value(option)) {
            // Strict parsing makes a malformed URL invalid instead of letting Qt repair it, so a
            // typing error is reported.
            const QUrl url(v->text.trimmed(), QUrl::StrictMode);
            if (validHost(url))
                target = url;
            else
                problems << QStringLiteral("%1 must be an https:// URL with a host name, not '%2'.")
                                .arg(v->source, v->text);
        }
    };
    host(options[0], settings.apiHost);
    host(options[1], settings.secondHost);
    host(options[2], settings.downloadHost);
    if (const auto v = value(options[3]))
        settings.responsesEndpoint = v->text;
    if (const auto v = value(options[4]))
        settings.appResponsesEndpoint = v->text;
    if (const auto v = value(options[5]))
        settings.caFile = v->text;
    // toInt also fails on overflow, so "0", "-5", "1.5" and "3000000000" all end up as problems
    // and the default stays.
    if (const auto v = value(options[6])) {
        bool ok = false;
        const int ms = v->text.trimmed().toInt(&ok);
        if (ok && ms > 0)
            settings.requestTimeoutMs = ms;
        else
            problems << QStringLiteral(
                            "%1 must be a positive whole number of milliseconds, not '%2'.")
                            .arg(v->source, v->text);
    }
    // The number is read as 64 bits and compared with the target type's maximum before it is
    // narrowed. For a 32-bit int target, 3000000000 is above 2147483647 and is reported instead of
    // wrapping to a negative number.
    auto positive = [&](const Option &option, auto &target) {
        using Number = std::decay_t<decltype(target)>;
        if (const auto v = value(option)) {
            bool ok = false;
            const qint64 number = v->text.trimmed().toLongLong(&ok);
            if (ok && number > 0 && number <= std::numeric_limits<Number>::max())
                target = Number(number);
            else
                problems << QStringLiteral("%1 must be a positive whole number, not '%2'.")
                                .arg(v->source, v->text);
        }
    };
    positive(options[10], settings.requestDeadlineMs);
    positive(options[11], settings.maxAnswerBytes);
    positive(options[12], settings.maxFileBytes);
    if (const auto v = value(options[7]))
        settings.storageDir = v->text;
    if (const auto v = value(options[8]))
        settings.windowed = isTrue(v->text);
    // The setting is the opposite of the option: --no-keyboard gives "1" and so false here, while
    // a variable set to "0" leaves the keyboard on.
    if (const auto v = value(options[9]))
        settings.keyboard = !isTrue(v->text);
    return parsed;
}

} // namespace

// All or nothing: a single problem gives back the defaults, without the values that were good.
// `error` may be null; otherwise it is overwritten each time, with an empty text on success and
// one problem per line on failure.
Settings Settings::fromArguments(const QStringList &arguments,
                                 const QProcessEnvironment &environment, QString *error)
{
    Parsed parsed = parseArguments(arguments, environment);
    if (error)
        *error = parsed.problems.join(u'\n');
    return parsed.problems.isEmpty() ? parsed.settings : Settings();
}

QString Settings::helpText(const QString &program)
{
    // The help shows the built-in defaults, not the values in effect for this run.
    const Settings defaults;
    QString text = QStringLiteral("Usage: %1 [options]\n"
                                  "A touch-screen survey app for tablets and unattended kiosks.\n"
                                  "\n"
                                  "Each setting is an option and an environment variable of the "
                                  "same meaning;\nthe option wins over the variable.\n\n")
                       .arg(program);
    for (const Option &option : options) {
        text += QStringLiteral("  --%1").arg(QLatin1String(option.name));
        if (option.valueName)
            text += u' ' + QLatin1String(option.valueName);
        text += QStringLiteral("\n      %1\n      Variable: %2. Default: %3.\n")
                    .arg(QLatin1String(option.description), QLatin1String(option.variable),
                         option.defaultText(defaults));
    }
    text += QStringLiteral("  -h, --help\n      Show this help and exit.\n"
                           "  -v, --version\n      Show the version and exit.\n");
    return text;
}

CommandLine CommandLine::parse(const QStringList &arguments, const QProcessEnvironment &environment)
{
    const QString program = QStringLiteral("pollen");
    Parsed parsed = parseArguments(arguments, environment);
    CommandLine result;
    // Problems come before help and version: --help together with a bad host value prints the
    // error. This return also leaves result.settings untouched by what was parsed.
    if (!parsed.problems.isEmpty()) {
        result.action = Action::Error;
        for (const QString &problem : std::as_const(parsed.problems))
            result.message += program + QStringLiteral(": ") + problem + u'\n';
        result.message += QStringLiteral("Try '%1 --help' for the options.\n").arg(program);
        return result;
    }
    // Help wins when both are asked for. With neither, the action keeps its initial value.
    if (parsed.help) {
        result.action = Action::Help;
        result.message = Settings::helpText(program);
    } else if (parsed.version) {
        result.action = Action::Version;
        // POLLEN_VERSION has to expand to a string literal, as QStringLiteral takes nothing else.
        result.message = QStringLiteral("%1 %2\n").arg(program, QStringLiteral(POLLEN_VERSION));
    }
    result.settings = parsed.settings;
    return result;
}

// Joins the two with exactly one slash between them, whichever side brings it: a host path of
// "/api/" with "upload" or "/upload" gives "/api/upload", and a host without a path gives
// "/upload". The path is set as decoded text, so a "?" in it is escaped and does not start a
// query.
QUrl Settings::endpoint(const QUrl &host, const QString &path)
{
    QUrl url = host;
    QString base = url.path();
    if (base.endsWith(u'/'))
        base.chop(1);
    url.setPath(base + (path.startsWith(u'/') ? path : u'/' + path));
    return url;
}

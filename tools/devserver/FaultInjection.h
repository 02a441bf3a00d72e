#pragma once

#include <functional>
#include <optional>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// What the reference service does instead of answering normally.
struct FaultRule
{
    enum class Kind
    {
        Status,  // answer with `status` and a short text body
        Delay,   // answer normally after `delayMs`
        Hang,    // never answer; the connection stays open until the client gives up
        Drop,    // close the connection without answering
        Cut,     // send the headers and half of the normal body, then close the connection
        Drip,    // send the headers, then the body one byte every `delayMs` (100 ms when 0), so the
                 // connection is never silent for long yet the answer takes for ever
        Endless, // answer 200 with a chunked body that never ends
        Chunked, // send the normal answer in chunks, without Content-Length
        Hold,    // answer normally once the test releases it (DevServer::releaseHeld), so the
                 // order in which concurrent answers arrive can be chosen
    };

    Kind kind = Kind::Status;
    QString path;          // exact request path; empty or "*" for every path
    int status = 500;      // Status only
    int delayMs = 0;       // Delay; Drip (the pause between bytes)
    int count = -1;        // the next N matching requests; -1 for all of them
    double fraction = 1.0; // the share of matching requests that get the fault (0..1)
    // When set, only requests carrying this parameter with this value match (for example
    // one upload's `uuid`).
    QString parameterName;
    QString parameterValue;

    static std::optional<FaultRule> fromJson(const QJsonObject &object, QString *error = nullptr);
    QJsonObject toJson() const;
    static std::optional<Kind> kindFromName(const QString &name);
    static QString nameOf(Kind kind);
};

// The fault rules in force. Rules are tried in the order they were added; the first whose path
// matches and whose fraction draws it applies and uses up one of its count.
class FaultInjection
{
public:
    void add(const FaultRule &rule);
    void clear();
    QList<FaultRule> rules() const { return m_rules; }

    // The fault for one request to this path with these parameters, if any.
    std::optional<FaultRule> take(const QString &path,
                                  const QList<QPair<QString, QString>> &parameters = {});

    // The random source of the fraction draw (uniform in [0, 1)); replaceable for tests.
    void setRandomSource(std::function<double()> source) { m_random = std::move(source); }

private:
    QList<FaultRule> m_rules;
    std::function<double()> m_random;
};

/*
 * Converts fault rules to and from JSON and picks the rule, if any, that applies to a request.
 * Rules wait in a list in the order they were added, and taking one spends its count and removes
 * it once used up. Range checks happen only when a rule is read from JSON; rules added directly go
 * in as they are.
 */
#include "FaultInjection.h"

#include <QRandomGenerator>

namespace {

struct KindName
{
    FaultRule::Kind kind;
    const char *name;
};

// Serves both directions of the name lookup. A kind without an entry here could not be read from
// JSON and would be written with an empty name.
const KindName kindNames[] = {
    {FaultRule::Kind::Status, "status"},   {FaultRule::Kind::Delay, "delay"},
    {FaultRule::Kind::Hang, "hang"},       {FaultRule::Kind::Drop, "drop"},
    {FaultRule::Kind::Cut, "cut"},         {FaultRule::Kind::Drip, "drip"},
    {FaultRule::Kind::Endless, "endless"}, {FaultRule::Kind::Chunked, "chunked"},
    {FaultRule::Kind::Hold, "hold"},
};

} // namespace

std::optional<FaultRule::Kind> FaultRule::kindFromName(const QString &name)
{
    for (const KindName &entry : kindNames) {
        if (name == QLatin1String(entry.name))
            return entry.kind;
    }
    return std::nullopt;
}

QString FaultRule::nameOf(Kind kind)
{
    for (const KindName &entry : kindNames) {
        if (entry.kind == kind)
            return QString::fromLatin1(entry.name);
    }
    return {};
}

std::optional<FaultRule> FaultRule::fromJson(const QJsonObject &object, QString *error)
{
    auto fail = [error](const QString &text) -> std::optional<FaultRule> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    FaultRule rule;
    const auto kind = kindFromName(object.value(u"kind").toString());
    if (!kind)
        return fail(QStringLiteral(
            "kind must be one of status, delay, hang, drop, cut, drip, endless, chunked"));
    rule.kind = *kind;
    rule.path = object.value(u"path").toString();
    // The defaults also apply when a value has the wrong type, so a status given as text becomes
    // 500.
    rule.status = object.value(u"status").toInt(500);
    rule.delayMs = object.value(u"delayMs").toInt(0);
    rule.count = object.value(u"count").toInt(-1);
    rule.fraction = object.value(u"fraction").toDouble(1.0);
    rule.parameterName = object.value(u"parameter").toString();
    rule.parameterValue = object.value(u"value").toString();
    if (rule.kind == Kind::Status && (rule.status < 100 || rule.status > 599))
        return fail(QStringLiteral("status must be 100..599"));
    // A count of 0 must not get through: take() only counts down positive values, so 0 would act
    // as unlimited.
    if (rule.delayMs < 0 || rule.fraction < 0.0 || rule.fraction > 1.0 || rule.count == 0)
        return fail(QStringLiteral("delayMs >= 0, 0 <= fraction <= 1, count -1 or > 0"));
    return rule;
}

QJsonObject FaultRule::toJson() const
{
    return {{QStringLiteral("kind"), nameOf(kind)},
            {QStringLiteral("path"), path},
            {QStringLiteral("status"), status},
            {QStringLiteral("delayMs"), delayMs},
            {QStringLiteral("count"), count},
            {QStringLiteral("fraction"), fraction},
            {QStringLiteral("parameter"), parameterName},
            {QStringLiteral("value"), parameterValue}};
}

void FaultInjection::add(const FaultRule &rule)
{
    m_rules.append(rule);
}

void FaultInjection::clear()
{
    m_rules.clear();
}

std::optional<FaultRule> FaultInjection::take(const QString &path,
                                              const QList<QPair<QString, QString>> &parameters)
{
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        FaultRule &rule = m_rules[i];
        if (!rule.path.isEmpty() && rule.path != u"*" && rule.path != path)
            continue;
        // Name and value must both match exactly, in any one of the request's parameters.
        if (!rule.parameterName.isEmpty() &&
            !parameters.contains(qMakePair(rule.parameterName, rule.parameterValue)))
            continue;
        // With a fraction of 0.25 a draw of 0.1 applies the rule and 0.25 does not; 0 never
        // applies, and 1 skips the draw. A lost draw leaves the count alone and lets later rules
        // have their turn.
        if (rule.fraction < 1.0) {
            const double draw =
                m_random ? m_random() : QRandomGenerator::global()->generateDouble();
            if (draw >= rule.fraction)
                continue;
        }
        // Copied first because removeAt invalidates the reference. The copy carries the count from
        // before this use, so a rule's last use still reports 1.
        const FaultRule taken = rule;
        if (rule.count > 0 && --rule.count == 0)
            m_rules.removeAt(i);
        return taken;
    }
    return std::nullopt;
}

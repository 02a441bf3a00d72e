/*
 * Splits an icon code at its comma into a drawing name, and builds such a code from two optional
 * parts.
 */
#include "RatingIcon.h"

namespace RatingIcon {

static const QString absent = QStringLiteral("null");

QString iconName(const QString &iconCode)
{
    if (iconCode.isEmpty() || iconCode == QLatin1String("null,null"))
        return {};
    // "2,50" gives status "2" and score "50", hence fxg50; "2" without a comma has an empty score
    // and ends as fxgnull.
    const qsizetype comma = iconCode.indexOf(QLatin1Char(','));
    const QString status = comma < 0 ? iconCode : iconCode.left(comma);
    if (status == absent)
        return {};
    const QString score = comma < 0 ? QString() : iconCode.mid(comma + 1);
    for (const char *known : {"100", "75", "50", "25", "0"})
        if (score == QLatin1String(known))
            return QStringLiteral("fxg") + score;
    return QStringLiteral("fxgnull");
}

QString iconCode(const QString &status, const QString &score)
{
    return (status.isNull() ? absent : status) + QLatin1Char(',') +
           (score.isNull() ? absent : score);
}

} // namespace RatingIcon

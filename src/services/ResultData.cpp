/*
 * Picks by the JSON type of `data`: an empty list or object gives an empty array, a missing or
 * null member none.
 */
#include "ResultData.h"

std::optional<QJsonArray> resultData(const QJsonObject &result)
{
    const QJsonValue data = result.value(u"data");
    if (data.isArray())
        return data.toArray();
    if (data.isObject()) {
        QJsonArray values;
        const QJsonObject members = data.toObject();
        for (auto it = members.begin(); it != members.end(); ++it)
            values.append(it.value());
        return values;
    }
    return std::nullopt;
}

#pragma once

#include <optional>
#include <QJsonArray>
#include <QJsonObject>

// The `data` member of a web API result: a list, or an object whose member values stand in
// for one (in the object's order). None when the body holds neither, so that a result that
// is not what the API sends changes nothing.
std::optional<QJsonArray> resultData(const QJsonObject &result);

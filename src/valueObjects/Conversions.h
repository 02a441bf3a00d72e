#pragma once

#include <QJsonValue>
#include <QVariant>

// The one place where loosely typed values (JSON from the server, columns read back from
// SQLite) become the records' whole numbers and flags.
namespace Conversions {

// A whole number is a 32-bit signed integer: missing, null and non-numeric values give 0,
// fractions are cut toward zero, numeric text is read as a number, out-of-range values saturate.
qint32 toWholeNumber(const QJsonValue &value);
qint32 toWholeNumber(const QVariant &value);
qint32 toWholeNumber(double value);

// A flag is true for a non-zero number, for JSON true and for numeric text other than zero.
bool toFlag(const QJsonValue &value);
bool toFlag(const QVariant &value);

// A text that keeps null where its source is null or missing.
QString toText(const QJsonValue &value);
QString toText(const QVariant &value);

} // namespace Conversions

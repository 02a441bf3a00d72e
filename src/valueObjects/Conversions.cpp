/*
 * Reduces JSON values, SQL variants and text to saturated 32-bit integers, flags or strings
 * without ever reporting an error. Whole-number conversions meet in the double overload, which
 * owns the truncation and range rules, with text parsed first by wholeNumberFromText. Unusable
 * input becomes 0, false or a null string, so callers cannot tell it from a real zero or false.
 */
#include "Conversions.h"

#include <cmath>
#include <limits>

namespace Conversions {

qint32 toWholeNumber(double value)
{
    // NaN compares false with both limits below, so it would otherwise reach the cast, which is
    // undefined for it.
    if (std::isnan(value))
        return 0;
    const double cut = std::trunc(value);
    // The limits are tested before the cast because converting an out-of-range double is
    // undefined. 3e9 gives 2147483647, and -2.9 is cut to -2.
    if (cut >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (cut <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(cut);
}

static qint32 wholeNumberFromText(const QString &text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok ? toWholeNumber(number) : 0;
}

qint32 toWholeNumber(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return toWholeNumber(value.toDouble());
    case QJsonValue::String:
        return wholeNumberFromText(value.toString());
    default: // booleans, objects and arrays are not numbers
        return 0;
    }
}

qint32 toWholeNumber(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    // Going through double is exact for every 32-bit value, and larger 64-bit values saturate
    // anyway.
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return toWholeNumber(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return wholeNumberFromText(value.toString());
    default:
        return 0;
    }
}

bool toFlag(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0.0;
    if (value.isString()) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        return ok && number != 0.0;
    }
    return false;
}

bool toFlag(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    // A boolean must be caught here, since its text form "true" would fail the numeric parse below
    // and read false.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok && number != 0.0;
}

QString toText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole values print as plain integers, 7.0 as "7", and the bound keeps the cast within
        // qint64. Others use up to 15 significant digits, so 2.5 stays "2.5".
        if (number == std::trunc(number) && std::fabs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 15);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

QString toText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        if (number == std::trunc(number) && std::fabs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 15);
    }
    return value.toString();
}

} // namespace Conversions

/*
 * Turns a SetupData record into a JSON envelope and back, and keeps it in a file in the storage
 * directory. Both directions walk the properties through Qt's meta-object system, so field names
 * in the file are property names; the three optional fields are handled by name instead. Decoding
 * is all or nothing: one required field missing or of the wrong type gives a null pointer.
 */
#include "ObjectToFile.h"

#include "DurableFile.h"
#include "Logging.h"
#include "StorageDirectory.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMetaProperty>

namespace {

// These four strings are part of the stored format: after a change to one of them decode() refuses
// the records already written.
const QString kindKey = QStringLiteral("kind");
const QString versionKey = QStringLiteral("version");
const QString fieldsKey = QStringLiteral("fields");
const QString kindName = QStringLiteral("SetupData");

// The three fields that can be absent are written as null when absent.
const QStringList optionalFields = {QStringLiteral("lastUpdate"),
                                    QStringLiteral("currentServiceName"),
                                    QStringLiteral("lockedPoints")};

// Null or missing is a valid absence and leaves ok untouched; only wrong content clears it. An
// empty array gives an empty list, which is not the same as absence.
std::optional<QList<qint32>> readIdList(const QJsonValue &value, bool *ok)
{
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (!value.isArray()) {
        *ok = false;
        return std::nullopt;
    }
    QList<qint32> ids;
    for (const QJsonValue &id : value.toArray()) {
        // toInt() gives 0 for a number that is not a whole int, so the comparison finds it: 2.5
        // becomes 0 and is refused, while 7.0 becomes 7 and passes.
        if (!id.isDouble() || id.toDouble() != double(id.toInt())) {
            *ok = false;
            return std::nullopt;
        }
        ids.append(id.toInt());
    }
    return ids;
}

std::optional<QString> readOptionalText(const QJsonValue &value, bool *ok)
{
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (!value.isString()) {
        *ok = false;
        return std::nullopt;
    }
    return value.toString();
}

} // namespace

QByteArray ObjectToFile::encode(const SetupData &object)
{
    QJsonObject fields;
    const QMetaObject *meta = object.metaObject();
    // Starting at propertyOffset() leaves out the properties inherited from base classes; decode()
    // uses the same range.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString name = QString::fromLatin1(property.name());
        if (optionalFields.contains(name))
            continue;
        fields.insert(name, QJsonValue::fromVariant(property.read(&object)));
    }
    const auto lastUpdate = object.lastUpdate();
    // An empty text is written as "" and only an absent one as null, so the two stay distinct when
    // read back.
    fields.insert(QStringLiteral("lastUpdate"),
                  lastUpdate ? QJsonValue(*lastUpdate) : QJsonValue());
    const auto current = object.currentServiceName();
    fields.insert(QStringLiteral("currentServiceName"),
                  current ? QJsonValue(*current) : QJsonValue());
    if (const auto locked = object.lockedPoints()) {
        QJsonArray ids;
        for (qint32 id : *locked)
            ids.append(id);
        fields.insert(QStringLiteral("lockedPoints"), ids);
    } else {
        fields.insert(QStringLiteral("lockedPoints"), QJsonValue());
    }
    const QJsonObject document{
        {kindKey, kindName}, {versionKey, formatVersion}, {fieldsKey, fields}};
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

SetupDataPtr ObjectToFile::decode(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    const QJsonObject root = document.object();
    // The version is tested for being a number first, since toInt() would turn a text or a missing
    // value into 0.
    if (root.value(kindKey).toString() != kindName || !root.value(versionKey).isDouble() ||
        root.value(versionKey).toInt() != formatVersion || !root.value(fieldsKey).isObject())
        return {};
    const QJsonObject fields = root.value(fieldsKey).toObject();

    auto record = SetupDataPtr::create();
    const QMetaObject *meta = record->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString name = QString::fromLatin1(property.name());
        if (optionalFields.contains(name))
            continue;
        // A missing key gives an undefined value, which fails each type check below and so refuses
        // the whole record.
        const QJsonValue value = fields.value(name);
        QVariant converted;
        switch (property.typeId()) {
        case QMetaType::Int:
            // The same test for whole numbers in range: 3000000000 does not fit an int, becomes 0
            // and is refused.
            if (!value.isDouble() || value.toDouble() != double(value.toInt()))
                return {};
            converted = value.toInt();
            break;
        case QMetaType::QString:
            if (!value.isString())
                return {};
            converted = value.toString();
            break;
        case QMetaType::Bool:
            if (!value.isBool())
                return {};
            converted = value.toBool();
            break;
        // encode() has no such limit, so a property of a further type would be written but make
        // every decode fail until it gets a case here or is handled as an optional field.
        default:
            return {};
        }
        property.write(record.data(), converted);
    }
    // One flag serves all three reads: they can only clear it, so a single check afterwards covers
    // them.
    bool ok = true;
    record->setLastUpdate(readOptionalText(fields.value(QStringLiteral("lastUpdate")), &ok));
    record->setCurrentServiceName(
        readOptionalText(fields.value(QStringLiteral("currentServiceName")), &ok));
    record->setLockedPoints(readIdList(fields.value(QStringLiteral("lockedPoints")), &ok));
    if (!ok)
        return {};
    return record;
}

bool ObjectToFile::writeObjectToFile(const SetupData &object, const QString &fileName)
{
    QString error;
    // The record is encoded in full before the file is touched, and a failure before the rename
    // leaves the earlier record in place.
    if (!DurableFile::writeWhole(StorageDirectory::filePath(fileName), encode(object), &error)) {
        qCWarning(lcStore) << "cannot write" << fileName << ":" << error;
        return false;
    }
    return true;
}

SetupDataPtr ObjectToFile::readObjectFromFile(const QString &fileName)
{
    QFile file(StorageDirectory::filePath(fileName));
    // An absent file gives null without a warning, unlike one that cannot be opened or decoded;
    // callers see null in all three cases.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcStore) << "cannot open" << fileName << "for reading:" << file.errorString();
        return {};
    }
    // A read cut short leaves incomplete JSON, which decode() refuses like any foreign content.
    SetupDataPtr record = decode(file.readAll());
    if (!record)
        qCWarning(lcStore) << fileName << "is not a set-up record; ignoring it";
    return record;
}

#pragma once

#include "valueObjects/SetupData.h"

#include <QByteArray>
#include <QString>

// Writes one set-up record whole to a file in the private storage directory and reads it back.
// The file is a small versioned JSON document. A write replaces the file atomically and
// durably: after a crash the old record or the new one is there, never a torn file.
class ObjectToFile
{
public:
    static constexpr int formatVersion = 1;

    // Returns false when the record could not be written durably (a full disk included); the old
    // file is then untouched, unless only the last step, the folder sync, failed.
    static bool writeObjectToFile(const SetupData &object, const QString &fileName);
    // Nothing when the file is missing or is not a set-up record of a version we read
    // (garbage, truncated, newer, a field of the wrong type); such a file is left as it is.
    static SetupDataPtr readObjectFromFile(const QString &fileName);

    static QByteArray encode(const SetupData &object);
    static SetupDataPtr decode(const QByteArray &document);
};

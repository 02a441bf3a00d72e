// "Setup.file" as read at start-up: whatever decodes must encode and decode to the same record.
#include "classes/ObjectToFile.h"
#include "FuzzStorage.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzStorage::instance();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const SetupDataPtr record = ObjectToFile::decode(bytes);
    if (!record)
        return 0;
    const QByteArray encoded = ObjectToFile::encode(*record);
    const SetupDataPtr again = ObjectToFile::decode(encoded);
    if (!again || ObjectToFile::encode(*again) != encoded)
        std::abort();
    return 0;
}

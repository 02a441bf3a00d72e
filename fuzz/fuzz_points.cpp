// The points answer: parsed and stored as the set-up wizard's synchronisation stores it.
#include "classes/SQLiteFunctions.h"
#include "FuzzStorage.h"
#include "services/GetPointsService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzStorage::instance();
    if (GetPointsService::storePointsResult(fuzzText(data, size), FuzzStorage::db)) {
        // What was stored reads back; the wizard builds its lists from these.
        SQLiteFunctions::readPointStructure(FuzzStorage::db);
        SQLiteFunctions::readPointTagStructure(FuzzStorage::db, 0);
    }
    return 0;
}

// The login answer: parsed, and the credentials stored sealed and read back.
#include "classes/SQLiteFunctions.h"
#include "FuzzStorage.h"
#include "services/LoginService.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzStorage::instance();
    if (LoginService::storeLoginResult(fuzzText(data, size), FuzzStorage::db)) {
        // Stored credentials must read back: the sign-in screen decides on them.
        if (!SQLiteFunctions::getKeys(FuzzStorage::db))
            std::abort();
        SQLiteFunctions::deleteKeys(FuzzStorage::db);
    }
    return 0;
}

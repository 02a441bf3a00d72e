// The update check's XML answer.
#include "FuzzStorage.h"
#include "services/UpdateProjectService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzStorage::instance();
    UpdateProjectService::updateFlagOf(fuzzText(data, size));
    return 0;
}

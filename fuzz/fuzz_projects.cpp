// The projects answer: parsed and stored with its questions, options, point links and tags.
#include "classes/SQLiteFunctions.h"
#include "FuzzStorage.h"
#include "services/GetProjectsService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzStorage::instance();
    if (GetProjectsService::storeProjectsResult(fuzzText(data, size), FuzzStorage::db)) {
        // The survey screen reads what was stored back as project packages.
        for (const auto &project : SQLiteFunctions::readProjects(FuzzStorage::db))
            SQLiteFunctions::readProjectQuestions(project->id, FuzzStorage::db);
    }
    return 0;
}

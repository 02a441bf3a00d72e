/*
 * Swaps the storage path to a temporary directory, and back before that directory is deleted.
 */
#include "TempStorage.h"

#include "classes/StorageDirectory.h"

TempStorage::TempStorage() : m_previous(StorageDirectory::path())
{
    StorageDirectory::setPath(m_dir.path());
}

TempStorage::~TempStorage()
{
    StorageDirectory::setPath(m_previous);
}

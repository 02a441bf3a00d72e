#pragma once

#include "classes/CreateSQLiteTables.h"
#include "classes/StorageNames.h"
#include "TempStorage.h"

#include <memory>
#include <QObject>

// The base of the store tests: every test function runs on a fresh private storage directory
// whose database already has the schema. A test class that cleans up more calls
// StoreTestCase::cleanup() from its own cleanup().
class StoreTestCase : public QObject
{
    Q_OBJECT

protected:
    // The storage directory of the running test function.
    TempStorage &storage() const { return *m_storage; }

protected slots:
    void init()
    {
        m_storage = std::make_unique<TempStorage>();
        CreateSQLiteTables::createTables(StorageNames::databaseFileName);
    }
    void cleanup() { m_storage.reset(); }

private:
    std::unique_ptr<TempStorage> m_storage;
};

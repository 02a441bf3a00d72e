#pragma once

#include <QString>

// The schema of the local survey database.
class CreateSQLiteTables
{
public:
    // Creates the eleven tables that do not exist yet; never changes an existing table.
    static void createTables(const QString &fileName);
    // Adds Demographics.disability to a database created without it.
    static void updateTables(const QString &fileName);
};

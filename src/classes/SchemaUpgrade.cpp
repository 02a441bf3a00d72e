#include "SchemaUpgrade.h"

#include "Logging.h"
#include "SqliteConnection.h"

#include <sqlite3.h>

namespace SchemaUpgrade {

bool ensureDisabilityColumn(SqliteConnection &connection)
{
    if (!connection.isOpen())
        return false;
    // Looked up in the schema the connection has already read: no statement to prepare and step
    // on every upload.
    if (sqlite3_table_column_metadata(connection.handle(), "main", "Demographics", "disability",
                                      nullptr, nullptr, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    if (sqlite3_table_column_metadata(connection.handle(), "main", "Demographics", nullptr, nullptr,
                                      nullptr, nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    qCWarning(lcStore) << "adding the disability column to an earlier Demographics table";
    return connection.exec(QStringLiteral("ALTER TABLE Demographics ADD COLUMN disability TEXT;"));
}

} // namespace SchemaUpgrade

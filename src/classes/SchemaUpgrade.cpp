#include "SchemaUpgrade.h"

#include "Logging.h"
#include "SqliteConnection.h"

namespace SchemaUpgrade {

bool ensureDisabilityColumn(SqliteConnection &connection)
{
    SqliteStatement columns =
        connection.prepare(QStringLiteral("SELECT name FROM pragma_table_info('Demographics')"));
    bool ok = false;
    const QList<QVariantMap> rows = columns.readAll(&ok);
    if (!ok || rows.isEmpty())
        return false;
    for (const QVariantMap &row : rows) {
        if (row.value(QStringLiteral("name")).toString() == QLatin1String("disability"))
            return true;
    }
    qCWarning(lcStore) << "adding the disability column to an earlier Demographics table";
    return connection.exec(QStringLiteral("ALTER TABLE Demographics ADD COLUMN disability TEXT;"));
}

} // namespace SchemaUpgrade

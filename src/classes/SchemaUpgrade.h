#pragma once

class SqliteConnection;

// Brings a database of the earlier layout (Demographics without disability) up to date where the
// store meets it, so that a response is neither lost at saving nor stuck at upload there.
namespace SchemaUpgrade {

// True when Demographics has the disability column, adding it first when it is missing. A
// missing Demographics table is left alone (false): the statements that need it then fail.
bool ensureDisabilityColumn(SqliteConnection &connection);

} // namespace SchemaUpgrade

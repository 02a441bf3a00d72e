#pragma once

#include <QString>

// The names of what the app keeps in its storage directory, and the one time-stamp format of
// its records (local time, 24-hour clock), so each is written once.
namespace StorageNames {

// The database, unless a screen is given another file name.
inline const QString databaseFileName = QStringLiteral("pollen.db");
// The persisted device set-up.
inline const QString setupFileName = QStringLiteral("Setup.file");
// "YYYY-MM-DD HH:NN:SS".
inline const QString timeStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace StorageNames

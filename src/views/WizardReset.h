#pragma once

#include <QString>

// The hidden reset of the set-up wizard: nothing of the account stays on the device.
namespace WizardReset {

// Deletes the stored credentials and every row of the database (then the database file itself,
// leaving an empty schema), the logo file, the downloaded pictures (*.png, *.jpg in the storage
// directory), the key that protected the stored secret and the set-up file. True when
// everything went; failures are logged and the rest still runs.
bool wipeDevice(const QString &databaseFileName, const QString &setupFileName,
                const QString &logoFileName);

} // namespace WizardReset

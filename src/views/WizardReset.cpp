#include "WizardReset.h"

#include "classes/KeyVault.h"
#include "classes/SQLiteFunctions.h"
#include "classes/StorageDirectory.h"
#include "components/UiLogging.h"

#include <QDir>
#include <QFile>

namespace {

bool removeFile(const QString &path)
{
    if (!QFile::exists(path) || QFile::remove(path))
        return true;
    qCWarning(lcUi) << "reset could not delete" << QFileInfo(path).fileName();
    return false;
}

} // namespace

namespace WizardReset {

bool wipeDevice(const QString &databaseFileName, const QString &setupFileName,
                const QString &logoFileName)
{
    SQLiteFunctions::deleteKeys(databaseFileName);
    SQLiteFunctions::deleteAllData(databaseFileName);

    bool complete = removeFile(StorageDirectory::filePath(logoFileName));
    const QDir storage(StorageDirectory::path());
    const QStringList pictures =
        storage.entryList({QStringLiteral("*.png"), QStringLiteral("*.jpg")}, QDir::Files);
    for (const QString &picture : pictures)
        complete = removeFile(storage.filePath(picture)) && complete;
    if (!KeyVault::removeKey()) {
        qCWarning(lcUi) << "reset could not delete the key of the stored secret";
        complete = false;
    }
    complete = removeFile(StorageDirectory::filePath(setupFileName)) && complete;
    return complete;
}

} // namespace WizardReset

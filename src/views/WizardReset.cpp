/*
 * Erases what the app keeps on the device, carrying on after a failed deletion and returning the
 * combined outcome. Rows go through the database before its files are removed, the empty schema is
 * created after that removal, and the set-up file comes last.
 */
#include "WizardReset.h"

#include "classes/CreateSQLiteTables.h"
#include "classes/KeyVault.h"
#include "classes/SQLiteFunctions.h"
#include "classes/StorageDirectory.h"
#include "components/UiLogging.h"

#include <QDir>
#include <QFile>

namespace {

bool removeFile(const QString &path)
{
    // A file that is already gone counts as removed, so a repeated reset can still succeed.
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
    // Deleted rows can linger in the file's free pages: the file goes too, and an empty
    // schema takes its place for whatever runs before the app has quit.
    bool complete = true;
    // The empty suffix is the database itself, the others are SQLite's companion files. removeFile
    // stands left of && so that it runs even after an earlier failure.
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        complete =
            removeFile(StorageDirectory::filePath(databaseFileName + QLatin1String(suffix))) &&
            complete;
    CreateSQLiteTables::createTables(databaseFileName);

    complete = removeFile(StorageDirectory::filePath(logoFileName)) && complete;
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

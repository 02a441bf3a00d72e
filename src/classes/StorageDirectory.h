#pragma once

#include <QString>

// The app's private storage directory: the database, "Setup.file", the logo and the pictures
// all live here. It defaults to the platform's app data location and is created with mode 0700
// on first use; the settings (or a test) may point it elsewhere before anything is stored.
class StorageDirectory
{
public:
    static QString path();
    static void setPath(const QString &directory);
    // The named file inside the storage directory.
    static QString filePath(const QString &fileName);
    // Creates the directory (mode 0700) when it is missing; false when that fails.
    static bool ensureExists();
};

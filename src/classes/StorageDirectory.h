#pragma once

#include <QString>

// The app's private storage directory: the database, "Setup.file", the logo and the pictures
// all live here. It defaults to the platform's app data location and is created with mode 0700
// on first use (an existing one is narrowed to 0700); the settings (or a test) may point it
// elsewhere before anything is stored. Files in it are owner-only (0600): they hold patients'
// answers and the API credentials.
class StorageDirectory
{
public:
    static QString path();
    static void setPath(const QString &directory);
    // The named file inside the storage directory.
    static QString filePath(const QString &fileName);
    // Creates the directory (mode 0700) when it is missing, and takes group and other access
    // away from an existing one; false when either fails.
    static bool ensureExists();

    // Owner-only access for a file the app writes: the open file (an fd), or the file at a path,
    // which is created empty with mode 0600 when missing. false when the mode cannot be set.
    static bool restrictToOwner(int fd);
    static bool restrictPathToOwner(const QString &path);
};

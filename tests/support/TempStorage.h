#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh private storage directory for one test; the previous one is restored afterwards.
class TempStorage
{
public:
    TempStorage();
    ~TempStorage();
    TempStorage(const TempStorage &) = delete;
    TempStorage &operator=(const TempStorage &) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

/*
 * Carries a project's ids, texts and tags as public fields, with the name alone behind a getter
 * and a signalling setter. It is shared through ProjectPtr, so all holders see the same object and
 * its later edits.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

// One survey project as listed on the set-up screens. Only its name is observable.
class Project : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)

public:
    Project(qint32 id, qint32 organisationID, qint32 divisionID, qint32 serviceID,
            qint32 locationID, qint32 specialtyID, QString type, QString name, QString title,
            QString appText, QString finishTitle, QString finishText, QString demographics,
            QString status, QList<qint32> tags = {}, QObject *parent = nullptr);

    // Writing to these fields emits nothing, and QML cannot read them because they are not
    // properties.
    qint32 id;
    qint32 organisationID;
    qint32 divisionID;
    qint32 serviceID;
    qint32 locationID;
    qint32 specialtyID;
    QString type;
    QString title;
    QString appText;
    QString finishTitle;
    QString finishText;
    QString demographics;
    QString status;
    QList<qint32> tags;

    QString name() const { return m_name; }
    void setName(const QString &name);

signals:
    void nameChanged();

private:
    // Kept private so that every outside change passes through setName and is announced.
    QString m_name;
};

using ProjectPtr = QSharedPointer<Project>;

/*
 * Exposes an id, a parent id, a name and tags to QML as writable properties with change signals.
 * Points refer to their parent by number, not by pointer, so a tree has to be put together from
 * the ids. As a QObject a point cannot be copied, so PointDataPtr is the handle for sharing it.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

// One point (area) of the organisation structure as the set-up wizard shows it.
class PointData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint32 parent_id READ parent_id WRITE setParent_id NOTIFY parent_idChanged FINAL)
    Q_PROPERTY(qint32 id READ id WRITE setId NOTIFY idChanged FINAL)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)
    Q_PROPERTY(QList<qint32> tags READ tags WRITE setTags NOTIFY tagsChanged FINAL)

public:
    // The QObject parent is unrelated to parent_id. Leave it null when a PointDataPtr owns the
    // point, or it could be deleted twice.
    PointData(qint32 parent_id, qint32 id, QString name, QList<qint32> tags = {},
              QObject *parent = nullptr);

    qint32 parent_id() const { return m_parentId; }
    qint32 id() const { return m_id; }
    QString name() const { return m_name; }
    QList<qint32> tags() const { return m_tags; }

    void setParent_id(qint32 parent_id);
    void setId(qint32 id);
    void setName(const QString &name);
    void setTags(const QList<qint32> &tags);

signals:
    void parent_idChanged();
    void idChanged();
    void nameChanged();
    void tagsChanged();

private:
    qint32 m_parentId;
    qint32 m_id;
    QString m_name;
    QList<qint32> m_tags;
};

using PointDataPtr = QSharedPointer<PointData>;

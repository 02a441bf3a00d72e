/*
 * Holds one question as a plain value, tied to its project by projectID.
 */
#pragma once

#include <QList>
#include <QString>

// One question of a project, as read from the Question table.
struct Question
{
    qint32 id = 0;
    qint32 projectID = 0;
    QString type;
    QString text;
    qint32 order = 0;
    QString tag;
    bool required = false;

    Question() = default;
    Question(qint32 id, qint32 projectID, QString type, QString text, qint32 order, QString tag,
             bool required)
        : id(id), projectID(projectID), type(std::move(type)), text(std::move(text)), order(order),
          tag(std::move(tag)), required(required)
    {
    }

    // Compares every field, which lets ProjectPackage detect whether a new question list really
    // differs.
    bool operator==(const Question &) const = default;
};

#pragma once

#include <QList>
#include <QString>

// One answer option of a question, as read from the Answer table.
struct Answer
{
    qint32 id = 0;
    qint32 questionID = 0;
    QString text;
    QString score;
    qint32 skipValue = 0;
    QString tag;

    Answer() = default;
    Answer(qint32 id, qint32 questionID, QString text, QString score, qint32 skipValue, QString tag)
        : id(id), questionID(questionID), text(std::move(text)), score(std::move(score)),
          skipValue(skipValue), tag(std::move(tag))
    {
    }

    bool operator==(const Answer &) const = default;
};

#pragma once

#include "components/ListQuestion.h"

#include <QList>

// A list question with several chosen rows. answerIDArray holds the ids of the chosen rows in
// the order they were tapped (on a revisit: in list order); a tap on a chosen row clears the
// whole choice. The skip is the smallest skip value among the rows still chosen, so one chosen
// row without a skip means nothing is skipped; a revisit starts without a skip.
class ListQuestionMulti : public ListQuestion
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the survey screen")
    Q_PROPERTY(QList<qint32> answerIDArray READ answerIDArray NOTIFY outputsChanged FINAL)

public:
    explicit ListQuestionMulti(QObject *parent = nullptr);

    QList<qint32> answerIDArray() const { return m_answerIDArray; }
    // The id of the row tapped last (0 before any tap).
    qint32 answerID() const { return m_answerID; }

    void setUp() override { container_creationCompleteHandler(); }

public slots:
    void container_creationCompleteHandler();
    // The respondent tapped row `index` (also one already chosen).
    void dropDownList_changeHandler(int index);

private:
    void showChoice();

    QList<qint32> m_answerIDArray;
    // The chosen rows, in the order of answerIDArray.
    QList<int> m_chosenRows;
    qint32 m_answerID = 0;
};

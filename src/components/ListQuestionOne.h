#pragma once

#include "components/ListQuestion.h"

// A list question with one chosen row. Outputs: answerID and answerTag of the chosen row (0 and
// absent until one is chosen) and the skip of that row. On a revisit the stored row is selected
// again and its id and tag are handed back unchanged; the skip starts off.
class ListQuestionOne : public ListQuestion
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the survey screen")
    Q_PROPERTY(qint32 answerID READ answerID NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QString answerTag READ answerTag NOTIFY outputsChanged FINAL)

public:
    explicit ListQuestionOne(QObject *parent = nullptr);

    qint32 answerID() const { return m_answerID; }
    QString answerTag() const { return m_answerTag; }

    void setUp() override { container_creationCompleteHandler(); }

public slots:
    void container_creationCompleteHandler();
    // The respondent tapped a row (also one already chosen).
    void dropDownList_changeHandler();

private:
    qint32 m_answerID = 0;
    QString m_answerTag;
};

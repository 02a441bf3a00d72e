/*
 * Keeps the chosen rows and their ids in step, restores them on a revisit and works out the skip
 * after a tap. The widget's own lists, not the list control's selection, decide what is chosen: a
 * tap updates them, then showChoice() writes them back to the control.
 */
#include "ListQuestionMulti.h"

#include <algorithm>

ListQuestionMulti::ListQuestionMulti(QObject *parent)
    : ListQuestion(QStringLiteral("listQuestionMulti"), true, parent)
{
    connect(list(), &ListControl::rowTapped, this, &ListQuestionMulti::dropDownList_changeHandler);
}

void ListQuestionMulti::container_creationCompleteHandler()
{
    readInputs();
    const QList<AnswerData> stored = backAnswerList();
    if (backSelected() && backAnswerData().isValid()) {
        next()->show();
        // Rows in list order; stored answers that match no row are dropped.
        for (int index = 0; index < rows().size(); ++index) {
            // With row ids 5, 7, 9 and stored ids 9, 5 this gives ids 5, 9 and rows 0, 2.
            for (const AnswerData &answer : stored) {
                if (answer.answerID != rows().at(index).id)
                    continue;
                m_answerIDArray.append(answer.answerID);
                if (!m_chosenRows.contains(index))
                    m_chosenRows.append(index);
            }
        }
        setSkip(false);
        setSkipValue(0);
        emit outputsChanged();
        list()->setSelectedIndices(m_chosenRows);
    } else {
        showNextWhenOptional();
    }
}

void ListQuestionMulti::dropDownList_changeHandler(int index)
{
    if (index < 0 || index >= rows().size())
        return;
    const ListQuestionRow &row = rows().at(index);
    m_answerID = row.id;
    // Told apart by id, so a row sharing its id with a chosen one counts as chosen too.
    if (!m_answerIDArray.contains(row.id)) {
        m_answerIDArray.append(row.id);
        m_chosenRows.append(index);
        next()->show();
    } else {
        // A tap on a chosen row clears the whole choice.
        m_answerIDArray.clear();
        m_chosenRows.clear();
        showNextWhenOptional();
    }
    qint32 smallest = 0;
    if (!m_chosenRows.isEmpty()) {
        // Starting from a chosen row, not from 0, lets the minimum stay above 0: values 4 and 2
        // give 2, and adding a row with 0 turns the skip off.
        smallest = rows().at(m_chosenRows.first()).skipValue;
        for (int chosen : m_chosenRows)
            smallest = std::min(smallest, rows().at(chosen).skipValue);
    }
    setSkipValue(smallest);
    setSkip(smallest > 0);
    emit outputsChanged();
    showChoice();
}

void ListQuestionMulti::showChoice()
{
    list()->setSelectedIndices(m_chosenRows);
}

/*
 * Follows the list's single selection: a tap copies the selected row's id, tag and skip to the
 * outputs and shows Next, and set-up does the same from a stored answer, with the skip off.
 */
#include "ListQuestionOne.h"

ListQuestionOne::ListQuestionOne(QObject *parent)
    : ListQuestion(QStringLiteral("listQuestionOne"), false, parent)
{
    connect(list(), &ListControl::rowTapped, this, &ListQuestionOne::dropDownList_changeHandler);
}

void ListQuestionOne::container_creationCompleteHandler()
{
    readInputs();
    const std::optional<AnswerData> stored = backAnswer();
    if (backSelected() && stored) {
        next()->show();
        // Taken from the stored answer itself, so they are kept even when no row matches and
        // nothing is selected.
        m_answerID = stored->answerID;
        m_answerTag = stored->answerTag;
        // The last matching row, when several carry the stored id.
        int match = -1;
        for (int index = 0; index < rows().size(); ++index)
            if (rows().at(index).id == stored->answerID)
                match = index;
        list()->setSelectedIndices(match >= 0 ? QList<int>{match} : QList<int>{});
        setSkip(false);
        setSkipValue(0);
        emit outputsChanged();
    } else {
        showNextWhenOptional();
    }
}

void ListQuestionOne::dropDownList_changeHandler()
{
    // The row comes from the list's selection, not from the signal's index; with no valid
    // selection the earlier outputs stay and only Next is set.
    const int index = list()->selectedIndex();
    if (index < 0 || index >= rows().size()) {
        showNextWhenOptional();
        return;
    }
    const ListQuestionRow &row = rows().at(index);
    m_answerID = row.id;
    m_answerTag = row.tag;
    // The skip is the chosen row's: a later row without one skips nothing.
    setSkipValue(row.skipValue);
    setSkip(row.skipValue > 0);
    emit outputsChanged();
    next()->show();
}

/*
 * Holds the inputs of a list question and turns them into what is shown. The setters keep the
 * values; readInputs(), called by the derived widgets during set-up, converts the answers to rows
 * and fills the label, the list and the captions of the buttons.
 */
#include "ListQuestion.h"

#include "valueObjects/AssignField.h"
#include "valueObjects/Conversions.h"

#include <QVariantMap>

ListQuestionRow ListQuestionRow::fromItem(const QVariant &item)
{
    const QVariantMap map = item.toMap();
    ListQuestionRow row;
    row.id = Conversions::toWholeNumber(map.value(QStringLiteral("id")));
    row.text = map.value(QStringLiteral("text")).toString();
    row.skipValue = Conversions::toWholeNumber(map.value(QStringLiteral("skipValue")));
    if (map.contains(QStringLiteral("tag")))
        row.tag = map.value(QStringLiteral("tag")).toString();
    return row;
}

ListQuestion::ListQuestion(const QString &name, bool multipleSelection, QObject *parent)
    : QuestionWidget(name, parent), m_q(new ResizableLabel(QStringLiteral("q"), this)),
      m_list(new ListControl(QStringLiteral("list"), this))
{
    m_list->setMultipleSelection(multipleSelection);
}

void ListQuestion::setQuestionID(qint32 id)
{
    assignField(m_questionID, id, [this] { emit inputsChanged(); });
}

void ListQuestion::setQuestionText(const QString &text)
{
    assignField(m_questionText, text, [this] { emit inputsChanged(); });
}

void ListQuestion::setAnswers(const QVariantList &answers)
{
    assignField(m_answers, answers, [this] { emit inputsChanged(); });
}

void ListQuestion::setRequired(bool required)
{
    assignField(m_required, required, [this] { emit inputsChanged(); });
}

void ListQuestion::readInputs()
{
    // Copied so that a later setRequired() leaves the showing of Next as it was at set-up.
    m_readRequired = m_required;
    // Cleared first so that a second reading replaces the rows. Rows and labels grow together, so
    // a list index is also a row index.
    m_rows.clear();
    QStringList labels;
    for (const QVariant &item : m_answers) {
        m_rows.append(ListQuestionRow::fromItem(item));
        labels.append(labelFunction(m_rows.last()));
    }
    m_q->setText(m_questionText);
    m_list->setLabels(labels);
    next()->setText(tr("Next"));
    back()->setText(tr("Back"));
}

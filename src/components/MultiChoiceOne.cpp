/*
 * Runs a question with up to six answer buttons of which one is chosen. Set-up reads the inputs
 * into the buttons and either restores the stored answer or resets the page; a tap then replaces
 * the outputs and the skip, moves the highlight and shows Next. Set-up and taps both go through
 * setOutputs(), which signals only a real change.
 */
#include "MultiChoiceOne.h"

#include "components/RatingIcon.h"

namespace {

const char *const buttonNames[MultiChoiceOne::slotCount] = {"bOne",  "bTwo",  "bThree",
                                                            "bFour", "bFive", "bSix"};

// An absent (null) text is a different input from an empty one: the status decides the icons.
bool assign(QString &field, const QString &value)
{
    // QString's == takes null and empty as equal, so the null check is what lets a change from one
    // to the other through.
    if (field == value && field.isNull() == value.isNull())
        return false;
    field = value;
    return true;
}

// For the other field types; with a QString the plain overload above wins, so its null check still
// applies.
template <typename T> bool assign(T &field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

MultiChoiceOne::MultiChoiceOne(QObject *parent)
    : QuestionWidget(QStringLiteral("multiChoiceOne"), parent),
      m_q(new ResizableLabel(QStringLiteral("q"), this))
{
    for (int index = 0; index < slotCount; ++index) {
        m_buttons[index] =
            new ButtonControl(QString::fromLatin1(buttonNames[index]), unselectedSkin, this);
        connect(m_buttons[index], &ButtonControl::clicked, this,
                [this, index] { answerTapped(index); });
    }
    // Connected before the survey screen's handlers, so the widget's own handling runs first.
    connect(next(), &ButtonControl::clicked, this, &MultiChoiceOne::clickHandler);
    connect(back(), &ButtonControl::clicked, this, &MultiChoiceOne::clickHandler);
}

void MultiChoiceOne::setQID(qint32 qID)
{
    if (assign(m_qID, qID))
        emit inputsChanged();
}

void MultiChoiceOne::setQuestionLabel(const QString &label)
{
    if (assign(m_questionLabel, label))
        emit inputsChanged();
}

void MultiChoiceOne::setNextLabel(const QString &label)
{
    if (assign(m_nextLabel, label))
        emit inputsChanged();
}

void MultiChoiceOne::setBackLabel(const QString &label)
{
    if (assign(m_backLabel, label))
        emit inputsChanged();
}

void MultiChoiceOne::setRequired(bool required)
{
    if (assign(m_required, required))
        emit inputsChanged();
}

void MultiChoiceOne::setStatus(const QString &status)
{
    if (assign(m_status, status))
        emit inputsChanged();
}

void MultiChoiceOne::creationCompleteHandler()
{
    // Later taps read this copy, so they match the buttons as they were set up.
    m_readSlots = m_slots;
    m_readRequired = m_required;

    m_q->setText(m_questionLabel);
    for (int index = 0; index < slotCount; ++index) {
        AnswerButtonSlot &slot = m_readSlots[index];
        slot.shown = index < 2 || !slot.label.isEmpty();
        ButtonControl *button = m_buttons[index];
        button->setText(slot.label);
        // Both answer styles read the same code, so the icon stays when the style changes.
        button->setIconCode(RatingIcon::iconCode(m_status, slot.score));
        button->setVisible(slot.shown);
    }
    next()->setText(m_nextLabel);
    back()->setText(m_backLabel);

    const std::optional<AnswerData> stored = backSelected() ? backAnswer() : std::nullopt;
    if (stored) {
        // -1 matches no button, so all are cleared.
        highlight(-1);
        // Answer id 0 is "passed without a choice": it highlights nothing, not the empty slots.
        for (int index = 0; index < slotCount; ++index) {
            const AnswerButtonSlot &slot = m_readSlots.at(index);
            if (stored->answerID != 0 && slot.shown && slot.id == stored->answerID)
                m_buttons[index]->setSkin(selectedSkin);
        }
        // Handed back as stored, even when no shown slot has this id.
        setOutputs(stored->answerID, stored->answerTag);
        next()->show();
    } else {
        resetPage();
    }
}

void MultiChoiceOne::resetPage()
{
    highlight(-1);
    next()->setVisible(!m_readRequired);
}

void MultiChoiceOne::clickHandler()
{
    // The outputs and the skip are left alone, so handlers running after this one can still read
    // them.
    resetPage();
}

void MultiChoiceOne::setOutputs(qint32 aID, const QString &answerTag)
{
    // A single | makes both assignments run; with || a changed id would leave the old tag in
    // place.
    const bool changed = assign(m_aID, aID) | assign(m_answerTag, answerTag);
    if (changed)
        emit outputsChanged();
}

void MultiChoiceOne::answerTapped(int index)
{
    const AnswerButtonSlot &slot = m_readSlots.at(index);
    setOutputs(slot.id, slot.tag);
    setSkip(slot.skips());
    // 0 for an answer that doesn't skip, so the value of an earlier choice can't linger: tapping
    // an answer with skip 4 and then a plain one gives 0.
    setSkipValue(slot.skips() ? slot.skipValue : 0);
    highlight(index);
    // A choice satisfies a required question, so Next shows whatever resetPage() decided.
    next()->show();
}

void MultiChoiceOne::highlight(int index)
{
    for (int other = 0; other < slotCount; ++other)
        m_buttons[other]->setSkin(other == index ? selectedSkin : unselectedSkin);
}

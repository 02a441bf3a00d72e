/*
 * Runs a question with up to six answer buttons of which several can be chosen. Set-up copies the
 * slots and the required flag, and later taps work on that copy. A tap flips one button, then
 * updates the ids, the order of choice, the skip and Next. m_chosenOrder holds slot indexes and
 * m_answerIDArray the matching answer ids, so both must change together.
 */
#include "MultiChoiceMulti.h"

#include "valueObjects/AssignField.h"

namespace {

const char *const buttonNames[MultiChoiceMulti::slotCount] = {"bOne",  "bTwo",  "bThree",
                                                              "bFour", "bFive", "bSix"};

} // namespace

MultiChoiceMulti::MultiChoiceMulti(QObject *parent)
    : QuestionWidget(QStringLiteral("multiChoiceMulti"), parent),
      m_q(new ResizableLabel(QStringLiteral("q"), this))
{
    for (int index = 0; index < slotCount; ++index) {
        m_buttons[std::size_t(index)] =
            new ButtonControl(QString::fromLatin1(buttonNames[index]), unselectedSkin, this);
        connect(m_buttons[std::size_t(index)], &ButtonControl::clicked, this,
                [this, index] { answerTapped(index); });
    }
    // Connected before the survey screen's handlers, so the widget's own handling runs first.
    connect(next(), &ButtonControl::clicked, this, &MultiChoiceMulti::clickHandler);
    connect(back(), &ButtonControl::clicked, this, &MultiChoiceMulti::clickHandler);
    // Stays hidden until set-up has read whether an answer is required.
    next()->hide();
}

void MultiChoiceMulti::setQID(qint32 qID)
{
    assignField(m_qID, qID, [this] { emit inputsChanged(); });
}
void MultiChoiceMulti::setQuestionLabel(const QString &label)
{
    assignField(m_questionLabel, label, [this] { emit inputsChanged(); });
}
void MultiChoiceMulti::setNextLabel(const QString &label)
{
    assignField(m_nextLabel, label, [this] { emit inputsChanged(); });
}
void MultiChoiceMulti::setBackLabel(const QString &label)
{
    assignField(m_backLabel, label, [this] { emit inputsChanged(); });
}
void MultiChoiceMulti::setRequired(bool required)
{
    assignField(m_required, required, [this] { emit inputsChanged(); });
}

void MultiChoiceMulti::creationCompleteHandler()
{
    next()->hide();
    // A copy, so slots changed later don't alter the page on show.
    m_readSlots = m_slots;
    m_readRequired = m_required;
    m_q->setText(m_questionLabel);
    for (int index = 0; index < slotCount; ++index) {
        AnswerButtonSlot &slot = m_readSlots[index];
        // The first two buttons show even without a label: labels "A", "", "", "D" show slots 0, 1
        // and 3.
        slot.shown = index < 2 || !slot.label.isEmpty();
        m_buttons[std::size_t(index)]->setText(slot.label);
        m_buttons[std::size_t(index)]->setVisible(slot.shown);
    }
    next()->setText(m_nextLabel);
    back()->setText(m_backLabel);

    const QList<AnswerData> stored = backSelected() ? backAnswerList() : QList<AnswerData>();
    if (backSelected() && backAnswerData().isValid()) {
        // Must come before the marking below, as it puts every button back to the unselected skin.
        resetPage();
        // Each stored answer marks the first shown button with its id; one matching none drops.
        for (const AnswerData &answer : stored) {
            int match = -1;
            // Hidden slots are passed over, so an id held by one can't be chosen out of sight.
            for (int index = 0; index < slotCount && match < 0; ++index)
                if (m_readSlots.at(index).shown && m_readSlots.at(index).id == answer.answerID)
                    match = index;
            if (match < 0)
                continue;
            setChosen(match, true);
            m_answerIDArray.append(answer.answerID);
            m_chosenOrder.append(match);
        }
        setSkip(false);
        setSkipValue(0);
        emit outputsChanged();
        offerNext();
    } else {
        resetPage();
    }
}

void MultiChoiceMulti::resetPage()
{
    for (int index = 0; index < slotCount; ++index)
        m_buttons[std::size_t(index)]->setSkin(unselectedSkin);
    next()->setVisible(!m_readRequired);
}

// Runs on Next and Back alike. Only the skins and Next change; the ids, the order of choice and
// the skip keep their values for handlers that run later on the same click.
void MultiChoiceMulti::clickHandler()
{
    resetPage();
}

void MultiChoiceMulti::removeFromArray(qint32 id)
{
    m_answerIDArray.removeAll(id);
}

void MultiChoiceMulti::answerTapped(int index)
{
    const AnswerButtonSlot &slot = m_readSlots.at(index);
    if (isChosen(index)) {
        setChosen(index, false);
        removeFromArray(slot.id);
        m_chosenOrder.removeAll(index);
    } else {
        setChosen(index, true);
        m_answerIDArray.append(slot.id);
        m_chosenOrder.append(index);
    }
    // The skip of the answer chosen last among those still chosen; none when none is.
    const qint32 skipValue =
        m_chosenOrder.isEmpty() ? 0 : m_readSlots.at(m_chosenOrder.last()).skipValue;
    // With A (skip 3) then B (skip 0) chosen, B decides and nothing is skipped; unchoosing B
    // leaves A last, and the skip is 3 again. A negative value counts as no skip.
    setSkipValue(skipValue > 0 ? skipValue : 0);
    setSkip(skipValue > 0);
    emit outputsChanged();
    offerNext();
}

void MultiChoiceMulti::setChosen(int index, bool chosen)
{
    m_chosen[std::size_t(index)] = chosen;
    m_buttons[std::size_t(index)]->setSkin(chosen ? selectedSkin : unselectedSkin);
}

void MultiChoiceMulti::offerNext()
{
    // An optional question keeps Next even after the last answer is unchosen.
    next()->setVisible(!m_answerIDArray.isEmpty() || !m_readRequired);
}

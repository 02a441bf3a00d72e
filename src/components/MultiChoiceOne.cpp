#include "MultiChoiceOne.h"

#include "components/RatingIcon.h"

static const char *const buttonNames[MultiChoiceOne::slotCount] = {"bOne",  "bTwo",  "bThree",
                                                                   "bFour", "bFive", "bSix"};

MultiChoiceOne::MultiChoiceOne(QObject *parent)
    : Control(QStringLiteral("multiChoiceOne"), parent),
      m_q(new ResizableLabel(QStringLiteral("q"), this)),
      m_back(new ButtonControl(QStringLiteral("back"), QStringLiteral("BackButton"), this)),
      m_next(new ButtonControl(QStringLiteral("next"), QStringLiteral("NextButton"), this)),
      m_container(new GroupControl(QStringLiteral("container"), this))
{
    for (int index = 0; index < slotCount; ++index) {
        m_buttons[index] =
            new ButtonControl(QString::fromLatin1(buttonNames[index]), unselectedSkin, this);
        connect(m_buttons[index], &ButtonControl::clicked, this,
                [this, index] { answerTapped(index); });
    }
    // Connected before the survey screen's handlers, so the widget's own handling runs first.
    connect(m_next, &ButtonControl::clicked, this, &MultiChoiceOne::clickHandler);
    connect(m_back, &ButtonControl::clicked, this, &MultiChoiceOne::clickHandler);
}

QVariant MultiChoiceOne::backAnswerDataValue() const
{
    return m_backAnswerData ? QVariant::fromValue(*m_backAnswerData) : QVariant();
}

void MultiChoiceOne::setBackAnswerDataValue(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<AnswerData>())
        m_backAnswerData = value.value<AnswerData>();
    else
        m_backAnswerData.reset();
}

void MultiChoiceOne::setSkip(bool skip)
{
    if (m_skip == skip)
        return;
    m_skip = skip;
    emit outputsChanged();
}

void MultiChoiceOne::setSkipValue(qint32 skipValue)
{
    if (m_skipValue == skipValue)
        return;
    m_skipValue = skipValue;
    emit outputsChanged();
}

void MultiChoiceOne::creationCompleteHandler()
{
    m_readSlots = m_slots;
    m_readRequired = m_required;
    for (Slot &slot : m_readSlots)
        slot.skipFlag = slot.skipValue > 0;

    m_q->setText(m_questionLabel);
    for (int index = 0; index < slotCount; ++index) {
        ButtonControl *button = m_buttons[index];
        button->setText(m_readSlots[index].label);
        // Both answer styles read the same code, so the icon stays when the style changes.
        button->setIconCode(RatingIcon::iconCode(m_status, m_readSlots[index].score));
        button->setVisible(index < 2 || !m_readSlots[index].label.isEmpty());
    }
    m_next->setText(m_nextLabel);
    m_back->setText(m_backLabel);

    if (m_backSelected && m_backAnswerData) {
        highlight(-1);
        // Answer id 0 is "passed without a choice": it highlights nothing, not the empty slots.
        const qint32 stored = m_backAnswerData->answerID;
        for (int index = 0; index < slotCount; ++index)
            if (stored != 0 && m_readSlots[index].id == stored && m_buttons[index]->isVisible())
                m_buttons[index]->setSkin(selectedSkin);
        m_aID = m_backAnswerData->answerID;
        m_answerTag = m_backAnswerData->answerTag;
        emit outputsChanged();
        m_next->show();
    } else {
        resetPage();
    }
}

void MultiChoiceOne::resetPage()
{
    highlight(-1);
    m_next->setVisible(!m_readRequired);
}

void MultiChoiceOne::clickHandler()
{
    resetPage();
}

void MultiChoiceOne::answerTapped(int index)
{
    const Slot &slot = m_readSlots[index];
    m_aID = slot.id;
    m_answerTag = slot.tag;
    m_skip = slot.skipFlag;
    m_skipValue = slot.skipFlag ? slot.skipValue : 0;
    emit outputsChanged();
    highlight(index);
    m_next->show();
}

void MultiChoiceOne::highlight(int index)
{
    for (int other = 0; other < slotCount; ++other)
        m_buttons[other]->setSkin(other == index ? selectedSkin : unselectedSkin);
}

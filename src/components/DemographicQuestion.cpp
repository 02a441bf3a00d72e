/*
 * Shows one question with a button for each label and keeps the text of the tapped one as the
 * answer. Until a tap, the answer is DemographicData::notAnswered and the next button reads
 * "Skip"; a tap stores the label, highlights that button and changes the text to "Next". Pressing
 * next resets the display but not the answer, so it can still be read afterwards.
 * returnToWaiting() resets both.
 */
#include "DemographicQuestion.h"

#include "valueObjects/DemographicData.h"

namespace {

// The object names of the option buttons, in label order. The table's length is the most labels a
// question may have, which the constructor asserts.
const char *const optionNames[] = {"bOne",     "bTwo",       "bThree",    "bFour",     "bFive",
                                   "bSix",     "bSeven",     "bEight",    "bNine",     "bTen",
                                   "bEleven",  "bTwelve",    "bThirteen", "bFourteen", "bFifteen",
                                   "bSixteen", "bSeventeen", "bEighteen", "bNineteen", "bTwenty"};

} // namespace

DemographicQuestion::DemographicQuestion(const QString &name, const QString &questionText,
                                         const QStringList &labels, QObject *parent)
    : QuestionWidget(name, parent), m_answer(DemographicData::notAnswered),
      m_question(new ResizableLabel(QStringLiteral("question"), this))
{
    Q_ASSERT(labels.size() <= qsizetype(std::size(optionNames)));
    m_question->setText(questionText);
    for (int index = 0; index < labels.size(); ++index) {
        auto *button =
            new ButtonControl(QString::fromLatin1(optionNames[index]), unselectedSkin, this);
        button->setText(labels.at(index));
        // The index is captured by value, so each button keeps reporting its own position after
        // the loop has moved on.
        connect(button, &ButtonControl::clicked, this, [this, index] { optionTapped(index); });
        m_options.append(button);
    }
    // There is no way back from a demographic page.
    back()->hide();
    // Connected before the survey screen listens, so the display is reset before it moves on.
    connect(next(), &ButtonControl::clicked, this, &DemographicQuestion::resetDisplay);
    // Named with its class, so this call runs the version here and does not depend on an override.
    DemographicQuestion::resetDisplay();
}

void DemographicQuestion::setAnswer(const QString &answer)
{
    // Tapping the chosen option again emits no second signal.
    if (m_answer == answer)
        return;
    m_answer = answer;
    emit outputsChanged();
}

QQmlListProperty<ButtonControl> DemographicQuestion::optionList()
{
    return QQmlListProperty<ButtonControl>(this, &m_options);
}

QStringList DemographicQuestion::possibleAnswers() const
{
    QStringList answers;
    // Read from the buttons, so the answers listed are the very texts optionTapped() can store.
    for (const ButtonControl *button : m_options)
        answers.append(button->text());
    return answers;
}

void DemographicQuestion::setUp()
{
    returnToWaiting();
}

void DemographicQuestion::returnToWaiting()
{
    resetDisplay();
    setAnswer(DemographicData::notAnswered);
}

void DemographicQuestion::optionTapped(int index)
{
    // The answer is the button's visible text, not its index, so a changed label changes what is
    // recorded.
    setAnswer(m_options.at(index)->text());
    highlightOnly(index);
    next()->setText(tr("Next"));
    next()->show();
}

void DemographicQuestion::resetDisplay()
{
    // No button has index -1, so all of them get the unselected skin.
    highlightOnly(-1);
    next()->setText(tr("Skip"));
}

QString DemographicQuestion::unselectedSkinOf(int) const
{
    return unselectedSkin;
}

QString DemographicQuestion::selectedSkinOf(int) const
{
    return selectedSkin;
}

void DemographicQuestion::highlightOnly(int index)
{
    // Every button is set each time, so the old highlight goes without being remembered. The skins
    // are asked for by index, which leaves room for a different one per button.
    for (int other = 0; other < m_options.size(); ++other)
        m_options.at(other)->setSkin(other == index ? selectedSkinOf(other)
                                                    : unselectedSkinOf(other));
}

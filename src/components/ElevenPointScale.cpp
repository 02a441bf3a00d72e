/*
 * Shows a question with eleven number buttons and keeps the caption of the one tapped as the
 * answer. The inputs are set first and init then puts them on display, restoring the stored answer
 * when the respondent has come back to the question. A tap goes through btnClick, which records
 * the caption, reveals Next and moves the highlight.
 */
#include "ElevenPointScale.h"

#include "valueObjects/AssignField.h"

// The position is the value the button stands for, so the order must stay zero to ten.
static const char *const buttonNames[ElevenPointScale::valueCount] = {
    "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};

ElevenPointScale::ElevenPointScale(QObject *parent)
    : QuestionWidget(QStringLiteral("elevenPointScale"), parent),
      m_questionLabel(new ResizableLabel(QStringLiteral("questionLabel"), this)),
      m_explainLabel(new LabelControl(QStringLiteral("explainLabel"), this))
{
    m_explainLabel->setText(tr("0 is the lowest score and 10 the highest. Tap a number."));
    for (int value = 0; value < valueCount; ++value) {
        auto *button =
            new ButtonControl(QString::fromLatin1(buttonNames[value]), unselectedSkin, this);
        button->setText(QString::number(value));
        // The value is captured by copy, so each button keeps its own number after the loop moves
        // on.
        connect(button, &ButtonControl::clicked, this, [this, value] { btnClick(value); });
        m_buttons[std::size_t(value)] = button;
    }
    // Hidden until a value is chosen.
    next()->hide();
}

void ElevenPointScale::setQuestionID(qint32 id)
{
    assignField(m_questionID, id, [this] { emit inputsChanged(); });
}

void ElevenPointScale::setQuestionText(const QString &text)
{
    assignField(m_questionText, text, [this] { emit inputsChanged(); });
}

void ElevenPointScale::setAnswerID(qint32 id)
{
    assignField(m_answerID, id, [this] { emit inputsChanged(); });
}

void ElevenPointScale::init()
{
    // The label gets the text only here, so a text set later stays unseen until init runs again.
    m_questionLabel->setText(m_questionText);
    next()->setText(tr("Next"));
    back()->setText(tr("Back"));
    const std::optional<AnswerData> stored = backAnswer();
    if (backSelected() && stored) {
        next()->show();
        m_answerText = stored->answerText;
        emit outputsChanged();
        // Cleared first because selectButton only adds a highlight.
        resetGroup();
        selectButton(m_answerText);
    } else {
        next()->hide();
    }
}

void ElevenPointScale::btnClick(int value)
{
    // valueButton throws outside 0 to 10, so other values are dropped before it is called.
    if (value < 0 || value >= valueCount)
        return;
    m_answerText = valueButton(value)->text();
    emit outputsChanged();
    next()->show();
    resetGroup();
    valueButton(value)->setSkin(selectedSkin);
}

void ElevenPointScale::resetGroup()
{
    for (ButtonControl *button : m_buttons)
        button->setSkin(unselectedSkin);
}

void ElevenPointScale::selectButton(const QString &caption)
{
    // Whole captions are compared, so a stored "1" does not also select "10".
    for (ButtonControl *button : m_buttons)
        if (button->text() == caption)
            button->setSkin(selectedSkin);
}

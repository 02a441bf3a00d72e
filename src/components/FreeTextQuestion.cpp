#include "FreeTextQuestion.h"

#include "components/controls/Keyboard.h"
#include "valueObjects/AssignField.h"

FreeTextQuestion::FreeTextQuestion(const QString &name, QObject *parent)
    : QuestionWidget(name, parent),
      m_question(new ResizableLabel(QStringLiteral("question"), this)),
      m_textBox(new TextBoxControl(QStringLiteral("textBox"), this))
{
    m_textBox->setMultiline(true);
    next()->setText(tr("Next"));
    back()->setText(tr("Back"));
    connect(m_textBox, &TextBoxControl::changed, this, &FreeTextQuestion::textBox_changeHandler);
    connect(m_textBox, &TextBoxControl::accepted, this, &FreeTextQuestion::closeKeyboard);
    connect(container(), &GroupControl::clicked, this, &FreeTextQuestion::closeKeyboard);
    // While typing the keyboard leaves little height: the foot row's room goes to the box and
    // its own buttons whenever Back and Next are both hidden.
    const auto updateFootRoom = [this] {
        setFootRoomFree(m_typing && !back()->isVisible() && !next()->isVisible());
    };
    connect(this, &FreeTextQuestion::typingChanged, this, updateFootRoom);
    connect(back(), &Control::visibleChanged, this, updateFootRoom);
    connect(next(), &Control::visibleChanged, this, updateFootRoom);
    Keyboard *keyboard = Keyboard::instance();
    connect(keyboard, &Keyboard::openChanged, this, &FreeTextQuestion::keyboardVisibilityChanged);
    // The keyboard may open a moment before the box reports its focus.
    connect(m_textBox, &TextBoxControl::focusedChanged, this, [this, keyboard] {
        if (m_setUp && !m_typing && m_textBox->hasFocus() && keyboard->isOpen())
            resize();
    });
}

void FreeTextQuestion::setQID(qint32 qID)
{
    assignField(m_qID, qID, [this] { emit inputsChanged(); });
}
void FreeTextQuestion::setQText(const QString &text)
{
    assignField(m_qText, text, [this] { emit inputsChanged(); });
}
void FreeTextQuestion::setAID(qint32 aID)
{
    assignField(m_aID, aID, [this] { emit inputsChanged(); });
}

void FreeTextQuestion::creationCompleteHandler()
{
    m_question->setText(m_qText);
    const std::optional<AnswerData> stored = backSelected() ? backAnswer() : std::nullopt;
    if (stored)
        m_textBox->setText(stored->answerText);
    setUpWidget(stored.has_value());
    m_setUp = true;
    // A fresh showing opens the keyboard on the box; a revisit shows the answer to read first.
    if (!stored)
        m_textBox->setFocused(true);
}

void FreeTextQuestion::resize()
{
    if (!m_setUp)
        return;
    setTyping(true);
    typingLayout();
}

void FreeTextQuestion::normal()
{
    if (!m_setUp)
        return;
    closeKeyboard();
    setTyping(false);
    readingLayout();
}

void FreeTextQuestion::textBox_changeHandler()
{
    if (m_setUp)
        textChanged();
}

void FreeTextQuestion::setCaption(ButtonControl *button, bool withText)
{
    button->setText(withText ? tr("Next") : tr("Skip"));
}

void FreeTextQuestion::setTyping(bool typing)
{
    assignField(m_typing, typing, [this] { emit typingChanged(); });
}

void FreeTextQuestion::keyboardVisibilityChanged()
{
    // Only the box on show reacts: the keyboard may close for another page's sake.
    if (!m_setUp)
        return;
    if (Keyboard::instance()->isOpen()) {
        if (m_textBox->hasFocus())
            resize();
    } else if (m_typing) {
        normal();
    }
}

/*
 * Runs a typed-answer page that switches between a typing layout, with Done in place of Back, and
 * a reading layout. Setting up picks the keyboard, the prompt and the first captions from the
 * inputs, so these must be set beforehand. After that, whether the question is required and
 * whether the box holds text decide if Next is offered and what it says.
 */
#include "FreeText.h"

#include "valueObjects/AssignField.h"

namespace {

const QString numberSetting = QStringLiteral("number");
const QString emailSetting = QStringLiteral("email");

// Answers that are one line by meaning: Enter ends the typing.
bool oneLineAnswer(const QString &setting, const QString &questionType)
{
    // Either the setting or the question type is enough: a "registerPostCode" question is one line
    // even with the "default" setting.
    return setting == numberSetting || setting == emailSetting ||
           questionType == QLatin1String("registerPostCode") ||
           questionType == QLatin1String("registerMobile") ||
           questionType == QLatin1String("registerHouseNumber") ||
           questionType == QLatin1String("registerEmail") || questionType == QLatin1String("n");
}

} // namespace

FreeText::FreeText(QObject *parent)
    : FreeTextQuestion(QStringLiteral("freeText"), parent),
      m_done(new ButtonControl(QStringLiteral("done"), QStringLiteral("DefaultButton"), this))
{
    m_done->setText(tr("Done"));
    m_done->hide();
    connect(m_done, &ButtonControl::clicked, this, &FreeText::normal);
    // Connected before the survey screen's handler, so the keyboard closes first.
    connect(next(), &ButtonControl::clicked, this, &FreeText::normal);
    // typingKeys is worked out from the text box's keyboard, so its change signal has to follow
    // the keyboard's.
    connect(textBox(), &TextBoxControl::keyboardChanged, this, &FreeText::typingKeysChanged);
}

QStringList FreeText::typingKeys() const
{
    if (textBox()->keyboard() != TextBoxControl::Email)
        return {};
    return {QStringLiteral("@"), QStringLiteral(".")};
}

void FreeText::setRequired(bool required)
{
    assignField(m_required, required, [this] { emit inputsChanged(); });
}
void FreeText::setSetting(const QString &setting)
{
    assignField(m_setting, setting, [this] { emit inputsChanged(); });
}
void FreeText::setQuestionType(const QString &questionType)
{
    assignField(m_questionType, questionType, [this] { emit inputsChanged(); });
}

void FreeText::chooseKeyboard()
{
    // The question type matters only under "number": "registerHouseNumber" gets NumbersPreferred
    // and other types Numeric. A setting that is neither "number" nor "email" stays Ordinary.
    TextBoxControl::KeyboardKind kind = TextBoxControl::Ordinary;
    if (m_setting == numberSetting)
        kind = m_questionType == QLatin1String("registerHouseNumber")
                   ? TextBoxControl::NumbersPreferred
                   : TextBoxControl::Numeric;
    else if (m_setting == emailSetting)
        kind = TextBoxControl::Email;
    textBox()->setKeyboard(kind);
    textBox()->setEnterAccepts(oneLineAnswer(m_setting, m_questionType));
}

void FreeText::setUpWidget(bool revisit)
{
    chooseKeyboard();
    // A required question starts without Next; the check at the end brings it back if the box
    // already holds text.
    next()->setVisible(!m_required);
    if (m_setting == numberSetting)
        textBox()->setPrompt(m_required ? tr("Please enter a number here")
                                        : tr("You can simply tap 'Next' to enter zero"));
    else if (m_setting == emailSetting)
        textBox()->setPrompt(tr("Press here to enter your email"));
    else if (!m_required)
        textBox()->setPrompt(tr("Tap here to type your answer"));
    if (!m_required && !revisit) {
        // A first look at an optional question: both buttons say it can be passed. A revisit
        // keeps the usual captions until the text changes.
        m_done->setText(tr("Skip"));
        // The flag is the one textChanged passes as hasText(), so the caption is the same as for
        // an empty box.
        setCaption(next(), false);
    }
    if (hasText())
        next()->show();
}

void FreeText::typingLayout()
{
    // Next is hidden even for an optional question; textChanged brings it back during typing only
    // when the question is required.
    next()->hide();
    back()->hide();
    m_done->show();
}

void FreeText::readingLayout()
{
    back()->show();
    m_done->hide();
    // An optional question can be left empty, so Next returns regardless of the text.
    next()->setVisible(!m_required || hasText());
}

void FreeText::textChanged()
{
    // Here only the caption follows the text; which buttons are visible is left to the two
    // layouts.
    if (!m_required) {
        setCaption(next(), hasText());
        return;
    }
    next()->setVisible(hasText());
    // While a required answer is being typed, one of the two buttons shows: Done with an empty
    // box, Next from the first character. Erasing everything swaps them back.
    m_done->setVisible(isTyping() && !hasText());
}

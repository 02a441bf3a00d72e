/*
 * Pairs a comment box with a choice of whether the comment may be shared. Text in the box brings
 * up the share question, and a tap on an option sets the tag, redraws both options and closes the
 * keyboard. The tag starts as private, so a respondent who never chooses hands back the private
 * one. On a revisit the stored tag is restored and the share question shown at once.
 */
#include "FreeTextConfirm.h"

#include "valueObjects/AssignField.h"

FreeTextConfirm::FreeTextConfirm(QObject *parent)
    : FreeTextQuestion(QStringLiteral("freeTextConfirm"), parent),
      m_scoreGroup(new GroupControl(QStringLiteral("scoreGroup"), this)),
      m_shareQuestion(new LabelControl(QStringLiteral("shareQuestion"), this)),
      m_shareOptions(new GroupControl(QStringLiteral("shareOptions"), this)),
      m_positive(new ButtonControl(QStringLiteral("positive"), unselectedSkin, this)),
      m_negative(new ButtonControl(QStringLiteral("negative"), unselectedSkin, this))
{
    m_shareQuestion->setText(tr("May we share your comment with others?"));
    m_positive->setText(tr("Yes"));
    m_negative->setText(tr("No, keep it private"));
    connect(m_positive, &ButtonControl::clicked, this, [this] { tagAnswer(m_positive); });
    connect(m_negative, &ButtonControl::clicked, this, [this] { tagAnswer(m_negative); });
}

void FreeTextConfirm::setRequired(bool required)
{
    assignField(m_required, required, [this] { emit inputsChanged(); });
}

void FreeTextConfirm::setUpWidget(bool revisit)
{
    next()->setVisible(!m_required);
    if (revisit) {
        // A missing or empty stored tag leaves the current one in place.
        if (const auto stored = backAnswer(); stored && !stored->answerTag.isEmpty())
            m_aTag = stored->answerTag;
        emit outputsChanged();
        highlightTag();
        // The earlier choice is shown with its answer, whatever the box holds.
        showShareQuestion(true);
        // Undoes the hiding above for a required question whose earlier comment is in the box.
        if (m_required && hasText())
            next()->show();
        return;
    }
    // The share question belongs to a comment: shown once typed, and Next offered with it.
    textChanged();
}

void FreeTextConfirm::typingLayout()
{
    back()->hide();
    m_shareOptions->show();
}

void FreeTextConfirm::readingLayout()
{
    back()->show();
    next()->setVisible(!m_required || hasText());
}

void FreeTextConfirm::textChanged()
{
    // A required question gains or loses Next with the text; an optional one keeps it and changes
    // only the caption.
    if (m_required)
        next()->setVisible(hasText());
    else
        setCaption(next(), hasText());
    showShareQuestion(hasText());
}

void FreeTextConfirm::showShareQuestion(bool shown)
{
    // Hidden, it takes no room.
    m_scoreGroup->setVisible(shown);
    // Visibility and room are set together, so the group leaves no gap when hidden.
    m_scoreGroup->setExpanded(shown);
}

void FreeTextConfirm::tagAnswer(ButtonControl *option)
{
    // A button other than positive counts as a refusal, so the comment is public only on an
    // explicit yes.
    m_aTag = option == m_positive ? publicTag : privateTag;
    emit outputsChanged();
    highlightTag();
    // Choosing is done with the keyboard away, so nothing is left behind it.
    closeKeyboard();
}

void FreeTextConfirm::resetGroup()
{
    // Clears the highlight only; the tag keeps its value.
    m_positive->setSkin(unselectedSkin);
    m_negative->setSkin(unselectedSkin);
}

void FreeTextConfirm::highlightTag()
{
    // Drawn from the tag, so the private default would highlight the refusal. A first visit does
    // not call this, which leaves both options plain until a tap.
    m_positive->setSkin(m_aTag == publicTag ? selectedSkin : unselectedSkin);
    m_negative->setSkin(m_aTag == privateTag ? selectedSkin : unselectedSkin);
}

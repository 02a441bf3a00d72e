/*
 * Adds three tag options to the free-text frame and keeps one tag for them. The base's set-up,
 * layout and text-change steps land here and decide the caption of Next and whether the options
 * show. A tap on an option goes through tagAnswer(), which stores the tag, updates the button
 * skins and closes the keyboard.
 */
#include "FreeTextScore.h"

#include <algorithm>

FreeTextScore::FreeTextScore(QObject *parent)
    : FreeTextQuestion(QStringLiteral("freeTextScore"), parent),
      m_scoreOptions(new GroupControl(QStringLiteral("scoreOptions"), this)),
      m_q(new LabelControl(QStringLiteral("q"), this))
{
    m_q->setText(tr("How would you describe your comment?"));
    // Names, captions and tags share one order: option k stands for tags[k].
    const char *names[] = {"positive", "neutral", "negative"};
    const QString captions[] = {tr("Positive"), tr("Neutral"), tr("Negative")};
    for (int k = 0; k < 3; ++k) {
        ButtonControl *option =
            new ButtonControl(QString::fromLatin1(names[k]), unselectedSkin, this);
        option->setText(captions[k]);
        connect(option, &ButtonControl::clicked, this, [this, option] { tagAnswer(option); });
        m_options[k] = option;
    }
}

void FreeTextScore::setUpWidget(bool revisit)
{
    setCaption(next(), false);
    if (revisit) {
        if (const auto stored = backAnswer())
            m_aTag = stored->answerTag;
        emit outputsChanged();
        highlightTag();
    }
    // The base ignores box changes until set-up is over, so stored text loaded just before must be
    // applied to the caption and the options here.
    textChanged();
}

void FreeTextScore::typingLayout()
{
    // Both must be hidden for the base to free the foot row.
    next()->hide();
    back()->hide();
    showOptions(true);
}

void FreeTextScore::readingLayout()
{
    next()->show();
    back()->show();
}

void FreeTextScore::textChanged()
{
    setCaption(next(), hasText());
    showOptions(hasText());
}

void FreeTextScore::showOptions(bool shown)
{
    // Hidden, they take no room.
    m_scoreOptions->setVisible(shown);
    m_scoreOptions->setExpanded(shown);
}

void FreeTextScore::tagAnswer(ButtonControl *option)
{
    m_aTag = tagOf(option);
    emit outputsChanged();
    highlightTag();
    closeKeyboard();
}

QString FreeTextScore::tagOf(const ButtonControl *option) const
{
    // The tag comes from the position, not from the translated caption: the third button gives
    // tags[2], "Negative". A button outside the array gives an empty string.
    const auto found = std::find(m_options.begin(), m_options.end(), option);
    return found == m_options.end() ? QString() : tags[found - m_options.begin()];
}

void FreeTextScore::resetGroup()
{
    for (ButtonControl *option : m_options)
        option->setSkin(unselectedSkin);
}

void FreeTextScore::highlightTag()
{
    for (std::size_t k = 0; k < m_options.size(); ++k)
        m_options[k]->setSkin(tags[k] == m_aTag ? selectedSkin : unselectedSkin);
}

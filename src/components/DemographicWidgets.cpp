/*
 * Builds four question pages, each from a question text and an ordered list of labels. Three leave
 * all other behaviour to DemographicQuestion, while Ethnicity lays two levels over its flat list
 * of twenty options. There a tap on a group button clears the answer and reveals that group's
 * sub-options, and a tap on a sub-option records the answer. The position in the label list is the
 * key that groups, yellow style and answers all work from, so labels cannot be reordered without
 * changing those indexes too.
 */
#include "DemographicWidgets.h"

#include "valueObjects/DemographicData.h"

#include <array>

// The labels contain no comma: the demographic record's text form joins its fields with ",".

Sex::Sex(QObject *parent)
    : DemographicQuestion(QStringLiteral("sex"), tr("What is your sex?"),
                          {tr("Female"), tr("Male")}, parent)
{
}

Age::Age(QObject *parent)
    : DemographicQuestion(QStringLiteral("age"), tr("What is your age?"),
                          {tr("Under 16"), tr("16 - 24"), tr("25 - 34"), tr("35 - 44"),
                           tr("45 - 54"), tr("55 - 64"), tr("65 - 74"), tr("75 - 84"),
                           tr("85 or over")},
                          parent)
{
}

Disability::Disability(QObject *parent)
    : DemographicQuestion(
          QStringLiteral("disability"),
          tr("Do you consider yourself to have a disability or a long-term health condition?"),
          {tr("Yes"), tr("No"), tr("Not sure"), tr("Prefer not to say")}, parent)
{
}

namespace {

// bOne, bFive, bNine, bThirteen and bEighteen open their groups; the others follow their group.
constexpr std::array<int, Ethnicity::groupCount> groups = {0, 4, 8, 12, 17};
// Must equal the number of labels in the constructor below: the loops call straight through
// option(index), which gives null past the end of the list.
constexpr int optionCount = 20;
constexpr int yellowOption = 15; // bSixteen

} // namespace

Ethnicity::Ethnicity(QObject *parent)
    : DemographicQuestion(QStringLiteral("ethnicity"), tr("What is your ethnic group?"),
                          {
                              tr("White"),
                              tr("British"),
                              tr("Irish"),
                              tr("Any other White background"),
                              tr("Mixed or multiple ethnic groups"),
                              tr("Mixed White and Black"),
                              tr("Mixed White and Asian"),
                              tr("Any other Mixed background"),
                              tr("Asian or Asian British"),
                              tr("Indian"),
                              tr("Pakistani or Bangladeshi"),
                              tr("Any other Asian background"),
                              tr("Black or Black British"),
                              tr("Black African"),
                              tr("Black Caribbean"),
                              tr("Any other Black background"),
                              tr("Black British"),
                              tr("Other ethnic group"),
                              tr("Chinese"),
                              tr("Any other ethnic group"),
                          },
                          parent)
{
    // The base constructor cannot reach this class's override, so the sub-options are hidden here,
    // once the buttons exist.
    resetDisplay();
}

bool Ethnicity::isGroup(int index)
{
    return std::find(groups.cbegin(), groups.cend(), index) != groups.cend();
}

int Ethnicity::groupOf(int index)
{
    // Out of range gives -1, the value openGroup takes for no group.
    if (index < 0 || index >= optionCount)
        return -1;
    // The starts ascend, so the last one not above the index wins: for 14, the starts 0, 4, 8 and
    // 12 pass and 17 does not, giving 12.
    int group = groups.front();
    for (int start : groups)
        if (start <= index)
            group = start;
    return group;
}

QString Ethnicity::answerOf(int index) const
{
    // The index must be 0 to 19, as the button is used unchecked. Index 1 gives "White British",
    // index 3 its label alone.
    const QString label = option(index)->text();
    // "British" and "Irish" say which White background only with the group's name.
    return index == 1 || index == 2 ? QStringLiteral("White ") + label : label;
}

QStringList Ethnicity::possibleAnswers() const
{
    // Twenty options less five groups leave fifteen answers, worded by answerOf exactly as a tap
    // records them.
    QStringList answers;
    for (int index = 0; index < optionCount; ++index)
        if (!isGroup(index))
            answers.append(answerOf(index));
    return answers;
}

void Ethnicity::optionTapped(int index)
{
    if (isGroup(index)) {
        // Dropping the earlier answer keeps a sub-option that is about to be hidden from staying
        // recorded when the respondent changes group.
        setAnswer(DemographicData::notAnswered);
        highlightOnly(index);
        openGroup(index);
        return;
    }
    setAnswer(answerOf(index));
    next()->setText(tr("Next"));
    highlightOnly(index);
}

void Ethnicity::openGroup(int group)
{
    // With -1 every sub-option is hidden, since groupOf never returns -1 for these indexes. With
    // 17, only options 18 and 19 show.
    for (int index = 0; index < optionCount; ++index)
        if (!isGroup(index))
            option(index)->setVisible(groupOf(index) == group);
}

void Ethnicity::resetDisplay()
{
    DemographicQuestion::resetDisplay();
    openGroup(-1);
}

QString Ethnicity::unselectedSkinOf(int index) const
{
    return index == yellowOption ? yellowSkin : unselectedSkin;
}

QString Ethnicity::selectedSkinOf(int index) const
{
    return index == yellowOption ? yellowSelectedSkin : selectedSkin;
}

/*
 * Declares four survey pages as thin layers over DemographicQuestion: each constructor hands over
 * its labels, the base makes one button per label, and the named accessors expose those buttons to
 * QML by fixed index. Inserting a label therefore shifts the meaning of each accessor after it.
 * Sex, Age and Disability add nothing more, while Ethnicity overrides the tap, the reset, the
 * drawing styles and the list of possible answers to get its two levels.
 */
#pragma once

#include "components/DemographicQuestion.h"

// The sex question: two options; `answer` is the label chosen (the record's `gender`).
class Sex : public DemographicQuestion
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the survey screen")
    Q_PROPERTY(ButtonControl *bOne READ bOne CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bTwo READ bTwo CONSTANT FINAL)

public:
    explicit Sex(QObject *parent = nullptr);

    // The QML properties over these accessors are CONSTANT, so bindings are never told of a
    // change: the buttons must exist when construction ends and stay the same objects. An index
    // without a label would give null, not an error.
    ButtonControl *bOne() const { return option(0); }
    ButtonControl *bTwo() const { return option(1); }
};

// The age question: nine age bands; `answer` is the label chosen.
class Age : public DemographicQuestion
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the survey screen")
    Q_PROPERTY(ButtonControl *bOne READ bOne CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bTwo READ bTwo CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bThree READ bThree CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bFour READ bFour CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bFive READ bFive CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bSix READ bSix CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bSeven READ bSeven CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bEight READ bEight CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bNine READ bNine CONSTANT FINAL)

public:
    explicit Age(QObject *parent = nullptr);

    // The name counts from one and the index from zero: bFour is option(3), the band "35 - 44".
    ButtonControl *bOne() const { return option(0); }
    ButtonControl *bTwo() const { return option(1); }
    ButtonControl *bThree() const { return option(2); }
    ButtonControl *bFour() const { return option(3); }
    ButtonControl *bFive() const { return option(4); }
    ButtonControl *bSix() const { return option(5); }
    ButtonControl *bSeven() const { return option(6); }
    ButtonControl *bEight() const { return option(7); }
    ButtonControl *bNine() const { return option(8); }
};

// The disability question: four options; `answer` is the label chosen.
class Disability : public DemographicQuestion
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the survey screen")
    Q_PROPERTY(ButtonControl *bOne READ bOne CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bTwo READ bTwo CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bThree READ bThree CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bFour READ bFour CONSTANT FINAL)

public:
    explicit Disability(QObject *parent = nullptr);

    // bFour, "Prefer not to say", is an option like the others, so choosing it is recorded and
    // differs from leaving the page unanswered.
    ButtonControl *bOne() const { return option(0); }
    ButtonControl *bTwo() const { return option(1); }
    ButtonControl *bThree() const { return option(2); }
    ButtonControl *bFour() const { return option(3); }
};

// The ethnic group question, in two levels: five group buttons (bOne, bFive, bNine, bThirteen,
// bEighteen) always shown, each opening its own sub-options, of which one is the answer.
// Opening a group records nothing; the first two White sub-options record "White " and their
// label, every other sub-option its label. bSixteen is drawn in the yellow style.
class Ethnicity : public DemographicQuestion
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the survey screen")
    Q_PROPERTY(ButtonControl *bOne READ bOne CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bTwo READ bTwo CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bThree READ bThree CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bFour READ bFour CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bFive READ bFive CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bSix READ bSix CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bSeven READ bSeven CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bEight READ bEight CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bNine READ bNine CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bTen READ bTen CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bEleven READ bEleven CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bTwelve READ bTwelve CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bThirteen READ bThirteen CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bFourteen READ bFourteen CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bFifteen READ bFifteen CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bSixteen READ bSixteen CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bSeventeen READ bSeventeen CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bEighteen READ bEighteen CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bNineteen READ bNineteen CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bTwenty READ bTwenty CONSTANT FINAL)

public:
    // These two styles apply to a single option; the other nineteen, group buttons included, keep
    // the inherited pair.
    static inline const QString yellowSkin = QStringLiteral("YellowButton");
    static inline const QString yellowSelectedSkin = QStringLiteral("YellowButtonSelected");
    // Sizes the table of group starts in the source file. Raising it without adding a start would
    // leave a trailing 0 in that table, and groupOf, which keeps the last start not above the
    // index, would then put every option in group 0.
    static constexpr int groupCount = 5;

    explicit Ethnicity(QObject *parent = nullptr);

    // Leaves out the five group labels, because tapping a group is not an answer.
    QStringList possibleAnswers() const override;
    // The index of the group an option belongs to (a group button's own index), or -1.
    static int groupOf(int index);
    // Works on the index alone, so it needs no page object: 4 is a group, 5 is not, and an index
    // out of range is simply false.
    static bool isGroup(int index);
    // The answer a sub-option records.
    QString answerOf(int index) const;

    // Options 0, 4, 8, 12 and 17 are the group buttons. The accessors between them return
    // sub-options, which exist from the start and are only hidden or shown, so QML can bind to
    // them while their group is closed.
    ButtonControl *bOne() const { return option(0); }
    ButtonControl *bTwo() const { return option(1); }
    ButtonControl *bThree() const { return option(2); }
    ButtonControl *bFour() const { return option(3); }
    ButtonControl *bFive() const { return option(4); }
    ButtonControl *bSix() const { return option(5); }
    ButtonControl *bSeven() const { return option(6); }
    ButtonControl *bEight() const { return option(7); }
    ButtonControl *bNine() const { return option(8); }
    ButtonControl *bTen() const { return option(9); }
    ButtonControl *bEleven() const { return option(10); }
    ButtonControl *bTwelve() const { return option(11); }
    ButtonControl *bThirteen() const { return option(12); }
    ButtonControl *bFourteen() const { return option(13); }
    ButtonControl *bFifteen() const { return option(14); }
    ButtonControl *bSixteen() const { return option(15); }
    ButtonControl *bSeventeen() const { return option(16); }
    // The last group is the shortest, with just two sub-options, options 18 and 19.
    ButtonControl *bEighteen() const { return option(17); }
    ButtonControl *bNineteen() const { return option(18); }
    ButtonControl *bTwenty() const { return option(19); }

protected:
    // Replaces the default of recording the label, since a group tap must record nothing and two
    // sub-options need a prefix.
    void optionTapped(int index) override;
    // Runs the base reset and then closes every group, so the next respondent does not see which
    // one was open.
    void resetDisplay() override;
    QString unselectedSkinOf(int index) const override;
    QString selectedSkinOf(int index) const override;

private:
    // Takes the index of the group's button, not its rank among the five: 8 opens the third group,
    // while 2 matches no group and hides every sub-option.
    void openGroup(int group);
};

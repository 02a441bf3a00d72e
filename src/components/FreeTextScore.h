#pragma once

#include "components/controls/LabelControl.h"
#include "components/FreeTextQuestion.h"

#include <array>

// A comment with a choice of "Positive", "Neutral" or "Negative" (`scoreOptions`, under the
// heading `q`), handed back as the tag `aTag` (the English caption); "Neutral" when nothing is
// chosen. The question
// is never required: Next reads "Skip" while the box is empty.
class FreeTextScore : public FreeTextQuestion
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the survey screen")
    Q_PROPERTY(QString aTag READ aTag NOTIFY outputsChanged FINAL)
    Q_PROPERTY(GroupControl *scoreOptions READ scoreOptions CONSTANT FINAL)
    Q_PROPERTY(LabelControl *q READ q CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *positive READ positive CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *neutral READ neutral CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *negative READ negative CONSTANT FINAL)

public:
    // The tags handed back, whatever language the captions are shown in.
    static inline const QString tags[3] = {QStringLiteral("Positive"), QStringLiteral("Neutral"),
                                           QStringLiteral("Negative")};

    explicit FreeTextScore(QObject *parent = nullptr);

    QString aTag() const { return m_aTag; }
    GroupControl *scoreOptions() const { return m_scoreOptions; }
    LabelControl *q() const { return m_q; }
    ButtonControl *positive() const { return m_options[0]; }
    ButtonControl *neutral() const { return m_options[1]; }
    ButtonControl *negative() const { return m_options[2]; }

public slots:
    // A tap on any option: its caption becomes the tag.
    void tagAnswer(ButtonControl *option);
    void resetGroup();

protected:
    void setUpWidget(bool revisit) override;
    void typingLayout() override;
    void readingLayout() override;
    void textChanged() override;

private:
    void highlightTag();
    void showOptions(bool shown);
    QString tagOf(const ButtonControl *option) const;

    QString m_aTag = tags[1];
    GroupControl *m_scoreOptions;
    LabelControl *m_q;
    std::array<ButtonControl *, 3> m_options;
};

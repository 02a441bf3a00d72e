#pragma once

#include "components/controls/LabelControl.h"
#include "components/FreeTextQuestion.h"

// A comment followed by whether it may be shared: "Yes" (`positive`) hands back the tag
// "public", the refusal (`negative`) or no choice "private". The share question (`scoreGroup`,
// holding `shareQuestion` and the options `shareOptions`) is offered once something is typed.
class FreeTextConfirm : public FreeTextQuestion
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the survey screen")
    Q_PROPERTY(bool required READ isRequired WRITE setRequired NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString aTag READ aTag NOTIFY outputsChanged FINAL)
    Q_PROPERTY(GroupControl *scoreGroup READ scoreGroup CONSTANT FINAL)
    Q_PROPERTY(LabelControl *shareQuestion READ shareQuestion CONSTANT FINAL)
    Q_PROPERTY(GroupControl *shareOptions READ shareOptions CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *positive READ positive CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *negative READ negative CONSTANT FINAL)

public:
    static inline const QString publicTag = QStringLiteral("public");
    static inline const QString privateTag = QStringLiteral("private");

    explicit FreeTextConfirm(QObject *parent = nullptr);

    bool isRequired() const { return m_required; }
    QString aTag() const { return m_aTag; }
    GroupControl *scoreGroup() const { return m_scoreGroup; }
    LabelControl *shareQuestion() const { return m_shareQuestion; }
    GroupControl *shareOptions() const { return m_shareOptions; }
    ButtonControl *positive() const { return m_positive; }
    ButtonControl *negative() const { return m_negative; }

    void setRequired(bool required);

public slots:
    // A tap on either option.
    void tagAnswer(ButtonControl *option);
    void resetGroup();

protected:
    void setUpWidget(bool revisit) override;
    void typingLayout() override;
    void readingLayout() override;
    void textChanged() override;

private:
    void highlightTag();
    void showShareQuestion(bool shown);

    bool m_required = true;
    QString m_aTag = privateTag;
    GroupControl *m_scoreGroup;
    LabelControl *m_shareQuestion;
    GroupControl *m_shareOptions;
    ButtonControl *m_positive;
    ButtonControl *m_negative;
};

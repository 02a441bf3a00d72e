#pragma once

#include "components/QuestionWidget.h"
#include "components/ResizableLabel.h"

#include <QList>
#include <QQmlListProperty>
#include <QString>
#include <QStringList>

// What the four demographic pages share. Unlike the question widgets they take no inputs:
// the question text and the options are their own. Each is made once and shown to every
// respondent, so `next` returns the display to the waiting state (nothing highlighted,
// "Skip"); the survey screen reads `answer` on the same tap and sets it back itself.
//
// The option buttons are bOne, bTwo, ... in order (`options`, for the drawing). The question
// text is a ResizableLabel on every page, so a long text shrinks to fit a small screen.
class DemographicQuestion : public QuestionWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the survey screen")
    Q_PROPERTY(QString answer READ answer WRITE setAnswer NOTIFY outputsChanged FINAL)
    Q_PROPERTY(ResizableLabel *question READ question CONSTANT FINAL)
    Q_PROPERTY(QQmlListProperty<ButtonControl> options READ optionList CONSTANT FINAL)

public:
    static inline const QString unselectedSkin = QStringLiteral("MultiLineButton");
    static inline const QString selectedSkin = QStringLiteral("MultiLineButtonSelected");

    QString answer() const { return m_answer; }
    void setAnswer(const QString &answer);

    ResizableLabel *question() const { return m_question; }
    const QList<ButtonControl *> &options() const { return m_options; }
    QQmlListProperty<ButtonControl> optionList();
    ButtonControl *option(int index) const { return m_options.value(index); }
    // Every answer the page can record (the texts that travel in the demographic record).
    virtual QStringList possibleAnswers() const;

    // A fresh page: the waiting state.
    void setUp() override;
    // The state a new respondent must find: the waiting display and "Did not answer".
    void returnToWaiting();

protected:
    // Names the page and makes one option button per label, named bOne, bTwo, ... in order.
    DemographicQuestion(const QString &name, const QString &questionText, const QStringList &labels,
                        QObject *parent);

    // A tap on an option; the default records its label.
    virtual void optionTapped(int index);
    // The display a new respondent finds (answer untouched).
    virtual void resetDisplay();
    // The drawing styles of an option, not chosen and chosen.
    virtual QString unselectedSkinOf(int index) const;
    virtual QString selectedSkinOf(int index) const;
    // Only this option shows its chosen style (-1: none).
    void highlightOnly(int index);

private:
    QString m_answer;
    ResizableLabel *m_question;
    QList<ButtonControl *> m_options;
};

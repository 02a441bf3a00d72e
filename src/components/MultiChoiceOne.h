/*
 * Turns six numbered sets of id, label, score, skip value and tag into six button controls and one
 * chosen answer. Inputs and outputs are Qt properties, so QuestionWidget::setInput() and output()
 * reach them by name; the inputs declared here notify through inputsChanged, aID and answerTag
 * through outputsChanged. Set-up runs from setUp() to creationCompleteHandler(), and the answers
 * and required flag it reads are kept apart from the live inputs. The label and button pointers
 * are CONSTANT properties, so a QML binding is never told of a replacement: they must stay the
 * same objects for the widget's life.
 */
#pragma once

#include "components/AnswerButtonSlots.h"
#include "components/controls/ButtonControl.h"
#include "components/QuestionWidget.h"
#include "components/ResizableLabel.h"

#include <array>
#include <QString>

// One single-choice question with up to six answer buttons, of which exactly one is chosen.
// The survey screen makes one for each showing, sets the inputs, calls setUp() (the widget
// reads its inputs there, once), wires `next` and `back` and reads the outputs (aID,
// answerTag, skip, skipValue) on Next. The widget's own handling of a Next or Back tap
// (clickHandler) is connected first, so it runs before the screen's.
//
// A null QString is an absent text (the status "" counts as present; absent is "null" in an
// icon code).
class MultiChoiceOne : public QuestionWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the survey screen")
    Q_PROPERTY(qint32 qID READ qID WRITE setQID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(
        QString questionLabel READ questionLabel WRITE setQuestionLabel NOTIFY inputsChanged FINAL)
    Q_PROPERTY(qint32 btn1ID READ btn1ID WRITE setBtn1ID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn1Label READ btn1Label WRITE setBtn1Label NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn1Score READ btn1Score WRITE setBtn1Score NOTIFY inputsChanged FINAL)
    Q_PROPERTY(
        qint32 btn1SkipValue READ btn1SkipValue WRITE setBtn1SkipValue NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn1Tag READ btn1Tag WRITE setBtn1Tag NOTIFY inputsChanged FINAL)
    Q_PROPERTY(qint32 btn2ID READ btn2ID WRITE setBtn2ID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn2Label READ btn2Label WRITE setBtn2Label NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn2Score READ btn2Score WRITE setBtn2Score NOTIFY inputsChanged FINAL)
    Q_PROPERTY(
        qint32 btn2SkipValue READ btn2SkipValue WRITE setBtn2SkipValue NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn2Tag READ btn2Tag WRITE setBtn2Tag NOTIFY inputsChanged FINAL)
    Q_PROPERTY(qint32 btn3ID READ btn3ID WRITE setBtn3ID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn3Label READ btn3Label WRITE setBtn3Label NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn3Score READ btn3Score WRITE setBtn3Score NOTIFY inputsChanged FINAL)
    Q_PROPERTY(
        qint32 btn3SkipValue READ btn3SkipValue WRITE setBtn3SkipValue NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn3Tag READ btn3Tag WRITE setBtn3Tag NOTIFY inputsChanged FINAL)
    Q_PROPERTY(qint32 btn4ID READ btn4ID WRITE setBtn4ID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn4Label READ btn4Label WRITE setBtn4Label NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn4Score READ btn4Score WRITE setBtn4Score NOTIFY inputsChanged FINAL)
    Q_PROPERTY(
        qint32 btn4SkipValue READ btn4SkipValue WRITE setBtn4SkipValue NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn4Tag READ btn4Tag WRITE setBtn4Tag NOTIFY inputsChanged FINAL)
    Q_PROPERTY(qint32 btn5ID READ btn5ID WRITE setBtn5ID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn5Label READ btn5Label WRITE setBtn5Label NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn5Score READ btn5Score WRITE setBtn5Score NOTIFY inputsChanged FINAL)
    Q_PROPERTY(
        qint32 btn5SkipValue READ btn5SkipValue WRITE setBtn5SkipValue NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn5Tag READ btn5Tag WRITE setBtn5Tag NOTIFY inputsChanged FINAL)
    Q_PROPERTY(qint32 btn6ID READ btn6ID WRITE setBtn6ID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn6Label READ btn6Label WRITE setBtn6Label NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn6Score READ btn6Score WRITE setBtn6Score NOTIFY inputsChanged FINAL)
    Q_PROPERTY(
        qint32 btn6SkipValue READ btn6SkipValue WRITE setBtn6SkipValue NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn6Tag READ btn6Tag WRITE setBtn6Tag NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString nextLabel READ nextLabel WRITE setNextLabel NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString backLabel READ backLabel WRITE setBackLabel NOTIFY inputsChanged FINAL)
    Q_PROPERTY(bool required READ isRequired WRITE setRequired NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY inputsChanged FINAL)
    Q_PROPERTY(qint32 aID READ aID NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QString answerTag READ answerTag NOTIFY outputsChanged FINAL)
    Q_PROPERTY(ResizableLabel *q READ q CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bOne READ bOne CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bTwo READ bTwo CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bThree READ bThree CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bFour READ bFour CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bFive READ bFive CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *bSix READ bSix CONSTANT FINAL)

public:
    using Slots = AnswerButtonSlots<6>;
    // Taken from the slots type so that m_buttons has the size that goes with m_slots. bSix()
    // reads index 5 unchecked, so the count must not fall below 6.
    static constexpr int slotCount = Slots::count;
    // Being static inline, both skin names are defined here once for the whole program and need no
    // definition in a source file.
    static inline const QString unselectedSkin = QStringLiteral("MultiLineButton");
    static inline const QString selectedSkin = QStringLiteral("MultiLineButtonSelected");

    explicit MultiChoiceOne(QObject *parent = nullptr);

    qint32 qID() const { return m_qID; }
    QString questionLabel() const { return m_questionLabel; }
    // Supplies the readers and setters that the btn1 to btn6 properties name, working on m_slots
    // and given inputsChanged as their signal. These numbers count from 1 while m_buttons counts
    // from 0: button 1 is bOne(), held at index 0.
    POLLEN_ANSWER_SLOT_ACCESSORS(1, m_slots, inputsChanged)
    POLLEN_ANSWER_SLOT_ACCESSORS(2, m_slots, inputsChanged)
    POLLEN_ANSWER_SLOT_ACCESSORS(3, m_slots, inputsChanged)
    POLLEN_ANSWER_SLOT_ACCESSORS(4, m_slots, inputsChanged)
    POLLEN_ANSWER_SLOT_ACCESSORS(5, m_slots, inputsChanged)
    POLLEN_ANSWER_SLOT_ACCESSORS(6, m_slots, inputsChanged)
    QString nextLabel() const { return m_nextLabel; }
    QString backLabel() const { return m_backLabel; }
    // Gives the live input, which can differ from m_readRequired: after a change from true to
    // false following set-up, this returns false while the value read at set-up remains true.
    bool isRequired() const { return m_required; }
    QString status() const { return m_status; }
    // aID and answerTag have a reader but no setter in their properties, so setInput("aID", 5)
    // fails with a warning and returns false. They change only from inside the class.
    qint32 aID() const { return m_aID; }
    QString answerTag() const { return m_answerTag; }

    // The property system calls these setters when an input is filled by name: setInput("qID", 7)
    // finds the property qID and ends in setQID(7). Renaming a property therefore breaks callers
    // at run time, with a logged warning, and not at compile time.
    void setQID(qint32 qID);
    void setQuestionLabel(const QString &label);
    void setNextLabel(const QString &label);
    void setBackLabel(const QString &label);
    void setRequired(bool required);
    void setStatus(const QString &status);

    ResizableLabel *q() const { return m_q; }
    ButtonControl *bOne() const { return m_buttons[0]; }
    ButtonControl *bTwo() const { return m_buttons[1]; }
    ButtonControl *bThree() const { return m_buttons[2]; }
    ButtonControl *bFour() const { return m_buttons[3]; }
    ButtonControl *bFive() const { return m_buttons[4]; }
    ButtonControl *bSix() const { return m_buttons[5]; }
    // The cast turns a negative index such as -1 into a huge size_t, so at() throws
    // std::out_of_range for it just as for an index of slotCount or more. The named getters above
    // use fixed indexes and no check.
    ButtonControl *answerButton(int index) const { return m_buttons.at(std::size_t(index)); }

    // The screen calls through the QuestionWidget base, so this override is what leads it to the
    // slot that does the work.
    void setUp() override { creationCompleteHandler(); }

public slots:
    // Set-up from the inputs, once the content exists.
    void creationCompleteHandler();
    // The fresh state: nothing highlighted, Next only for an optional question.
    void resetPage();
    // A tap on Next or Back, before the survey screen's handlers.
    void clickHandler();

private:
    void answerTapped(int index);
    void highlight(int index);
    // Takes the id and the tag together because they describe one answer and share outputsChanged;
    // a reader should not meet the id of one answer with the tag of another.
    void setOutputs(qint32 aID, const QString &answerTag);

    qint32 m_qID = 0;
    QString m_questionLabel;
    // The live answers, written by the btn setters at any time. A change made after set-up lands
    // here and leaves m_readSlots as it was.
    Slots m_slots;
    // The answers and the required flag as read at set-up; later input changes are ignored.
    Slots m_readSlots;
    bool m_readRequired = true;
    QString m_nextLabel = QStringLiteral("");
    // Starts null, so the text is absent until set, while m_nextLabel and m_status start as
    // present but empty. QString's == treats null and "" as equal, so only isNull() tells the two
    // apart.
    QString m_backLabel;
    bool m_required = true;
    QString m_status = QStringLiteral("");
    qint32 m_aID = 0;
    QString m_answerTag;

    // Neither this pointer nor the array below has an initialiser here, so the constructor must
    // fill them before a getter is used.
    ResizableLabel *m_q;
    std::array<ButtonControl *, slotCount> m_buttons;
};

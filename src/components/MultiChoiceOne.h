#pragma once

#include "components/controls/ButtonControl.h"
#include "components/controls/Control.h"
#include "components/controls/GroupControl.h"
#include "components/ResizableLabel.h"
#include "valueObjects/AnswerData.h"

#include <array>
#include <optional>
#include <QString>
#include <QVariant>

// One single-choice question with up to six answer buttons, of which exactly one is chosen.
// The survey screen makes one for each showing, sets the inputs, calls
// creationCompleteHandler() (the widget reads its inputs there, once), wires `next` and `back`
// and reads the outputs (aID, answerTag, skip, skipValue) on Next. The widget's own handling
// of a Next or Back tap (clickHandler) is connected first, so it runs before the screen's.
//
// Inputs by name (for the survey screen's table): qID, questionLabel, btn1ID..btn6ID,
// btn1Label..btn6Label, btn1Score..btn6Score, btn1SkipValue..btn6SkipValue, btn1Tag..btn6Tag,
// nextLabel, backLabel, required, status, backSelected, backAnswerData, skip, skipValue.
// A null QString is an absent text (the status "" counts as present; absent is "null" in an
// icon code).
class MultiChoiceOne : public Control
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the survey screen")
    Q_PROPERTY(qint32 qID READ qID WRITE setQID NOTIFY inputsChanged)
    Q_PROPERTY(QString questionLabel READ questionLabel WRITE setQuestionLabel NOTIFY inputsChanged)
    Q_PROPERTY(qint32 btn1ID READ btn1ID WRITE setBtn1ID NOTIFY inputsChanged)
    Q_PROPERTY(QString btn1Label READ btn1Label WRITE setBtn1Label NOTIFY inputsChanged)
    Q_PROPERTY(QString btn1Score READ btn1Score WRITE setBtn1Score NOTIFY inputsChanged)
    Q_PROPERTY(qint32 btn1SkipValue READ btn1SkipValue WRITE setBtn1SkipValue NOTIFY inputsChanged)
    Q_PROPERTY(QString btn1Tag READ btn1Tag WRITE setBtn1Tag NOTIFY inputsChanged)
    Q_PROPERTY(qint32 btn2ID READ btn2ID WRITE setBtn2ID NOTIFY inputsChanged)
    Q_PROPERTY(QString btn2Label READ btn2Label WRITE setBtn2Label NOTIFY inputsChanged)
    Q_PROPERTY(QString btn2Score READ btn2Score WRITE setBtn2Score NOTIFY inputsChanged)
    Q_PROPERTY(qint32 btn2SkipValue READ btn2SkipValue WRITE setBtn2SkipValue NOTIFY inputsChanged)
    Q_PROPERTY(QString btn2Tag READ btn2Tag WRITE setBtn2Tag NOTIFY inputsChanged)
    Q_PROPERTY(qint32 btn3ID READ btn3ID WRITE setBtn3ID NOTIFY inputsChanged)
    Q_PROPERTY(QString btn3Label READ btn3Label WRITE setBtn3Label NOTIFY inputsChanged)
    Q_PROPERTY(QString btn3Score READ btn3Score WRITE setBtn3Score NOTIFY inputsChanged)
    Q_PROPERTY(qint32 btn3SkipValue READ btn3SkipValue WRITE setBtn3SkipValue NOTIFY inputsChanged)
    Q_PROPERTY(QString btn3Tag READ btn3Tag WRITE setBtn3Tag NOTIFY inputsChanged)
    Q_PROPERTY(qint32 btn4ID READ btn4ID WRITE setBtn4ID NOTIFY inputsChanged)
    Q_PROPERTY(QString btn4Label READ btn4Label WRITE setBtn4Label NOTIFY inputsChanged)
    Q_PROPERTY(QString btn4Score READ btn4Score WRITE setBtn4Score NOTIFY inputsChanged)
    Q_PROPERTY(qint32 btn4SkipValue READ btn4SkipValue WRITE setBtn4SkipValue NOTIFY inputsChanged)
    Q_PROPERTY(QString btn4Tag READ btn4Tag WRITE setBtn4Tag NOTIFY inputsChanged)
    Q_PROPERTY(qint32 btn5ID READ btn5ID WRITE setBtn5ID NOTIFY inputsChanged)
    Q_PROPERTY(QString btn5Label READ btn5Label WRITE setBtn5Label NOTIFY inputsChanged)
    Q_PROPERTY(QString btn5Score READ btn5Score WRITE setBtn5Score NOTIFY inputsChanged)
    Q_PROPERTY(qint32 btn5SkipValue READ btn5SkipValue WRITE setBtn5SkipValue NOTIFY inputsChanged)
    Q_PROPERTY(QString btn5Tag READ btn5Tag WRITE setBtn5Tag NOTIFY inputsChanged)
    Q_PROPERTY(qint32 btn6ID READ btn6ID WRITE setBtn6ID NOTIFY inputsChanged)
    Q_PROPERTY(QString btn6Label READ btn6Label WRITE setBtn6Label NOTIFY inputsChanged)
    Q_PROPERTY(QString btn6Score READ btn6Score WRITE setBtn6Score NOTIFY inputsChanged)
    Q_PROPERTY(qint32 btn6SkipValue READ btn6SkipValue WRITE setBtn6SkipValue NOTIFY inputsChanged)
    Q_PROPERTY(QString btn6Tag READ btn6Tag WRITE setBtn6Tag NOTIFY inputsChanged)
    Q_PROPERTY(QString nextLabel READ nextLabel WRITE setNextLabel NOTIFY inputsChanged)
    Q_PROPERTY(QString backLabel READ backLabel WRITE setBackLabel NOTIFY inputsChanged)
    Q_PROPERTY(bool required READ isRequired WRITE setRequired NOTIFY inputsChanged)
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY inputsChanged)
    Q_PROPERTY(bool backSelected READ backSelected WRITE setBackSelected NOTIFY inputsChanged)
    // One AnswerData, or invalid for none.
    Q_PROPERTY(QVariant backAnswerData READ backAnswerDataValue WRITE setBackAnswerDataValue NOTIFY
                   inputsChanged)
    Q_PROPERTY(bool skip READ skip WRITE setSkip NOTIFY outputsChanged)
    Q_PROPERTY(qint32 skipValue READ skipValue WRITE setSkipValue NOTIFY outputsChanged)
    Q_PROPERTY(qint32 aID READ aID NOTIFY outputsChanged)
    Q_PROPERTY(QString answerTag READ answerTag NOTIFY outputsChanged)
    Q_PROPERTY(ResizableLabel *q READ q CONSTANT)
    Q_PROPERTY(ButtonControl *bOne READ bOne CONSTANT)
    Q_PROPERTY(ButtonControl *bTwo READ bTwo CONSTANT)
    Q_PROPERTY(ButtonControl *bThree READ bThree CONSTANT)
    Q_PROPERTY(ButtonControl *bFour READ bFour CONSTANT)
    Q_PROPERTY(ButtonControl *bFive READ bFive CONSTANT)
    Q_PROPERTY(ButtonControl *bSix READ bSix CONSTANT)
    Q_PROPERTY(ButtonControl *back READ back CONSTANT)
    Q_PROPERTY(ButtonControl *next READ next CONSTANT)
    Q_PROPERTY(GroupControl *container READ container CONSTANT)

public:
    static constexpr int slotCount = 6;
    static inline const QString unselectedSkin = QStringLiteral("MultiLineButton");
    static inline const QString selectedSkin = QStringLiteral("MultiLineButtonSelected");

    explicit MultiChoiceOne(QObject *parent = nullptr);

    qint32 qID() const { return m_qID; }
    QString questionLabel() const { return m_questionLabel; }
    qint32 btn1ID() const { return m_slots[0].id; }
    QString btn1Label() const { return m_slots[0].label; }
    QString btn1Score() const { return m_slots[0].score; }
    qint32 btn1SkipValue() const { return m_slots[0].skipValue; }
    QString btn1Tag() const { return m_slots[0].tag; }
    void setBtn1ID(qint32 v) { m_slots[0].id = v; }
    void setBtn1Label(const QString &v) { m_slots[0].label = v; }
    void setBtn1Score(const QString &v) { m_slots[0].score = v; }
    void setBtn1SkipValue(qint32 v) { m_slots[0].skipValue = v; }
    void setBtn1Tag(const QString &v) { m_slots[0].tag = v; }
    qint32 btn2ID() const { return m_slots[1].id; }
    QString btn2Label() const { return m_slots[1].label; }
    QString btn2Score() const { return m_slots[1].score; }
    qint32 btn2SkipValue() const { return m_slots[1].skipValue; }
    QString btn2Tag() const { return m_slots[1].tag; }
    void setBtn2ID(qint32 v) { m_slots[1].id = v; }
    void setBtn2Label(const QString &v) { m_slots[1].label = v; }
    void setBtn2Score(const QString &v) { m_slots[1].score = v; }
    void setBtn2SkipValue(qint32 v) { m_slots[1].skipValue = v; }
    void setBtn2Tag(const QString &v) { m_slots[1].tag = v; }
    qint32 btn3ID() const { return m_slots[2].id; }
    QString btn3Label() const { return m_slots[2].label; }
    QString btn3Score() const { return m_slots[2].score; }
    qint32 btn3SkipValue() const { return m_slots[2].skipValue; }
    QString btn3Tag() const { return m_slots[2].tag; }
    void setBtn3ID(qint32 v) { m_slots[2].id = v; }
    void setBtn3Label(const QString &v) { m_slots[2].label = v; }
    void setBtn3Score(const QString &v) { m_slots[2].score = v; }
    void setBtn3SkipValue(qint32 v) { m_slots[2].skipValue = v; }
    void setBtn3Tag(const QString &v) { m_slots[2].tag = v; }
    qint32 btn4ID() const { return m_slots[3].id; }
    QString btn4Label() const { return m_slots[3].label; }
    QString btn4Score() const { return m_slots[3].score; }
    qint32 btn4SkipValue() const { return m_slots[3].skipValue; }
    QString btn4Tag() const { return m_slots[3].tag; }
    void setBtn4ID(qint32 v) { m_slots[3].id = v; }
    void setBtn4Label(const QString &v) { m_slots[3].label = v; }
    void setBtn4Score(const QString &v) { m_slots[3].score = v; }
    void setBtn4SkipValue(qint32 v) { m_slots[3].skipValue = v; }
    void setBtn4Tag(const QString &v) { m_slots[3].tag = v; }
    qint32 btn5ID() const { return m_slots[4].id; }
    QString btn5Label() const { return m_slots[4].label; }
    QString btn5Score() const { return m_slots[4].score; }
    qint32 btn5SkipValue() const { return m_slots[4].skipValue; }
    QString btn5Tag() const { return m_slots[4].tag; }
    void setBtn5ID(qint32 v) { m_slots[4].id = v; }
    void setBtn5Label(const QString &v) { m_slots[4].label = v; }
    void setBtn5Score(const QString &v) { m_slots[4].score = v; }
    void setBtn5SkipValue(qint32 v) { m_slots[4].skipValue = v; }
    void setBtn5Tag(const QString &v) { m_slots[4].tag = v; }
    qint32 btn6ID() const { return m_slots[5].id; }
    QString btn6Label() const { return m_slots[5].label; }
    QString btn6Score() const { return m_slots[5].score; }
    qint32 btn6SkipValue() const { return m_slots[5].skipValue; }
    QString btn6Tag() const { return m_slots[5].tag; }
    void setBtn6ID(qint32 v) { m_slots[5].id = v; }
    void setBtn6Label(const QString &v) { m_slots[5].label = v; }
    void setBtn6Score(const QString &v) { m_slots[5].score = v; }
    void setBtn6SkipValue(qint32 v) { m_slots[5].skipValue = v; }
    void setBtn6Tag(const QString &v) { m_slots[5].tag = v; }
    QString nextLabel() const { return m_nextLabel; }
    QString backLabel() const { return m_backLabel; }
    bool isRequired() const { return m_required; }
    QString status() const { return m_status; }
    bool backSelected() const { return m_backSelected; }
    std::optional<AnswerData> backAnswerData() const { return m_backAnswerData; }
    QVariant backAnswerDataValue() const;
    bool skip() const { return m_skip; }
    qint32 skipValue() const { return m_skipValue; }
    qint32 aID() const { return m_aID; }
    QString answerTag() const { return m_answerTag; }

    void setQID(qint32 qID) { m_qID = qID; }
    void setQuestionLabel(const QString &label) { m_questionLabel = label; }
    void setNextLabel(const QString &label) { m_nextLabel = label; }
    void setBackLabel(const QString &label) { m_backLabel = label; }
    void setRequired(bool required) { m_required = required; }
    void setStatus(const QString &status) { m_status = status; }
    void setBackSelected(bool backSelected) { m_backSelected = backSelected; }
    void setBackAnswerData(const std::optional<AnswerData> &answer) { m_backAnswerData = answer; }
    // Accepts an AnswerData; anything else (an invalid value, a list) is no stored answer.
    void setBackAnswerDataValue(const QVariant &value);
    void setSkip(bool skip);
    void setSkipValue(qint32 skipValue);

    ResizableLabel *q() const { return m_q; }
    ButtonControl *bOne() const { return m_buttons[0]; }
    ButtonControl *bTwo() const { return m_buttons[1]; }
    ButtonControl *bThree() const { return m_buttons[2]; }
    ButtonControl *bFour() const { return m_buttons[3]; }
    ButtonControl *bFive() const { return m_buttons[4]; }
    ButtonControl *bSix() const { return m_buttons[5]; }
    ButtonControl *back() const { return m_back; }
    ButtonControl *next() const { return m_next; }
    GroupControl *container() const { return m_container; }
    ButtonControl *answerButton(int index) const { return m_buttons.at(index); }

public slots:
    // Set-up from the inputs, once the content exists.
    void creationCompleteHandler();
    void bOne_clickHandler() { answerTapped(0); }
    void bTwo_clickHandler() { answerTapped(1); }
    void bThree_clickHandler() { answerTapped(2); }
    void bFour_clickHandler() { answerTapped(3); }
    void bFive_clickHandler() { answerTapped(4); }
    void bSix_clickHandler() { answerTapped(5); }
    // The fresh state: nothing highlighted, Next only for an optional question.
    void resetPage();
    // A tap on Next or Back, before the survey screen's handlers.
    void clickHandler();

signals:
    void inputsChanged();
    void outputsChanged();

private:
    struct Slot
    {
        qint32 id = 0;
        QString label = QStringLiteral("");
        QString score;
        qint32 skipValue = 0;
        QString tag = QStringLiteral("");
        bool skipFlag = false;
    };

    void answerTapped(int index);
    void highlight(int index);

    qint32 m_qID = 0;
    QString m_questionLabel;
    std::array<Slot, slotCount> m_slots;
    // The answers and the required flag as read at set-up; later input changes are ignored.
    std::array<Slot, slotCount> m_readSlots;
    bool m_readRequired = true;
    QString m_nextLabel = QStringLiteral("");
    QString m_backLabel;
    bool m_required = true;
    QString m_status = QStringLiteral("");
    bool m_backSelected = false;
    std::optional<AnswerData> m_backAnswerData;
    bool m_skip = false;
    qint32 m_skipValue = 0;
    qint32 m_aID = 0;
    QString m_answerTag;

    ResizableLabel *m_q;
    std::array<ButtonControl *, slotCount> m_buttons;
    ButtonControl *m_back;
    ButtonControl *m_next;
    GroupControl *m_container;
};

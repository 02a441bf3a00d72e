#pragma once

#include "components/controls/ButtonControl.h"
#include "components/controls/Control.h"
#include "components/controls/GroupControl.h"
#include "valueObjects/AnswerData.h"

#include <functional>
#include <optional>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QVariant>

class TextBoxControl;

// What every question and demographic widget shares with the survey screen: the `next` and
// `back` buttons, the `container` that frames the page, the revisit inputs (`backSelected` and
// `backAnswerData`, one answer or a list of them) and the skip outputs (`skip`, `skipValue`).
//
// The survey screen makes one widget per showing, fills its inputs by their property names,
// runs the widget's placement step where it has one, then calls setUp() once, and reads the
// outputs by name on Next. A widget's own reaction to Next or Back is connected in its
// constructor, so it runs before the screen's handlers.
class QuestionWidget : public Control
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the survey screen")
    Q_PROPERTY(bool backSelected READ backSelected WRITE setBackSelected NOTIFY inputsChanged FINAL)
    // One AnswerData, a QList<AnswerData>, or invalid for no recorded answer.
    Q_PROPERTY(QVariant backAnswerData READ backAnswerData WRITE setBackAnswerData NOTIFY
                   inputsChanged FINAL)
    Q_PROPERTY(bool skip READ skip WRITE setSkip NOTIFY outputsChanged FINAL)
    Q_PROPERTY(qint32 skipValue READ skipValue WRITE setSkipValue NOTIFY outputsChanged FINAL)
    Q_PROPERTY(ButtonControl *back READ back CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *next READ next CONSTANT FINAL)
    Q_PROPERTY(GroupControl *container READ container CONSTANT FINAL)
    // Whether the frame may give the room of the foot row (Back and Next) to the content: only
    // while the widget has both out of the way for a while, as a typing layout does.
    Q_PROPERTY(bool footRoomFree READ footRoomFree NOTIFY footRoomFreeChanged FINAL)

public:
    explicit QuestionWidget(const QString &name, QObject *parent = nullptr);

    bool backSelected() const { return m_backSelected; }
    QVariant backAnswerData() const { return m_backAnswerData; }
    // The recorded answer when it is a single one.
    std::optional<AnswerData> backAnswer() const;
    // The recorded answers when they are a list (a single one gives a list of one).
    QList<AnswerData> backAnswerList() const;
    bool skip() const { return m_skip; }
    qint32 skipValue() const { return m_skipValue; }

    void setBackSelected(bool backSelected);
    void setBackAnswerData(const QVariant &value);
    void setSkip(bool skip);
    void setSkipValue(qint32 skipValue);

    ButtonControl *back() const { return m_back; }
    ButtonControl *next() const { return m_next; }
    GroupControl *container() const { return m_container; }
    bool footRoomFree() const { return m_footRoomFree; }

    // The present moment, for widgets that offer it; the survey screen hands over its own clock.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    // The free-text box whose typing restarts the kiosk's inactivity timer, if the widget has one.
    virtual TextBoxControl *typingBox() const { return nullptr; }

    // Set-up from the inputs, once they are filled (and the widget placed, where it asks for that
    // first). Widgets read their inputs here, once.
    virtual void setUp() = 0;

    // The survey screen fills inputs and reads outputs by their documented names. Only names the
    // widget's class declares as properties are used: anything else is a wiring fault, logged
    // with the widget's class and the name, and never becomes a dynamic property.
    // Sets the input; false (and a warning) when it is not declared or the value does not fit.
    bool setInput(const QByteArray &name, const QVariant &value);
    // The output's value; invalid (and a warning) when it is not declared.
    QVariant output(const QByteArray &name) const;

signals:
    void inputsChanged();
    void outputsChanged();
    void footRoomFreeChanged();

protected:
    void setFootRoomFree(bool free);

private:
    bool m_backSelected = false;
    QVariant m_backAnswerData;
    bool m_skip = false;
    qint32 m_skipValue = 0;
    bool m_footRoomFree = false;
    ButtonControl *m_back;
    ButtonControl *m_next;
    GroupControl *m_container;
};

#pragma once

#include "components/QuestionWidget.h"
#include "components/ResizableLabel.h"

#include <QQuickItem>

// The root of QuestionFrame.qml: the values the frame's pieces (answer column, text area,
// option row) read through their `frame` property. They are declared here, final, because a
// property declared in QML may be redeclared by a derived type, so the Qt Quick compiler cannot
// compile a binding that reads one through another object. QuestionFrame.qml sets the layout
// values; the frame only draws.
class QuestionFrameItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QuestionWidget *widget MEMBER m_widget NOTIFY widgetChanged REQUIRED FINAL)
    // The widget's question text.
    Q_PROPERTY(ResizableLabel *question MEMBER m_question NOTIFY questionChanged REQUIRED FINAL)
    // Layout unit: the theme's scale for the question area; wideUnit also follows the width,
    // for content that may use a wide landscape box.
    Q_PROPERTY(qreal unit MEMBER m_unit NOTIFY unitChanged FINAL)
    Q_PROPERTY(qreal wideUnit MEMBER m_wideUnit NOTIFY wideUnitChanged FINAL)
    // The inner height of the box, for content that sizes itself by it.
    Q_PROPERTY(qreal boxHeight MEMBER m_boxHeight NOTIFY boxHeightChanged FINAL)
    // The most room the content can have below the question, whatever it asks for.
    Q_PROPERTY(qreal contentRoom MEMBER m_contentRoom NOTIFY contentRoomChanged FINAL)
    // The height the content needs, when it knows it (answer buttons do); -1 when it does not.
    Q_PROPERTY(qreal contentNeeds MEMBER m_contentNeeds NOTIFY contentNeedsChanged FINAL)
    Q_PROPERTY(qreal gap MEMBER m_gap NOTIFY gapChanged FINAL)

public:
    explicit QuestionFrameItem(QQuickItem *parent = nullptr) : QQuickItem(parent) {}

signals:
    void widgetChanged();
    void questionChanged();
    void unitChanged();
    void wideUnitChanged();
    void boxHeightChanged();
    void contentRoomChanged();
    void contentNeedsChanged();
    void gapChanged();

private:
    QuestionWidget *m_widget = nullptr;
    ResizableLabel *m_question = nullptr;
    qreal m_unit = 1;
    qreal m_wideUnit = 1;
    qreal m_boxHeight = 0;
    qreal m_contentRoom = 0;
    qreal m_contentNeeds = -1;
    qreal m_gap = 0;
};

#pragma once

#include "components/controls/LabelControl.h"
#include "components/QuestionWidget.h"
#include "components/ResizableLabel.h"

// A page of information inside the question sequence: the heading, a block of text that shrinks
// to fit, and Back and Next, always shown. Nothing to answer: no output, no skip. Its labels
// exist from construction, so the survey screen fills them before the page is placed.
class InformationPage : public QuestionWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the survey screen")
    Q_PROPERTY(qint32 qID READ qID WRITE setQID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(LabelControl *heading READ heading CONSTANT FINAL)
    Q_PROPERTY(ResizableLabel *detail READ detail CONSTANT FINAL)

public:
    explicit InformationPage(QObject *parent = nullptr);

    qint32 qID() const { return m_qID; }
    void setQID(qint32 qID);

    LabelControl *heading() const { return m_heading; }
    ResizableLabel *detail() const { return m_detail; }

    void setUp() override;

private:
    qint32 m_qID = 0;
    LabelControl *m_heading;
    ResizableLabel *m_detail;
};

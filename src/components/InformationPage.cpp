/*
 * Builds an information page whose heading and text labels are filled from outside; setUp() only
 * captions Back and Next and shows both, leaving the labels alone.
 */
#include "InformationPage.h"

#include "valueObjects/AssignField.h"

InformationPage::InformationPage(QObject *parent)
    : QuestionWidget(QStringLiteral("informationPage"), parent),
      m_heading(new LabelControl(QStringLiteral("heading"), this)),
      m_detail(new ResizableLabel(QStringLiteral("detail"), this))
{
}

void InformationPage::setQID(qint32 qID)
{
    assignField(m_qID, qID, [this] { emit inputsChanged(); });
}

void InformationPage::setUp()
{
    // The same captions the survey screen gives every other question.
    next()->setText(tr("Next"));
    back()->setText(tr("Back"));
    next()->show();
    back()->show();
}

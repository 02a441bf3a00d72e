/*
 * Holds the state shared by question widgets and gives access to properties by name. Recorded
 * answers are filtered by type on the way in, so the two readers need only tell a single answer
 * from a list. Setters with an equality check stay silent when the value is unchanged.
 */
#include "QuestionWidget.h"

#include "components/UiLogging.h"

#include <QMetaProperty>

QuestionWidget::QuestionWidget(const QString &name, QObject *parent)
    : Control(name, parent),
      m_back(new ButtonControl(QStringLiteral("back"), QStringLiteral("BackButton"), this)),
      m_next(new ButtonControl(QStringLiteral("next"), QStringLiteral("NextButton"), this)),
      m_container(new GroupControl(QStringLiteral("container"), this))
{
}

std::optional<AnswerData> QuestionWidget::backAnswer() const
{
    // The type must match exactly: a list gives nullopt here, even if it holds one answer.
    if (m_backAnswerData.metaType() == QMetaType::fromType<AnswerData>())
        return m_backAnswerData.value<AnswerData>();
    return std::nullopt;
}

QList<AnswerData> QuestionWidget::backAnswerList() const
{
    if (m_backAnswerData.metaType() == QMetaType::fromType<QList<AnswerData>>())
        return m_backAnswerData.value<QList<AnswerData>>();
    if (const auto one = backAnswer())
        return {*one};
    return {};
}

void QuestionWidget::setBackSelected(bool backSelected)
{
    if (m_backSelected == backSelected)
        return;
    m_backSelected = backSelected;
    emit inputsChanged();
}

void QuestionWidget::setBackAnswerData(const QVariant &value)
{
    // Any other type is stored as invalid and not refused, so setInput() still returns true for it
    // and the widget sees no recorded answer.
    const bool known = value.metaType() == QMetaType::fromType<AnswerData>() ||
                       value.metaType() == QMetaType::fromType<QList<AnswerData>>();
    m_backAnswerData = known ? value : QVariant();
    emit inputsChanged();
}

void QuestionWidget::setSkip(bool skip)
{
    if (m_skip == skip)
        return;
    m_skip = skip;
    emit outputsChanged();
}

void QuestionWidget::setSkipValue(qint32 skipValue)
{
    if (m_skipValue == skipValue)
        return;
    m_skipValue = skipValue;
    emit outputsChanged();
}

void QuestionWidget::setFootRoomFree(bool free)
{
    if (m_footRoomFree == free)
        return;
    m_footRoomFree = free;
    emit footRoomFreeChanged();
}

bool QuestionWidget::setInput(const QByteArray &name, const QVariant &value)
{
    // metaObject() is virtual, so the lookup covers the derived class's properties as well as
    // inherited ones.
    const int index = metaObject()->indexOfProperty(name.constData());
    if (index < 0) {
        qCWarning(lcUi) << metaObject()->className() << "has no input" << name;
        return false;
    }
    // write() converts where QVariant can: the text "7" fits a qint32 input, "abc" does not and
    // fails.
    if (!metaObject()->property(index).write(this, value)) {
        qCWarning(lcUi) << metaObject()->className() << "refused the value of input" << name;
        return false;
    }
    return true;
}

QVariant QuestionWidget::output(const QByteArray &name) const
{
    const int index = metaObject()->indexOfProperty(name.constData());
    if (index < 0) {
        qCWarning(lcUi) << metaObject()->className() << "has no output" << name;
        return {};
    }
    return metaObject()->property(index).read(this);
}

#include "QuestionWidgets.h"

#include "components/MultiChoiceOne.h"

namespace QuestionWidgets {

QuestionWidget *create(const QString &widgetClass, QObject *parent)
{
    if (widgetClass == QLatin1String("MultiChoiceOne"))
        return new MultiChoiceOne(parent);
    return nullptr;
}

QUrl viewUrl(const QString &widgetClass)
{
    if (widgetClass.isEmpty())
        return {};
    return QUrl(QStringLiteral("qrc:/Pollen/components/%1View.qml").arg(widgetClass));
}

} // namespace QuestionWidgets

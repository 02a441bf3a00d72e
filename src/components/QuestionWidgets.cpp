#include "QuestionWidgets.h"

#include "components/MultiChoiceOne.h"

namespace QuestionWidgets {

QObject *create(const QString &widgetClass, QObject *parent)
{
    if (widgetClass == QLatin1String("MultiChoiceOne"))
        return new MultiChoiceOne(parent);
    // MultiChoiceMulti, FreeText, FreeTextScore, FreeTextConfirm, ElevenPointScale, Slider,
    // ListQuestionOne, ListQuestionMulti, InformationPage, PictureQuestion and DateTime are
    // not built yet: their questions show the unsupported-question notice.
    return nullptr;
}

QUrl viewUrl(const QString &widgetClass)
{
    if (widgetClass.isEmpty())
        return {};
    return QUrl(QStringLiteral("qrc:/Pollen/components/%1View.qml").arg(widgetClass));
}

} // namespace QuestionWidgets

/*
 * Maps a widget class name to a new widget object and to the address of the QML view that draws
 * it. The two lookups are independent: create() knows a fixed set of names, while viewUrl() builds
 * its result from the text alone.
 */
#include "QuestionWidgets.h"

#include "components/DateTime.h"
#include "components/DemographicWidgets.h"
#include "components/ElevenPointScale.h"
#include "components/FreeText.h"
#include "components/FreeTextConfirm.h"
#include "components/FreeTextScore.h"
#include "components/InformationPage.h"
#include "components/ListQuestionMulti.h"
#include "components/ListQuestionOne.h"
#include "components/MultiChoiceMulti.h"
#include "components/MultiChoiceOne.h"
#include "components/PictureQuestion.h"
#include "components/Slider.h"

namespace QuestionWidgets {

// Makes a new object on each call and hands the parent to its constructor. With a null parent the
// caller has to delete the widget.
QuestionWidget *create(const QString &widgetClass, QObject *parent)
{
    // Names are compared exactly, case included, so "slider" matches nothing and falls through to
    // nullptr.
    if (widgetClass == QLatin1String("MultiChoiceOne"))
        return new MultiChoiceOne(parent);
    if (widgetClass == QLatin1String("MultiChoiceMulti"))
        return new MultiChoiceMulti(parent);
    if (widgetClass == QLatin1String("ListQuestionOne"))
        return new ListQuestionOne(parent);
    if (widgetClass == QLatin1String("ListQuestionMulti"))
        return new ListQuestionMulti(parent);
    if (widgetClass == QLatin1String("ElevenPointScale"))
        return new ElevenPointScale(parent);
    if (widgetClass == QLatin1String("Slider"))
        return new Slider(parent);
    if (widgetClass == QLatin1String("InformationPage"))
        return new InformationPage(parent);
    if (widgetClass == QLatin1String("Sex"))
        return new Sex(parent);
    if (widgetClass == QLatin1String("Age"))
        return new Age(parent);
    if (widgetClass == QLatin1String("Ethnicity"))
        return new Ethnicity(parent);
    if (widgetClass == QLatin1String("Disability"))
        return new Disability(parent);
    if (widgetClass == QLatin1String("FreeText"))
        return new FreeText(parent);
    if (widgetClass == QLatin1String("FreeTextScore"))
        return new FreeTextScore(parent);
    if (widgetClass == QLatin1String("FreeTextConfirm"))
        return new FreeTextConfirm(parent);
    if (widgetClass == QLatin1String("DateTime"))
        return new DateTime(parent);
    if (widgetClass == QLatin1String("PictureQuestion"))
        return new PictureQuestion(parent);
    return nullptr;
}

QUrl viewUrl(const QString &widgetClass)
{
    // Without this check an empty name would give the address of a file called View.qml.
    if (widgetClass.isEmpty())
        return {};
    // "Slider" gives qrc:/Pollen/components/SliderView.qml. An unknown name gives an address too,
    // so only create() tells whether a class exists.
    return QUrl(QStringLiteral("qrc:/Pollen/components/%1View.qml").arg(widgetClass));
}

} // namespace QuestionWidgets

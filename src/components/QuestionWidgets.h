#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// The question widgets the survey screen can make, by class name. A widget is a QObject
// with its inputs and outputs as properties under their documented names, `next` and `back`
// ButtonControl properties, an optional creationCompleteHandler() slot that reads the inputs,
// and a view file components/<Class>View.qml with `required property <Class> widget`.
//
// Only MultiChoiceOne exists so far: create() gives nullptr for every other class, and the
// survey screen then shows the unsupported-question notice, as for an unknown type. The
// demographic pages (Sex, Age, Ethnicity, Disability: an `answer` text and a `next` button) are
// made here too; while any is missing a response ends without demographics. Each new widget
// is added here, in create().
namespace QuestionWidgets {

QObject *create(const QString &widgetClass, QObject *parent);

// The view that draws a widget of this class (qrc:/Pollen/components/<Class>View.qml).
QUrl viewUrl(const QString &widgetClass);

} // namespace QuestionWidgets

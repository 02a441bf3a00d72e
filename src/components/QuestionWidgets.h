#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QuestionWidget;

// The question widgets the survey screen can make, by class name. Each derives from
// QuestionWidget, declares its inputs and outputs as Q_PROPERTYs under their documented names,
// and is drawn by components/<Class>View.qml with `required property <Class> widget`.
//
// create() gives nullptr for a class not built yet; the survey screen then shows the
// unsupported-question notice, as for an unknown type. The demographic pages (Sex, Age,
// Ethnicity, Disability: an `answer` text and a `next` button) are made here too; while any is
// missing a response ends without demographics. Each new widget is one line in create().
namespace QuestionWidgets {

QuestionWidget *create(const QString &widgetClass, QObject *parent);

// The view that draws a widget of this class (qrc:/Pollen/components/<Class>View.qml).
QUrl viewUrl(const QString &widgetClass);

} // namespace QuestionWidgets

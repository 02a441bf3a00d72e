/*
 * Implements the observable records: their constructors, their setters and the lookup of a
 * question's options. Constructors fill the fields directly and emit nothing, as no view can be
 * connected yet. Each setter hands its field, the new value and a lambda emitting the matching
 * signal to assignField, which compares, stores and then notifies. A handler that reads the
 * property back therefore sees the new value.
 */
#include "PointData.h"
#include "AssignField.h"
#include "Project.h"
#include "ProjectPackage.h"

// The parameters share their names with the fields; inside the initialisers the name means the
// parameter, so std::move(type) empties the argument and not the member. m_name comes last because
// it is declared last in the class.
Project::Project(qint32 id, qint32 organisationID, qint32 divisionID, qint32 serviceID,
                 qint32 locationID, qint32 specialtyID, QString type, QString name, QString title,
                 QString appText, QString finishTitle, QString finishText, QString demographics,
                 QString status, QList<qint32> tags, QObject *parent)
    : QObject(parent), id(id), organisationID(organisationID), divisionID(divisionID),
      serviceID(serviceID), locationID(locationID), specialtyID(specialtyID),
      type(std::move(type)), title(std::move(title)), appText(std::move(appText)),
      finishTitle(std::move(finishTitle)), finishText(std::move(finishText)),
      demographics(std::move(demographics)), status(std::move(status)), tags(std::move(tags)),
      m_name(std::move(name))
{
}

void Project::setName(const QString &name)
{
    assignField(m_name, name, [this] { emit nameChanged(); });
}

PointData::PointData(qint32 parent_id, qint32 id, QString name, QList<qint32> tags,
                     QObject *parent)
    : QObject(parent), m_parentId(parent_id), m_id(id), m_name(std::move(name)),
      m_tags(std::move(tags))
{
}

void PointData::setParent_id(qint32 parent_id)
{
    assignField(m_parentId, parent_id, [this] { emit parent_idChanged(); });
}
void PointData::setId(qint32 id)
{
    assignField(m_id, id, [this] { emit idChanged(); });
}
void PointData::setName(const QString &name)
{
    assignField(m_name, name, [this] { emit nameChanged(); });
}
void PointData::setTags(const QList<qint32> &tags)
{
    // Lists compare element by element and in order, so replacing {1, 2} with {2, 1} counts as a
    // change and notifies.
    assignField(m_tags, tags, [this] { emit tagsChanged(); });
}

ProjectPackage::ProjectPackage(qint32 id, QString type, QString name, QString title,
                               QString intro, QString end_title, QString outro,
                               QList<Question> questionArray, QList<Answer> answerArray,
                               QObject *parent)
    : QObject(parent), m_id(id), m_type(std::move(type)), m_name(std::move(name)),
      m_title(std::move(title)), m_intro(std::move(intro)), m_endTitle(std::move(end_title)),
      m_outro(std::move(outro)), m_questionArray(std::move(questionArray)),
      m_answerArray(std::move(answerArray))
{
}

QList<Answer> ProjectPackage::answersFor(qint32 questionID) const
{
    // A full scan copies the matches and keeps their relative order. With options for questions 4,
    // 4, 5, asking for 4 returns the first two, and an unknown id returns an empty list.
    QList<Answer> options;
    for (const Answer &answer : m_answerArray)
        if (answer.questionID == questionID)
            options.append(answer);
    return options;
}

void ProjectPackage::setId(qint32 id)
{
    assignField(m_id, id, [this] { emit idChanged(); });
}
void ProjectPackage::setType(const QString &type)
{
    assignField(m_type, type, [this] { emit typeChanged(); });
}
void ProjectPackage::setName(const QString &name)
{
    assignField(m_name, name, [this] { emit nameChanged(); });
}
void ProjectPackage::setTitle(const QString &title)
{
    assignField(m_title, title, [this] { emit titleChanged(); });
}
void ProjectPackage::setIntro(const QString &intro)
{
    assignField(m_intro, intro, [this] { emit introChanged(); });
}
void ProjectPackage::setEnd_title(const QString &end_title)
{
    assignField(m_endTitle, end_title, [this] { emit end_titleChanged(); });
}
void ProjectPackage::setOutro(const QString &outro)
{
    assignField(m_outro, outro, [this] { emit outroChanged(); });
}
void ProjectPackage::setQuestionArray(const QList<Question> &questionArray)
{
    // The comparison relies on Question's operator==, so a changed field in any one question is
    // enough to notify. The options are left alone: when both lists are replaced, handlers of this
    // signal still see the old answerArray if it is set second.
    assignField(m_questionArray, questionArray, [this] { emit questionArrayChanged(); });
}
void ProjectPackage::setAnswerArray(const QList<Answer> &answerArray)
{
    assignField(m_answerArray, answerArray, [this] { emit answerArrayChanged(); });
}

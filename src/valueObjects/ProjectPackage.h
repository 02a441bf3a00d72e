/*
 * Bundles a project's texts, questions and answer options into one object that QML can bind to.
 * Questions and options sit in separate lists joined only by Answer::questionID, and answersFor
 * does that join on demand. Each property has its own setter and signal, so replacing several of
 * them notifies several times. ProjectPackagePtr shares the object, which cannot be copied.
 */
#pragma once

#include "Answer.h"
#include "Question.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

// The project the survey screen runs, with its questions and all their options in one flat
// list (question after question, within a question by ascending answer id).
class ProjectPackage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint32 id READ id WRITE setId NOTIFY idChanged FINAL)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged FINAL)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged FINAL)
    Q_PROPERTY(QString intro READ intro WRITE setIntro NOTIFY introChanged FINAL)
    Q_PROPERTY(QString end_title READ end_title WRITE setEnd_title NOTIFY end_titleChanged FINAL)
    Q_PROPERTY(QString outro READ outro WRITE setOutro NOTIFY outroChanged FINAL)
    Q_PROPERTY(QList<Question> questionArray READ questionArray WRITE setQuestionArray NOTIFY
                   questionArrayChanged FINAL)
    Q_PROPERTY(QList<Answer> answerArray READ answerArray WRITE setAnswerArray NOTIFY
                   answerArrayChanged FINAL)

public:
    // Both lists are stored as given: nothing here sorts them or checks that each option belongs
    // to a listed question, so the caller must supply the order.
    ProjectPackage(qint32 id, QString type, QString name, QString title, QString intro,
                   QString end_title, QString outro, QList<Question> questionArray,
                   QList<Answer> answerArray, QObject *parent = nullptr);

    qint32 id() const { return m_id; }
    QString type() const { return m_type; }
    QString name() const { return m_name; }
    QString title() const { return m_title; }
    QString intro() const { return m_intro; }
    QString end_title() const { return m_endTitle; }
    QString outro() const { return m_outro; }
    // The lists are returned by reference to avoid a copy. The reference must not outlive the
    // package, and its contents change when the matching setter runs.
    const QList<Question> &questionArray() const { return m_questionArray; }
    const QList<Answer> &answerArray() const { return m_answerArray; }

    // The options of one question, in list order.
    QList<Answer> answersFor(qint32 questionID) const;

    void setId(qint32 id);
    void setType(const QString &type);
    void setName(const QString &name);
    void setTitle(const QString &title);
    void setIntro(const QString &intro);
    void setEnd_title(const QString &end_title);
    void setOutro(const QString &outro);
    // Replacing the questions does not drop the old options, so set answerArray as well when the
    // project changes.
    void setQuestionArray(const QList<Question> &questionArray);
    void setAnswerArray(const QList<Answer> &answerArray);

signals:
    void idChanged();
    void typeChanged();
    void nameChanged();
    void titleChanged();
    void introChanged();
    void end_titleChanged();
    void outroChanged();
    void questionArrayChanged();
    void answerArrayChanged();

private:
    qint32 m_id;
    QString m_type;
    QString m_name;
    QString m_title;
    QString m_intro;
    QString m_endTitle;
    QString m_outro;
    QList<Question> m_questionArray;
    // Changing this list also changes what answersFor returns, and answerArrayChanged is the only
    // signal of that.
    QList<Answer> m_answerArray;
};

using ProjectPackagePtr = QSharedPointer<ProjectPackage>;

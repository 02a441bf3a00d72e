#pragma once

#include "components/controls/ListControl.h"
#include "components/QuestionWidget.h"
#include "components/ResizableLabel.h"

#include <QList>
#include <QString>
#include <QVariantList>

// One row of a list question, as the survey screen hands it over: an answer option.
struct ListQuestionRow
{
    qint32 id = 0;
    QString text;
    qint32 skipValue = 0;
    QString tag; // null when the row carries none

    // A row from the survey screen's item (a map with id, text, skipValue and, maybe, tag).
    static ListQuestionRow fromItem(const QVariant &item);
};

// What the single and the multiple list questions share: the question label `q`, the scrolling
// list `list` whose rows show each row's text, and the inputs questionID, questionText, answers
// and required. The inputs are read once, at set-up; the list reports every tap on a row
// through rowTapped, also on a row that is already chosen.
class ListQuestion : public QuestionWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the survey screen")
    Q_PROPERTY(qint32 questionID READ questionID WRITE setQuestionID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(
        QString questionText READ questionText WRITE setQuestionText NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QVariantList answers READ answers WRITE setAnswers NOTIFY inputsChanged FINAL)
    Q_PROPERTY(bool required READ isRequired WRITE setRequired NOTIFY inputsChanged FINAL)
    Q_PROPERTY(ResizableLabel *q READ q CONSTANT FINAL)
    Q_PROPERTY(ListControl *list READ list CONSTANT FINAL)

public:
    explicit ListQuestion(const QString &name, bool multipleSelection, QObject *parent = nullptr);

    qint32 questionID() const { return m_questionID; }
    QString questionText() const { return m_questionText; }
    QVariantList answers() const { return m_answers; }
    bool isRequired() const { return m_required; }
    void setQuestionID(qint32 id);
    void setQuestionText(const QString &text);
    void setAnswers(const QVariantList &answers);
    void setRequired(bool required);

    ResizableLabel *q() const { return m_q; }
    ListControl *list() const { return m_list; }

    // The rows as read at set-up, in the order shown.
    const QList<ListQuestionRow> &rows() const { return m_rows; }
    // A row's label: its text.
    static QString labelFunction(const ListQuestionRow &row) { return row.text; }

protected:
    // Reads the inputs into the label, the rows and the list; the buttons get their captions.
    void readInputs();
    bool requiredAtSetUp() const { return m_readRequired; }
    // Next as for a question with nothing chosen.
    void showNextWhenOptional() { next()->setVisible(!m_readRequired); }

private:
    qint32 m_questionID = 0;
    QString m_questionText;
    QVariantList m_answers;
    bool m_required = true;
    bool m_readRequired = true;
    QList<ListQuestionRow> m_rows;
    ResizableLabel *m_q;
    ListControl *m_list;
};

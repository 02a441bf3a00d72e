#pragma once

#include "valueObjects/SetupData.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// Builds a project in the web API's JSON form and saves it into a store database, so tests
// run the survey screen from real stored data.
//
//   ProjectFixture project(7);
//   project.question("mc", "How was your visit?", ProjectFixture::choices({"Good", "Poor"}));
//   project.save();                               // into "pollen.db" in the storage dir
//   SetupDataPtr setup = project.setupData();     // surveyID 7, serviceID 5, collectorID 3
class ProjectFixture
{
public:
    struct Option
    {
        QString text;
        QString score; // null: absent
        qint32 skipValue = 0;
        QString tag;   // null: absent
        qint32 id = 0; // 0: numbered by the fixture
    };

    explicit ProjectFixture(qint32 id = 7, const QString &type = QStringLiteral("survey"));

    // Options with the given captions (ids numbered by the fixture).
    static QList<Option> choices(const QStringList &labels);

    // Adds a question; returns its index. Question ids are 100, 101, ...; option ids are the
    // question id times 10 plus 1, 2, ... unless an option names its own.
    int question(const QString &type, const QString &text, const QList<Option> &options = {},
                 bool required = true, const QString &tag = QString());
    // Sets the skip value of one option of a question.
    void setSkip(int questionIndex, int optionIndex, qint32 skipValue);

    qint32 id() const { return m_id; }
    qint32 questionId(int index) const { return 100 + index; }
    qint32 optionId(int questionIndex, int optionIndex) const;

    QString title = QStringLiteral("Tell us about your visit");
    QString intro = QStringLiteral("It takes less than a minute.");
    QString endTitle = QStringLiteral("Thank you");
    QString outro = QStringLiteral("Your answers help us improve.");

    QJsonObject json() const;
    // Creates the schema when needed and stores the project.
    void save(const QString &fileName = QStringLiteral("pollen.db")) const;
    // A set-up record that runs this project.
    SetupDataPtr setupData(const QString &surveyType = QStringLiteral("survey")) const;

private:
    struct Entry
    {
        QString type;
        QString text;
        QList<Option> options;
        bool required;
        QString tag;
    };

    qint32 m_id;
    QString m_type;
    QList<Entry> m_questions;
};

/*
 * Collects questions and options in memory, then turns them into one project object that the
 * application's own SQLite code stores. Ids are not kept with the questions but computed from
 * their positions, so json() and optionId() agree on them. The public texts are read when json()
 * runs, so changes to them or to skip values must come before save().
 */
#include "ProjectFixture.h"

#include "classes/CreateSQLiteTables.h"
#include "classes/SQLiteFunctions.h"

#include <QJsonArray>

// Keeps a null string apart from an empty one: null becomes JSON null, while "" stays a string.
static QJsonValue textOrNull(const QString &text)
{
    return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

ProjectFixture::ProjectFixture(qint32 id, const QString &type) : m_id(id), m_type(type) {}

QList<ProjectFixture::Option> ProjectFixture::choices(const QStringList &labels)
{
    QList<Option> options;
    // Score and tag are null strings here, so json() writes both as JSON null; id 0 asks for a
    // computed id.
    for (const QString &label : labels)
        options.append(Option{label, QString(), 0, QString(), 0});
    return options;
}

int ProjectFixture::question(const QString &type, const QString &text, const QList<Option> &options,
                             bool required, const QString &tag)
{
    m_questions.append(Entry{type, text, options, required, tag});
    return int(m_questions.size()) - 1;
}

// Both indexes count from 0 and must name an existing entry; questionIndex is the value that
// question() returned.
void ProjectFixture::setSkip(int questionIndex, int optionIndex, qint32 skipValue)
{
    m_questions[questionIndex].options[optionIndex].skipValue = skipValue;
}

qint32 ProjectFixture::optionId(int questionIndex, int optionIndex) const
{
    const Option &option = m_questions.at(questionIndex).options.at(optionIndex);
    // For example, the third option of the second question has indexes 1 and 2, which gives 101 *
    // 10 + 3 = 1013. An option's own id is used as it is, with no check against the computed ones.
    return option.id != 0 ? option.id : questionId(questionIndex) * 10 + optionIndex + 1;
}

QJsonObject ProjectFixture::json() const
{
    QJsonArray questions;
    for (int index = 0; index < m_questions.size(); ++index) {
        const Entry &entry = m_questions.at(index);
        QJsonArray answers;
        for (int k = 0; k < entry.options.size(); ++k) {
            const Option &option = entry.options.at(k);
            // The option's tag travels under the "status" key, as does the question's tag below.
            answers.append(QJsonObject{{"id", optionId(index, k)},
                                       {"question_id", questionId(index)},
                                       {"text", option.text},
                                       {"score", textOrNull(option.score)},
                                       {"skip_value", option.skipValue},
                                       {"status", textOrNull(option.tag)}});
        }
        questions.append(QJsonObject{{"id", questionId(index)},
                                     {"type", entry.type},
                                     {"text", entry.text},
                                     {"order", index + 1},
                                     {"status", textOrNull(entry.tag)},
                                     {"required", entry.required ? 1 : 0},
                                     {"answers", answers}});
    }
    return QJsonObject{
        {"id", m_id},     {"type", m_type},   {"name", "Visit " + QString::number(m_id)},
        {"title", title}, {"intro", intro},   {"end_title", endTitle},
        {"outro", outro}, {"status", "Live"}, {"questions", questions}};
}

void ProjectFixture::save(const QString &fileName) const
{
    // The tables have to exist before the project is written into them.
    CreateSQLiteTables::createTables(fileName);
    SQLiteFunctions::saveProjectObjectToDB(json(), fileName);
}

// The survey type comes from the argument and not from the project's own type, so a test can make
// the two differ. The survey id is what ties the record to the stored project.
SetupDataPtr ProjectFixture::setupData(const QString &surveyType) const
{
    auto setup = SetupDataPtr::create();
    setup->setUserID(2);
    setup->setCollectorID(3);
    setup->setServiceID(5);
    setup->setSurveyID(m_id);
    setup->setSurveyType(surveyType);
    setup->setDeviceType(QStringLiteral("Tablet"));
    return setup;
}

#include "CompoundInsert.h"

#include "Logging.h"

#include <algorithm>
#include <cmath>
#include <QJsonObject>
#include <QSet>
#include <sqlite3.h>

namespace CompoundInsert {

namespace {

const QString nextTerm = QStringLiteral("UNION SELECT ?, ? ");

// Where SQLite sets no limit on compound terms, stay at its usual default: each term costs a
// level of recursion when the statement is compiled.
constexpr int unlimitedCompoundTerms = 500;

// A value as the statement binds it, so that two links compare equal exactly when UNION would
// see them as the same row.
QString boundForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (std::isfinite(number) && number == std::trunc(number) &&
            number >= -9223372036854775808.0 && number < 9223372036854775808.0)
            return QLatin1Char('i') + QString::number(qint64(number));
        return QLatin1Char('r') + QString::number(number, 'g', 17);
    }
    case QJsonValue::String:
        return QLatin1Char('s') + value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("i1") : QStringLiteral("i0");
    default:
        return QStringLiteral("n");
    }
}

QString statementText(const QString &head, const QString &firstTerm, int links)
{
    QString sql;
    sql.reserve(head.size() + firstTerm.size() + nextTerm.size() * (links - 1) + 1);
    sql += head;
    sql += firstTerm;
    for (int i = 1; i < links; ++i)
        sql += nextTerm;
    sql += QLatin1Char(';');
    return sql;
}

bool runChunk(SqliteStatement &statement, const QList<Link> &links, qsizetype from, int count)
{
    int parameter = 1;
    for (qsizetype i = from; i < from + count; ++i) {
        statement.bindJson(parameter++, links.at(i).first);
        statement.bindJson(parameter++, links.at(i).second);
    }
    return statement.execute();
}

} // namespace

LinkCollector::LinkCollector(const char *firstKey, const char *secondKey)
    : m_firstKey(QLatin1String(firstKey)), m_secondKey(QLatin1String(secondKey))
{
}

void LinkCollector::add(const QJsonValue &link)
{
    const QJsonValue pivotValue = link.toObject().value(QLatin1String("pivot"));
    if (!pivotValue.isObject()) {
        qCWarning(lcStore) << "skipping a link without a pivot";
        return;
    }
    const QJsonObject pivot = pivotValue.toObject();
    Link entry{pivot.value(m_firstKey), pivot.value(m_secondKey)};
    if (m_seen.contains({boundForm(entry.first), boundForm(entry.second)}))
        return;
    m_seen.insert({boundForm(entry.first), boundForm(entry.second)});
    m_links.append(std::move(entry));
}

void LinkCollector::addAll(const QJsonArray &links)
{
    for (const QJsonValue &link : links)
        add(link);
}

int linksPerStatement(const SqliteConnection &connection, const QString &head,
                      const QString &firstTerm)
{
    const int compoundTerms = connection.limit(SQLITE_LIMIT_COMPOUND_SELECT);
    const int variables = connection.limit(SQLITE_LIMIT_VARIABLE_NUMBER);
    const int sqlLength = connection.limit(SQLITE_LIMIT_SQL_LENGTH);

    int links = compoundTerms > 0 ? compoundTerms : unlimitedCompoundTerms;
    links = std::min(links, variables / 2);
    const qsizetype room =
        qsizetype(sqlLength) - head.toUtf8().size() - firstTerm.toUtf8().size() - 1;
    if (room >= 0)
        links = int(std::min<qsizetype>(links, 1 + room / nextTerm.size()));
    else
        links = 0;
    return std::max(links, 0);
}

bool insertLinks(SqliteConnection &connection, const QString &head, const QString &firstTerm,
                 const QList<Link> &links)
{
    if (links.isEmpty())
        return true;
    const int perStatement = linksPerStatement(connection, head, firstTerm);
    if (perStatement < 1) {
        qCWarning(lcStore) << "SQLite's limits leave no room for a link statement";
        return false;
    }
    const int full = int(std::min<qsizetype>(perStatement, links.size()));
    // The full-size statement is prepared once and rebound for every full chunk.
    SqliteStatement fullStatement =
        connection.prepare(statementText(head, firstTerm, full), SQLITE_PREPARE_PERSISTENT);
    if (!fullStatement.isValid())
        return false;
    qsizetype from = 0;
    for (; links.size() - from >= full; from += full) {
        if (!runChunk(fullStatement, links, from, full))
            return false;
    }
    const int rest = int(links.size() - from);
    if (rest == 0)
        return true;
    SqliteStatement restStatement = connection.prepare(statementText(head, firstTerm, rest));
    return restStatement.isValid() && runChunk(restStatement, links, from, rest);
}

} // namespace CompoundInsert

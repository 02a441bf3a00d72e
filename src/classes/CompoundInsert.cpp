/*
 * Turns JSON links into pairs of bound values and writes them in bulk. LinkCollector reads each
 * pair from a link's pivot and keeps the first of equal pairs; insertLinks asks linksPerStatement
 * how many fit, reruns one prepared statement over the full chunks and finishes with a shorter
 * one. A failing chunk stops the run with earlier chunks already executed, so undoing them is up
 * to the caller's transaction.
 */
#include "CompoundInsert.h"

#include "Logging.h"

#include <algorithm>
#include <cmath>
#include <QJsonObject>
#include <QSet>
#include <sqlite3.h>

namespace CompoundInsert {

namespace {

// The trailing space lets terms be appended directly. The text is plain ASCII, so its size is also
// its length in bytes, which linksPerStatement relies on.
const QString nextTerm = QStringLiteral("UNION SELECT ?, ? ");

// Where SQLite sets no limit on compound terms, stay at its usual default: each term costs a
// level of recursion when the statement is compiled.
constexpr int unlimitedCompoundTerms = 500;

bool bindValue(SqliteStatement &statement, int parameter, const BoundValue &value)
{
    switch (value.kind) {
    case BoundValue::Integer:
        return statement.bindInteger(parameter, value.integer);
    case BoundValue::Real:
        return statement.bindReal(parameter, value.real);
    case BoundValue::Text:
        return statement.bindNonNullText(parameter, value.text);
    case BoundValue::Null:
        break;
    }
    return statement.bindNull(parameter);
}

// Needs links of at least 1, since the first term is written regardless: 3 links give head,
// firstTerm, two further terms and the semicolon.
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

// SQLite numbers parameters from 1, so the link at from + k fills 2k + 1 and 2k + 2. The count
// must equal the links the statement was built for; then each run overwrites every value of the
// chunk before.
bool runChunk(SqliteStatement &statement, const QList<Link> &links, qsizetype from, int count)
{
    int parameter = 1;
    for (qsizetype i = from; i < from + count; ++i) {
        bindValue(statement, parameter++, links.at(i).first);
        bindValue(statement, parameter++, links.at(i).second);
    }
    return statement.execute();
}

} // namespace

BoundValue BoundValue::fromJson(const QJsonValue &value)
{
    BoundValue bound;
    switch (value.type()) {
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Integral numbers that fit 64 bits bind as integers, exactly as SqliteStatement does.
        if (std::isfinite(number) && number == std::trunc(number) &&
            number >= -9223372036854775808.0 && number < 9223372036854775808.0) {
            // The upper bound above is exclusive because 2^63 itself does not fit a qint64 and the
            // cast would be undefined. So 3.0 binds as integer 3, and 3.5 as a real.
            bound.kind = Integer;
            bound.integer = qint64(number);
        } else {
            bound.kind = Real;
            bound.real = number;
        }
        break;
    }
    case QJsonValue::String:
        bound.kind = Text;
        bound.text = value.toString();
        break;
    case QJsonValue::Bool:
        bound.kind = Integer;
        bound.integer = value.toBool() ? 1 : 0;
        break;
    // A missing key arrives as Undefined and, like null, an array or an object, stays Null.
    default:
        break;
    }
    return bound;
}

// Mixing in the kind keeps integer 1 and text "1" apart, and hashing only the active field agrees
// with operator== because fromJson leaves the others at their defaults.
size_t qHash(const BoundValue &value, size_t seed)
{
    switch (value.kind) {
    case BoundValue::Integer:
        return qHashMulti(seed, 1, value.integer);
    case BoundValue::Real:
        return qHashMulti(seed, 2, value.real);
    case BoundValue::Text:
        return qHashMulti(seed, 3, value.text);
    case BoundValue::Null:
        break;
    }
    return qHashMulti(seed, 0);
}

size_t qHash(const Link &link, size_t seed)
{
    return qHashMulti(seed, link.first, link.second);
}

LinkCollector::LinkCollector(const char *firstKey, const char *secondKey)
    : m_firstKey(QLatin1String(firstKey)), m_secondKey(QLatin1String(secondKey))
{
}

void LinkCollector::add(const QJsonValue &link)
{
    const QJsonValue pivotValue = link.toObject().value(QLatin1String("pivot"));
    if (!pivotValue.isObject()) {
        ++m_skipped;
        return;
    }
    const QJsonObject pivot = pivotValue.toObject();
    Link entry{BoundValue::fromJson(pivot.value(m_firstKey)),
               BoundValue::fromJson(pivot.value(m_secondKey))};
    // A grown set means the pair is new. The list exists beside the set because QSet keeps no
    // order. UNION removes duplicates only within one statement, so equal pairs in different
    // chunks would otherwise both be inserted.
    const qsizetype before = m_seen.size();
    m_seen.insert(entry);
    if (m_seen.size() != before)
        m_links.append(std::move(entry));
}

void LinkCollector::addAll(const QJsonArray &links)
{
    for (const QJsonValue &link : links)
        add(link);
}

// The tightest of the three limits wins: 500 terms and 999 variables allow 499 links, as each link
// binds two. Zero means that not even one link fits.
int linksPerStatement(const SqliteConnection &connection, const QString &head,
                      const QString &firstTerm)
{
    const int compoundTerms = connection.limit(SQLITE_LIMIT_COMPOUND_SELECT);
    const int variables = connection.limit(SQLITE_LIMIT_VARIABLE_NUMBER);
    const int sqlLength = connection.limit(SQLITE_LIMIT_SQL_LENGTH);

    int links = compoundTerms > 0 ? compoundTerms : unlimitedCompoundTerms;
    links = std::min(links, variables / 2);
    // SQLite measures statements in bytes, hence the UTF-8 sizes; the final 1 is the semicolon.
    // With 100 bytes of room, 1 + 100 / 18 gives 6 links.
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
    // An empty list has to leave here: full would be 0 and the loop below could not advance.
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
    // With 500 per statement, 1200 links make two full runs and leave 200 for the statement after
    // the loop.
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

#pragma once

#include "SqliteConnection.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>

// Writes two-column links with "INSERT INTO ... SELECT ? AS a, ? AS b UNION SELECT ?, ? ...",
// split over as many statements as SQLite's run-time limits (terms of a compound SELECT, bound
// variables, statement length) require, so no link is ever dropped.
namespace CompoundInsert {

// One value as the statement binds it: an integral number as an integer, another number as a
// real, a boolean as 1 or 0, text as text, anything else as null.
struct BoundValue
{
    enum Kind : quint8
    {
        Null,
        Integer,
        Real,
        Text
    };
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    QString text;

    static BoundValue fromJson(const QJsonValue &value);
    // The same row to UNION: equal kind and value.
    bool operator==(const BoundValue &other) const
    {
        return kind == other.kind && integer == other.integer && real == other.real &&
               text == other.text;
    }
};
size_t qHash(const BoundValue &value, size_t seed = 0);

struct Link
{
    BoundValue first;
    BoundValue second;
    bool operator==(const Link &other) const
    {
        return first == other.first && second == other.second;
    }
};
size_t qHash(const Link &link, size_t seed = 0);

// The pivots' two values of each link, identical pairs (as bound) kept once in first-seen order.
// A link without a pivot object is passed over.
class LinkCollector
{
public:
    LinkCollector(const char *firstKey, const char *secondKey);
    void add(const QJsonValue &link);
    void addAll(const QJsonArray &links);
    const QList<Link> &links() const { return m_links; }
    // How many links had no pivot object.
    qsizetype skipped() const { return m_skipped; }

private:
    QString m_firstKey;
    QString m_secondKey;
    QList<Link> m_links;
    QSet<Link> m_seen;
    qsizetype m_skipped = 0;
};

// How many links one statement may carry on this connection.
int linksPerStatement(const SqliteConnection &connection, const QString &head,
                      const QString &firstTerm);

// Runs the inserts on an open connection (the caller owns the transaction). head is
// "INSERT INTO T (a, b) ", firstTerm "SELECT ? AS a, ? AS b ". False when a statement fails.
bool insertLinks(SqliteConnection &connection, const QString &head, const QString &firstTerm,
                 const QList<Link> &links);

} // namespace CompoundInsert

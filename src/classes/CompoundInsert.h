#pragma once

#include "SqliteConnection.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

// Writes two-column links with "INSERT INTO ... SELECT ? AS a, ? AS b UNION SELECT ?, ? ...",
// split over as many statements as SQLite's run-time limits (terms of a compound SELECT, bound
// variables, statement length) require, so no link is ever dropped.
namespace CompoundInsert {

struct Link
{
    QJsonValue first;
    QJsonValue second;
};

// The pivots' two values of each link, identical pairs (as bound) kept once in first-seen order.
// A link without a pivot object is passed over.
class LinkCollector
{
public:
    LinkCollector(const char *firstKey, const char *secondKey);
    void add(const QJsonValue &link);
    void addAll(const QJsonArray &links);
    const QList<Link> &links() const { return m_links; }

private:
    QString m_firstKey;
    QString m_secondKey;
    QList<Link> m_links;
    QSet<QPair<QString, QString>> m_seen;
};

// How many links one statement may carry on this connection.
int linksPerStatement(const SqliteConnection &connection, const QString &head,
                      const QString &firstTerm);

// Runs the inserts on an open connection (the caller owns the transaction). head is
// "INSERT INTO T (a, b) ", firstTerm "SELECT ? AS a, ? AS b ". False when a statement fails.
bool insertLinks(SqliteConnection &connection, const QString &head, const QString &firstTerm,
                 const QList<Link> &links);

} // namespace CompoundInsert

#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement. Prepared once per operation, then bound, stepped and reset per row.
// Parameters are numbered from 1 as SQLite numbers them; named parameters (":name") are found by
// their full name. A failure is reported on lcStore and leaves the statement usable after reset().
class SqliteStatement
{
public:
    enum class Step
    {
        Row,
        Done,
        Error
    };

    SqliteStatement() = default;
    // Prepares sql on db; flags are sqlite3_prepare_v3's (e.g. SQLITE_PREPARE_PERSISTENT).
    SqliteStatement(sqlite3 *db, const QString &sql, unsigned int prepareFlags = 0);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool isValid() const { return m_statement != nullptr; }
    int parameterCount() const;
    // The index of ":name" (the name as written in the statement, colon included); 0 if absent.
    int parameterIndex(const char *name) const;

    bool bindNull(int index);
    bool bindInteger(int index, qint64 value);
    bool bindReal(int index, double value);
    // A null QString binds SQL null, any other (also the empty text) binds a text.
    bool bindText(int index, const QString &text);
    // Always a text: a null QString binds the empty text.
    bool bindNonNullText(int index, const QString &text);
    // As the JSON holds it: an integral number as an integer, another number as a real, text as
    // text, a boolean as 1 or 0, null, missing (undefined), arrays and objects as null.
    bool bindJson(int index, const QJsonValue &value);
    // As the variant holds it: integers and booleans as integers, floating point as real, text as
    // text (a null text as null), a byte array as a blob, an invalid or null variant as null;
    // anything else as its text.
    bool bindVariant(int index, const QVariant &value);

    // The same by parameter name (":name"); false, with a warning, when there is no such name.
    bool bindJson(const char *name, const QJsonValue &value)
    {
        const int index = indexOf(name);
        return index > 0 && bindJson(index, value);
    }
    bool bindText(const char *name, const QString &text)
    {
        const int index = indexOf(name);
        return index > 0 && bindText(index, text);
    }
    bool bindNonNullText(const char *name, const QString &text)
    {
        const int index = indexOf(name);
        return index > 0 && bindNonNullText(index, text);
    }
    bool bindInteger(const char *name, qint64 value)
    {
        const int index = indexOf(name);
        return index > 0 && bindInteger(index, value);
    }
    bool bindVariant(const char *name, const QVariant &value)
    {
        const int index = indexOf(name);
        return index > 0 && bindVariant(index, value);
    }

    // Runs one step. Error is reported once on lcStore.
    Step step();
    // Steps to the end of a statement that returns no rows, then resets it (bindings kept).
    bool execute();
    // Steps through every row, then resets. ok (when given) is false if a step failed.
    QList<QVariantMap> readAll(bool *ok = nullptr);

    // The current row's columns by name (SQLite's own types: integer, real, text, blob, null).
    QVariantMap row();
    QVariant value(int column) const;
    // The index of a result column by name; -1 when the statement has no such column.
    int columnIndex(const QString &name);
    // The value of a named result column; invalid (null) when there is no such column.
    QVariant namedValue(const QString &name) { return value(columnIndex(name)); }

    // Ready for the next execution; bindings are kept until rebound or cleared.
    void reset();
    void clearBindings();

    QString sql() const;

private:
    int indexOf(const char *name) const;
    bool check(int resultCode, const char *what);
    void loadColumnNames();
    void finalize();

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QStringList m_columnNames;
};

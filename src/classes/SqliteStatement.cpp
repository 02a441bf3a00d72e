/*
 * Wraps one SQLite prepared statement: the constructor compiles the SQL, the bind methods turn Qt
 * and JSON values into SQLite types, step() runs it, and rows come back as QVariants. Each object
 * is the sole owner of its handle; a move passes it on and leaves the source empty. With a null
 * handle, binds return false, step() gives Step::Error and the readers return empty results.
 * SQLite refuses a bind on a statement that is part-way through its rows, so the order is bind,
 * step to the end, reset; execute() and readAll() do the last two themselves.
 */
#include "SqliteStatement.h"

#include "Logging.h"

#include <cmath>
#include <limits>
#include <QByteArray>
#include <sqlite3.h>

namespace {

// Integral JSON numbers that fit a 64-bit integer are bound as integers.
bool integralNumber(double number, qint64 *out)
{
    if (!std::isfinite(number) || number != std::trunc(number))
        return false;
    // The upper bound is exclusive because 9223372036854775808.0 is one more than the largest
    // qint64, and converting it would be undefined. The lower bound is exactly the smallest
    // qint64, so it is allowed.
    if (number < -9223372036854775808.0 || number >= 9223372036854775808.0)
        return false;
    *out = qint64(number);
    return true;
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql, unsigned int prepareFlags)
    : m_db(db)
{
    if (!db)
        return;
    const QByteArray text = sql.toUtf8();
    // The length is in UTF-8 bytes. With no tail pointer asked for, only the first statement in
    // the text is compiled. Text holding no statement succeeds with a null handle, so isValid() is
    // then false without a warning.
    const int rc = sqlite3_prepare_v3(db, text.constData(), int(text.size()), prepareFlags,
                                      &m_statement, nullptr);
    if (rc != SQLITE_OK) {
        qCWarning(lcStore) << "cannot prepare" << sql << ":" << sqlite3_errmsg(db);
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    finalize();
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_db(other.m_db), m_statement(other.m_statement),
      m_columnNames(std::move(other.m_columnNames))
{
    // Emptied so that the source's destructor does not finalize the handle a second time.
    other.m_statement = nullptr;
}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept
{
    if (this != &other) {
        // The old handle goes before it is overwritten, or it would leak and hold its connection
        // open.
        finalize();
        m_db = other.m_db;
        m_statement = other.m_statement;
        m_columnNames = std::move(other.m_columnNames);
        other.m_statement = nullptr;
    }
    return *this;
}

// The result of sqlite3_finalize() is ignored: it repeats the error of the last step, which step()
// has already logged.
void SqliteStatement::finalize()
{
    if (m_statement)
        sqlite3_finalize(m_statement);
    m_statement = nullptr;
}

int SqliteStatement::parameterCount() const
{
    return m_statement ? sqlite3_bind_parameter_count(m_statement) : 0;
}

int SqliteStatement::parameterIndex(const char *name) const
{
    return m_statement ? sqlite3_bind_parameter_index(m_statement, name) : 0;
}

// Unlike parameterIndex(), this warns about an unknown name. The binds by name use it and turn its
// 0 into false.
int SqliteStatement::indexOf(const char *name) const
{
    const int index = parameterIndex(name);
    if (m_statement && index == 0)
        qCWarning(lcStore) << "no parameter" << name << "in" << sql();
    return index;
}

bool SqliteStatement::check(int resultCode, const char *what)
{
    if (resultCode == SQLITE_OK)
        return true;
    // Values are never logged: one of them may be a secret.
    qCWarning(lcStore) << what << "failed in" << sql() << ":" << sqlite3_errstr(resultCode);
    return false;
}

bool SqliteStatement::bindNull(int index)
{
    return m_statement && check(sqlite3_bind_null(m_statement, index), "bind");
}

bool SqliteStatement::bindInteger(int index, qint64 value)
{
    return m_statement && check(sqlite3_bind_int64(m_statement, index, value), "bind");
}

bool SqliteStatement::bindReal(int index, double value)
{
    return m_statement && check(sqlite3_bind_double(m_statement, index, value), "bind");
}

bool SqliteStatement::bindText(int index, const QString &text)
{
    if (text.isNull())
        return bindNull(index);
    return bindNonNullText(index, text);
}

bool SqliteStatement::bindNonNullText(int index, const QString &text)
{
    if (!m_statement)
        return false;
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which is needed because this
    // array dies on return. The size counts bytes, not characters: "é" is one character but two
    // bytes.
    const QByteArray utf8 = text.toUtf8();
    // constData() of an empty array is "", so the empty text binds as text, not as null.
    return check(
        sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT),
        "bind");
}

bool SqliteStatement::bindJson(int index, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        const double number = value.toDouble();
        qint64 integer = 0;
        // JSON has a single number type, so the value decides: 5.0 binds as integer 5, while 2.5
        // and 1e20 bind as reals.
        if (integralNumber(number, &integer))
            return bindInteger(index, integer);
        return bindReal(index, number);
    }
    case QJsonValue::String:
        return bindNonNullText(index, value.toString());
    case QJsonValue::Bool:
        return bindInteger(index, value.toBool() ? 1 : 0);
    default:
        return bindNull(index);
    }
}

bool SqliteStatement::bindVariant(int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return bindInteger(index, value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
        return bindInteger(index, value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        const qulonglong number = value.toULongLong();
        // SQLite integers are signed. 18446744073709551615 would turn into -1 if cast, so values
        // above the qint64 range bind as the nearest double instead.
        if (number > qulonglong(std::numeric_limits<qint64>::max()))
            return bindReal(index, double(number));
        return bindInteger(index, qint64(number));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return bindReal(index, value.toDouble());
    case QMetaType::QByteArray: {
        // Checked here because this case calls SQLite directly; the others go through bind methods
        // that check the handle themselves.
        if (!m_statement)
            return false;
        const QByteArray bytes = value.toByteArray();
        return check(sqlite3_bind_blob(m_statement, index, bytes.constData(), int(bytes.size()),
                                       SQLITE_TRANSIENT),
                     "bind");
    }
    case QMetaType::QJsonValue:
        return bindJson(index, value.toJsonValue());
    case QMetaType::QString:
        // A null text stays null (QVariant::isNull() does not look inside the string).
        return bindText(index, value.toString());
    // A date, for example, binds as its ISO text; a type with no text form binds the empty text.
    default:
        return bindNonNullText(index, value.toString());
    }
}

SqliteStatement::Step SqliteStatement::step()
{
    if (!m_statement)
        return Step::Error;
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return Step::Row;
    if (rc == SQLITE_DONE)
        return Step::Done;
    // The message is read from the connection, so that must still be open while the statement is
    // stepped.
    qCWarning(lcStore) << "statement failed:" << sql() << ":" << sqlite3_errmsg(m_db);
    return Step::Error;
}

bool SqliteStatement::execute()
{
    Step result = step();
    while (result == Step::Row)
        result = step();
    // Resets after a failure too: a statement left part-way can keep its transaction open and
    // would refuse new bindings.
    reset();
    return result == Step::Done;
}

QList<QVariantMap> SqliteStatement::readAll(bool *ok)
{
    QList<QVariantMap> rows;
    Step result = step();
    while (result == Step::Row) {
        rows.append(row());
        result = step();
    }
    reset();
    // Rows read before a failure are still returned, so only ok tells a short or empty list from a
    // complete one.
    if (ok)
        *ok = result == Step::Done;
    return rows;
}

QVariantMap SqliteStatement::row()
{
    QVariantMap columns;
    if (!m_statement)
        return columns;
    loadColumnNames();
    // Columns sharing a name collapse into one entry and the last wins: "SELECT 1 AS n, 2 AS n"
    // gives n = 2. columnIndex() finds the first of them instead.
    for (int i = 0; i < m_columnNames.size(); ++i)
        columns.insert(m_columnNames.at(i), value(i));
    return columns;
}

void SqliteStatement::loadColumnNames()
{
    const int count = sqlite3_column_count(m_statement);
    // Names are fetched once and reused for later rows. They are read again only when the column
    // count differs, as it can after SQLite recompiles a "SELECT *" for a changed table.
    if (m_columnNames.size() == count)
        return;
    m_columnNames.clear();
    for (int i = 0; i < count; ++i)
        m_columnNames.append(QString::fromUtf8(sqlite3_column_name(m_statement, i)));
}

int SqliteStatement::columnIndex(const QString &name)
{
    if (!m_statement)
        return -1;
    loadColumnNames();
    return int(m_columnNames.indexOf(name));
}

QVariant SqliteStatement::value(int column) const
{
    // The range check also catches the -1 of columnIndex(), which is how namedValue() returns an
    // invalid value for an unknown name.
    if (!m_statement || column < 0 || column >= sqlite3_column_count(m_statement))
        return QVariant();
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        // Asked for after the text, since fetching the text may convert it to UTF-8 and change its
        // byte count.
        const int size = sqlite3_column_bytes(m_statement, column);
        // The literal is an empty but non-null string, so bindText() would write it back as text
        // and not as null.
        if (size == 0)
            return QVariant(QStringLiteral(""));
        return QVariant(QString::fromUtf8(text, size));
    }
    case SQLITE_BLOB: {
        const void *data = sqlite3_column_blob(m_statement, column);
        const int size = sqlite3_column_bytes(m_statement, column);
        return QVariant(QByteArray(static_cast<const char *>(data), size));
    }
    default:
        return QVariant();
    }
}

void SqliteStatement::reset()
{
    if (m_statement)
        sqlite3_reset(m_statement);
}

// Parameters not bound again after this read as null; reset() alone would keep their old values.
void SqliteStatement::clearBindings()
{
    if (m_statement)
        sqlite3_clear_bindings(m_statement);
}

QString SqliteStatement::sql() const
{
    // Gives the SQL as prepared, with its placeholders, so the warnings that print it do not show
    // bound values.
    return m_statement ? QString::fromUtf8(sqlite3_sql(m_statement)) : QString();
}

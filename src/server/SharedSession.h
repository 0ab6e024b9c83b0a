#pragma once

#include <QSqlDatabase>
#include <QString>

class QSqlQuery;

// One named connection to the server and the last error on it, shared by the parts of a SharedStore
// (schema, reads, writes), so each reports its failures the same way. Errors are values: false, with
// the reason in lastError().
class SharedSession {
public:
    explicit SharedSession(QString connectionName) : m_connection(std::move(connectionName)) {}

    const QString& connectionName() const { return m_connection; }
    QSqlDatabase database() const { return QSqlDatabase::database(m_connection, false); }

    QString lastError() const { return m_error; }
    void setError(const QString& message) { m_error = message; }
    void clearError() { m_error.clear(); }
    bool fail(const QString& message);
    bool failQuery(const QSqlQuery& q, const QString& what);
    bool exec(QSqlQuery& q, const QString& what);

    bool begin();
    void rollback();
    bool commitTransaction();

private:
    QString m_connection;
    QString m_error;
};

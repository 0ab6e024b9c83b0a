#pragma once

#include <QString>

// A connection as libpq takes it: a "postgresql://" URI or key=value words. The password comes from the
// text itself or, better, from libpq's password file or service file; the program never stores one.
namespace ConnInfo {
// The words the Qt PostgreSQL driver hands on to libpq for `conninfo`, with a program name and a
// bounded connect wait added where the text sets none. False with libpq's reason when the text is no
// connection string.
bool driverOptions(const QString& conninfo, QString* options, QString* error);
// The text for messages: the same connection without a password.
QString describe(const QString& conninfo);

// What a connection form asks for. Empty fields are left to libpq's defaults (its environment, the
// service file).
struct Fields {
    QString host;
    QString port;
    QString database;
    QString user;
    QString sslmode;  // disable, allow, prefer, require, verify-ca, verify-full
    QString password; // for this connection only: never kept
};
// The key=value words of a form, each value quoted.
QString fromFields(const Fields& fields);
// A connection's fields (any password left out); empty fields for a text that is no connection.
Fields fieldsOf(const QString& conninfo);
} // namespace ConnInfo

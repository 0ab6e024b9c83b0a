/*
 * Converts connection settings between libpq's key=value text, separate form fields, driver
 * options and a display text without the password. Every function first runs the text through
 * libpq's own parser, which yields the set keys in libpq's option order. Values are written back
 * single-quoted with backslash escapes.
 */
#include "server/ConnInfo.h"

#include <QStringList>

#include <string_view>
#include <utility>

#include <libpq-fe.h>

namespace {
// A value in single quotes, as libpq reads key=value words.
QString quoted(const QString& value) {
    QString out = QStringLiteral("'");
    for (QChar c : value) {
        // Backslash and single quote get a backslash in front, so O'Brien becomes 'O\'Brien'.
        if (c == u'\\' || c == u'\'')
            out += u'\\';
        out += c;
    }
    out += u'\'';
    return out;
}

struct Parsed {
    QStringList keys;
    QStringList values;
    QString error;
};

Parsed parse(const QString& conninfo) {
    Parsed p;
    char* message = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.toUtf8().constData(), &message);
    if (!options) {
        p.error = message ? QString::fromUtf8(message).trimmed() : QStringLiteral("not a connection string");
        // libpq allocates the message, so it is freed with PQfreemem. The options array is freed
        // with PQconninfoFree further down.
        if (message)
            PQfreemem(message);
        return p;
    }
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        // libpq lists every option it knows, and unset ones have a null value. Only the ones the
        // text sets are kept.
        if (!o->val)
            continue;
        p.keys.append(QString::fromUtf8(o->keyword));
        p.values.append(QString::fromUtf8(o->val));
    }
    PQconninfoFree(options);
    return p;
}
} // namespace

bool ConnInfo::driverOptions(const QString& conninfo, QString* options, QString* error) {
    Parsed p = parse(conninfo);
    if (!p.error.isEmpty()) {
        if (error)
            *error = p.error;
        return false;
    }
    // Defaults go in only where the text sets nothing: the program's name as the fallback
    // application name and a 10-second connect timeout.
    if (!p.keys.contains(QLatin1String("fallback_application_name"))) {
        p.keys.append(QStringLiteral("fallback_application_name"));
        p.values.append(QStringLiteral("Kestrel Rundown"));
    }
    if (!p.keys.contains(QLatin1String("connect_timeout"))) {
        p.keys.append(QStringLiteral("connect_timeout"));
        p.values.append(QStringLiteral("10"));
    }
    QStringList words;
    for (qsizetype i = 0; i < p.keys.size(); ++i) {
        // The driver turns every ';' into a space before libpq sees the words.
        if (p.values[i].contains(u';')) {
            if (error)
                *error = QStringLiteral("the value of \"%1\" holds a ';', which cannot be passed on").arg(p.keys[i]);
            return false;
        }
        words.append(p.keys[i] + u'=' + quoted(p.values[i]));
    }
    *options = words.join(u' ');
    return true;
}

QString ConnInfo::describe(const QString& conninfo) {
    const Parsed p = parse(conninfo);
    if (!p.error.isEmpty())
        return conninfo.contains(QLatin1String("password"), Qt::CaseInsensitive) ? QString() : conninfo;
    QStringList words;
    for (qsizetype i = 0; i < p.keys.size(); ++i)
        if (p.keys[i] != QLatin1String("password"))
            words.append(p.keys[i] + u'=' + p.values[i]);
    return words.join(u' ');
}

QString ConnInfo::fromFields(const Fields& fields) {
    const std::pair<const char*, const QString*> words[] = {
        {"host", &fields.host}, {"port", &fields.port},       {"dbname", &fields.database},
        {"user", &fields.user}, {"sslmode", &fields.sslmode}, {"password", &fields.password},
    };
    QStringList out;
    for (const auto& [key, value] : words)
        if (!value->trimmed().isEmpty())
            out.append(QLatin1String(key) + u'=' +
                       quoted(key == std::string_view("password") ? *value : value->trimmed()));
    return out.join(u' ');
}

ConnInfo::Fields ConnInfo::fieldsOf(const QString& conninfo) {
    Fields f;
    const Parsed p = parse(conninfo);
    for (qsizetype i = 0; i < p.keys.size(); ++i) {
        const QString& key = p.keys[i];
        QString* field = key == QLatin1String("host")      ? &f.host
                         : key == QLatin1String("port")    ? &f.port
                         : key == QLatin1String("dbname")  ? &f.database
                         : key == QLatin1String("user")    ? &f.user
                         : key == QLatin1String("sslmode") ? &f.sslmode
                                                           : nullptr;
        // Keys with no field, the password among them, are ignored. Unparsable text gives
        // all-empty fields.
        if (field)
            *field = p.values[i];
    }
    return f;
}

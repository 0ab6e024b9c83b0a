#pragma once

#include "server/ConnInfo.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;

// Where a server password the person asked us to remember is kept: the desktop keyring, never our
// preferences. Every call answers later and never blocks. With no keyring running (a bare X server, CI)
// a read answers nothing, and the connection falls back to libpq's own password or service file or to
// what the person types.
class PasswordStore {
public:
    using ReadDone = std::function<void(const std::optional<QString>& password)>;

    virtual ~PasswordStore() = default;

    // The password kept under `key`, or nothing (none kept, or no keyring); `done` is not called once
    // `context` has gone.
    virtual void read(const QString& key, QObject* context, ReadDone done) = 0;
    virtual void write(const QString& key, const QString& password) = 0;
    virtual void remove(const QString& key) = 0;

    // A connection's key: who, on which server and database; neither the TLS mode nor the password.
    static QString keyFor(const ConnInfo::Fields& fields);
    // The program's store, on the desktop keyring.
    static PasswordStore& keyring();
};

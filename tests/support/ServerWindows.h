#pragma once

#include "rundown/RundownColumns.h"
#include "server/SharedStore.h"
#include "support/PgCluster.h"
#include "support/WindowFixture.h"
#include "ui/server/ServerCommands.h"
#include "ui/server/ServerLink.h"
#include "ui/window/WindowCommands.h"

#include <QDir>
#include <QStandardPaths>

#include <memory>

// A window on a server rundown, as the program gives one: the window, its link, and (with menus) its
// menu items.
struct ServerWindow {
    WindowFixture f;
    ServerLink* link = nullptr;
    RundownDocument& doc() { return f.doc(); }
    StyleGrid& grid() { return f.grid(); }
    QAction* action(const char* name) {
        return f.window->findChild<WindowCommands*>()->action(QString::fromLatin1(name));
    }
};

// Windows on one rundown "Six" of a private PostgreSQL server, each test database fresh. Header-only,
// like WindowFixture: only the widget tests include it.
class ServerWindows {
public:
    enum class Menus { No, Yes };

    // `prefix` names the databases, so a failing test's are told apart in the server's log.
    explicit ServerWindows(QString prefix) : m_prefix(std::move(prefix)) {}

    // Starts the server; the reason it cannot when it cannot. The program's data folder becomes the
    // test's own (one per test program), emptied of conflict copies: a server port used again would
    // otherwise find an earlier run's copies for the same rundown.
    QString start() {
        if (PgCluster::binDir().isEmpty())
            return QStringLiteral("PostgreSQL is not installed; `make test` installs it (scripts/install-deps.sh)");
        QStandardPaths::setTestModeEnabled(true);
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/conflicts"))
            .removeRecursively();
        m_cluster = std::make_unique<PgCluster>();
        return m_cluster->ok() ? QString() : m_cluster->error();
    }
    PgCluster& cluster() { return *m_cluster; }

    // A fresh database holding a rundown "Six" of the given slugs, each a minute long.
    QString databaseWith(const QStringList& slugs) {
        const QString db = m_prefix + QString::number(++m_databases);
        if (!m_cluster->createDatabase(db))
            return QString();
        SharedRundown r;
        r.name = QStringLiteral("Six");
        for (const QString& s : slugs) {
            SharedRow row;
            row.cells = QStringList(RundownColumns::Count, QString());
            row.cells[RundownColumns::Slug - 1] = s;
            row.cells[RundownColumns::Time - 1] = QStringLiteral("1:00");
            r.rows.push_back(row);
        }
        SharedStore owner;
        if (!owner.open(m_cluster->conninfo(db, PgCluster::kOwner)) || !owner.upload(r))
            return QString();
        return db;
    }

    // Opens "Six" in a new window as `role`; the window's link is null (and the reason warned) when it
    // cannot.
    template <class W = ServerWindow>
    std::unique_ptr<W> open(const QString& db, const char* role = PgCluster::kEditor, Menus menus = Menus::No) {
        auto w = std::make_unique<W>();
        if (menus == Menus::Yes)
            WindowCommands::install(*w->f.window, {&w->f.dialogs, nullptr, &w->f.clock, {}}, {});
        QString error;
        w->link = ServerLink::open(w->doc(), m_cluster->conninfo(db, role), QStringLiteral("Six"), &error);
        if (!w->link)
            qWarning("%s", qPrintable(error));
        else
            ServerCommands::attach(w->doc(), w->link, w->f.window.get());
        return w;
    }

    static QStringList column(StyleGrid& grid, int x = RundownColumns::Slug) {
        QStringList out;
        for (int y = 1; y <= grid.Rows(); ++y)
            out.append(grid.CellText(x, y));
        return out;
    }
    // Column `x` of "Six" as the server holds it, read as a reader.
    QStringList columnOnServer(const QString& db, int x = RundownColumns::Slug) {
        SharedStore store;
        if (!store.open(m_cluster->conninfo(db, PgCluster::kReader)))
            return {QStringLiteral("no connection")};
        const std::optional<SharedRundown> r = store.load(QStringLiteral("Six"));
        QStringList out;
        for (const SharedRow& row : r ? r->rows : std::vector<SharedRow>())
            out.append(row.cells.value(x - 1));
        return out;
    }

private:
    QString m_prefix;
    std::unique_ptr<PgCluster> m_cluster;
    int m_databases = 0;
};

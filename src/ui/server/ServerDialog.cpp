/*
 * Builds the connection dialog used both for opening from and saving to a server, reading every
 * connection field back through fields() whenever a connection string or keyring key is needed.
 * When a password store is given, the keyring is asked for a remembered password asynchronously
 * each time the connection fields settle, and the answer only fills an empty password field.
 * Before the connection is used (listing rundowns or accepting), settlePassword waits a bounded
 * time for a pending answer. Accepting then writes or removes the remembered password as the
 * checkbox says.
 */
#include "ui/server/ServerDialog.h"

#include "server/SharedStore.h"
#include "ui/server/PasswordStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Long enough for a keyring that runs, short enough that one that hangs is not waited for.
constexpr int kKeyringWaitMs = 3000;
} // namespace

ServerDialog::ServerDialog(Mode mode, const ConnInfo::Fields& fields, const QString& suggestedName, QWidget* parent,
                           PasswordStore* passwords)
    : QDialog(parent), m_mode(mode), m_passwords(passwords) {
    setObjectName(QStringLiteral("ServerDialog"));
    setWindowTitle(mode == Mode::Open ? QStringLiteral("Open from Server") : QStringLiteral("Save to Server"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Each field gets an object name and a form row; the returned edit is kept in the matching
    // member.
    auto field = [&](const char* name, const QString& label, const QString& value) {
        auto* edit = new QLineEdit(value, this);
        edit->setObjectName(QLatin1String(name));
        form->addRow(label, edit);
        return edit;
    };
    m_host = field("host", QStringLiteral("&Host:"), fields.host);
    m_port = field("port", QStringLiteral("&Port:"), fields.port);
    // The placeholder only shows while the field is empty; the field's text itself stays empty.
    m_port->setPlaceholderText(QStringLiteral("5432"));
    m_database = field("database", QStringLiteral("&Database:"), fields.database);
    m_user = field("user", QStringLiteral("&User:"), fields.user);
    m_sslmode = new QComboBox(this);
    m_sslmode->setObjectName(QStringLiteral("sslmode"));
    m_sslmode->addItems({QStringLiteral("prefer"), QStringLiteral("require"), QStringLiteral("verify-ca"),
                         QStringLiteral("verify-full"), QStringLiteral("disable")});
    // A stored mode not among the five items selects nothing new, so the first item, "prefer",
    // stays current.
    if (!fields.sslmode.isEmpty())
        m_sslmode->setCurrentText(fields.sslmode);
    form->addRow(QStringLiteral("&TLS:"), m_sslmode);
    m_password = field("password", QStringLiteral("Pass&word:"), QString());
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(passwords ? QStringLiteral("from the keyring or ~/.pgpass when empty")
                                             : QStringLiteral("from ~/.pgpass when empty; never kept"));
    // Without a store, m_remember stays null; lookUpPassword and accept test m_passwords before
    // touching it.
    if (passwords) {
        m_remember = new QCheckBox(QStringLiteral("Remember the password in the &keyring"), this);
        m_remember->setObjectName(QStringLiteral("rememberPassword"));
        form->addRow(QString(), m_remember);
        // The keyring key comes from these fields, so a finished edit of any of them may need a
        // fresh lookup.
        for (QLineEdit* edit : {m_host, m_port, m_database, m_user})
            connect(edit, &QLineEdit::editingFinished, this, &ServerDialog::lookUpPassword);
    }
    layout->addLayout(form);

    auto* list = new QPushButton(QStringLiteral("&List Rundowns"), this);
    list->setObjectName(QStringLiteral("listRundowns"));
    connect(list, &QPushButton::clicked, this, &ServerDialog::listRundowns);
    layout->addWidget(list);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("rundowns"));
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Air date"), QStringLiteral("Last change")});
    m_list->setRootIsDecorated(false);
    m_list->header()->setStretchLastSection(true);
    layout->addWidget(m_list);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    // In Save mode the typed name enables OK and a clicked row copies its name; in Open mode the
    // selection enables OK and a double click accepts.
    if (mode == Mode::Save) {
        auto* nameForm = new QFormLayout;
        m_name = new QLineEdit(suggestedName, this);
        m_name->setObjectName(QStringLiteral("name"));
        nameForm->addRow(QStringLiteral("&Name:"), m_name);
        m_replace = new QCheckBox(QStringLiteral("&Replace a rundown of that name"), this);
        nameForm->addRow(QString(), m_replace);
        layout->addLayout(nameForm);
        connect(m_name, &QLineEdit::textChanged, this, &ServerDialog::updateOk);
        connect(m_list, &QTreeWidget::itemClicked, this,
                [this](QTreeWidgetItem* item) { m_name->setText(item->text(0)); });
    } else {
        connect(m_list, &QTreeWidget::itemSelectionChanged, this, &ServerDialog::updateOk);
        connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(mode == Mode::Open ? QStringLiteral("Open") : QStringLiteral("Save"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Example: Open mode starts with an empty list, so OK starts disabled; Save with a non-empty
    // suggested name starts enabled.
    updateOk();
    // The fields arrive prefilled, so their password is looked up at once rather than after the
    // first edit.
    lookUpPassword();
}

void ServerDialog::lookUpPassword() {
    if (!m_passwords)
        return;
    const QString key = PasswordStore::keyFor(fields());
    // A repeated key is never asked twice, even while the first answer is still pending.
    if (key == m_askedKey)
        return;
    m_askedKey = key;
    m_asking = true;
    // The key is captured by value so a late answer can be matched against the key asked most
    // recently.
    m_passwords->read(key, this, [this, key](const std::optional<QString>& password) {
        // The connection was changed meanwhile: this answer is for one no longer shown.
        if (key != m_askedKey)
            return;
        m_asking = false;
        // An empty remembered password counts as none.
        if (password && !password->isEmpty()) {
            m_rememberedKey = key;
            // What the person typed wins over what was remembered.
            if (m_password->text().isEmpty()) {
                m_password->setText(*password);
                m_remember->setChecked(true);
            }
        }
        // Emitted whether or not a password came, so a waiting settlePassword loop ends either
        // way.
        Q_EMIT passwordLookedUp();
    });
}

void ServerDialog::settlePassword() {
    // Fields typed into without leaving them have fired no editingFinished, so they are looked up
    // here first.
    lookUpPassword();
    if (!m_asking)
        return;
    // The local loop ends on the answer or after kKeyringWaitMs; user input is held back meanwhile
    // so the fields cannot change under the wait.
    QEventLoop wait;
    connect(this, &ServerDialog::passwordLookedUp, &wait, &QEventLoop::quit);
    QTimer::singleShot(kKeyringWaitMs, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    // A keyring that did not answer in time is not waited for again; libpq's files stand in.
    m_asking = false;
}

void ServerDialog::accept() {
    settlePassword();
    if (m_passwords) {
        // Example: ticked with a typed password writes it; unticked for the key the keyring
        // answered removes it; unticked with nothing remembered does nothing.
        const QString key = PasswordStore::keyFor(fields());
        if (m_remember->isChecked() && !m_password->text().isEmpty())
            m_passwords->write(key, m_password->text());
        else if (!m_remember->isChecked() && key == m_rememberedKey)
            m_passwords->remove(key);
    }
    QDialog::accept();
}

ConnInfo::Fields ServerDialog::fields() const {
    return {m_host->text(), m_port->text(),           m_database->text(),
            m_user->text(), m_sslmode->currentText(), m_password->text()};
}

QString ServerDialog::conninfo() const {
    return ConnInfo::fromFields(fields());
}

// Same fields as conninfo() but with the password emptied before the string is built.
QString ServerDialog::conninfoToKeep() const {
    ConnInfo::Fields f = fields();
    f.password.clear();
    return ConnInfo::fromFields(f);
}

// Save mode reads the trimmed name field; Open mode reads the current row's name, empty when no
// row is current.
QString ServerDialog::rundownName() const {
    if (m_name)
        return m_name->text().trimmed();
    const QTreeWidgetItem* item = m_list->currentItem();
    return item ? item->text(0) : QString();
}

bool ServerDialog::replace() const {
    // m_replace exists only in Save mode, so Open mode always answers false.
    return m_replace && m_replace->isChecked();
}

void ServerDialog::updateOk() {
    m_ok->setEnabled(!rundownName().isEmpty());
}

// The list is emptied first, so a failed connection never leaves another server's rundowns
// showing.
bool ServerDialog::listRundowns() {
    settlePassword();
    m_list->clear();
    SharedStore store;
    std::optional<std::vector<SharedRundownInfo>> rundowns;
    // A failed open leaves rundowns empty, so an open failure and a list failure both show the
    // store's last error.
    if (store.open(conninfo()))
        rundowns = store.list();
    if (!rundowns) {
        m_status->setText(store.lastError());
        return false;
    }
    for (const SharedRundownInfo& r : *rundowns) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, r.name);
        // An invalid air date shows as a blank cell.
        item->setText(1, r.airDate.isValid() ? QLocale().toString(r.airDate, QLocale::ShortFormat) : QString());
        item->setText(2, QLocale().toString(r.updatedAt.toLocalTime(), QLocale::ShortFormat));
    }
    m_status->setText(rundowns->empty() ? QStringLiteral("There are no rundowns on this server yet.") : QString());
    // OK is re-checked because clearing and refilling the list changed what is selected.
    updateOk();
    return true;
}

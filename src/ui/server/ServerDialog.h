#pragma once

#include "server/ConnInfo.h"

#include <QDialog>

class PasswordStore;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QLineEdit;
class QTreeWidget;

// "Open from Server…" and "Save to Server…": a connection (host, port, database, user, TLS mode, and a
// password: typed for this connection, remembered in the desktop keyring when asked, or else from libpq's
// password or service file), then the rundowns there (name, air date, last change). Opening picks one;
// saving names the rundown.
class ServerDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Open, Save };
    // passwords: where a remembered password is kept; null offers none.
    ServerDialog(Mode mode, const ConnInfo::Fields& fields, const QString& suggestedName, QWidget* parent = nullptr,
                 PasswordStore* passwords = nullptr);

    QString conninfo() const;
    // The connection to keep for next time: never with its password.
    QString conninfoToKeep() const;
    QString rundownName() const;
    bool replace() const;

    // Connects and lists the rundowns; false with the reason shown in the dialog.
    bool listRundowns();
    // OK: the password is remembered in the keyring, or forgotten there, as the person ticked.
    void accept() override;

Q_SIGNALS:
    // The keyring answered for the connection's key (a password or none).
    void passwordLookedUp();

private:
    ConnInfo::Fields fields() const;
    void updateOk();
    // Asks the keyring for the password of the connection as it now reads, unless asked already.
    void lookUpPassword();
    // The connection is about to be used: a keyring still asked waits a moment, not longer.
    void settlePassword();

    Mode m_mode;
    QLineEdit* m_host = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_database = nullptr;
    QLineEdit* m_user = nullptr;
    QComboBox* m_sslmode = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_remember = nullptr;
    PasswordStore* m_passwords = nullptr;
    QString m_askedKey;      // the key last asked of the keyring
    QString m_rememberedKey; // the key the keyring answered with a password
    bool m_asking = false;   // waiting for the keyring's answer for m_askedKey
    QTreeWidget* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_replace = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_ok = nullptr;
};

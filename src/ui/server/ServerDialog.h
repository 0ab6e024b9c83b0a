#pragma once

#include "server/ConnInfo.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QLineEdit;
class QTreeWidget;

// "Open from Server…" and "Save to Server…": a connection (host, port, database, user, TLS mode, and a
// password for this connection only; better kept in libpq's password or service file), then the
// rundowns there (name, air date, last change). Opening picks one; saving names the rundown.
class ServerDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Open, Save };
    ServerDialog(Mode mode, const ConnInfo::Fields& fields, const QString& suggestedName, QWidget* parent = nullptr);

    QString conninfo() const;
    // The connection to keep for next time: never with its password.
    QString conninfoToKeep() const;
    QString rundownName() const;
    bool replace() const;

    // Connects and lists the rundowns; false with the reason shown in the dialog.
    bool listRundowns();

private:
    ConnInfo::Fields fields() const;
    void updateOk();

    Mode m_mode;
    QLineEdit* m_host = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_database = nullptr;
    QLineEdit* m_user = nullptr;
    QComboBox* m_sslmode = nullptr;
    QLineEdit* m_password = nullptr;
    QTreeWidget* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_replace = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_ok = nullptr;
};

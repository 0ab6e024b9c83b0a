/*
 * Builds the pieces that small windows share: an OK and Cancel button box tied to a dialog, and
 * shortcuts that close a window. Each piece is parented to the window it is given, so it is
 * deleted with that window.
 */
#include "ui/dialogs/DialogParts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QShortcut>

QDialogButtonBox* okCancelButtons(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setText(QStringLiteral("OK"));
    // As the default button, OK is the one Return presses when the focused widget does not use the
    // key itself.
    ok->setDefault(true);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setText(QStringLiteral("Cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

void closeOnEscape(QWidget* window) {
    // Each shortcut is a child of the window. It lives as long as the window, and with the default
    // context it fires only while that window is active.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)})
        QObject::connect(new QShortcut(key, window), &QShortcut::activated, window, &QWidget::close);
}

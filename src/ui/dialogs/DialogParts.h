#pragma once

class QDialog;
class QDialogButtonBox;
class QWidget;

// Pieces the program's small windows share.

// The OK and Cancel buttons of a dialog (object names "okButton" and "cancelButton", OK the default),
// wired to the dialog's accept and reject.
QDialogButtonBox* okCancelButtons(QDialog* dialog);

// Escape and the desktop's close key close the window, as other small windows do.
void closeOnEscape(QWidget* window);

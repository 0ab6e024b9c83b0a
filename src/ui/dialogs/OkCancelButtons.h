#pragma once

class QDialog;
class QDialogButtonBox;

// The OK and Cancel buttons of a dialog (object names "okButton" and "cancelButton", OK the default),
// wired to the dialog's accept and reject.
QDialogButtonBox* okCancelButtons(QDialog* dialog);

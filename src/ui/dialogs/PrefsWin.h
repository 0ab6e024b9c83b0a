#pragma once

#include "model/PrefsForm.h"

#include <QDialog>

class Dialogs;
class DurationField;
class EasyPrefs;
class EditableList;
class Globals;
class QCheckBox;
class QComboBox;
class QTabWidget;

// The preferences window: the rundown's font, the printed size and the show length, and the writers
// list. It opens on the settings of this run; OK stores them and writes the preferences file (see
// PrefsForm), Cancel or closing drops every change. Deleted when closed.
class PrefsWin : public QDialog {
    Q_OBJECT
public:
    // dialogs tells a preferences file that could not be written; may be null.
    PrefsWin(Globals& globals, EasyPrefs& prefs, Dialogs* dialogs, QWidget* parent = nullptr);

    // The form's texts as they stand.
    PrefsForm::Values values() const;
    // The font offered when the stored one is not installed: the system's general font.
    static QString fallbackFont();

    void accept() override;

private:
    QWidget* buildDisplayTab();
    QWidget* buildFormatTab();
    QWidget* buildWritersTab();
    void fill(const PrefsForm::Values& v);

    Globals& m_globals;
    EasyPrefs& m_prefs;
    Dialogs* m_dialogs;
    QTabWidget* m_tabs = nullptr;
    QComboBox* m_fontpop = nullptr;
    QComboBox* m_sizepop = nullptr;
    DurationField* m_showdurmin = nullptr;
    DurationField* m_showdursec = nullptr;
    QCheckBox* m_autoStart = nullptr;
    EditableList* m_writers = nullptr;
};

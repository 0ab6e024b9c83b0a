#pragma once

#include "rundown/ShowSettings.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;
class DurationField;

// "Show…": the rundown's own name, air date, planned start and length. Air date and start are optional
// (a show without a start times from when it is started); the length starts at the preferences' length
// for a rundown that has none of its own. OK gives the settings with a length of their own.
class ShowDialog : public QDialog {
    Q_OBJECT
public:
    ShowDialog(const ShowSettings& settings, qint64 preferenceLength, const QDate& today, QWidget* parent = nullptr);

    // The settings as the fields hold them; fields of a later version are kept.
    ShowSettings settings() const;

private:
    ShowSettings m_original;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_hasDate = nullptr;
    QDateEdit* m_date = nullptr;
    QCheckBox* m_hasStart = nullptr;
    QTimeEdit* m_start = nullptr;
    DurationField* m_minutes = nullptr;
    DurationField* m_seconds = nullptr;
};

#pragma once

#include <QLineEdit>

// One of the show length fields: takes the digits and Backspace and consumes every other typed
// character; keys that type nothing (arrows, Delete, Tab, Return) keep their usual meaning.
class DurationField : public QLineEdit {
    Q_OBJECT
public:
    explicit DurationField(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

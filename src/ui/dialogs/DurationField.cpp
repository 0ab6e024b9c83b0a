/*
 * A digits-only line edit. The key filter drops typed characters that the time-text rules reject,
 * and the validator holds all content to digits.
 */
#include "ui/dialogs/DurationField.h"

#include "timing/TimeText.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

DurationField::DurationField(QWidget* parent) : QLineEdit(parent) {
    // Pasted or dropped text does not pass through the key filter.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

void DurationField::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Only printable typed characters are filtered. Empty text (arrows, modifiers) and control
    // characters such as Backspace pass on. Accepting the event consumes the character so that it
    // never reaches the parent.
    if (!text.isEmpty() && text.at(0).isPrint() && !TimeText::showFieldKeyAccepted(text.at(0))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

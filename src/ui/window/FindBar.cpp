/*
 * Builds the find toolbar as a label, the field, Next, a status label and Done, in that order.
 * Next and Return in the field both emit findNext, Done and Escape both hide the bar and emit
 * closed, and the window reports the outcome of a search through setNotFound.
 */
#include "ui/window/FindBar.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

FindBar::FindBar(QWidget* parent) : QToolBar(QStringLiteral("Find"), parent) {
    setObjectName(QStringLiteral("FindBar"));
    setMovable(false);
    addWidget(new QLabel(QStringLiteral("Find:"), this));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("FindText"));
    m_field->setAccessibleName(QStringLiteral("Find"));
    m_field->setPlaceholderText(QStringLiteral("Slug, writer or notes"));
    m_field->setClearButtonEnabled(true);
    addWidget(m_field);
    QAction* next = addAction(QStringLiteral("Next"));
    next->setObjectName(QStringLiteral("FindBarNext"));
    connect(next, &QAction::triggered, this, &FindBar::findNext);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("FindStatus"));
    addWidget(m_status);
    QAction* done = addAction(QStringLiteral("Done"));
    done->setObjectName(QStringLiteral("FindBarDone"));
    connect(done, &QAction::triggered, this, [this] {
        hide();
        Q_EMIT closed();
    });
    connect(m_field, &QLineEdit::returnPressed, this, &FindBar::findNext);
    // Typing clears "Not found", because that answer was about the text before.
    connect(m_field, &QLineEdit::textEdited, this, [this] { setNotFound(false); });
}

QString FindBar::text() const {
    return m_field->text();
}

void FindBar::open() {
    show();
    m_field->setFocus(Qt::ShortcutFocusReason);
    // With everything selected, the first key typed replaces the last search.
    m_field->selectAll();
}

void FindBar::setNotFound(bool notFound) {
    m_status->setText(notFound ? QStringLiteral("Not found") : QString());
}

void FindBar::keyPressEvent(QKeyEvent* event) {
    // Escape does what the Done action does.
    if (event->key() == Qt::Key_Escape) {
        hide();
        Q_EMIT closed();
        return;
    }
    // The field's Return has found; it must not go on to move the window's selection as well.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Every other key takes the toolbar's usual path.
    QToolBar::keyPressEvent(event);
}

#include "ui/editing/MyPopup.h"

#include "model/EditRules.h"
#include "model/RundownDocument.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

MyPopup::MyPopup(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("writerpop"));
    setAccessibleName(QStringLiteral("Writer"));
    setFocusPolicy(Qt::StrongFocus);
    // A pick is a user's choice, even of the item already shown (the empty one clears the cell).
    connect(this, &QComboBox::activated, this, [this] {
        if (!m_resetting)
            setrdcell();
    });
}

void MyPopup::setItems(const QStringList& items) {
    m_resetting = true;
    clear();
    addItems(items);
    setCurrentIndex(0);
    m_resetting = false;
}

void MyPopup::showFirstItem() {
    m_resetting = true;
    setCurrentIndex(0);
    m_resetting = false;
}

void MyPopup::edit(RundownDocument& doc, QWidget* grid, int column, int row, const QRect& rect, const QFont& font) {
    m_hasbeenset = true; // setting up ends nothing
    m_doc = &doc;
    m_grid = grid;
    m_x = column;
    m_y = row;
    setFont(font);
    setAccessibleName(doc.rundown().Column(column).header.text); // a screen reader names the column
    showFirstItem();
    setGeometry(rect);
    show();
    raise();
    m_hasbeenset = false;
    setFocus(Qt::OtherFocusReason);
}

void MyPopup::setrdcell() {
    if (!m_doc || m_resetting || m_hasbeenset)
        return;
    m_hasbeenset = true;
    if (hasFocus() && m_grid)
        m_grid->setFocus(Qt::OtherFocusReason);
    hide();
    m_doc->commitWriter(m_x, m_y, currentText());
    showFirstItem();
}

void MyPopup::forget() {
    m_hasbeenset = true;
    m_doc = nullptr;
}

// Tab would move the focus before the key is seen: while editing it goes on along the row instead.
bool MyPopup::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress && isEditing()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QComboBox::event(event);
}

void MyPopup::keyPressEvent(QKeyEvent* event) {
    if (!isEditing()) {
        QComboBox::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        setrdcell();
        event->accept();
        return;
    case Qt::Key_Tab: {
        const QPoint next = EditRules::editorTabTarget(m_x, m_y, m_doc->rundown().Rows());
        setrdcell();
        Q_EMIT nextCellRequested(next.x(), next.y());
        event->accept();
        return;
    }
    default:
        QComboBox::keyPressEvent(event);
        return;
    }
}

void MyPopup::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // Opening its own list (whose view then takes the focus), a menu, or another program taking the
    // keyboard is not leaving the pop-up.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason ||
        QApplication::activePopupWidget())
        return;
    if (const QWidget* next = QApplication::focusWidget(); next && next->window() == view()->window())
        return;
    setrdcell();
}

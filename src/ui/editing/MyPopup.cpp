#include "ui/editing/MyPopup.h"

#include "model/EditRules.h"
#include "model/RundownDocument.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

MyPopup::MyPopup(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("writerpop"));
    setAccessibleName(QStringLiteral("Writer"));
    setFocusPolicy(Qt::StrongFocus);
    // A name that is not in the list may be typed; it is written into the cell, never into the list.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // A pick is a user's choice, even of the item already shown (the empty one clears the cell).
    connect(this, &QComboBox::activated, this, [this] {
        if (!m_resetting)
            setrdcell();
    });
    // The document holds the writer shown so far, so that a recovery copy has it before the commit.
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (isEditing() && !m_resetting)
            m_doc->setEditingText(m_x, m_y, text);
    });
}

bool MyPopup::isEditing() const {
    return m_doc && m_doc->session().isOpen(EditRules::Editor::WriterPopup);
}

// However the edit ended (a pick, a command of the window, another edit opening), the pop-up goes and
// shows the writers list alone again. A key that ended it leaves the keyboard with the grid.
void MyPopup::sessionEnded(EditRules::Editor editor) {
    if (editor != EditRules::Editor::WriterPopup)
        return;
    if (hasFocus() && m_grid)
        m_grid->setFocus(Qt::OtherFocusReason);
    hide();
    showFirstItem();
}

void MyPopup::setItems(const QStringList& items) {
    m_items = items;
    if (!isEditing())
        showFirstItem();
}

void MyPopup::showFirstItem() {
    m_resetting = true;
    clear();
    addItems(m_items);
    setCurrentIndex(0);
    m_resetting = false;
}

void MyPopup::edit(RundownDocument& doc, QWidget* grid, int column, int row, const QRect& rect, const QFont& font) {
    // Setting up ends nothing and types nothing.
    const QScopedValueRollback<bool> resetting(m_resetting, true);
    m_doc = &doc;
    connect(&doc.session(), &EditingSession::ended, this, &MyPopup::sessionEnded, Qt::UniqueConnection);
    m_grid = grid;
    m_x = column;
    m_y = row;
    setFont(font);
    // A screen reader names the column. On Linux an editable combo announces its text as its name,
    // and the keyboard is in its line edit, so that carries the column's name as well.
    setAccessibleName(doc.rundown().Column(column).header.text);
    lineEdit()->setAccessibleName(accessibleName());
    showFirstItem();
    // The pop-up opens on the writer the cell has, so that passing through it changes nothing.
    const QString writer = doc.rundown().CellText(column, row);
    m_resetting = true;
    int index = findText(writer, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0) {
        addItem(writer);
        index = count() - 1;
    }
    setCurrentIndex(index);
    lineEdit()->end(false);
    setGeometry(rect);
    show();
    raise();
    m_resetting = false;
    setFocus(Qt::OtherFocusReason);
}

void MyPopup::typeAppended(const QString& typed) {
    if (!isEditing() || typed.size() != 1)
        return;
    lineEdit()->end(false);
    lineEdit()->insert(typed);
}

void MyPopup::setrdcell() {
    if (!isEditing() || m_resetting)
        return;
    m_doc->session().commit(currentText());
}

void MyPopup::cancelEdit() {
    if (!isEditing())
        return;
    m_doc->session().cancel();
}

void MyPopup::forget() {
    m_doc = nullptr;
}

namespace {
// The pop-up's own keys while it edits: they open or walk its list, end or drop the edit. None of them
// may reach a window shortcut (Alt+Down opens the list; it must not move the row).
bool isPopupKey(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        return !(key->modifiers() & Qt::ControlModifier);
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_F4:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}
} // namespace

bool MyPopup::event(QEvent* event) {
    if (isEditing() && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::ShortcutOverride && isPopupKey(key)) {
            event->accept();
            return true;
        }
        // Tab would move the focus before the key is seen: while editing it goes on along the row instead.
        if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Tab &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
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
    case Qt::Key_Escape:
        cancelEdit();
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
        // What the pop-up has no use for stays here rather than reaching the grid or the window.
        event->accept();
        return;
    }
}

void MyPopup::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // Opening its own list (whose view then takes the focus), a menu (and the menu bar that keeps the
    // keyboard after Escape closed one), or another program taking the keyboard is not leaving the pop-up.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason ||
        event->reason() == Qt::MenuBarFocusReason || QApplication::activePopupWidget())
        return;
    if (const QWidget* next = QApplication::focusWidget(); next && next->window() == view()->window())
        return;
    setrdcell();
}

#include "ui/editing/WasteEdit.h"

#include "model/EditRules.h"
#include "model/RundownDocument.h"
#include "rundown/RowKinds.h"
#include "timing/TimeText.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

namespace {

namespace C = RundownColumns;

// The border and the document margin on each side: the text wraps to the editor's width less these.
constexpr int kFrame = 1;
constexpr int kMargin = 2;
constexpr int kChrome = 2 * (kFrame + kMargin);

// The character a key stands for, as the time filter knows keys: control codes for the editing keys,
// else the key's text. 0 for keys that type nothing.
QChar characterCode(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Backspace:
        return TimeText::keyChar(TimeText::KeyCode::Backspace);
    case Qt::Key_Tab:
        return TimeText::keyChar(TimeText::KeyCode::Tab);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TimeText::keyChar(TimeText::KeyCode::Return);
    case Qt::Key_Escape:
        return TimeText::keyChar(TimeText::KeyCode::Escape);
    case Qt::Key_Left:
        return TimeText::keyChar(TimeText::KeyCode::Left);
    case Qt::Key_Right:
        return TimeText::keyChar(TimeText::KeyCode::Right);
    case Qt::Key_Up:
        return TimeText::keyChar(TimeText::KeyCode::Up);
    case Qt::Key_Down:
        return TimeText::keyChar(TimeText::KeyCode::Down);
    case Qt::Key_Delete:
        return TimeText::keyChar(TimeText::KeyCode::Delete);
    default:
        break;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return QChar();
    const QString text = event->text();
    return text.size() == 1 ? text.at(0) : QChar();
}

} // namespace

WasteEdit::WasteEdit(QWidget* parent) : QPlainTextEdit(parent), m_metrics(font()) {
    setObjectName(QStringLiteral("myeditfield"));
    setAccessibleName(QStringLiteral("Cell text"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(kFrame);
    document()->setDocumentMargin(kMargin);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(false);
    setAutoFillBackground(true);
    connect(this, &QPlainTextEdit::textChanged, this, &WasteEdit::growToText);
    // The document holds what is typed so far, so that a recovery copy has it before the commit.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (isEditing() && !m_loading)
            m_doc->setEditingText(m_x, m_y, toPlainText());
    });
}

bool WasteEdit::isEditing() const {
    return m_doc && m_doc->session().isOpen(EditRules::Editor::Text);
}

// However the edit ended (here, by a command of the window, or by another edit opening), the editor
// goes. A key that ended it leaves the keyboard with the grid, not wherever Qt would send it next.
void WasteEdit::sessionEnded(EditRules::Editor editor) {
    if (editor != EditRules::Editor::Text)
        return;
    if (hasFocus() && m_grid)
        m_grid->setFocus(Qt::OtherFocusReason);
    hide();
}

void WasteEdit::edit(RundownDocument& doc, QWidget* grid, int column, int row, const QRect& rect, const QFont& font,
                     GridAlign align) {
    // Putting the cell's text in is not typing.
    const QScopedValueRollback<bool> loading(m_loading, true);
    m_doc = &doc;
    connect(&doc.session(), &EditingSession::ended, this, &WasteEdit::sessionEnded, Qt::UniqueConnection);
    m_grid = grid;
    m_x = column;
    m_y = row;
    setFont(font);
    m_metrics = QFontMetrics(font);
    QTextOption option = document()->defaultTextOption();
    switch (align) {
    case GridAlign::Left:
        option.setAlignment(Qt::AlignLeft);
        break;
    case GridAlign::Right:
        option.setAlignment(Qt::AlignRight);
        break;
    default:
        option.setAlignment(Qt::AlignHCenter);
        break;
    }
    document()->setDefaultTextOption(option);
    // Times are typed key by key through the filter: no pasting from a menu or dropping there.
    const bool time = column == C::Time;
    setContextMenuPolicy(time ? Qt::NoContextMenu : Qt::DefaultContextMenu);
    setAcceptDrops(!time);

    setAccessibleName(doc.rundown().Column(column).header.text); // a screen reader names the column
    setGeometry(rect);
    setPlainText(doc.rundown().CellText(column, row));
    moveCursor(QTextCursor::End);
    m_loading = false;
    growToText();
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void WasteEdit::typeAppended(const QString& typed) {
    if (!isEditing() || typed.size() != 1)
        return;
    const QString text = toPlainText();
    if (m_x == C::Time && TimeText::timeEditorKey(text, int(text.size()), typed.at(0)) != TimeText::KeyAction::Accept) {
        QApplication::beep();
        return;
    }
    moveCursor(QTextCursor::End);
    insertPlainText(typed);
}

void WasteEdit::setrdcell() {
    commit(true);
}

bool WasteEdit::commit(bool forced) {
    if (!isEditing())
        return true;
    // The session reads a Time text as a time ("90" is 1:30) and refuses one that is none.
    if (m_doc->session().commit(toPlainText()))
        return true;
    QApplication::beep();
    if (forced)
        cancelEdit();
    return false;
}

void WasteEdit::cancelEdit() {
    if (!isEditing())
        return;
    m_doc->session().cancel();
}

void WasteEdit::forget() {
    m_doc = nullptr;
}

// While the editor is open, Escape is its own: no shortcut of the window may take it.
bool WasteEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && isEditing() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void WasteEdit::keyPressEvent(QKeyEvent* event) {
    if (!isEditing()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        cancelEdit();
        event->accept();
        return;
    }
    if (m_x == C::Time) {
        keyInTime(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        setrdcell();
        break;
    case Qt::Key_Tab:
        commitAndTab();
        break;
    default:
        QPlainTextEdit::keyPressEvent(event);
        break;
    }
    // Keys the text has no use for (arrows at its ends) stay here rather than moving the grid.
    event->accept();
}

void WasteEdit::keyInTime(QKeyEvent* event) {
    event->accept();
    // Commands rather than characters: they leave a time as valid as it was.
    if (event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Copy) ||
        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    switch (TimeText::timeEditorKey(toPlainText(), textCursor().position(), characterCode(event))) {
    case TimeText::KeyAction::Accept:
        QPlainTextEdit::keyPressEvent(event);
        break;
    case TimeText::KeyAction::Reject:
        // A refused key says so: a time must never come out other than typed without a sound.
        if (!event->text().isEmpty())
            QApplication::beep();
        break;
    case TimeText::KeyAction::Commit:
        // The commit recomputes the running times; a refused time keeps the editor open.
        commit(false);
        break;
    case TimeText::KeyAction::NextCell:
        commitAndTab();
        break;
    }
}

// Tab: the text goes into its cell and the edit moves on to the next cell of the chain.
void WasteEdit::commitAndTab() {
    const QPoint next = EditRules::editorTabTarget(m_x, m_y, m_doc->rundown().Rows());
    if (commit(false))
        Q_EMIT nextCellRequested(next.x(), next.y());
}

void WasteEdit::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    // The editor's own context menu, a menu of the window (and the menu bar that keeps the keyboard
    // after Escape closed one of its menus), or another program taking the keyboard leave the edit open;
    // anywhere else in the window ends it.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason ||
        event->reason() == Qt::MenuBarFocusReason || QApplication::activePopupWidget())
        return;
    setrdcell();
}

// A pasted text arrives as it will be stored: one paragraph, without TAB, CR or LF.
void WasteEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText() || m_x == C::Time)
        return;
    textCursor().insertText(RundownDocument::cellTextFromEditor(source->text()));
}

// The editor and its row grow to the wrapped height of the text, but never below the row's tallest
// committed cell (the session says). Measuring one text per key keeps typing cheap.
void WasteEdit::growToText() {
    if (!isEditing() || m_loading)
        return;
    // The editor's own layout says how tall the text is at its width, so the whole text always shows;
    // the height adds the border, the margins above and below and the pixel the editor keeps free
    // below its last line.
    const QTextLayout* layout = document()->firstBlock().layout();
    const int textHeight =
        layout && layout->lineCount() > 0 ? qCeil(layout->boundingRect().height()) : m_metrics.height();
    const int h = textHeight + kChrome + 1;
    if (h == height() || h <= 10 || !m_doc->session().growRow(h))
        return;
    resize(width(), h);
    verticalScrollBar()->setValue(0);
}

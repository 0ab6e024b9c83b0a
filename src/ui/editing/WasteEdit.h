#pragma once

#include "grid/GridAlign.h"
#include "model/EditRules.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPointer>

class RundownDocument;

// The cell text editor `myeditfield`. It shows the document's editing session when that is open in the
// text editor: laid over the cell being edited, it grows with its wrapped text (the session sets the
// row's height) and has the session write its text into the cell when the edit ends: Return, Tab, or the focus going
// elsewhere. Escape drops the edit and leaves the cell as it was. In the Time column every key goes through the time
// filter, and a time that would read otherwise than it shows is refused.
class WasteEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit WasteEdit(QWidget* parent = nullptr);

    // Starts editing cell (column, row) of doc with its current text, laid over rect (in the parent's
    // coordinates). grid takes the keyboard focus back when a key ends the edit.
    void edit(RundownDocument& doc, QWidget* grid, int column, int row, const QRect& rect, const QFont& font,
              GridAlign align);
    // Adds the character that started the edit at the end of the text, when the column's filter takes it.
    void typeAppended(const QString& typed);
    // Ends the edit and writes the text into the cell; nothing when no edit is open. A refused time is
    // dropped, with a beep: the cell keeps what it had.
    void setrdcell();
    // Ends the edit without writing: the cell keeps its text and nothing is recorded.
    void cancelEdit();
    // Drops the document without writing (the window is going away).
    void forget();

    // True while the document's editing session is open in this editor.
    bool isEditing() const;
    int myx() const { return m_x; }
    int myy() const { return m_y; }

Q_SIGNALS:
    // Tab ended the edit: cell (column, row) is to be selected and edited next.
    void nextCellRequested(int column, int row);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Writes the text into the cell and ends the edit. A refused time ends nothing and is false unless
    // the edit must end anyway (forced), when the time is dropped instead.
    bool commit(bool forced);
    void keyInTime(QKeyEvent* event);
    void commitAndTab();
    void growToText();
    void sessionEnded(EditRules::Editor editor);

    RundownDocument* m_doc = nullptr;
    QPointer<QWidget> m_grid;
    int m_x = 0;
    int m_y = 0;
    bool m_loading = false; // the cell's text is being put in: nobody typed it
    QFontMetrics m_metrics;
};

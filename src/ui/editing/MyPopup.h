#pragma once

#include "model/EditRules.h"

#include <QComboBox>
#include <QPointer>

class RundownDocument;

// The writer pop-up `writerpop`: an editable list of an empty first item, then the writers. It shows the
// document's editing session when that is open in the pop-up: laid over the Writer cell being edited, it opens on the
// cell's writer (one not in the list shows as an extra entry). A pick or a typed name ends with Return, Tab or leaving
// the pop-up and writes the name shown; leaving without a change keeps the writer; Escape drops the edit.
class MyPopup : public QComboBox {
    Q_OBJECT
public:
    explicit MyPopup(QWidget* parent = nullptr);

    // The items, first the empty one.
    void setItems(const QStringList& items);
    // Starts editing cell (column, row) of doc, laid over rect (in the parent's coordinates). grid takes
    // the keyboard focus back when a key ends the edit.
    void edit(RundownDocument& doc, QWidget* grid, int column, int row, const QRect& rect, const QFont& font);
    // Adds the character that started the edit at the end of the writer's name.
    void typeAppended(const QString& typed);
    // Writes the shown name into the cell and hides the pop-up, once per edit.
    void setrdcell();
    // Ends the edit without writing: the cell keeps its writer and nothing is recorded.
    void cancelEdit();
    // Drops the document without writing (the window is going away).
    void forget();

    // True while the document's editing session is open in the pop-up.
    bool isEditing() const;
    // True while the pop-up sets its own item, so that the change is not taken for a pick.
    bool resetting() const { return m_resetting; }
    // True once the current edit is written to the cell (or dropped): no session is open here.
    bool hasbeenset() const { return !isEditing(); }

Q_SIGNALS:
    // Tab ended the edit: cell (column, row) is to be selected and edited next.
    void nextCellRequested(int column, int row);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Back to the writers list alone, showing its first item.
    void showFirstItem();
    void sessionEnded(EditRules::Editor editor);

    RundownDocument* m_doc = nullptr;
    QPointer<QWidget> m_grid;
    QStringList m_items;
    int m_x = 0;
    int m_y = 0;
    bool m_resetting = false;
};

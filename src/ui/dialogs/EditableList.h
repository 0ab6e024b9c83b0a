#pragma once

#include <QListWidget>
#include <QStringList>

// A one-column list of editable texts whose rows are reordered by dragging: the writers list, in the
// writers editor and on the preferences window's Writers tab.
class EditableList : public QListWidget {
    Q_OBJECT
public:
    explicit EditableList(QWidget* parent = nullptr);

    void setRows(const QStringList& rows);
    // The rows' texts in the list's order, a cell being typed into included.
    QStringList rows();
    // Adds an empty row at the end and opens it for typing.
    void addEmptyRow();
    // Removes the selected row; nothing when no row is selected.
    void removeSelectedRow();
    // Commits the text of a cell being typed into, so that reading the rows sees it.
    void commitEdit() { commitOpenEditor(this); }
    // The same for any item view.
    static void commitOpenEditor(QAbstractItemView* view);

private:
    QListWidgetItem* makeItem(const QString& text);
};

/*
 * A list widget of editable, draggable text rows. Every read or change of the rows first commits
 * any open cell editor, so typed text is neither lost nor applied after the rows have moved.
 */
#include "ui/dialogs/EditableList.h"

#include <QItemSelectionModel>

EditableList::EditableList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // With InternalMove and MoveAction, a drag reorders rows inside the list instead of copying
    // them.
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setAlternatingRowColors(true);
}

QListWidgetItem* EditableList::makeItem(const QString& text) {
    auto* item = new QListWidgetItem(text);
    // A plain QListWidgetItem is not editable, so every row is created here to gain the editable
    // and drag flags.
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    return item;
}

void EditableList::setRows(const QStringList& rows) {
    clear();
    for (const QString& row : rows)
        addItem(makeItem(row));
}

QStringList EditableList::rows() {
    commitEdit();
    QStringList texts;
    texts.reserve(count());
    for (int i = 0; i < count(); ++i)
        texts.append(item(i)->text());
    return texts;
}

void EditableList::addEmptyRow() {
    commitEdit();
    QListWidgetItem* added = makeItem(QString());
    addItem(added);
    // The new row is made current before its editor opens, because commitOpenEditor works through
    // the current index; a later commit then closes this editor.
    setCurrentItem(added);
    editItem(added);
}

void EditableList::removeSelectedRow() {
    commitEdit();
    const QList<QListWidgetItem*> selected = selectedItems();
    // takeItem only detaches the item from the list, so it is deleted here.
    if (!selected.isEmpty())
        delete takeItem(row(selected.first()));
}

void EditableList::commitOpenEditor(QAbstractItemView* view) {
    // Leaving the current cell commits an editor open on it; NoUpdate keeps the selection as it is.
    QItemSelectionModel* sel = view->selectionModel();
    const QModelIndex current = sel->currentIndex();
    if (!current.isValid())
        return;
    // Moving the current index to nothing and back makes the view see a current change, which
    // closes and commits the editor.
    sel->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    sel->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
}

/*
 * The inserts editor: a table with one row per insert slot. Column 0 is the menu name; the other
 * columns are the rundown columns from Slug on, each labelled with its insert heading. Each column
 * is hidden or stretched by that rundown column's insertField. The cells are filled from
 * ListEditors::insertsRows. On OK, rows() commits any open cell editor and reads every cell,
 * hidden ones included, and the rows go to ListEditors::acceptInserts. Cancel only closes, and the
 * window deletes itself.
 */
#include "ui/dialogs/InsertsWin.h"

#include "files/ListFiles.h"
#include "model/Globals.h"
#include "model/ListEditors.h"
#include "rundown/RundownColumns.h"
#include "ui/dialogs/DialogParts.h"
#include "ui/dialogs/EditableList.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The editor's column of rundown column x: the menu name comes first, then the fields of columns 2 on.
constexpr int editorColumn(int x) {
    // Slug maps to editor column 1 and the column after Slug maps to 2, which leaves column 0 for
    // the menu name.
    return x - RundownColumns::Slug + 1;
}
} // namespace

InsertsWin::InsertsWin(Globals& globals, QWidget* parent) : QDialog(parent), m_globals(globals) {
    setObjectName(QStringLiteral("InsertsWin"));
    setWindowTitle(QStringLiteral("Preferences"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(530, 312);

    m_list = new QTableWidget(ListFiles::kInsertSlots, ListFiles::kInsertEditorColumns, this);
    m_list->setObjectName(QStringLiteral("insertsList"));
    QStringList headings{QStringLiteral("Menu Name")};
    // The loop stops when the editor column reaches the column count, so together with "Menu Name"
    // the headings number exactly kInsertEditorColumns.
    for (int x = RundownColumns::Slug; editorColumn(x) < ListFiles::kInsertEditorColumns; ++x)
        headings.append(QString::fromLatin1(RundownColumns::info(x).insertHeading));
    m_list->setHorizontalHeaderLabels(headings);
    m_list->verticalHeader()->hide();
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                            QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    QHeaderView* header = m_list->horizontalHeader();
    header->setHighlightSections(false);
    // The menu name and the slug keep their width; the other fields shown share what they leave.
    m_list->setColumnWidth(0, 100);
    m_list->setColumnWidth(editorColumn(RundownColumns::Slug), 100);
    for (int x = RundownColumns::Slug; editorColumn(x) < ListFiles::kInsertEditorColumns; ++x) {
        const RundownColumns::InsertField field = RundownColumns::info(x).insertField;
        // Hidden columns still hold items, so their texts come back through rows() and are stored
        // as they were read.
        if (field == RundownColumns::InsertField::Hidden)
            m_list->setColumnHidden(editorColumn(x), true);
        else if (field == RundownColumns::InsertField::Shown && x != RundownColumns::Slug)
            header->setSectionResizeMode(editorColumn(x), QHeaderView::Stretch);
    }

    const QList<QStringList> rows = ListEditors::insertsRows(m_globals);
    // value(x) gives an empty string for a row shorter than the table, so every cell gets an item.
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < ListFiles::kInsertEditorColumns; ++x)
            m_list->setItem(y, x, new QTableWidgetItem(rows[y].value(x)));

    QDialogButtonBox* buttons = okCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
}

QList<QStringList> InsertsWin::rows() {
    EditableList::commitOpenEditor(m_list);
    QList<QStringList> rows;
    for (int y = 0; y < m_list->rowCount(); ++y) {
        QStringList cells;
        for (int x = 0; x < m_list->columnCount(); ++x)
            cells.append(m_list->item(y, x) ? m_list->item(y, x)->text() : QString());
        rows.append(cells);
    }
    return rows;
}

void InsertsWin::accept() {
    // A list file that cannot be written is told by the lists' save; the window closes either way.
    ListEditors::acceptInserts(m_globals, rows());
    QDialog::accept();
}

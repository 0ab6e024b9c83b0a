#include "ui/dialogs/InsertsWin.h"

#include "files/ListFiles.h"
#include "model/Globals.h"
#include "model/ListEditors.h"
#include "ui/dialogs/DialogParts.h"
#include "ui/dialogs/EditableList.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// "Menu Name", "Slug", the hidden S, V and Writer fields, "Video", "Audio", "GFX", "Time".
const char* const kHeadings[ListFiles::kInsertEditorColumns] = {"Menu Name", "Slug",  "",    "",    "",
                                                                "Video",     "Audio", "GFX", "Time"};
constexpr int kFirstShared = 5; // the last four columns share the width the first two leave
} // namespace

InsertsWin::InsertsWin(Globals& globals, QWidget* parent) : QDialog(parent), m_globals(globals) {
    setObjectName(QStringLiteral("InsertsWin"));
    setWindowTitle(QStringLiteral("Preferences"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(530, 312);

    m_list = new QTableWidget(ListFiles::kInsertSlots, ListFiles::kInsertEditorColumns, this);
    m_list->setObjectName(QStringLiteral("insertsList"));
    QStringList headings;
    for (const char* h : kHeadings)
        headings.append(QString::fromLatin1(h));
    m_list->setHorizontalHeaderLabels(headings);
    m_list->verticalHeader()->hide();
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                            QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    QHeaderView* header = m_list->horizontalHeader();
    header->setHighlightSections(false);
    m_list->setColumnWidth(0, 100);
    m_list->setColumnWidth(1, 100);
    // The S, V and Writer fields are carried through unseen, so a hand-written line keeps them.
    for (int x = 2; x < kFirstShared; ++x)
        m_list->setColumnHidden(x, true);
    for (int x = kFirstShared; x < ListFiles::kInsertEditorColumns; ++x)
        header->setSectionResizeMode(x, QHeaderView::Stretch);

    const QList<QStringList> rows = ListEditors::insertsRows(m_globals);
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

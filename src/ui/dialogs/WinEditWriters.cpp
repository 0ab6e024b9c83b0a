/*
 * A top-level writers editor: an EditableList seeded through ListFiles::writersEditorRows from the
 * globals' writers list, with + and - buttons that act on the list. Nothing is stored while
 * editing. The close event passes the rows to ListEditors::closeWriters once, and the window then
 * deletes itself.
 */
#include "ui/dialogs/WinEditWriters.h"

#include "files/ListFiles.h"
#include "model/Globals.h"
#include "model/ListEditors.h"
#include "ui/dialogs/DialogParts.h"
#include "ui/dialogs/EditableList.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

// Qt::Window makes it a separate top-level window even when it has a parent.
WinEditWriters::WinEditWriters(Globals& globals, QWidget* parent) : QWidget(parent, Qt::Window), m_globals(globals) {
    setObjectName(QStringLiteral("WinEditWriters"));
    setWindowTitle(QStringLiteral("Edit Writers"));
    setAttribute(Qt::WA_DeleteOnClose);
    closeOnEscape(this);
    resize(300, 300);

    m_list = new EditableList(this);
    m_list->setObjectName(QStringLiteral("writersList"));
    m_list->setRows(ListFiles::writersEditorRows(m_globals.lists().writers()));

    auto* add = new QToolButton(this);
    add->setObjectName(QStringLiteral("addButton"));
    add->setText(QStringLiteral("+"));
    add->setToolTip(QStringLiteral("Add a writer"));
    auto* remove = new QToolButton(this);
    remove->setObjectName(QStringLiteral("removeButton"));
    remove->setText(QStringLiteral("-"));
    remove->setToolTip(QStringLiteral("Remove the selected writer"));
    for (QToolButton* b : {add, remove})
        b->setFixedSize(28, 24);
    connect(add, &QToolButton::clicked, m_list, &EditableList::addEmptyRow);
    connect(remove, &QToolButton::clicked, m_list, &EditableList::removeSelectedRow);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
}

void WinEditWriters::closeEvent(QCloseEvent* event) {
    // A close can be delivered twice (a close() during the application's own closing); store once.
    if (!m_stored) {
        m_stored = true;
        // rows() commits an open cell first, so a name still being typed is stored as well.
        ListEditors::closeWriters(m_globals, m_list->rows());
    }
    // The close is always accepted; the window never refuses to close.
    event->accept();
}

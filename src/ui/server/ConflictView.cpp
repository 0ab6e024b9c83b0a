/*
 * A non-modal dialog lists the ServerLink's conflict copies in a tree and shows the selected
 * copy's two versions cell by cell in a table below. The tree is rebuilt on each
 * ConflictCopies::changed, keeping the selection's position, and every change of selection redraws
 * the table and the buttons' states. A copy's index is its position in the tree, which refill
 * builds in the copies' own order. The static members tie a document and a window to the link:
 * follow for the messages and the menu, showFor to open one view per window, and useMine to turn a
 * copy into an edit step.
 */
#include "ui/server/ConflictView.h"

#include "model/RundownDocument.h"
#include "rundown/RundownColumns.h"
#include "seams/Dialogs.h"
#include "ui/server/ServerCommands.h"
#include "ui/server/ServerLink.h"
#include "ui/window/Window1.h"
#include "ui/window/WindowCommands.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Background of the cells whose two versions differ.
const QColor kDiffers{0xff, 0xe0, 0x82};

QString whereOf(const ConflictCopy& copy) {
    // Column 0, or one out of range, means the copy is of the whole row.
    if (copy.column > 0 && copy.column <= RundownColumns::Count)
        return QString::fromLatin1(RundownColumns::info(copy.column).heading);
    return QStringLiteral("Whole row");
}

QString whoOf(const ConflictCopy& copy) {
    return copy.who.isEmpty() ? QStringLiteral("someone else") : copy.who;
}
} // namespace

ConflictView::ConflictView(ServerLink& link, RundownDocument& document, QWidget* parent)
    : QDialog(parent), m_link(link), m_doc(document) {
    setObjectName(QStringLiteral("ConflictView"));
    setWindowTitle(QStringLiteral("Conflict Copies"));
    // A closed view is deleted, so showFor builds a new one the next time.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Your versions of rows that others changed at the same time. The "
                                            "rundown shows theirs; nothing of yours is lost until you drop it."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("copies"));
    m_list->setAccessibleName(QStringLiteral("Conflict copies"));
    m_list->setHeaderLabels(
        {QStringLiteral("Row"), QStringLiteral("Column"), QStringLiteral("Other version by"), QStringLiteral("When")});
    m_list->setRootIsDecorated(false);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_list);

    m_versions = new QTableWidget(RundownColumns::Count, 2, this);
    m_versions->setObjectName(QStringLiteral("versions"));
    m_versions->setAccessibleName(QStringLiteral("Both versions"));
    m_versions->setHorizontalHeaderLabels({QStringLiteral("Mine"), QStringLiteral("Theirs")});
    QStringList headings;
    for (int x = 1; x <= RundownColumns::Count; ++x)
        headings.append(QString::fromLatin1(RundownColumns::info(x).heading));
    m_versions->setVerticalHeaderLabels(headings);
    m_versions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_versions->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(m_versions, 1);

    auto* buttons = new QDialogButtonBox(this);
    m_useMine = buttons->addButton(QStringLiteral("Use Mine"), QDialogButtonBox::ActionRole);
    m_useMine->setObjectName(QStringLiteral("useMine"));
    m_keepTheirs = buttons->addButton(QStringLiteral("Keep Theirs"), QDialogButtonBox::ActionRole);
    m_keepTheirs->setObjectName(QStringLiteral("keepTheirs"));
    m_copy = buttons->addButton(QStringLiteral("Copy"), QDialogButtonBox::ActionRole);
    m_copy->setObjectName(QStringLiteral("copyMine"));
    buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);
    resize(640, 520);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &ConflictView::showCopy);
    // The tree follows copies removed or added anywhere, including by this view's own buttons.
    connect(&m_link.conflicts(), &ConflictCopies::changed, this, &ConflictView::refill);
    // The window following another rundown (Save to Server) leaves nothing here to show.
    connect(&m_link, &QObject::destroyed, this, [this] {
        // The view holds a reference to the link, so it must not outlive it.
        hide();
        deleteLater();
    });
    connect(m_useMine, &QPushButton::clicked, this, [this] { useMine(m_link, m_doc, current()); });
    // The button is enabled only while a copy is selected (showCopy), so current() is not -1 here.
    connect(m_keepTheirs, &QPushButton::clicked, this, [this] { m_link.conflicts().remove(current()); });
    connect(m_copy, &QPushButton::clicked, this, [this] {
        const int i = current();
        if (i >= 0)
            QGuiApplication::clipboard()->setText(
                clipboardText(m_link.conflicts().at(i).mine, m_link.conflicts().at(i).column));
    });
    refill();
}

QString ConflictView::message(int rows, bool showSettings) {
    // Zero rows and no show settings give an empty string.
    QStringList parts;
    if (rows == 1)
        parts.append(QStringLiteral("One of your changes met someone else's change of the same row; both versions "
                                    "are kept."));
    else if (rows > 1)
        parts.append(QStringLiteral("%1 of your changes met others' changes of the same rows; both versions are "
                                    "kept.")
                         .arg(rows));
    if (showSettings)
        parts.append(QStringLiteral("The show settings were changed on the server meanwhile; theirs are kept."));
    return parts.join(u' ');
}

void ConflictView::follow(RundownDocument& document, ServerLink& link, QMainWindow* window) {
    // The connection's context is the document, so it ends when the document goes; with no Dialogs
    // nothing is shown.
    connect(&link, &ServerLink::conflictsKept, &document, [&document](int rows, bool show) {
        if (Dialogs* dialogs = document.dialogs())
            dialogs->inform(message(rows, show),
                            rows > 0 ? QStringLiteral("The rundown shows the others' versions. Yours are kept: "
                                                      "Edit > Conflict Copies... shows both side by side.")
                                     : QStringLiteral("The rundown shows the show settings the server holds."));
    });
    // Without a window, or one with no WindowCommands, the menus do not follow the copies.
    if (auto* commands = window ? window->findChild<WindowCommands*>() : nullptr) {
        connect(&link.conflicts(), &ConflictCopies::changed, commands, &WindowCommands::refreshMenus);
        commands->refreshMenus(); // copies kept from an earlier run
    }
}

ConflictView* ConflictView::showFor(Window1& window) {
    ServerLink* link = ServerCommands::linkOf(window.document());
    if (!link)
        return nullptr;
    // Only a direct child is taken, as the view is created with the window as parent; the empty
    // name matches any.
    auto* view = window.findChild<ConflictView*>(QString(), Qt::FindDirectChildrenOnly);
    if (!view)
        view = new ConflictView(*link, window.document(), &window);
    view->show();
    view->raise();
    view->activateWindow();
    return view;
}

int ConflictView::current() const {
    const QTreeWidgetItem* item = m_list->currentItem();
    // The tree has only top-level items, so this position is the copy's index in ConflictCopies.
    return item ? m_list->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

void ConflictView::select(int index) {
    if (QTreeWidgetItem* item = m_list->topLevelItem(index))
        m_list->setCurrentItem(item);
}

QString ConflictView::clipboardText(const QStringList& mine, int column) {
    // Columns count from 1: column 3 gives mine's third cell; 0 gives every cell joined by TABs.
    if (column > 0)
        return mine.value(column - 1);
    return mine.join(u'\t');
}

void ConflictView::refill() {
    // The selected position survives a removal: with current 4 and then four copies left, min(4,
    // 3) = 3 is selected; with nothing selected, 0; with no copies, select(-1) finds no item and
    // nothing is selected.
    const int keep = std::max(0, current());
    m_list->clear();
    const ConflictCopies& copies = m_link.conflicts();
    for (const ConflictCopy& c : copies.all()) {
        const QString label = c.rowLabel.isEmpty() ? QStringLiteral("(no slug)") : c.rowLabel;
        new QTreeWidgetItem(m_list, {label, whereOf(c), whoOf(c), QLocale().toString(c.at, QLocale::ShortFormat)});
    }
    select(std::min(keep, copies.count() - 1));
    // Called directly because an empty list selects nothing and so emits no currentItemChanged.
    showCopy();
}

void ConflictView::showCopy() {
    const int i = current();
    const bool any = i >= 0;
    // A read-only link cannot write the row back, so only Keep Theirs and Copy stay possible.
    m_useMine->setEnabled(any && !m_link.readOnly());
    m_keepTheirs->setEnabled(any);
    // at(i) is reached only when a copy is selected, by the short-circuit of &&.
    m_copy->setEnabled(any && !m_link.conflicts().at(i).mine.isEmpty());
    for (int x = 1; x <= RundownColumns::Count; ++x) {
        const ConflictCopy* c = any ? &m_link.conflicts().at(i) : nullptr;
        // A whole-row copy marks every differing cell, a one-column copy only its own column.
        const bool relevant = c && (c->column == 0 || c->column == x);
        QString mine, theirs;
        if (c) {
            mine = c->mine.isEmpty() ? QString() : c->mine.value(x - 1);
            theirs = c->theirs.isEmpty() ? QString() : c->theirs.value(x - 1);
        }
        // A version that is no row at all says so on its first line.
        if (c && x == 1 && c->mine.isEmpty())
            mine = QStringLiteral("(deleted here)");
        if (c && x == 1 && c->theirs.isEmpty())
            theirs = QStringLiteral("(deleted by others)");
        const bool differs = relevant && mine != theirs;
        for (int side = 0; side < 2; ++side) {
            auto* item = new QTableWidgetItem(side == 0 ? mine : theirs);
            // The differs flag is also stored as data, so it can be read without looking at the
            // colour.
            item->setData(Qt::UserRole, differs);
            if (differs) {
                item->setBackground(kDiffers);
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setData(Qt::AccessibleDescriptionRole, QStringLiteral("differs"));
            }
            m_versions->setItem(x - 1, side, item);
        }
    }
}

void ConflictView::useMine(ServerLink& link, RundownDocument& document, int index) {
    ConflictCopies& copies = link.conflicts();
    if (index < 0 || index >= copies.count() || link.readOnly())
        return;
    // Taken by value, so removing the copy further down does not touch the texts used here.
    const ConflictCopy copy = copies.at(index);
    StyleGrid& grid = document.rundown();
    // A row new here (id 0), or one the mirror no longer holds, gives -1.
    const int row = copy.rowId != 0 ? link.mirror().indexOf(copy.rowId) : -1;
    EditStep step = document.describe(QStringLiteral("Use Mine"), EditStep::Renumber::IfAuto);
    step.fitHeight = true;
    step.unwrites = true;
    if (copy.mine.isEmpty()) {
        // The change removes grid row row+1 (the grid counts from 1): its contents before, nothing
        // after.
        if (row >= 0) { // deleted here: this person's version is the row gone
            step.change = EditRowsChange{row + 1, {grid.rowContents(row + 1)}, {}};
            // Retiming starts at the deleted row's place, clamped between 1 and Rows()-1.
            step.retimeFrom = std::max(1, std::min(row + 1, grid.Rows() - 1));
        }
    } else {
        QStringList mine = copy.mine;
        // With the row gone, the copy's whole row is used even for a one-column copy.
        if (copy.column > 0 && row >= 0) {
            // One cell's text: the rest of the row stays as it is now.
            const QString text = mine.value(copy.column - 1);
            mine = RowMirror::cellsOf(grid, row + 1);
            mine[copy.column - 1] = text;
        }
        // The row keeps its current extras; a row brought back at the end has none.
        const QStringList extras = row >= 0 ? grid.rowExtras(row + 1) : QStringList();
        const StyleGridRowContents contents = link.remote().contentsOf(mine, extras);
        // A row gone there comes back at the end.
        const int y = row >= 0 ? row + 1 : grid.Rows() + 1;
        std::vector<StyleGridRowContents> before;
        if (row >= 0)
            before.push_back(grid.rowContents(y));
        step.change = EditRowsChange{y, std::move(before), {contents}};
        step.retimeFrom = y;
        step.selectTo = QPoint(RundownColumns::Slug, y); // the person sees where it landed
    }
    copies.remove(index);
    // When a row deleted here is already gone, step.change was never set to an EditRowsChange, so
    // no step is applied and only the copy is dropped.
    if (std::holds_alternative<EditRowsChange>(step.change))
        document.apply(std::move(step));
}

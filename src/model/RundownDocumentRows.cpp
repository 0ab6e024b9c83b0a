#include "model/RundownDocument.h"

#include "files/EasyPrefs.h"
#include "files/ListFiles.h"
#include "files/Settings.h"
#include "model/RowDraft.h"
#include "output/PageNumbering.h"
#include "rundown/InsertTags.h"

#include <algorithm>
#include <iterator>

// The row operations of the window: add, delete, shift up and down, canned inserts, dragging a row,
// and the automatic page numbering they all end with. Each works on the current row `currenty`, which
// the selection handler keeps equal to the grid's selection.

namespace {
const QString kBreakLine = QStringLiteral("Break,,,,,");
static_assert(InsertTags::kSlotCount == ListFiles::kInsertSlots);

// The column a row operation selects in: the current column, or the Slug when none is known (a current
// column of 0 would select nothing and lose the current row).
int selectColumn(int currentx, int cols) {
    return (currentx >= 1 && currentx <= cols) ? currentx : RundownColumns::Slug;
}
} // namespace

// ---- Add and delete ------------------------------------------------------------------------------

void RundownDocument::myaddrow() {
    EditStep step = describe(QStringLiteral("New Row"), EditStep::Renumber::IfAuto);
    // A current row beyond the grid (it cannot normally happen) adds after the last row; none, at the end.
    const int rows = m_rundown.Rows();
    const int r = m_currenty < 1 ? rows + 1 : std::min(m_currenty, rows) + 1;
    StyleGridRowContents row = RowDraft::blank(m_rundown.Cols());
    RowDraft::setStyle(row, RundownColumns::TRT, m_globals.mystyle());
    RowDraft::setStyle(row, RundownColumns::Back, m_globals.mystyle());
    RowDraft::setStyle(row, RundownColumns::Marker, m_blackstyle);
    // As initrow writes it.
    for (int x : {RundownColumns::S, RundownColumns::V}) {
        RowDraft::setText(row, x, QStringLiteral("n"));
        RowDraft::setStyle(row, x, styleForState(QStringLiteral("n")));
    }
    for (int x : {RundownColumns::Time, RundownColumns::TRT, RundownColumns::Back})
        RowDraft::setIndents(row, x, -1, 10, 3);
    step.change = EditRowsChange{r, {}, {std::move(row)}};
    step.unwrites = true;
    // A new row is written from its slug on, whatever column was current: typing goes there. No
    // recomputation: the new row has no time.
    step.selectTo = QPoint(RundownColumns::Slug, r);
    apply(std::move(step));
}

void RundownDocument::myadd() {
    myaddrow();
}

void RundownDocument::mydeleterow() {
    const int rows = m_rundown.Rows();
    if (rows == 0) {
        // Nothing to delete; the current cell and the total still read an empty rundown.
        if (m_currenty > 0)
            setCurrentCell(m_currentx, 0);
        additup(1);
        renumberIfAutopage();
        return;
    }
    EditStep step = describe(QStringLiteral("Delete Row"), EditStep::Renumber::IfAuto);
    step.unwrites = true;
    if (rows == 1) {
        // Emptying the grid reports the vanished selection, so the current cell reads 0 and the next Add
        // creates row 1. The total must not keep showing the deleted row's time.
        step.change = EditRowsChange{1, {m_rundown.rowContents(1)}, {}};
        step.retimeFrom = 1;
    } else if (m_currenty < 1) {
        // No current row: the last row goes. Its time leaves the total and every back time above it.
        step.change = EditRowsChange{rows, {m_rundown.rowContents(rows)}, {}};
        step.retimeFrom = rows;
    } else {
        const int y = std::min(m_currenty, rows);
        const int next = std::min(y, rows - 1); // the row that takes the deleted one's place
        step.change = EditRowsChange{y, {m_rundown.rowContents(y)}, {}};
        step.retimeFrom = next;
        step.currentTo = QPoint(m_currentx, next);
        step.selectTo = QPoint(selectColumn(m_currentx, m_rundown.Cols()), next);
    }
    apply(std::move(step));
}

// ---- Shift up and down ---------------------------------------------------------------------------

void RundownDocument::shiftup() {
    if (m_currenty <= 1 || m_currenty > m_rundown.Rows())
        return;
    moveRow(QStringLiteral("Shift Up"), m_currenty, m_currenty - 1, m_currenty - 2,
            selectColumn(m_currentx, m_rundown.Cols()));
}

void RundownDocument::shiftdown() {
    if (m_currenty < 1 || m_currenty >= m_rundown.Rows())
        return;
    // The recomputation starts at the row swapped upward.
    moveRow(QStringLiteral("Shift Down"), m_currenty, m_currenty + 1, m_currenty,
            selectColumn(m_currentx, m_rundown.Cols()));
}

void RundownDocument::moveRow(const QString& name, int from, int to, int retimeFrom, int selectColumn) {
    EditStep step = describe(name, EditStep::Renumber::IfAuto);
    step.change = EditRowMove{from, to};
    step.unwrites = true;
    step.retimeFrom = retimeFrom;
    step.selectTo = QPoint(selectColumn, to);
    apply(std::move(step));
}

// ---- Inserts -------------------------------------------------------------------------------------

void RundownDocument::myinsert(int kind) {
    if (m_currenty < 1 || m_currenty > m_rundown.Rows())
        return;
    // A number that names no insert does nothing.
    const std::optional<InsertTags::Insert> insert = InsertTags::fromTag(kind);
    if (!insert)
        return;
    const bool breakRow = insert->kind == InsertTags::Kind::Break;
    const QString line = breakRow ? kBreakLine : m_globals.lists().inserts()[size_t(insert->slot)];
    const QStringList fields = line.split(u',');

    EditStep step = describe(QStringLiteral("Insert"), EditStep::Renumber::IfAuto);
    QString joined;
    for (int x = RundownColumns::PG; x <= RundownColumns::V; ++x)
        joined += m_rundown.cellTextView(x, m_currenty);
    // A blank current row takes the insert; any other gets a new row below it, which becomes current.
    const bool blank = joined.trimmed().isEmpty();
    const int y = blank ? m_currenty : m_currenty + 1;
    const int cols = m_rundown.Cols();
    EditRowsChange inserted{y, {}, {}};
    if (blank)
        inserted.before.push_back(m_rundown.rowContents(y));
    StyleGridRowContents row = blank ? inserted.before.front() : RowDraft::blank(cols);
    if (!blank)
        step.selectTo = QPoint(selectColumn(m_currentx, cols), y);

    // Field 1 is the menu name; it reaches column 1 only for a break line. Fields 2..12 fill columns
    // 2..12, missing ones empty; fields beyond the last column are ignored.
    if (RowKinds::isBreakText(fields.value(0))) {
        RowDraft::setText(row, RundownColumns::PG, RowKinds::kBreak);
        RowDraft::setStyle(row, RundownColumns::PG, m_globals.mystyle());
    }
    for (int x = 2; x <= cols; ++x) {
        RowDraft::setText(row, x, fields.value(x - 1));
        RowDraft::setStyle(row, x, m_globals.mystyle());
    }
    if (breakRow) {
        RowDraft::setStyle(row, RundownColumns::PG, m_globals.breakstyle());
        RowDraft::setStyle(row, RundownColumns::Slug, m_globals.breakstyle());
        RowDraft::setColSpan(row, RundownColumns::Slug, RundownColumns::BreakBarSpan);
        // A selection the bar now covers moves onto the bar.
        if (m_currentx > RundownColumns::Slug && m_currentx < RundownColumns::Slug + RundownColumns::BreakBarSpan)
            step.selectTo = QPoint(RundownColumns::Slug, y);
    }
    inserted.after.push_back(std::move(row));
    step.change = std::move(inserted);
    step.unwrites = true;
    step.retimeFrom = y;
    apply(std::move(step));
}

void RundownDocument::initinters() {
    m_globals.lists().resetDefaultInserts();
}

void RundownDocument::buildinters() {
    QVector<InsertMenuItem> items{{RowKinds::kBreak, QString::number(InsertTags::tagOf(InsertTags::breakRow()))}};
    for (int i = 0; i < InsertTags::kSlotCount; ++i) {
        const QString name = m_globals.lists().inserts()[size_t(i)].section(u',', 0, 0);
        if (!name.isEmpty())
            items.append({name, QString::number(InsertTags::tagOf(InsertTags::slot(i)))});
    }
    m_insertMenu = items;
    Q_EMIT insertMenuChanged();
}

// ---- Dragging a row ------------------------------------------------------------------------------

void RundownDocument::DragRow(int from, int to) {
    const int rows = m_rundown.Rows();
    if (from < 1 || to < 1 || from > rows || to > rows)
        return;
    // Dropped on its own place: nothing moved, so nothing to undo and nothing to save.
    if (from == to) {
        m_rundown.Selection().Set(RundownColumns::PG, to);
        return;
    }
    // Unlike a bare reorder, a drop leaves the rundown as Shift Up and Shift Down do: numbered and timed.
    moveRow(QStringLiteral("Drag Row"), from, to, std::min(from, to), RundownColumns::PG);
}

// ---- Page numbering ------------------------------------------------------------------------------

void RundownDocument::doautopage(int) {
    renumberIfAutopage();
}

void RundownDocument::renumberIfAutopage() {
    if (m_autopage)
        renumberPages();
}

void RundownDocument::Menurenumberpages() {
    // Kept only when some page number changed.
    apply(describe(QStringLiteral("Renumber Pages"), EditStep::Renumber::Always));
}

void RundownDocument::renumberPages() {
    StyleGridDrawingLock lock(m_rundown);
    if (PageNumbering::renumber(m_rundown) > 0)
        changed();
}

void RundownDocument::switchautopage(bool on) {
    EditStep step = describe(QStringLiteral("Auto Page Number"), EditStep::Renumber::None);
    step.change = EditAutopageSwitch{m_autopage, on};
    apply(std::move(step));
}

void RundownDocument::MenuAutoPage() {
    // The item's label follows the state: it always offers the other one.
    switchautopage(!m_autopage);
}

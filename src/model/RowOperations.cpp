#include "model/RowOperations.h"

#include "files/ListFiles.h"
#include "model/RowDraft.h"
#include "model/RundownDocument.h"
#include "rundown/InsertTags.h"

#include <algorithm>
#include <iterator>

// The row operations of the window: add, delete, shift up and down, canned inserts, dragging a row,
// skipping, the trackers and the cell commits of the editors.

namespace {
const QString kBreakLine = QStringLiteral("Break,,,,,");
static_assert(InsertTags::kSlotCount == ListFiles::kInsertSlots);

// The column a row operation selects in: the current column, or the Slug when none is known (a current
// column of 0 would select nothing and lose the current row).
int selectColumn(int currentx, int cols) {
    return (currentx >= 1 && currentx <= cols) ? currentx : RundownColumns::Slug;
}
} // namespace

RowOperations::RowOperations(RundownDocument& document)
    : m_document(document), m_rundown(document.rundown()), m_globals(document.globals()) {}

// ---- Add and delete ------------------------------------------------------------------------------

void RowOperations::myaddrow() {
    EditStep step = m_document.describe(QStringLiteral("New Row"), EditStep::Renumber::IfAuto);
    // A current row beyond the grid (it cannot normally happen) adds after the last row; none, at the end.
    const int rows = m_rundown.Rows();
    const int r = currenty() < 1 ? rows + 1 : std::min(currenty(), rows) + 1;
    step.change = EditRowsChange{r, {}, {m_document.look().newRow()}};
    step.unwrites = true;
    // A new row is written from its slug on, whatever column was current: typing goes there. No
    // recomputation: the new row has no time.
    step.selectTo = QPoint(RundownColumns::Slug, r);
    m_document.apply(std::move(step));
}

void RowOperations::mydeleterow() {
    const int rows = m_rundown.Rows();
    if (rows == 0) {
        // Nothing to delete; the current cell and the total still read an empty rundown.
        if (currenty() > 0)
            m_document.setCurrentCell(currentx(), 0);
        m_document.additup(1);
        m_document.renumberIfAutopage();
        return;
    }
    EditStep step = m_document.describe(QStringLiteral("Delete Row"), EditStep::Renumber::IfAuto);
    step.unwrites = true;
    if (rows == 1) {
        // Emptying the grid reports the vanished selection, so the current cell reads 0 and the next Add
        // creates row 1. The total must not keep showing the deleted row's time.
        step.change = EditRowsChange{1, {m_rundown.rowContents(1)}, {}};
        step.retimeFrom = 1;
    } else if (currenty() < 1) {
        // No current row: the last row goes. Its time leaves the total and every back time above it.
        step.change = EditRowsChange{rows, {m_rundown.rowContents(rows)}, {}};
        step.retimeFrom = rows;
    } else {
        const int y = std::min(currenty(), rows);
        const int next = std::min(y, rows - 1); // the row that takes the deleted one's place
        step.change = EditRowsChange{y, {m_rundown.rowContents(y)}, {}};
        step.retimeFrom = next;
        step.currentTo = QPoint(currentx(), next);
        step.selectTo = QPoint(selectColumn(currentx(), m_rundown.Cols()), next);
    }
    m_document.apply(std::move(step));
}

// ---- Shift up and down ---------------------------------------------------------------------------

void RowOperations::shiftup() {
    if (currenty() <= 1 || currenty() > m_rundown.Rows())
        return;
    moveRow(QStringLiteral("Shift Up"), currenty(), currenty() - 1, currenty() - 2,
            selectColumn(currentx(), m_rundown.Cols()));
}

void RowOperations::shiftdown() {
    if (currenty() < 1 || currenty() >= m_rundown.Rows())
        return;
    // The recomputation starts at the row swapped upward.
    moveRow(QStringLiteral("Shift Down"), currenty(), currenty() + 1, currenty(),
            selectColumn(currentx(), m_rundown.Cols()));
}

void RowOperations::moveRow(const QString& name, int from, int to, int retimeFrom, int selectColumn) {
    EditStep step = m_document.describe(name, EditStep::Renumber::IfAuto);
    step.change = EditRowMove{from, to};
    step.unwrites = true;
    step.retimeFrom = retimeFrom;
    step.selectTo = QPoint(selectColumn, to);
    m_document.apply(std::move(step));
}

// ---- Inserts -------------------------------------------------------------------------------------

void RowOperations::myinsert(int kind) {
    if (currenty() < 1 || currenty() > m_rundown.Rows())
        return;
    // A number that names no insert does nothing.
    const std::optional<InsertTags::Insert> insert = InsertTags::fromTag(kind);
    if (!insert)
        return;
    const bool breakRow = insert->kind == InsertTags::Kind::Break;
    const QString line = breakRow ? kBreakLine : m_globals.lists().inserts()[size_t(insert->slot)];
    const QStringList fields = line.split(u',');

    EditStep step = m_document.describe(QStringLiteral("Insert"), EditStep::Renumber::IfAuto);
    QString joined;
    for (int x = RundownColumns::PG; x <= RundownColumns::V; ++x)
        joined += m_rundown.cellTextView(x, currenty());
    // A blank current row takes the insert; any other gets a new row below it, which becomes current.
    const bool blank = joined.trimmed().isEmpty();
    const int y = blank ? currenty() : currenty() + 1;
    const int cols = m_rundown.Cols();
    EditRowsChange inserted{y, {}, {}};
    if (blank)
        inserted.before.push_back(m_rundown.rowContents(y));
    StyleGridRowContents row = blank ? inserted.before.front() : RowDraft::blank(cols);
    if (!blank)
        step.selectTo = QPoint(selectColumn(currentx(), cols), y);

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
        if (currentx() > RundownColumns::Slug && currentx() < RundownColumns::Slug + RundownColumns::BreakBarSpan)
            step.selectTo = QPoint(RundownColumns::Slug, y);
    }
    inserted.after.push_back(std::move(row));
    step.change = std::move(inserted);
    step.unwrites = true;
    step.retimeFrom = y;
    m_document.apply(std::move(step));
}

QVector<InsertMenuItem> RowOperations::insertMenu() const {
    QVector<InsertMenuItem> items{{RowKinds::kBreak, QString::number(InsertTags::tagOf(InsertTags::breakRow()))}};
    for (int i = 0; i < InsertTags::kSlotCount; ++i) {
        const QString name = m_globals.lists().inserts()[size_t(i)].section(u',', 0, 0);
        if (!name.isEmpty())
            items.append({name, QString::number(InsertTags::tagOf(InsertTags::slot(i)))});
    }
    return items;
}

// ---- Dragging a row ------------------------------------------------------------------------------

void RowOperations::DragRow(int from, int to) {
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

void RowOperations::Menurenumberpages() {
    // Kept only when some page number changed.
    m_document.apply(m_document.describe(QStringLiteral("Renumber Pages"), EditStep::Renumber::Always));
}

void RowOperations::switchautopage(bool on) {
    EditStep step = m_document.describe(QStringLiteral("Auto Page Number"), EditStep::Renumber::None);
    step.change = EditAutopageSwitch{m_document.autopage(), on};
    m_document.apply(std::move(step));
}

// ---- Skip and trackers ---------------------------------------------------------------------------

QString RowOperations::nextTrackerState(int column, const QString& text) {
    static const QStringList scriptCycle{QString(), "n", "w", "e", "a", "p"};
    static const QStringList videoCycle{QString(), "n", "d"};
    const QStringList& cycle = column == RundownColumns::S ? scriptCycle : videoCycle;
    for (qsizetype i = 0; i < cycle.size(); ++i)
        if (cycle[i].compare(text, Qt::CaseInsensitive) == 0)
            return cycle[(i + 1) % cycle.size()];
    return text;
}

bool RowOperations::doskip() {
    const int row = m_rundown.Selection().FirstSelectedRow();
    if (row <= 0)
        return false;
    const bool skipping = !RowKinds::isSkipped(m_rundown, row);
    EditStep step =
        m_document.describe(skipping ? QStringLiteral("Skip") : QStringLiteral("UnSkip"), EditStep::Renumber::None);
    StyleGridRowContents before = m_rundown.rowContents(row);
    StyleGridRowContents after = before;
    RowDraft::setText(after, RundownColumns::Marker, skipping ? RowKinds::kSkip : QString());
    const StyleGridStylePtr style = skipping ? m_globals.skipstyle() : m_globals.mystyle();
    for (int x = 1; x <= m_rundown.Cols(); ++x)
        RowDraft::setStyle(after, x, style);
    step.change = EditRowsChange{row, {std::move(before)}, {std::move(after)}};
    step.unwrites = true;
    step.retimeFrom = row;
    m_document.apply(std::move(step));
    m_rundown.Refresh();
    return skipping;
}

void RowOperations::stepTracker(int row, int column) {
    if ((column != RundownColumns::S && column != RundownColumns::V) || row < 1 || row > m_rundown.Rows() ||
        RowKinds::isBreak(m_rundown, row))
        return;
    const QString text = m_rundown.CellText(column, row);
    const QString next = nextTrackerState(column, text);
    if (next == text)
        return;
    EditStep step = m_document.describe(QStringLiteral("Tracker"), EditStep::Renumber::None);
    StyleGridRowContents before = m_rundown.rowContents(row);
    StyleGridRowContents after = before;
    RowDraft::setText(after, column, next);
    RowDraft::setStyle(after, column, m_document.styleForState(next));
    step.change = EditRowsChange{row, {std::move(before)}, {std::move(after)}};
    step.unwrites = true;
    m_document.apply(std::move(step));
}

// ---- Cell commits --------------------------------------------------------------------------------

void RowOperations::commitCell(int x, int y, const QString& editorText, EditRules::Editor editor) {
    m_document.clearEditingText();
    if (x < 1 || y < 1 || x > m_rundown.Cols() || y > m_rundown.Rows())
        return;
    const QString text = EditingSession::cellTextFromEditor(editorText);
    const bool page = editor == EditRules::Editor::Text && x == RundownColumns::PG;
    EditStep step = m_document.describe(QString(), page ? EditStep::Renumber::IfAuto : EditStep::Renumber::None);
    // The row before the editor opened: its height may have followed the typing.
    StyleGridRowContents before = m_rundown.rowContents(y);
    if (const std::optional<int> height = m_document.session().takeHeightBefore(y))
        before.height = *height;
    StyleGridRowContents after = m_rundown.rowContents(y);
    if (editor == EditRules::Editor::Text) {
        RowDraft::setStyle(after, x, m_globals.mystyle());
        RowDraft::setIndents(after, x, 4, -1, 3);
    }
    const bool textChanged = m_rundown.cellTextView(x, y) != text;
    if (textChanged)
        RowDraft::setText(after, x, text);
    // A commit that leaves the text as it was may still change the cell's look (its style, indents).
    step.name = textChanged || !step.pagesBefore.empty()
                    ? (editor == EditRules::Editor::Text ? QStringLiteral("Typing") : QStringLiteral("Writer"))
                    : QStringLiteral("Edit Cell");
    step.change = EditRowsChange{y, {std::move(before)}, {std::move(after)}};
    step.unwrites = textChanged;
    step.fitHeight = true;
    // However a Time edit ends, the running times show its result at once.
    if (const int pending = m_document.timeedit(); x == RundownColumns::Time && pending > 0)
        step.retimeFrom = pending;
    m_document.apply(std::move(step));
    m_rundown.Refresh();
}

int RowOperations::currentx() const {
    return m_document.currentx();
}

int RowOperations::currenty() const {
    return m_document.currenty();
}

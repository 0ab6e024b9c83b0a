#include "model/RundownDocument.h"

#include "files/EasyPrefs.h"
#include "files/Settings.h"
#include "output/PageNumbering.h"

#include <algorithm>
#include <iterator>

// The row operations of the window: add, delete, shift up and down, canned inserts, dragging a row,
// and the automatic page numbering they all end with. Each works on the current row `currenty`, which
// the selection handler keeps equal to the grid's selection.

namespace {
const QString kBreakLine = QStringLiteral("Break,,,,,");

// Tags of the Insert menu: 0 is the break, 2..12 the slots 0..10; 1 is never used.
constexpr int kFirstSlotTag = 2;
constexpr int kSlotCount = 11;

// The column a row operation selects in: the current column, or the Slug when none is known (a current
// column of 0 would select nothing and lose the current row).
int selectColumn(int currentx, int cols) {
    return (currentx >= 1 && currentx <= cols) ? currentx : RundownColumns::Slug;
}

// A pending Time edit (`timeedit`) is cleared by every recomputation, so a recomputation that starts
// below the edited row would drop it: start from the edited row when it lies higher. Rows above the
// first changed row keep their places, so its number still names it.
int startWithPending(int first, int timeedit) {
    return timeedit > 0 ? std::min(first, timeedit) : first;
}
} // namespace

// ---- Add and delete ------------------------------------------------------------------------------

void RundownDocument::myaddrow() {
    EditStep step = beginStep(QStringLiteral("New Row"), EditStep::Renumber::IfAuto);
    changed();
    StyleGridDrawingLock lock(m_rundown);
    int r;
    if (m_currenty < 1) {
        m_rundown.AppendRow();
        r = m_rundown.Rows();
    } else {
        // A current row beyond the grid (it cannot normally happen) adds after the last row.
        r = std::min(m_currenty, m_rundown.Rows()) + 1;
        m_rundown.InsertRow(r);
    }
    // A new row is written from its slug on, whatever column was current: typing goes there.
    m_rundown.Selection().Set(RundownColumns::Slug, r);
    m_rundown.setCellStyle(RundownColumns::TRT, r, m_globals.mystyle);
    m_rundown.setCellStyle(RundownColumns::Back, r, m_globals.mystyle);
    m_rundown.setCellStyle(RundownColumns::Marker, r, m_blackstyle);
    initrow(r);
    doautopage(1);
    // No recomputation: the new row has no time.
    step.change = EditRowsChange{r, {}, {m_rundown.rowContents(r)}};
    endStep(std::move(step));
}

void RundownDocument::myadd() {
    myaddrow();
}

void RundownDocument::mydeleterow() {
    StyleGridDrawingLock lock(m_rundown);
    const int rows = m_rundown.Rows();
    EditStep step = beginStep(QStringLiteral("Delete Row"), EditStep::Renumber::IfAuto);
    EditRowsChange removed;
    if (rows > 0)
        changed();
    if (rows < m_currenty)
        setCurrentCell(m_currentx, rows);
    if (rows < 2) {
        // Emptying the grid reports the vanished selection, so the current cell reads 0 and the next Add
        // creates row 1. The total must not keep showing the deleted row's time.
        if (rows == 1)
            removed.before.push_back(m_rundown.rowContents(1));
        m_rundown.setRows(0);
        additup(1);
    } else if (m_currenty < 1) {
        // No current row: the last row goes. Its time leaves the total and every back time above it.
        removed = EditRowsChange{rows, {m_rundown.rowContents(rows)}, {}};
        m_rundown.RemoveRow(rows);
        additup(startWithPending(rows, m_timeedit));
    } else {
        removed = EditRowsChange{m_currenty, {m_rundown.rowContents(m_currenty)}, {}};
        m_rundown.RemoveRow(m_currenty);
        if (m_rundown.Rows() < m_currenty)
            setCurrentCell(m_currentx, m_rundown.Rows());
        additup(startWithPending(m_currenty, m_timeedit));
        m_rundown.Selection().Set(selectColumn(m_currentx, m_rundown.Cols()), m_currenty);
    }
    doautopage(1);
    if (rows > 0) {
        step.change = std::move(removed);
        endStep(std::move(step));
    }
}

// ---- Shift up and down ---------------------------------------------------------------------------

void RundownDocument::shiftup() {
    if (m_currenty <= 1 || m_currenty > m_rundown.Rows())
        return;
    EditStep step = beginStep(QStringLiteral("Shift Up"), EditStep::Renumber::IfAuto);
    changed();
    StyleGridDrawingLock lock(m_rundown);
    const int r = m_currenty;
    const int start = startWithPending(r - 2, m_timeedit); // the row above the moved row's new place
    m_rundown.SwapRows(r, r - 1);
    doautopage(1);
    additup(start);
    m_rundown.Selection().Set(selectColumn(m_currentx, m_rundown.Cols()), r - 1);
    step.change = EditRowMove{r, r - 1};
    endStep(std::move(step));
}

void RundownDocument::shiftdown() {
    if (m_currenty < 1 || m_currenty >= m_rundown.Rows())
        return;
    EditStep step = beginStep(QStringLiteral("Shift Down"), EditStep::Renumber::IfAuto);
    changed();
    StyleGridDrawingLock lock(m_rundown);
    const int r = m_currenty;
    const int start = startWithPending(r, m_timeedit); // the row swapped upward
    m_rundown.SwapRows(r, r + 1);
    doautopage(1);
    additup(start);
    m_rundown.Selection().Set(selectColumn(m_currentx, m_rundown.Cols()), r + 1);
    step.change = EditRowMove{r, r + 1};
    endStep(std::move(step));
}

// ---- Inserts -------------------------------------------------------------------------------------

void RundownDocument::myinsert(int kind) {
    if (m_currenty < 1 || m_currenty > m_rundown.Rows())
        return;
    // Tag 0 is the break; 2..12 name slots 0..10. Anything else names no slot and does nothing.
    if (kind != 0 && (kind < kFirstSlotTag || kind >= kFirstSlotTag + kSlotCount))
        return;
    const QString line = kind == 0 ? kBreakLine : m_globals.inter[size_t(kind - kFirstSlotTag)];
    const QStringList fields = line.split(u',');
    const int pending = m_timeedit;

    EditStep step = beginStep(QStringLiteral("Insert"), EditStep::Renumber::IfAuto);
    changed();
    StyleGridDrawingLock lock(m_rundown);
    QString joined;
    for (int x = RundownColumns::PG; x <= RundownColumns::V; ++x)
        joined += m_rundown.cellTextView(x, m_currenty);
    const bool blank = joined.trimmed().isEmpty();
    EditRowsChange inserted;
    if (blank)
        inserted.before.push_back(m_rundown.rowContents(m_currenty));
    if (!blank) {
        m_rundown.InsertRow(m_currenty + 1);
        // The selection handler makes the new row current.
        m_rundown.Selection().Set(selectColumn(m_currentx, m_rundown.Cols()), m_currenty + 1);
    }
    const int y = m_currenty;

    // Field 1 is the menu name; it reaches column 1 only for a break line. Fields 2..12 fill columns
    // 2..12, missing ones empty; fields beyond the last column are ignored.
    if (RowKinds::isBreakText(fields.value(0))) {
        m_rundown.setCellText(RundownColumns::PG, y, RowKinds::kBreak);
        m_rundown.setCellStyle(RundownColumns::PG, y, m_globals.mystyle);
    }
    for (int x = 2; x <= m_rundown.Cols(); ++x) {
        m_rundown.setCellText(x, y, fields.value(x - 1));
        m_rundown.setCellStyle(x, y, m_globals.mystyle);
    }
    if (kind == 0) {
        m_rundown.setCellStyle(RundownColumns::PG, y, m_globals.breakstyle);
        m_rundown.setCellStyle(RundownColumns::Slug, y, m_globals.breakstyle);
        m_rundown.setCellColSpan(RundownColumns::Slug, y, RundownColumns::BreakBarSpan);
        // A selection the bar now covers moves onto the bar.
        if (m_currentx > RundownColumns::Slug && m_currentx < RundownColumns::Slug + RundownColumns::BreakBarSpan)
            m_rundown.Selection().Set(RundownColumns::Slug, y);
    }
    additup(startWithPending(y, pending));
    doautopage(1);
    inserted.first = y;
    inserted.after.push_back(m_rundown.rowContents(y));
    step.change = std::move(inserted);
    endStep(std::move(step));
}

void RundownDocument::initinters() {
    m_globals.resetDefaultInserts();
}

void RundownDocument::buildinters() {
    QVector<InsertMenuItem> items{{RowKinds::kBreak, QStringLiteral("0")}};
    for (int i = 0; i < kSlotCount; ++i) {
        const QString name = m_globals.inter[size_t(i)].section(u',', 0, 0);
        if (!name.isEmpty())
            items.append({name, QString::number(i + kFirstSlotTag)});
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
    EditStep step = beginStep(QStringLiteral("Drag Row"), EditStep::Renumber::IfAuto);
    changed();
    StyleGridDrawingLock lock(m_rundown);
    const int start = startWithPending(std::min(from, to), m_timeedit);
    m_rundown.MoveRow(from, to);
    // Unlike a bare reorder, a drop leaves the rundown as Shift Up and Shift Down do: numbered and timed.
    doautopage(1);
    additup(start);
    m_rundown.Selection().Set(RundownColumns::PG, to);
    step.change = EditRowMove{from, to};
    endStep(std::move(step));
}

// ---- Page numbering ------------------------------------------------------------------------------

void RundownDocument::doautopage(int) {
    if (m_autopage)
        renumberPages();
}

void RundownDocument::Menurenumberpages() {
    EditStep step = beginStep(QStringLiteral("Renumber Pages"), EditStep::Renumber::Always);
    renumberPages();
    if (!step.pagesBefore.empty())
        endStep(std::move(step));
}

void RundownDocument::renumberPages() {
    StyleGridDrawingLock lock(m_rundown);
    if (PageNumbering::renumber(m_rundown) > 0)
        changed();
}

void RundownDocument::switchautopage(bool on) {
    const bool before = m_autopage;
    EditStep step = beginStep(QStringLiteral("Auto Page Number"), EditStep::Renumber::None);
    Settings::AutoPage.write(m_prefs, on);
    setAutopage(on);
    if (before != on) {
        step.change = EditAutopageSwitch{before, on};
        endStep(std::move(step));
    }
}

void RundownDocument::MenuAutoPage() {
    switchautopage(autoPageMenuText().compare(QStringLiteral("Turn Autopage Off"), Qt::CaseInsensitive) != 0);
}

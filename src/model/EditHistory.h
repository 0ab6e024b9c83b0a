#pragma once

#include "grid/StyleGrid.h"

#include <QPoint>
#include <QString>

#include <deque>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

// Rows [first, first + before.size()) of the rundown before the step became rows
// [first, first + after.size()) after it: an added row (none before), a deleted one (none after), or a
// row whose cells changed (one each).
struct EditRowsChange {
    int first = 1;
    std::vector<StyleGridRowContents> before;
    std::vector<StyleGridRowContents> after;
};

// Row `from` moved to `to`, the rows between shifting by one (a shift is a move to the neighbour).
struct EditRowMove {
    int from = 0;
    int to = 0;
};

// The automatic page numbering was switched.
struct EditAutopageSwitch {
    bool before = false;
    bool after = false;
};

// One user action, as much as it takes to go back and forth over it. Columns that follow from others
// (TRT, Back, the total; the page numbers while numbering is automatic) are not kept: they are
// recomputed after the rows are put back, which keeps a step as small as what the person changed.
struct EditStep {
    // When the page numbers are computed again after the rows are put back.
    enum class Renumber : quint8 {
        None,   // the action left the page numbers alone
        IfAuto, // the action renumbered if numbering was automatic
        Always, // the action was a renumbering
    };

    QString name; // the menu's name of the action: "Delete Row"
    std::variant<std::monostate, EditRowsChange, EditRowMove, EditAutopageSwitch> change;
    Renumber renumber = Renumber::None;
    // PG texts a renumbering of the rundown before the action would not have given back (a document read
    // with numbers of its own, or numbers typed while numbering was off), in rows of the rundown before.
    // Usually empty.
    std::vector<std::pair<int, QString>> pagesBefore;
    QPoint currentBefore, currentAfter;     // the current cell (column, row)
    QPoint selectionBefore, selectionAfter; // the grid's selection (column, row)
    bool unwrites = false;                  // the action changed what a save writes (the document became unwritten)

    // How the action itself lands the first time; undo and redo put back the recorded cells instead.
    std::optional<int> retimeFrom;   // the first row whose running times are recomputed; none: untouched
    std::optional<QPoint> currentTo; // the current cell is moved here before the selection moves
    std::optional<QPoint> selectTo;  // the selection moves here (the current cell follows it)
    bool fitHeight = false;          // the rows written take the height their texts need

    // An estimate of the memory the step holds, in bytes.
    qsizetype bytes() const;
};

// The steps of one document in order, the place between done and undone ones, and the clean point (where
// the document was last saved). Holds at most `limit` steps: the oldest go first.
class EditHistory {
public:
    static constexpr int kDefaultLimit = 200;

    explicit EditHistory(int limit = kDefaultLimit);

    // Adds a step after the done ones: the undone steps after them are dropped, and the oldest beyond
    // the limit.
    void push(EditStep step);
    void clear();

    bool canUndo() const { return m_index > 0; }
    bool canRedo() const { return m_index < int(m_steps.size()); }
    // The step an undo would take back / a redo would do again; only while canUndo / canRedo.
    const EditStep& undoStep() const { return m_steps[size_t(m_index - 1)]; }
    const EditStep& redoStep() const { return m_steps[size_t(m_index)]; }
    // Moves the place over one step, once the step has been taken back / done again.
    void stepBack();
    void stepForward();

    int count() const { return int(m_steps.size()); }
    int index() const { return m_index; } // the number of done steps
    int limit() const { return m_limit; }
    void setLimit(int limit); // at least 1; drops the oldest steps beyond it

    // The document was saved here.
    void markClean() { m_clean = m_index; }
    // Whether the document reads as it was last saved: at the clean point, or separated from it only by
    // steps that change nothing a save writes. False when never saved or the saved state is gone.
    bool isClean() const;

    // An estimate of the memory the steps hold, in bytes.
    qsizetype bytes() const;

private:
    void dropOldest();

    std::deque<EditStep> m_steps;
    int m_index = 0;
    int m_clean = -1; // -1: no saved state in reach
    int m_limit;
};

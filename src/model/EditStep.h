#pragma once

#include "grid/StyleGrid.h"
#include "rundown/ShowSettings.h"

#include <QPoint>
#include <QString>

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

// The show's own settings changed (name, date, start, length).
struct EditShowSettings {
    ShowSettings before;
    ShowSettings after;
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
    std::variant<std::monostate, EditRowsChange, EditRowMove, EditAutopageSwitch, EditShowSettings> change;
    Renumber renumber = Renumber::None;
    // PG texts a renumbering of the rundown before the action would not have given back (a document read
    // with numbers of its own, or numbers typed while numbering was off), in rows of the rundown before.
    // Usually empty.
    std::vector<std::pair<int, QString>> pagesBefore;
    QPoint currentBefore, currentAfter;     // the current cell (column, row)
    QPoint selectionBefore, selectionAfter; // the grid's selection (column, row)
    bool unwrites = false;                  // the action changed what a save writes (the document became unwritten)
    bool live = false; // one of the show's own edits (Start Show, Next...): allowed while the rundown is locked

    // How the action itself lands the first time; undo and redo put back the recorded cells instead.
    std::optional<int> retimeFrom;   // the first row whose running times are recomputed; none: untouched
    std::optional<QPoint> currentTo; // the current cell is moved here before the selection moves
    std::optional<QPoint> selectTo;  // the selection moves here (the current cell follows it)
    bool fitHeight = false;          // the rows written take the height their texts need

    // An estimate of the memory the step holds, in bytes.
    qsizetype bytes() const;
};

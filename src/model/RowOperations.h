#pragma once

#include "model/EditRules.h"

#include <QString>
#include <QVector>

class Globals;
class RundownDocument;
class StyleGrid;

// One item of the toolbar's Insert menu: its text and its tag (a number as text).
struct InsertMenuItem {
    QString text;
    QString tag;
    bool operator==(const InsertMenuItem&) const = default;
};

// The changes a person makes to a rundown's rows and cells. Each reads the grid, builds its step and
// hands it to the document's apply(); none writes a cell itself. They work on the current row, which
// the selection handler keeps equal to the grid's selection.
class RowOperations {
public:
    explicit RowOperations(RundownDocument& document);

    void myaddrow();
    void mydeleterow();
    void shiftup();
    void shiftdown();
    void myinsert(int kind);
    // The Insert menu: the break, then every insert slot that has a name.
    QVector<InsertMenuItem> insertMenu() const;
    void DragRow(int from, int to);
    // Skips the selected row, or brings it back; true when the row is now skipped.
    bool doskip();
    void stepTracker(int row, int column);
    // The next letter of the column's tracker cycle, or the text itself when it is not in the cycle.
    static QString nextTrackerState(int column, const QString& text);
    // What an editor's commit writes into cell (x, y).
    void commitCell(int x, int y, const QString& editorText, EditRules::Editor editor);

    void Menurenumberpages();
    void switchautopage(bool on);

private:
    // Shift Up, Shift Down and Drag Row: the row moves, the rundown is renumbered and retimed from
    // `retimeFrom`, and the moved row is selected in `selectColumn`.
    void moveRow(const QString& name, int from, int to, int retimeFrom, int selectColumn);
    int currentx() const;
    int currenty() const;

    RundownDocument& m_document;
    StyleGrid& m_rundown;
    Globals& m_globals;
};

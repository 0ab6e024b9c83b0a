#pragma once

#include <QPoint>
#include <QString>

class RundownDocument;

// The current cell of a rundown window and the grid's selection handler that keeps it: the cell the
// person last selected, which every row operation and the window's keys work from, and the Skip/UnSkip
// caption that follows the selected row.
class CurrentCell {
public:
    explicit CurrentCell(RundownDocument& document);

    int x() const { return m_x; }
    int y() const { return m_y; }
    void set(int x, int y);

    // The current cell follows the selection to any cell the person can see; a selection under a break
    // row's bar moves to the bar. A pending Time recomputation runs. Selecting changes no cell.
    void rundown_SelectionChanged();
    // Where the window's Return (Tab: kTabLastColumn) moves the selection from the current cell,
    // passing over the cells a break row's bar hides.
    QPoint windowKeyTarget(int lastColumn) const;

    bool canSkip() const { return m_canSkip; }
    void setskip(bool canskip);
    QString skipCaption() const;

private:
    RundownDocument& m_document;
    int m_x = 0;
    int m_y = 0;
    bool m_canSkip = true;
};

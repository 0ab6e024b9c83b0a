#pragma once

#include "grid/StyleGrid.h"

#include <QString>

class RundownDocument;
class TextMeasurer;

// How one rundown looks: its columns as set up, the styles of its cells and tracker letters, the row
// heights its texts need, and the window's resize rule for the column widths.
class RundownLook {
public:
    // measurer may be null: every row then has the default height.
    RundownLook(RundownDocument& document, const TextMeasurer* measurer);

    // The columns' headers, widths, alignments and default cells.
    void rundown_ControlCreated();
    bool rundownok() const { return m_rundownok; }
    // Rebuilds the shared styles (a window opening does not) and this grid's black style.
    void buildstyles();
    void buildblackstyle();
    const StyleGridStylePtr& blackstyle() const { return m_blackstyle; }
    // Reads this grid's font and automatic page numbering.
    void loadprefs();
    // The preferences were confirmed: the grid and every cell of the ordinary style take the font of
    // Globals.myfontname at once, and the back times count from the new show length.
    void applySettings();

    // A new row as it is added: trackers at "n", the time columns' indents, the marker black.
    StyleGridRowContents newRow() const;
    // Row y gets what a new row has on top of a blank one: trackers at "n" and the time indents.
    void initrow(int y);
    void setcellstate(int x, int y, const QString& state, bool settext);
    StyleGridStylePtr styleForState(const QString& state) const;

    int findtallestcellheight(int row) const;
    void resizerows(int first, int last); // rows first..last, clipped to the rundown

    // The window's resize rule: Slug and Writer share the width the other columns leave, 60 to 40, and
    // the rows take their heights anew (unless the caller measures them). Does nothing while a document
    // is being read. True when a width changed.
    bool Event_Resized(int windowWidth, bool measureRows);

private:
    void initDraft(StyleGridRowContents& row) const;

    RundownDocument& m_document;
    StyleGrid& m_rundown;
    const TextMeasurer* m_measurer;
    bool m_rundownok = false;
    StyleGridStylePtr m_blackstyle;
};

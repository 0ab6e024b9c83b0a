#pragma once

#include <QString>

class EditPipeline;
class RundownDocument;
class StyleGrid;

// The automatic page numbering of a document: whether it is on (the window's autopage, reported with
// autopageChanged) and the renumbering every row operation ends with.
class AutoPageNumbering {
public:
    AutoPageNumbering(RundownDocument& document, StyleGrid& grid, EditPipeline& pipeline)
        : m_document(document), m_grid(grid), m_pipeline(pipeline) {}

    bool on() const { return m_on; }
    void set(bool on); // without touching the preference
    // Renumbers the pages once; a change is an edit of the rundown.
    void renumber();
    void renumberIfOn();
    // The menu item's label follows the state: it always offers the other one.
    QString menuText() const;

private:
    RundownDocument& m_document;
    StyleGrid& m_grid;
    EditPipeline& m_pipeline;
    bool m_on = true;
};

#pragma once

#include "grid/StyleGrid.h"
#include "print/CellFont.h"
#include "ui/grid/StyleGridGeometry.h"
#include "ui/grid/StyleGridPainters.h"
#include "ui/grid/StyleGridRowMarks.h"
#include "ui/grid/StyleGridSelectionFollow.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QTableView>

// Shows a StyleGrid (itself the table model) and forwards gestures to it. The grid is the one place
// of truth: cell looks come from its styles, spans, widths and row heights are mirrored from it, and
// the selection shown is the grid's own. Clicks and arrow keys become grid.Selection().Set(x, y).
// The view never edits a text: it asks for an edit (OnEditCell) and the window lays its editor over
// the cell. Return, Tab, Escape and the grave accent are left to the window.
// Its parts: the painters (StyleGridCellDelegate, StyleGridHeader), the mirrored geometry
// (StyleGridGeometry), the row marks (StyleGridRowMarks), the key moves (StyleGridKeys) and the
// following of the grid's selection (StyleGridSelectionFollow).
class StyleGridView : public QTableView {
    Q_OBJECT
public:
    // Cell font sizes are in pixels, as the grid's styles give them (0: this base size).
    static constexpr int kBaseFontPixels = CellFont::kBasePixels;

    // Rows selected besides the current cell's: a translucent blue over the cells and a darker edge
    // around each block, distinct from the current cell's yellow and the live show's marks.
    static inline const QColor kSelectedRowTint{40, 110, 220, 70};
    static inline const QColor kSelectedRowEdge{30, 80, 190};

    explicit StyleGridView(QWidget* parent = nullptr);
    ~StyleGridView() override;

    // Shows `grid` (not owned; it must outlive the view or be detached with setGrid(nullptr)).
    void setGrid(StyleGrid* grid);
    StyleGrid* grid() const { return m_grid; }

    // The font a cell of this style is drawn with: the style's name, else the grid's StartupMacFont,
    // falling back to the default sans when the family is not installed.
    QFont fontFor(const StyleGridStyle& style) const;

    // The lines of a cell text as the cell shows them in `width` pixels, at most maxLines: wrapped at
    // spaces as the row height is measured (a text without a space between words stays on one line),
    // and a line wider than the cell cut at its end with an ellipsis, so its start shows whatever the
    // alignment (centred, it would otherwise lose its start past the left edge).
    static QStringList shownLines(const QString& text, const QFont& font, int width, int maxLines) {
        return StyleGridCellDelegate::shownLines(text, font, width, maxLines);
    }

    // The cell (1-based column and row) under a viewport position, or (0, 0) outside the rows.
    QPoint cellAt(const QPoint& viewportPos) const;
    // The viewport rectangle of cell (x, y), its span included.
    QRect cellRect(int x, int y) const;

    // Applies pending span changes now (they are otherwise applied once, just before the next paint).
    void syncSpans();

    // Rows marked with a colour, from 1: a bar at the row's left edge and a light tint over it (the live
    // show's done, on-air and next rows). Replaces every mark; only rows whose mark changed repaint.
    void setRowMarks(const QHash<int, QColor>& marks);
    const QHash<int, QColor>& rowMarks() const { return m_rowMarks.marks(); }

    // Texts drawn over cells in place of their own, never written to the grid (the live show's starts
    // and block lines); the hook's nullopt shows the cell's text.
    using CellOverlay = StyleGridCellDelegate::Overlay;
    void setCellOverlay(StyleGridCellDelegate::OverlayHook hook);
    std::optional<CellOverlay> cellOverlay(int x, int y) const { return m_cells->overlay(x, y); }

    // Asks for an edit of cell (column, row), as a click on the selected cell does (the editors' Tab
    // selects the next cell, then calls this). Nothing for a cell outside the rows.
    void EditCell(int column, int row);

Q_SIGNALS:
    // An edit of a cell was asked for: a click on the selected cell, a double click, F2, keypad Enter,
    // or a printable character, which is typedText (empty otherwise) and starts the edited text.
    // cellRect is the cell's rectangle in viewport coordinates, its span included.
    void OnEditCell(int column, int row, const QRect& cellRect, const QString& typedText);
    // A click on cell (column, row), once per click (a double click is two), after it selected the cell
    // or asked for its edit.
    void CellAction(int column, int row);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void syncColumnWidths() { m_geometry.syncColumnWidths(); }
    void syncRowHeights(int first, int last) { m_geometry.syncRowHeights(first, last); }
    void syncAll();
    void scheduleSpanSync() { m_geometry.scheduleSpanSync(); }
    void selectCell(int x, int y);
    bool isSelected(const QPoint& cell) const; // the grid's selected cell, as (column, row)
    void raiseEdit(int x, int y, const QString& typedText);

    QPointer<StyleGrid> m_grid;
    QList<QMetaObject::Connection> m_connections;
    QPoint m_pressEdited; // the cell whose edit the last press asked for, so its double click asks no more
    StyleGridGeometry m_geometry{*this};
    StyleGridRowMarks m_rowMarks{*this};
    StyleGridSelectionFollow m_selectionFollow{*this};
    StyleGridCellDelegate* m_cells = nullptr;
};

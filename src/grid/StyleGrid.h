#pragma once

#include "grid/StyleGridCellRef.h"
#include "grid/StyleGridLooks.h"
#include "grid/StyleGridNotifier.h"
#include "grid/StyleGridRowExtras.h"
#include "grid/StyleGridRowHeights.h"
#include "grid/StyleGridRows.h"
#include "grid/StyleGridSelection.h"
#include "grid/StyleGridTypes.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <span>

// The grid control's model: rows and columns from 1, every value a cell text, looks carried by shared
// styles. It is also the Qt table model a view shows (Qt rows and columns are 0-based: row y is Qt row y-1).
//
// LockDrawing(true) batches notifications: while locked, cell changes only widen a dirty range and
// structural changes turn into one model reset; the last LockDrawing(false) emits once.
//
// Names: the capitalised ones (Cols, Rows, Column, Cell, CellText, Selection, LockDrawing, Refresh,
// SelectionColor, GetDefaultStyle, ...) are the grid component's vocabulary, which the rundown code is
// written against; the others say in Qt style what they do. Older capitalised names of our own (the row
// and height calls) stay until their callers move.
//
// Its parts do the work, one per responsibility: the cells as stored (StyleGridRows), the drawing lock
// and its notifications (StyleGridNotifier), the looks of cells and columns (StyleGridLooks) and the
// selection (StyleGridSelection); the methods here keep the names callers use.
class StyleGrid : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kMaxColumnWidth = StyleGridLooks::kMaxColumnWidth;

    explicit StyleGrid(int cols = 12, QObject* parent = nullptr);
    ~StyleGrid() override;

    // Counts.
    int Cols() const { return m_store.cols(); }
    int Rows() const { return m_store.count(); }
    void setRows(int n);     // only shrinking (0 empties) or growing with empty rows
    void reserveRows(int n); // room for n rows, so appending them does not move the rows again and again

    // Rows.
    void AppendRow(const QString& col1Text = QString());
    void InsertRow(int row, const QString& col1Text = QString());
    void RemoveRow(int row);
    void SwapRows(int a, int b);
    void MoveRow(int from, int to); // the rows between shift by one toward from
    // A row's whole contents; empty contents out of range.
    StyleGridRowContents rowContents(int y) const;
    // Replaces row y with the contents (ignored out of range or when the column count differs).
    void setRowContents(int y, const StyleGridRowContents& contents);
    // Inserts a row holding the contents at position y (1..Rows + 1), pushing later rows down.
    void insertRowContents(int y, const StyleGridRowContents& contents);
    // The same for many rows, and the removal of `count` rows from row y on, each one change of the rows
    // (a paste of a thousand rows moves the rows below it once).
    void insertRowsContents(int y, std::span<const StyleGridRowContents> rows);
    void removeRowRange(int y, int count);
    // What a row carries beyond its cells, shown in no column (its owner gives it meaning); it moves
    // with the row. Empty out of range; writes out of range are ignored.
    const QStringList& rowExtras(int y) const { return m_extras.extras(y); }
    void setRowExtras(int y, const QStringList& extras) { m_extras.setExtras(y, extras); }
    // A short word on a row's state that assistive tools read with each of its cells ("on air"); it
    // moves with the row but is no part of its contents. Empty for none.
    QString rowDescription(int y) const { return m_extras.description(y); }
    void setRowDescription(int y, const QString& text) { m_extras.setDescription(y, text); }

    // Cells. Out-of-range reads give empty values; out-of-range writes are ignored.
    QString CellText(int x, int y) const;
    QStringView cellTextView(int x, int y) const;
    void setCellText(int x, int y, const QString& text);
    void setCellTextView(int x, int y, QStringView text); // for short computed texts: no allocation
    StyleGridCellRef Cell(int x, int y) { return StyleGridCellRef(this, x, y); }
    StyleGridCellRef WritableCell(int x, int y) { return StyleGridCellRef(this, x, y); }
    const StyleGridCellLook* cellData(int x, int y) const { return m_store.look(x, y); } // null out of range
    StyleGridStylePtr cellStyle(int x, int y) const { return m_looks.cellStyle(x, y); }  // explicit, may be null
    StyleGridStylePtr effectiveStyle(int x, int y) const { return m_looks.effectiveStyle(x, y); } // never null
    void setCellStyle(int x, int y, StyleGridStylePtr style) { m_looks.setCellStyle(x, y, std::move(style)); }
    // -1 keeps a value.
    void setCellIndents(int x, int y, int left, int right, int top) { m_looks.setCellIndents(x, y, left, right, top); }
    int cellLeftIndent(int x, int y) const { return m_looks.cellLeftIndent(x, y); }
    int cellRightIndent(int x, int y) const { return m_looks.cellRightIndent(x, y); }
    int cellTopIndent(int x, int y) const { return m_looks.cellTopIndent(x, y); }
    // The cell's own (AsColumn: as its column).
    GridAlign cellAlignment(int x, int y) const { return m_looks.cellAlignment(x, y); }
    void setCellAlignment(int x, int y, GridAlign alignment) { m_looks.setCellAlignment(x, y, alignment); }
    GridAlign effectiveAlignment(int x, int y) const { return m_looks.effectiveAlignment(x, y); }
    int CellColSpan(int x, int y) const { return m_looks.cellColSpan(x, y); }
    void setCellColSpan(int x, int y, int span) { m_looks.setCellColSpan(x, y, span); }

    // Columns.
    StyleGridColumn& Column(int x) { return m_looks.column(x); }
    const StyleGridColumn& Column(int x) const { return m_looks.column(x); }
    int ColumnWidth(int x) const { return m_looks.columnWidth(x); }
    // Clamped to [minimum width, kMaxColumnWidth].
    void setColumnWidth(int x, int width) { m_looks.setColumnWidth(x, width); }
    void setColumnMinWidth(int x, int width) { m_looks.setColumnMinWidth(x, width); }
    void setColumnAlignment(int x, GridAlign alignment) { m_looks.setColumnAlignment(x, alignment); }
    void setColumnHeader(int x, const QString& text) { m_looks.setColumnHeader(x, text); }
    void CopyDefaultCell(int x) { (void)x; } // columns always own their default cell here

    // Rows' heights.
    int DefaultRowHeight() const { return m_heights.defaultHeight(); }
    void setDefaultRowHeight(int h) { m_heights.setDefaultHeight(h); }
    int RowHeight(int y) const { return m_heights.height(y); }
    // The height the row was given; 0 for the default (and out of range).
    int rowOwnHeight(int y) const { return m_heights.ownHeight(y); }
    void setRowHeight(int y, int h) { m_heights.setHeight(y, h); }
    int HeaderHeight() const { return m_heights.headerHeight(); } // the grid's measure number 0
    void setHeaderHeight(int h) { m_heights.setHeaderHeight(h); }

    // Selection.
    StyleGridSelection& Selection() { return m_selection; }
    const StyleGridSelection& Selection() const { return m_selection; }
    void MoveSelectionDown();

    // Drawing.
    void LockDrawing(bool lock) { lock ? m_notifier.lock() : m_notifier.unlock(); }
    bool isDrawingLocked() const { return m_notifier.isLocked(); }
    void Refresh();

    // Looks.
    const StyleGridStylePtr& GetDefaultStyle() const { return m_looks.defaultStyle(); }
    GridColor SelectionColor = gridRgb(255, 255, 0);
    QString StartupMacFont;
    GridColor gridLineColor = gridRgb(180, 180, 180);
    GridColor evenCellColor = gridRgb(255, 255, 255);
    GridColor oddCellColor = gridRgb(255, 255, 255);

    // QAbstractTableModel.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    void selectionChanged();    // synchronous: delivered before Selection().Set returns
    void columnWidthsChanged(); // any column width changed
    void rowHeightsChanged(int first, int last);
    void spansChanged(); // a cell's column span changed
    void refreshRequested();

private:
    friend class StyleGridSelection;
    friend class StyleGridNotifier;
    friend class StyleGridLooks;
    void insertRowAt(int row, const QString& col1Text);
    void eraseRowAt(int row);
    template <typename Text> void writeText(int x, int y, const Text& text);
    void afterRowCountDrop();

    // The parts refer to those declared before them.
    StyleGridRows m_store;
    StyleGridNotifier m_notifier;
    StyleGridLooks m_looks;
    StyleGridSelection m_selection;
    StyleGridRowHeights m_heights{m_store, m_notifier};
    StyleGridRowExtras m_extras{*this, m_store, m_notifier};
};

// LockDrawing(true) for a scope: the lock nests, so every way out of the scope must unlock.
class StyleGridDrawingLock {
public:
    explicit StyleGridDrawingLock(StyleGrid& grid) : m_grid(grid) { m_grid.LockDrawing(true); }
    ~StyleGridDrawingLock() { m_grid.LockDrawing(false); }
    StyleGridDrawingLock(const StyleGridDrawingLock&) = delete;
    StyleGridDrawingLock& operator=(const StyleGridDrawingLock&) = delete;

private:
    StyleGrid& m_grid;
};

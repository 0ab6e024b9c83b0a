#pragma once

#include "grid/StyleGridTypes.h"

#include <QString>
#include <QStringList>

#include <vector>

// The grid's cells as stored, rows and columns from 1, with no notification: the grid writes through
// it and says what changed. Texts are kept column by column (the hot scans, timing and page
// numbering, read one or two columns of every row); the looks row by row.
class StyleGridRows {
public:
    struct Row {
        std::vector<StyleGridCellLook> cells;
        int height = 0; // 0: default height
        QStringList extras;
        QString description;
    };

    explicit StyleGridRows(int cols) : m_cols(cols), m_text(size_t(cols)) {}

    int cols() const { return m_cols; }
    int count() const { return int(m_rows.size()); }
    bool hasRow(int y) const { return y >= 1 && y <= count(); }
    bool inRange(int x, int y) const { return x >= 1 && x <= m_cols && hasRow(y); }

    // Unchecked: the caller has checked the range.
    Row& row(int y) { return m_rows[size_t(y - 1)]; }
    const Row& row(int y) const { return m_rows[size_t(y - 1)]; }
    GridText& text(int x, int y) { return m_text[size_t(x - 1)][size_t(y - 1)]; }
    const GridText& text(int x, int y) const { return m_text[size_t(x - 1)][size_t(y - 1)]; }
    // Null out of range.
    StyleGridCellLook* look(int x, int y) { return inRange(x, y) ? &row(y).cells[size_t(x - 1)] : nullptr; }
    const StyleGridCellLook* look(int x, int y) const { return inRange(x, y) ? &row(y).cells[size_t(x - 1)] : nullptr; }

    void insertAt(int y, const QString& col1Text, int n = 1); // y in 1..count() + 1; n rows
    void eraseAt(int y, int n = 1);                           // rows y..y + n - 1, in range
    void truncate(int n);                                     // n <= count()
    void reserve(int n);
    void swap(int a, int b);
    void move(int from, int to); // the rows between shift by one toward from

    StyleGridRowContents contents(int y) const; // y in range
    // Writes row y's looks, extras and texts (not its height); the contents have a cell per column.
    // True when every cell keeps its column span.
    bool assign(int y, const StyleGridRowContents& contents);

private:
    int m_cols;
    std::vector<Row> m_rows;
    std::vector<std::vector<GridText>> m_text; // m_text[x - 1][y - 1]
};

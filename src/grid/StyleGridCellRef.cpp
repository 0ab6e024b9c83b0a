/*
 * Forwards every read and write on one cell to the grid at the stored x and y, so each write goes
 * through the grid's own setters and whatever notification they send; the handle keeps no cell
 * state of its own.
 */
#include "grid/StyleGridCellRef.h"

#include "grid/StyleGrid.h"

QString StyleGridCellRef::Text() const {
    return m_grid->CellText(m_x, m_y);
}
void StyleGridCellRef::setText(const QString& text) {
    m_grid->setCellText(m_x, m_y, text);
}
StyleGridStylePtr StyleGridCellRef::Style() const {
    return m_grid->effectiveStyle(m_x, m_y);
}
void StyleGridCellRef::setStyle(StyleGridStylePtr style) {
    m_grid->setCellStyle(m_x, m_y, std::move(style));
}
int StyleGridCellRef::LeftIndent() const {
    return m_grid->cellLeftIndent(m_x, m_y);
}
int StyleGridCellRef::RightIndent() const {
    return m_grid->cellRightIndent(m_x, m_y);
}
int StyleGridCellRef::TopIndent() const {
    return m_grid->cellTopIndent(m_x, m_y);
}
// An indent of -1 leaves that indent as it is, so each setter changes only its own indent and
// keeps the other two.
void StyleGridCellRef::setLeftIndent(int v) {
    m_grid->setCellIndents(m_x, m_y, v, -1, -1);
}
void StyleGridCellRef::setRightIndent(int v) {
    m_grid->setCellIndents(m_x, m_y, -1, v, -1);
}
void StyleGridCellRef::setTopIndent(int v) {
    m_grid->setCellIndents(m_x, m_y, -1, -1, v);
}
GridAlign StyleGridCellRef::Alignment() const {
    return m_grid->cellAlignment(m_x, m_y);
}
void StyleGridCellRef::setAlignment(GridAlign a) {
    m_grid->setCellAlignment(m_x, m_y, a);
}

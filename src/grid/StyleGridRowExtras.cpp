/*
 * Reads and writes the extras and description kept in each row of the row store, so both move with
 * their row when rows are inserted, moved or swapped.
 */
#include "grid/StyleGridRowExtras.h"

#include "grid/StyleGrid.h"

const QStringList& StyleGridRowExtras::extras(int y) const {
    // A static empty list lets a reference be returned for rows out of range.
    static const QStringList kNone;
    return m_rows.hasRow(y) ? m_rows.row(y).extras : kNone;
}

void StyleGridRowExtras::setExtras(int y, const QStringList& extras) {
    if (m_rows.hasRow(y))
        m_rows.row(y).extras = extras;
}

QString StyleGridRowExtras::description(int y) const {
    return m_rows.hasRow(y) ? m_rows.row(y).description : QString();
}

void StyleGridRowExtras::setDescription(int y, const QString& text) {
    if (!m_rows.hasRow(y) || m_rows.row(y).description == text)
        return;
    m_rows.row(y).description = text;
    // Only the description role is announced, and a locked grid drops the signal rather than
    // recording it for unlock.
    if (!m_notifier.isLocked())
        Q_EMIT m_grid.dataChanged(m_grid.index(y - 1, 0), m_grid.index(y - 1, m_grid.Cols() - 1),
                                  {Qt::AccessibleDescriptionRole});
}

#pragma once

#include <QString>
#include <QStringList>

class StyleGrid;
class StyleGridNotifier;
class StyleGridRows;

// What a row carries beyond its cells, moving with it: the extras its owner gives meaning to, shown
// in no column, and the short description assistive tools read with each of its cells ("on air").
// Empty out of range; writes out of range are ignored.
class StyleGridRowExtras {
public:
    StyleGridRowExtras(StyleGrid& grid, StyleGridRows& rows, StyleGridNotifier& notifier)
        : m_grid(grid), m_rows(rows), m_notifier(notifier) {}

    const QStringList& extras(int y) const;
    void setExtras(int y, const QStringList& extras);
    QString description(int y) const;
    void setDescription(int y, const QString& text);

private:
    StyleGrid& m_grid;
    StyleGridRows& m_rows;
    StyleGridNotifier& m_notifier;
};

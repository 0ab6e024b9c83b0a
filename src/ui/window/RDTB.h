#pragma once

#include "ui/window/MenuTable.h"

#include <QToolBar>
#include <QVector>

struct InsertMenuItem;
class QMenu;

// The rundown window's toolbar. Its items come from MenuTable's toolbar table, each a QAction named
// after the item; a click is routed by that name (RDTB1_Action), so separators, spaces and the Insert
// button itself run nothing, and the Insert button's drop-down asks for the entry's tag.
class RDTB : public QToolBar {
    Q_OBJECT
public:
    explicit RDTB(QWidget* parent = nullptr);

    QAction* item(const QString& name) const;
    QMenu* insertMenu() const { return m_insertMenu; }

    // The Insert drop-down's entries, in order; each entry carries its tag.
    void setInsertEntries(const QVector<InsertMenuItem>& entries);
    // The Skip button reads "Skip" with the skip icon, or "UnSkip" with the unskip icon.
    void setSkipLabel(const QString& caption, bool canSkip);

    // An icon of the application's resources by base name ("iadd"): drawn from SVG at any size.
    static QIcon icon(const char* name);

    // Routes a click on one of the toolbar's items by the item's name.
    void RDTB1_Action(QAction* clicked);

Q_SIGNALS:
    void commandRequested(MenuTable::Command command);
    void insertRequested(int tag);

private:
    QMenu* m_insertMenu = nullptr;
};
